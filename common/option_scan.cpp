#include "option_scan.hpp"

#include <cstdlib>
#include <cstring>

namespace common {

namespace detail {

bool starts_with(const char* text, const char* name) {
  return std::strncmp(text, name, std::strlen(name)) == 0;
}

TakenValue take_value(OptionKind kind, const char* missing_message, const char* current,
                      bool flags_pass_value_on) {
  const char* equals = std::strchr(current, '=');
  if (equals == nullptr) throw Error(missing_message);
  TakenValue taken;
  taken.value.text = equals + 1;
  // After a text or a number the current text begins with '=', which starts
  // no option name: no later row matches.
  taken.rest = equals;
  switch (kind) {
    case OptionKind::text:
      break;
    case OptionKind::number:
      taken.value.number = std::strtod(equals + 1, nullptr);
      break;
    case OptionKind::flag:
      taken.value.flag = equals[1];
      if (flags_pass_value_on) taken.rest = equals + 1;
      break;
  }
  return taken;
}

}  // namespace detail

}  // namespace common
