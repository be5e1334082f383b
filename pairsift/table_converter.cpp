#include "table_converter.hpp"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "number_scan.hpp"

namespace pairsift {

namespace {

constexpr char suffix[] = "*10^";
constexpr std::size_t suffix_length = sizeof suffix - 1;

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

}  // namespace

bool scan_exponent(const char* text, int& exponent) {
  const char* p = text;
  while (is_space(*p)) ++p;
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
  const long long value = negative ? -magnitude : magnitude;
  if (value > INT_MAX) {
    exponent = INT_MAX;
  } else if (value < INT_MIN) {
    exponent = INT_MIN;
  } else {
    exponent = static_cast<int>(value);
  }
  return true;
}

double parse_scaled_number(const char* text, std::string& scratch) {
  common::CharSource source{text};
  double number = 0.0;
  if (!common::scan_lf(source, number, scratch)) return 0.0;
  // The suffix counts wherever it stands in the text, also past other
  // characters after the number ("2.5abc*10^2" is 250).
  const char* at = std::strstr(text, suffix);
  if (at == nullptr) return number;
  const char* after = at + suffix_length;
  int exponent = 1;
  if (*after == '(') ++after;
  scan_exponent(after, exponent);
  return power_of_ten(exponent) * number;
}

double parse_scaled_number(const char* text) {
  std::string scratch;
  return parse_scaled_number(text, scratch);
}

const char* line_remainder(const char* line) {
  const char* p = line + std::strcspn(line, " ");
  return p + std::strspn(p, " ");
}

void convert_table(common::Input& in, common::Output& out) {
  std::string line;
  std::string token;
  std::string scratch;
  for (int header = 0; header < 3; ++header) common::read_line(in, line);
  while (common::read_line(in, line)) {
    // x is the line's first token, y the text after the line's first run of
    // blanks. A line with no token has no point of its own and gives none.
    // The line as text ends at its first zero character, if it holds one.
    const char* text = line.c_str();
    const char* start = text;
    while (is_space(*start)) ++start;
    if (*start == 0) continue;
    const char* stop = start;
    while (*stop != 0 && !is_space(*stop)) ++stop;
    token.assign(start, stop);
    const double x = parse_scaled_number(token.c_str(), scratch);
    const double y = parse_scaled_number(line_remainder(text), scratch);
    common::put_general(out, x);
    common::put_text(out, "  ");
    common::put_general(out, y);
    common::put_char(out, '\n');
  }
  common::flush_output(out);
}

}  // namespace pairsift
