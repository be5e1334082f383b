/*
 * Reports a failed check on standard error and flushes it before abort ends the process.
 */
#include "check.hpp"

#include <cstdio>
#include <cstdlib>

namespace common {

void check_failed(const char* condition, const char* file, int line) noexcept {
  std::fprintf(stderr, "check failed at %s:%d: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace common
