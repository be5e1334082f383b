#include "run.hpp"

namespace common {

void write_error(const char* name, const char* version, const std::string& message, bool blank_line,
                 const std::string& usage) {
  std::fprintf(stderr, "%s %s error: %s\n", name, version, message.c_str());
  if (blank_line) std::fputc('\n', stderr);
  std::fputs(usage.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace common
