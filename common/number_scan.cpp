#include "number_scan.hpp"

#include <charconv>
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

}  // namespace common
