// Checks of the invariants that the code relies on and that no input can
// break: a failed check is a fault of the programs, never of what the user
// gave. PLOTWRIGHT_CHECK(condition) writes the file, the line and the
// condition on standard error and aborts the process, the one place where
// library code ends it: going on would write a wrong plot as if it were
// right.
//
// The checks are compiled in where the build defines PLOTWRIGHT_CHECKS=1
// (the CMake option of that name: on in the test command's builds and in
// every sanitizer, ThreadSanitizer and fuzz build, off in a release and the
// packages). Elsewhere the condition is still compiled, so that it stays
// well formed, but never run. A plain assert would not do: the builds of
// the tests define NDEBUG.
#pragma once

namespace common {

// True where the checks are compiled in.
#if defined(PLOTWRIGHT_CHECKS) && PLOTWRIGHT_CHECKS
inline constexpr bool checks_on = true;
#else
inline constexpr bool checks_on = false;
#endif

// Writes "check failed at `file`:`line`: `condition`" on standard error and
// aborts.
[[noreturn]] void check_failed(const char* condition, const char* file, int line) noexcept;

}  // namespace common

#if defined(PLOTWRIGHT_CHECKS) && PLOTWRIGHT_CHECKS
#define PLOTWRIGHT_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::common::check_failed(#condition, __FILE__, __LINE__))
#else
#define PLOTWRIGHT_CHECK(condition) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
