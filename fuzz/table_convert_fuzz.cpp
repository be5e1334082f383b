// pairsift's conversion of a whole table, the fuzz input, in memory.
//
// Holds for every table: the conversion ends without a message, and its
// output is line for line what the C library gives for the conversion as
// written: the three header lines dropped, a line without a token dropped,
// every other line giving "%g  %g\n" of x, the line's first token, and y, the
// text after its first blank and the blanks that follow, each read as sscanf
// reads "%lf" and scaled by 10 to the power of the integer after the first
// "*10^" (or "*10^("), as strtol reads it, held to the range of an int:
// pow(10, exponent) times the number, or, where the power is infinite, zero
// or subnormal or the product is not a finite normal double, strtod's value
// of the number's decimal text with the exponent added to its own (the exact
// decimal digits of a hexadecimal number's value).
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.hpp"
#include "pairsift/table_converter.hpp"

namespace {

using fuzz_support::check;

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// strtod's value of the number text `number` times 10^`exponent`.
double strtod_scaled(std::string number, double value, int exponent) {
  number.erase(0, number.find_first_not_of(" \t\n\v\f\r"));
  const bool negative = number[0] == '-';
  const std::size_t digits = number[0] == '-' || number[0] == '+' ? 1 : 0;
  if (std::isalpha(static_cast<unsigned char>(number[digits]))) return value;  // inf, nan
  if (number.compare(digits, 2, "0x") == 0 || number.compare(digits, 2, "0X") == 0) {
    if (!std::isfinite(value)) return value;
    char exact[1000];
    std::snprintf(exact, sizeof exact, "%s%.767e", negative ? "-" : "", std::fabs(value));
    number = exact;
  }
  const std::size_t e = number.find_first_of("eE");
  long long own = 0;
  if (e != std::string::npos) {
    errno = 0;
    own = std::clamp(std::strtoll(number.c_str() + e + 1, nullptr, 10), -1000000000000000LL,
                     1000000000000000LL);
    number.erase(e);
  }
  const std::string text = number + "e" + std::to_string(own + exponent);
  return std::strtod(text.c_str(), nullptr);
}

double scaled_number(const char* text) {
  double number = 0.0;
  int taken = 0;
  if (std::sscanf(text, "%lf%n", &number, &taken) != 1) return 0.0;
  const char* at = std::strstr(text, "*10^");
  if (at == nullptr) return number;
  const char* after = at + 4;
  if (*after == '(') ++after;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(after, &end, 10);
  int exponent = 1;
  if (end != after) exponent = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  const double power = std::pow(10.0, exponent);
  const double product = power * number;
  if (std::isfinite(power) && power >= DBL_MIN && std::isfinite(product) &&
      std::fabs(product) >= DBL_MIN) {
    return product;
  }
  return strtod_scaled(std::string(text, static_cast<std::size_t>(taken)), number, exponent);
}

// The output line for one input line (its line end included), or nothing.
std::string converted_line(const std::string& line) {
  const char* text = line.c_str();  // ends at the first zero character
  const char* start = text;
  while (is_space(*start)) ++start;
  if (*start == 0) return "";
  const char* stop = start;
  while (*stop != 0 && !is_space(*stop)) ++stop;
  const std::string token(start, stop);
  const char* rest = text + std::strcspn(text, " ");
  rest += std::strspn(rest, " ");
  char out[128];
  std::snprintf(out, sizeof out, "%g  %g\n", scaled_number(token.c_str()), scaled_number(rest));
  return out;
}

std::string expected_output(const std::string& table) {
  std::string expected;
  int line_number = 0;
  for (std::size_t start = 0; start < table.size();) {
    const std::size_t end = table.find('\n', start);
    const std::size_t stop = end == std::string::npos ? table.size() : end + 1;
    if (++line_number > 3) expected += converted_line(table.substr(start, stop - start));
    start = stop;
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string table(reinterpret_cast<const char*>(data), size);
  const fuzz_support::MemoryRun run = fuzz_support::run_in_memory(
      table, [](common::Input& in, common::Output& out) { pairsift::convert_table(in, out); });
  const std::string& points = run.out;

  check(!run.failed, "the conversion ended with an error", run.message);
  // Every input line gives at most one line of two "%g" numbers.
  std::size_t lines = 1;
  for (char c : table) lines += c == '\n';
  check(points.size() <= lines * (2 * 13 + 3), "more output than the lines allow");
  const std::string expected = expected_output(table);
  check(points == expected, "output differs from the C library's conversion",
        "got:\n" + points.substr(0, 1500) + "\nexpected:\n" + expected.substr(0, 1500));
  return 0;
}
