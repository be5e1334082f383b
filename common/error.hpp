// The one error of both programs.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace common {

// Raised where a fault is found, and handled by the run sequence alone, which
// writes the error line and the usage text and ends the run with status 1.
// `what()` is the message of the error line, in the words the user sees.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // The usage text as it stood where the error was found, when that is not
  // the usage text of the finished settings: set by the option scan, whose
  // settings are unfinished when it refuses a value (a refused width is shown
  // as it was given).
  std::optional<std::string> usage;
};

}  // namespace common
