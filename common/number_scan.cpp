#include "number_scan.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// The value of a decimal digit character, or 10 and more for any other.
unsigned digit_value(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - 48u; }

enum class Fast { read, general, long_form };

Fast read_by_from_chars(const char* start, const char* stop, double& value) {
  // from_chars reads the same decimal numbers as strtod but takes no '+'; out
  // of range it leaves the value alone, and the general path lets strtod give
  // the infinity or the zero there.
  const char* first = *start == '+' ? start + 1 : start;
  const auto [parsed_end, error] = std::from_chars(first, stop, value);
  (void)parsed_end;
  return error == std::errc() ? Fast::read : Fast::general;
}

// The decimal exponents that the method of Eisel and Lemire below takes.
constexpr int lowest_power = -348;
constexpr int highest_power = 347;

#ifdef __SIZEOF_INT128__

__extension__ typedef unsigned __int128 Wide;

// 10^q for q in [lowest_power, highest_power] as a 128-bit significand with its
// top bit set, rounded down: 10^q = (hi * 2^64 + lo + a fraction) * 2^b for
// some b.
struct Power {
  std::uint64_t hi;
  std::uint64_t lo;
};
constexpr std::size_t power_count = highest_power - lowest_power + 1;

// A natural number of limbs * 64 bits, least significant limb first.
constexpr std::size_t limbs = 22;
struct Big {
  std::uint64_t limb[limbs];
};

// The top 128 bits of a nonzero number, rounded down.
constexpr Power top_bits(const Big& n) {
  std::size_t top = limbs - 1;
  while (n.limb[top] == 0) --top;
  const int shift = std::countl_zero(n.limb[top]);
  const std::uint64_t below = top >= 2 ? n.limb[top - 2] : 0;
  const std::uint64_t middle = top >= 1 ? n.limb[top - 1] : 0;
  if (shift == 0) return {n.limb[top], middle};
  return {(n.limb[top] << shift) | (middle >> (64 - shift)),
          (middle << shift) | (below >> (64 - shift))};
}

constexpr std::array<Power, power_count> make_powers() {
  std::array<Power, power_count> table{};
  // 10^q for q >= 0, exactly.
  Big n{};
  n.limb[0] = 1;
  for (int q = 0; q <= highest_power; ++q) {
    table[static_cast<std::size_t>(q - lowest_power)] = top_bits(n);
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : n.limb) {
      const Wide product = Wide{limb} * 10 + carry;
      limb = static_cast<std::uint64_t>(product);
      carry = static_cast<std::uint64_t>(product >> 64);
    }
  }
  // floor(2^(64 * limbs - 1) / 10^-q) for q < 0: repeated division by ten
  // rounds down as one division by the power would, and 2^1407 leaves more
  // than 128 bits even for 10^348.
  Big d{};
  d.limb[limbs - 1] = std::uint64_t{1} << 63;
  for (int q = -1; q >= lowest_power; --q) {
    std::uint64_t rest = 0;
    for (std::size_t i = limbs; i-- > 0;) {
      const Wide dividend = (Wide{rest} << 64) | d.limb[i];
      d.limb[i] = static_cast<std::uint64_t>(dividend / 10);
      rest = static_cast<std::uint64_t>(dividend % 10);
    }
    table[static_cast<std::size_t>(q - lowest_power)] = top_bits(d);
  }
  return table;
}

constexpr std::array<Power, power_count> powers_of_ten = make_powers();

// digits * 10^exponent correctly rounded, for 0 < digits, by the method of
// Eisel and Lemire: two 64-bit products settle nearly every value. False when
// they can not tell the rounding, or the value is subnormal or overflows.
[[gnu::noinline]] bool multiply_out(std::uint64_t digits, int exponent, bool negative,
                                    double& value) {
  if (exponent < lowest_power || exponent > highest_power) return false;
  const Power& power = powers_of_ten[static_cast<std::size_t>(exponent - lowest_power)];
  const int zeros = std::countl_zero(digits);
  const std::uint64_t m = digits << zeros;
  // The binary exponent, biased, before the product's own shift.
  std::uint64_t binary = static_cast<std::uint64_t>(((217706 * exponent) >> 16) + 64 + 1023) -
                         static_cast<std::uint64_t>(zeros);
  Wide product = Wide{m} * power.hi;
  std::uint64_t hi = static_cast<std::uint64_t>(product >> 64);
  std::uint64_t lo = static_cast<std::uint64_t>(product);
  if ((hi & 0x1ff) == 0x1ff && lo + m < m) {
    // The low half of the power may still carry into the bits that decide.
    const Wide low_product = Wide{m} * power.lo;
    const std::uint64_t low_hi = static_cast<std::uint64_t>(low_product >> 64);
    const std::uint64_t low_lo = static_cast<std::uint64_t>(low_product);
    std::uint64_t merged_hi = hi;
    const std::uint64_t merged_lo = lo + low_hi;
    if (merged_lo < lo) ++merged_hi;
    if ((merged_hi & 0x1ff) == 0x1ff && merged_lo + 1 == 0 && low_lo + m < m) return false;
    hi = merged_hi;
    lo = merged_lo;
  }
  const std::uint64_t top = hi >> 63;
  std::uint64_t mantissa = hi >> (top + 9);
  binary -= 1 ^ top;
  // Exactly halfway, or too close to tell.
  if (lo == 0 && (hi & 0x1ff) == 0 && (mantissa & 3) == 1) return false;
  mantissa += mantissa & 1;
  mantissa >>= 1;
  if ((mantissa >> 53) != 0) {
    mantissa >>= 1;
    ++binary;
  }
  if (binary - 1 >= 0x7ff - 1) return false;
  const std::uint64_t bits = (static_cast<std::uint64_t>(negative) << 63) | (binary << 52) |
                             (mantissa & ((std::uint64_t{1} << 52) - 1));
  value = std::bit_cast<double>(bits);
  return true;
}

#else

bool multiply_out(std::uint64_t, int, bool, double&) { return false; }

#endif  // __SIZEOF_INT128__

// Eight characters at p as one number, the first in the lowest byte.
std::uint64_t load_eight(const char* p) {
  std::uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    for (int i = 0; i < 8; ++i) v |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  }
  return v;
}

// The value of eight digits, given as bytes 0 to 9 with the first digit in the
// lowest byte.
std::uint64_t eight_digits(std::uint64_t v) {
  v = (v * 10) + (v >> 8);
  return (((v & 0x000000ff000000ff) * (100 + (std::uint64_t{1000000} << 32))) +
          (((v >> 16) & 0x000000ff000000ff) * (1 + (std::uint64_t{10000} << 32)))) >>
         32;
}

constexpr std::uint64_t tens_below_eight[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// Takes the run of digits at p into `digits` (digits * 10 + digit for each,
// wrapping past 64 bits) and returns its end. `Padded`: at least eight bytes
// may be loaded at any point before the text's end mark.
template <bool Padded>
[[gnu::always_inline]] inline const char* take_digits(const char* p, std::uint64_t& digits) {
  if constexpr (Padded) {
    for (;;) {
      // Each byte 0 to 9 for a digit; the top bit of a byte in `other` marks
      // any other character.
      const std::uint64_t v = load_eight(p) ^ 0x3030303030303030;
      const std::uint64_t other =
          (((v & 0x7f7f7f7f7f7f7f7f) + 0x7676767676767676) | v) & 0x8080808080808080;
      if (other == 0) {
        digits = digits * 100000000 + eight_digits(v);
        p += 8;
        continue;
      }
      const int n = std::countr_zero(other) >> 3;
      if (n == 0) return p;
      // Shifted up, the digits of the run are the last of eight.
      digits = digits * tens_below_eight[n] + eight_digits(v << (64 - 8 * n));
      return p + n;
    }
  } else {
    for (unsigned d; (d = digit_value(*p)) < 10; ++p) digits = digits * 10 + d;
    return p;
  }
}

// Reads a plain decimal number at p as "%lf" takes it: [sign] digits
// [. digits] [e [sign] digits], with at least one digit, and sets `stop` after
// the last character taken. The text must end in a character that can not
// continue a number, such as a zero byte. `general` when the text is something
// else (hexadecimal, inf, nan, no digit); `long_form` when it is a plain
// number that only from_chars reads: more than 19 significant digits, or a
// value that is subnormal, out of range or too close to a rounding boundary.
template <bool Padded>
Fast read_plain(const char* p, double& value, const char*& stop) {
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return Fast::general;
  const char* const first = p;
  // All digits, the leading zeros adding nothing: exact while at most 19
  // significant digits are written.
  std::uint64_t digits = 0;
  for (unsigned d; (d = digit_value(*p)) < 10; ++p) digits = digits * 10 + d;
  std::ptrdiff_t count = p - first;
  std::ptrdiff_t exponent = 0;
  if (*p == '.') {
    const char* const point = ++p;
    p = take_digits<Padded>(p, digits);
    exponent = point - p;
    count -= exponent;
  }
  if (count == 0) return Fast::general;
  const char* const digits_end = p;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    const bool exponent_negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    int e = 0;
    for (unsigned d; (d = digit_value(*q)) < 10; ++q) {
      if (e < 100000) e = e * 10 + static_cast<int>(d);
    }
    exponent += exponent_negative ? -e : e;
    p = q;  // "1e" and "1e+" are taken whole and read as 1
  }
  stop = p;
  if (count > 19) {
    // Leading zeros do not count.
    for (const char* q = first; q != digits_end && (*q == '0' || *q == '.'); ++q) {
      count -= *q == '0';
    }
    if (count > 19) return Fast::long_form;
  }
  if (digits == 0) {
    value = negative ? -0.0 : 0.0;
    return Fast::read;
  }
  if (digits <= (std::uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
    // Exact: both factors are exact doubles and one operation rounds correctly.
    const double d = static_cast<double>(digits);
    const double v = exponent >= 0 ? d * exact_tens[exponent] : d / exact_tens[-exponent];
    value = negative ? -v : v;
    return Fast::read;
  }
  if (exponent < lowest_power || exponent > highest_power) return Fast::long_form;
  return multiply_out(digits, static_cast<int>(exponent), negative, value) ? Fast::read
                                                                           : Fast::long_form;
}

// The common case of read_plain, short enough to stay inline: at most 19
// digits, none of them hexadecimal, an exponent of at most 22 either way and
// a value that is not zero. The end of the number, or nullptr for any other
// text, which read_plain then reads.
template <bool Padded>
[[gnu::always_inline]] inline const char* read_short(const char* p, double& value) {
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (((p[0] == '0') & ((p[1] | 0x20) == 'x')) != 0) return nullptr;
  const char* const first = p;
  std::uint64_t digits = 0;
  for (unsigned d; (d = digit_value(*p)) < 10; ++p) digits = digits * 10 + d;
  std::ptrdiff_t count = p - first;
  std::ptrdiff_t exponent = 0;
  if (*p == '.') {
    const char* const point = ++p;
    p = take_digits<Padded>(p, digits);
    exponent = point - p;
    count -= exponent;
  }
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    const bool exponent_negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    int e = 0;
    for (unsigned d; (d = digit_value(*q)) < 10 && e < 1000; ++q) e = e * 10 + static_cast<int>(d);
    if (digit_value(*q) < 10) return nullptr;
    exponent += exponent_negative ? -e : e;
    p = q;  // "1e" and "1e+" are taken whole and read as 1
  }
  if (count == 0 || count > 19 || digits == 0) return nullptr;
  if (digits > (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22) {
    // Long mantissas, as "%.17g" writes them.
    return multiply_out(digits, static_cast<int>(exponent), negative, value) ? p : nullptr;
  }
  // Exact: both factors are exact doubles and one operation rounds correctly.
  const double d = static_cast<double>(digits);
  const double v = exponent >= 0 ? d * exact_tens[exponent] : d / exact_tens[-exponent];
  // The sign goes on without a branch, as signs in a table go either way.
  value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) |
                                (static_cast<std::uint64_t>(negative) << 63));
  return p;
}

// read_plain, with from_chars for the long forms.
template <bool Padded>
Fast read_plain_fully(const char* p, double& value, const char*& stop) {
  const Fast result = read_plain<Padded>(p, value, stop);
  return result == Fast::long_form ? read_by_from_chars(p, stop, value) : result;
}

// White space at p, as "%lf" skips it.
bool is_space_char(const char* p) { return is_scan_space(static_cast<unsigned char>(*p)); }

// scan_lf at the edges of the buffer, and for every text but plain numbers.
[[gnu::noinline]] bool scan_lf_slowly(Input& in, double& value, std::string& token) {
  const char* p = in.next;
  for (;;) {
    while (is_space_char(p)) ++p;
    if (p != in.end) break;
    in.next = p;
    if (!refill(in)) return false;
    p = in.next;
  }
  in.next = p;
  if (in.end - p < window && !in.at_end) {
    top_up(in);
    p = in.next;
  }
  // A number that runs up to the end of what was read may go on in the input.
  const char* stop = nullptr;
  if (read_plain_fully<true>(p, value, stop) == Fast::read && (stop != in.end || in.at_end)) {
    in.next = stop;
    return true;
  }
  return detail::collect_lf(in, token) && convert_collected(token, value);
}

// scan_lf of a text for every text but the plain numbers that the common
// path reads.
[[gnu::noinline]] bool scan_text_slowly(CharSource& src, double& value, std::string& token) {
  const char* stop = nullptr;
  const Fast result = src.padded ? read_plain_fully<true>(src.next, value, stop)
                                 : read_plain_fully<false>(src.next, value, stop);
  if (result == Fast::read) {
    src.next = stop;
    return true;
  }
  return detail::collect_lf(src, token) && convert_collected(token, value);
}

}  // namespace

bool scan_lf(Input& in, double& value, std::string& token) {
  const char* p = in.next;
  while (is_space_char(p)) ++p;
  if (in.end - p >= window) {
    const char* stop = read_short<true>(p, value);
    if (stop != nullptr && stop != in.end) {
      in.next = stop;
      return true;
    }
  }
  in.next = p;
  return scan_lf_slowly(in, value, token);
}

bool scan_lf(CharSource& src, double& value, std::string& token) {
  const char* p = src.next;
  while (is_space_char(p)) ++p;
  src.next = p;
  if (src.padded) {
    if (const char* stop = read_short<true>(p, value)) {
      src.next = stop;
      return true;
    }
  }
  return scan_text_slowly(src, value, token);
}

}  // namespace common
