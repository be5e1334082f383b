#include "table_converter.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "error.hpp"
#include "number_scan.hpp"

namespace pairsift {

namespace {

constexpr char suffix[] = "*10^";

// The most that an output line "%g  %g\n" takes, with the room a number's
// writer may use behind it.
constexpr std::size_t line_room = 2 * common::number_text_room + 3;
constexpr std::size_t suffix_length = sizeof suffix - 1;

// The longest line held: a longer one is refused, so that what the conversion
// holds is bounded whatever the input.
constexpr std::size_t line_limit = std::size_t{8} << 20;

bool is_space(char c) { return common::is_scan_space(static_cast<unsigned char>(c)); }

// pow(10.0, exponent), the same bits, from a table of pow's own results for
// the exponents that a double can use: pow costs more than all the rest of
// reading a number.
double power_of_ten(int exponent) {
  constexpr int lowest = -400;
  constexpr int highest = 400;
  static const std::array<double, highest - lowest + 1> powers = [] {
    std::array<double, highest - lowest + 1> table{};
    for (int e = lowest; e <= highest; ++e) {
      table[static_cast<std::size_t>(e - lowest)] = std::pow(10.0, e);
    }
    return table;
  }();
  if (exponent < lowest || exponent > highest) return std::pow(10.0, exponent);
  return powers[static_cast<std::size_t>(exponent - lowest)];
}

// The first "*10^" at or after p. The search ends at the terminator, and also
// at white space when `within_token`.
const char* find_suffix(const char* p, bool within_token) {
  for (;; ++p) {
    const char c = *p;
    if (c == '*') {
      if (p[1] == '1' && p[2] == '0' && p[3] == '^') return p;
    } else if (c == 0 || (within_token && is_space(c))) {
      return nullptr;
    }
  }
}

// "%d" at p without white space before it: a sign, digits, saturated to the
// range of an int. False when no digit follows; `end` is past the digits.
bool scan_int(const char* p, int& value, const char*& end) {
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  if (!common::is_digit(static_cast<unsigned char>(*p))) return false;
  // Past 2^31 the value is out of range either way; stop growing there.
  constexpr long long beyond = 1LL << 31;
  long long magnitude = 0;
  for (; common::is_digit(static_cast<unsigned char>(*p)); ++p) {
    if (magnitude < beyond) magnitude = magnitude * 10 + (*p - '0');
  }
  end = p;
  const long long signed_value = negative ? -magnitude : magnitude;
  if (signed_value > INT_MAX) {
    value = INT_MAX;
  } else if (signed_value < INT_MIN) {
    value = INT_MIN;
  } else {
    value = static_cast<int>(signed_value);
  }
  return true;
}

// The number at `start` (as "%lf" took it, up to `end`) times 10 to the
// power of `exponent`, correctly rounded: the decimal text of the number with
// the exponent worked into its own, read as strtod reads it, so that digits
// beyond the range of a double on their own ("1e400*10^-400") count too. An
// infinity or not a number stays what it is, and a hexadecimal number is
// taken by the exact decimal digits of its value.
double exact_scaled(const char* start, const char* end, double number, int exponent,
                    std::string& scratch) {
  while (is_space(*start)) ++start;
  std::array<char, 800> digits{};
  const char* p = start;
  const char* stop = end;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const bool hexadecimal = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  // "inf" and "nan" have no digits; neither has a hexadecimal number too
  // large for a double.
  if (!common::is_digit(static_cast<unsigned char>(*p)) && *p != '.') return number;
  if (hexadecimal && !std::isfinite(number)) return number;
  if (hexadecimal) {
    // A double's exact value has at most 767 significant digits.
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(),
                                       std::fabs(number), std::chars_format::scientific, 767);
    p = digits.data();
    stop = written.ptr;
  }
  scratch.clear();
  if (negative) scratch += '-';
  for (; p != stop && *p != 'e' && *p != 'E'; ++p) scratch += *p;
  // The number's own exponent, held where no table's digits could bring the
  // value back into range.
  constexpr long long far = 1000000000000000LL;
  long long own = 0;
  if (p != stop) {
    ++p;
    const bool own_negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    for (; p != stop && common::is_digit(static_cast<unsigned char>(*p)); ++p) {
      if (own < far) own = own * 10 + (*p - '0');
    }
    if (own_negative) own = -own;
  }
  scratch += 'e';
  scratch += std::to_string(own + exponent);
  double value = 0.0;
  common::convert_collected(scratch, value);
  return value;
}

// The power times the number, as the conversion has always worked it out,
// where that gives the value; where the power or the product leaves the range
// of normal doubles, the correctly rounded value instead (exact_scaled): the
// product would be an infinity, zero or not a number for a value that a
// double holds, or a zero for one that is not zero. A zero number written as
// such gives its zero either way.
double scaled_value(const char* start, const char* end, double number, int exponent,
                    std::string& scratch) {
  const double power = power_of_ten(exponent);
  const double product = power * number;
  const bool power_in_range = std::isfinite(power) && power >= DBL_MIN;
  const bool product_in_range = std::isfinite(product) && std::fabs(product) >= DBL_MIN;
  if (power_in_range && product_in_range) return product;
  return exact_scaled(start, end, number, exponent, scratch);
}

struct Scaled {
  double value;
  // Past the characters looked at from the text's start: within a token, these
  // are all the token's own.
  const char* end;
};

// parse_scaled_number of `text`. `within_token`: the text is the line from
// its first token on, and only that token counts, as if it stood alone.
// `padded`: the text lies in a larger buffer, as CharSource takes it.
Scaled scaled_number(const char* text, bool within_token, bool padded, std::string& scratch) {
  common::CharSource source{text, padded};
  double number = 0.0;
  if (!common::scan_lf(source, number, scratch)) return {0.0, text};
  const char* const number_end = source.next;
  // The suffix counts wherever it stands in the text, also past other
  // characters after the number ("2.5abc*10^2" is 250). No character of the
  // number can begin one, so the search starts behind it.
  const char* at = find_suffix(source.next, within_token);
  if (at == nullptr) {
    // Within a token the search ended at the token's end.
    if (!within_token) return {number, source.next};
    const char* end = source.next;
    while (*end != 0 && !is_space(*end)) ++end;
    return {number, end};
  }
  const char* after = at + suffix_length;
  if (*after == '(') ++after;
  int exponent = 1;
  const char* end = after;
  if (within_token) {
    // White space would end the token: no exponent then.
    scan_int(after, exponent, end);
  } else {
    while (is_space(*after)) ++after;
    scan_int(after, exponent, end);
  }
  return {scaled_value(text, number_end, number, exponent, scratch), end};
}

// The remainder of a line as line_remainder finds it, when the characters
// before p hold no blank.
const char* remainder_from(const char* p) {
  while (*p != ' ' && *p != 0) ++p;
  while (*p == ' ') ++p;
  return p;
}

}  // namespace

bool scan_exponent(const char* text, int& exponent) {
  const char* p = text;
  while (is_space(*p)) ++p;
  const char* end = nullptr;
  return scan_int(p, exponent, end);
}

double parse_scaled_number(const char* text, std::string& scratch) {
  return scaled_number(text, false, false, scratch).value;
}

double parse_scaled_number(const char* text) {
  std::string scratch;
  return parse_scaled_number(text, scratch);
}

const char* line_remainder(const char* line) {
  const char* p = line + std::strcspn(line, " ");
  return p + std::strspn(p, " ");
}

namespace {

// The kinds of line whose point shows a value that the line does not.
enum Odd { leading_blank, tab_in_pair, not_a_number, single_number, odd_kinds };

constexpr const char* odd_texts[odd_kinds] = {
    "a line that begins with a blank gives its x also as its y",
    "a tab after a line's first number hides the number after it, which is not taken as y",
    "a line whose first text is not a number gives x = 0",
    "a line with a single number gives y = 0",
};

struct OddLines {
  std::uint64_t count = 0;
  std::uint64_t first = 0;  // the line number, from 1
};

// Appends the bytes from `from` to `to` of a line to `held` as the
// conversion reads them: nothing after a zero character, where the line's
// text ends, and a run of one white-space character kept to two of it, as no
// count of white space changes what a line gives. `ended`: a zero character
// came before.
void hold(std::string& held, bool& ended, const char* from, const char* to) {
  for (const char* p = from; p != to && !ended; ++p) {
    const char c = *p;
    if (c == 0) {
      ended = true;
      held += c;
    } else if (!(is_space(c) && held.size() >= 2 && held.back() == c &&
                 held[held.size() - 2] == c)) {
      held += c;
    }
  }
}

// Takes one line, its LF included, as common::take_line does, holding what
// `hold` keeps of a line that crosses blocks; refuses a line of which that is
// more than line_limit with an Error that names it by `number`. False at the
// end of the input.
bool take_bounded_line(common::Input& in, std::string& spill, std::string_view& line,
                       std::uint64_t number) {
  spill.clear();
  bool ended = false;
  for (;;) {
    if (in.next == in.end && !common::refill(in)) {
      line = spill;
      return !spill.empty();
    }
    const auto left = static_cast<std::size_t>(in.end - in.next);
    const void* newline = std::memchr(in.next, '\n', left);
    const char* const stop = newline ? static_cast<const char*>(newline) + 1 : in.end;
    if (newline && spill.empty()) {
      line = std::string_view(in.next, static_cast<std::size_t>(stop - in.next));
      in.next = stop;
      return true;
    }
    hold(spill, ended, in.next, stop);
    if (spill.size() > line_limit) {
      throw common::Error("Line " + std::to_string(number) +
                          " holds more than 8 MiB besides runs of white space: pairsift "
                          "reads lines of up to 8 MiB");
    }
    in.next = stop;
    if (newline) {
      line = spill;
      return true;
    }
  }
}

// Passes over one header line, its LF included, holding none of it: its
// first bytes go to `start` (up to 4, for the first line), and `lone_cr` is
// set when a CR in it is followed by something else than an LF. False at the
// end of the input.
bool skip_header_line(common::Input& in, std::string* start, bool& lone_cr) {
  bool any = false;
  bool after_cr = false;  // the last byte looked at was a CR
  for (;;) {
    if (in.next == in.end && !common::refill(in)) return any;
    any = true;
    const auto left = static_cast<std::size_t>(in.end - in.next);
    const void* newline = std::memchr(in.next, '\n', left);
    const char* const stop = newline ? static_cast<const char*>(newline) + 1 : in.end;
    if (start != nullptr && start->size() < 4) {
      start->append(in.next, std::min<std::size_t>(4 - start->size(),
                                                   static_cast<std::size_t>(stop - in.next)));
    }
    for (const char* p = in.next; p != stop; ++p) {
      if (after_cr && *p != '\n') lone_cr = true;
      after_cr = *p == '\r';
    }
    in.next = stop;
    if (newline) return true;
  }
}

// Why a conversion wrote no point, from what its input held.
std::string nothing_written(std::uint64_t lines, const std::string& start, bool lone_cr) {
  if (lines == 0) return "the input is empty";
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) {
    return "the table is UTF-16 text, which is read as lines without a number; save it as "
           "ANSI or UTF-8 text";
  }
  if (lines <= 3 && lone_cr) {
    return "the lines end with a carriage return alone, so the whole input is one header line";
  }
  if (lines <= 3) {
    return "the input holds " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
           ", and the first three lines are the header";
  }
  return "no line after the three header lines holds a number";
}

}  // namespace

std::vector<std::string> convert_table(common::Input& in, common::Output& out) {
  std::string scratch;
  std::string spill;
  std::string start;  // the first bytes of the input
  std::uint64_t line_number = 0;
  bool lone_cr = false;
  for (int header = 0; header < 3; ++header) {
    if (!skip_header_line(in, line_number == 0 ? &start : nullptr, lone_cr)) break;
    ++line_number;
  }
  OddLines odd[odd_kinds];
  const auto note = [&](Odd kind) {
    if (odd[kind].count++ == 0) odd[kind].first = line_number;
  };
  std::uint64_t written = 0;
  // Each line as a text: it ends at its first zero character, if it holds one.
  std::vector<char> text(1024);
  std::string_view line;
  while (take_bounded_line(in, spill, line, line_number + 1)) {
    ++line_number;
    if (text.size() < line.size() + common::input_padding) {
      text.resize(line.size() + common::input_padding);
    }
    std::memcpy(text.data(), line.data(), line.size());
    text[line.size()] = 0;
    // x is the line's first token, y the text after the line's first run of
    // blanks. A line with no token has no point of its own and gives none.
    const char* const first = text.data();
    const char* start_of_token = first;
    while (is_space(*start_of_token)) ++start_of_token;
    if (*start_of_token == 0) continue;
    const Scaled x = scaled_number(start_of_token, true, true, scratch);
    const bool leading = start_of_token != first;
    const char* rest = leading ? line_remainder(first) : remainder_from(x.end);
    const double y = scaled_number(rest, false, true, scratch).value;
    if (leading && *first == ' ') {
      note(leading_blank);
    } else {
      if (x.end == start_of_token) note(not_a_number);
      // A tab ends x's token, and text stands between it and y's text.
      bool hidden = false;
      if (*x.end == '\t') {
        for (const char* p = x.end; p != rest && *p != 0; ++p) hidden = hidden || !is_space(*p);
      }
      const char* after = rest;
      while (is_space(*after)) ++after;
      if (hidden) {
        note(tab_in_pair);
      } else if (*after == 0) {
        note(single_number);
      }
    }
    char* p = common::put_general6(out.reserve(line_room), x.value);
    p[0] = ' ';
    p[1] = ' ';
    p = common::put_general6(p + 2, y);
    *p++ = '\n';
    out.commit(p);
    ++written;
  }
  std::vector<std::string> warnings;
  for (int kind = 0; kind < odd_kinds; ++kind) {
    if (odd[kind].count == 0) continue;
    const std::string first = std::to_string(odd[kind].first);
    warnings.push_back(std::string(odd_texts[kind]) + ": " +
                       (odd[kind].count == 1 ? "line " + first
                                             : std::to_string(odd[kind].count) +
                                                   " lines, the first line " + first));
  }
  if (written == 0) {
    warnings.push_back("no point was written: " + nothing_written(line_number, start, lone_cr));
  }
  return warnings;
}

}  // namespace pairsift
