/*
 * Turns bare file arguments into option arguments, and names an output after its table.
 */
#include "drops.hpp"

#include <cstring>

#include "platform.hpp"

namespace common {

std::vector<char*> CommandLine::argv() {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

CommandLine take_drops(int argc, char** argv, bool drops_taken, const char* more_as) {
  CommandLine line;
  bool first = true;
  for (int i = 0; i < argc; ++i) {
    const bool drop =
        drops_taken && i > 0 && *argv[i] != 0 &&
        (std::strchr(argv[i], '=') == nullptr || platform::is_absolute_path(argv[i])) &&
        platform::is_file(argv[i]);
    // `first` changes only at a drop, so an `if=` typed by the user does not use up the first
    // drop's `if=`.
    const char* prefix = more_as != nullptr && !first ? more_as : "if=";
    line.texts.push_back(drop ? std::string(prefix) + argv[i] : std::string(argv[i]));
    if (drop) first = false;
    line.dropped.push_back(drop);
  }
  return line;
}

std::string beside(const std::string& table, const char* extension) {
  const std::size_t last_separator = table.find_last_of(platform::path_separators);
  const std::size_t name_start = last_separator == std::string::npos ? 0 : last_separator + 1;
  const std::size_t dot = table.rfind('.');
  // In dir.d/data the dot at 3 lies before the name at 6, so nothing is cut; in .table both are 0,
  // and the strict comparison keeps the name whole.
  const bool has_extension = dot != std::string::npos && dot > name_start;
  return (has_extension ? table.substr(0, dot) : table) + extension;
}

}  // namespace common
