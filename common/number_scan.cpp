#include "number_scan.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace common {

bool convert_collected(const std::string& token, double& value) {
  const char* first = token.data();
  const char* last = first + token.size();
  bool plain = true;  // decimal digits, point and exponent only
  for (const char* p = first; p != last; ++p) {
    const int c = ascii_lower(*p);
    if (c == 'x' || c == 'n' || c == 'i') {
      plain = false;
      break;
    }
  }
  if (plain) {
    // from_chars reads the same decimal numbers as strtod, correctly rounded,
    // but takes no '+'; out of range it leaves the value alone, so strtod
    // gives the infinity or the zero there.
    const char* start = (*first == '+') ? first + 1 : first;
    double parsed = 0.0;
    const auto [stop, error] = std::from_chars(start, last, parsed);
    if (error == std::errc()) {
      value = parsed;
      return true;
    }
    if (error == std::errc::invalid_argument) return false;
  }
  char* stop = nullptr;
  const double parsed = std::strtod(token.c_str(), &stop);
  if (stop == token.c_str()) return false;
  value = parsed;
  return true;
}

namespace {

// A number must lie whole in the buffer to be read in place; a longer one is
// read by the general path.
constexpr std::ptrdiff_t window = 128;

// Powers of ten that a double holds exactly.
constexpr double exact_tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

enum class Fast { read, general };

// Reads [sign] digits [. digits] [e [sign] digits] at p, as "%lf" takes it,
// and sets `stop` after the last character taken. `more(q)` tells whether q
// still points into the text at hand. `general` when the text is something
// else (hexadecimal, inf, nan, no digit) or reaches the end of what is at hand
// while more input may follow.
template <class More>
Fast read_in_place(const char* p, More more, bool at_end, double& value, const char*& stop) {
  const char* const start = p;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
  }
  if (!more(p)) return Fast::general;
  if (p[0] == '0' && more(p + 1) && (p[1] == 'x' || p[1] == 'X')) return Fast::general;
  std::uint64_t digits = 0;  // the significant digits, at most 19 of them
  int counted = 0;
  int exponent = 0;
  bool got_digit = false;
  bool too_long = false;
  for (; more(p) && is_digit(*p); ++p) {
    got_digit = true;
    if (counted < 19) {
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
      if (digits != 0) ++counted;
    } else {
      too_long = true;
    }
  }
  if (more(p) && *p == '.') {
    for (++p; more(p) && is_digit(*p); ++p) {
      got_digit = true;
      if (counted < 19) {
        digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
        if (digits != 0) ++counted;
        --exponent;
      } else {
        too_long = true;
      }
    }
  }
  if (!got_digit) return Fast::general;
  if (more(p) && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    bool exponent_negative = false;
    if (more(q) && (*q == '-' || *q == '+')) {
      exponent_negative = *q == '-';
      ++q;
    }
    if (more(q) && !is_digit(*q)) {
      p = q;  // "1e" and "1e+" are taken whole and read as 1
    } else if (more(q)) {
      int e = 0;
      for (; more(q) && is_digit(*q); ++q) {
        if (e < 100000) e = e * 10 + (*q - '0');
      }
      exponent += exponent_negative ? -e : e;
      p = q;
    } else {
      return Fast::general;
    }
  }
  if (!more(p) && !at_end) return Fast::general;
  stop = p;
  if (!too_long && digits == 0) {
    value = negative ? -0.0 : 0.0;
    return Fast::read;
  }
  // Exact: both factors are exact doubles and one operation rounds correctly.
  if (!too_long && digits <= (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
    const double d = static_cast<double>(digits);
    const double v = exponent >= 0 ? d * exact_tens[exponent] : d / exact_tens[-exponent];
    value = negative ? -v : v;
    return Fast::read;
  }
  const char* first = *start == '+' ? start + 1 : start;
  const auto [parsed_end, error] = std::from_chars(first, stop, value);
  (void)parsed_end;
  return error == std::errc() ? Fast::read : Fast::general;
}

}  // namespace

bool scan_lf(Input& in, double& value, std::string& token) {
  for (;;) {
    while (in.next != in.end && is_scan_space(static_cast<unsigned char>(*in.next))) ++in.next;
    if (in.next != in.end) break;
    if (!refill(in)) return false;
  }
  if (in.end - in.next < window) top_up(in);
  const char* stop = nullptr;
  const char* const end = in.end;
  const auto more = [end](const char* q) { return q < end; };
  if (read_in_place(in.next, more, in.at_end, value, stop) == Fast::read) {
    in.next = stop;
    return true;
  }
  return detail::collect_lf(in, token) && convert_collected(token, value);
}

bool scan_lf(CharSource& src, double& value, std::string& token) {
  while (is_scan_space(static_cast<unsigned char>(*src.next))) ++src.next;
  const char* stop = nullptr;
  const auto more = [](const char* q) { return *q != 0; };
  if (read_in_place(src.next, more, true, value, stop) == Fast::read) {
    src.next = stop;
    return true;
  }
  return detail::collect_lf(src, token) && convert_collected(token, value);
}

}  // namespace common
