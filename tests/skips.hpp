// Skipped tests, made visible. Every test program built with run_program
// appends each test that skips to the file named by E2E_SKIP_LOG (when set),
// one line "LABEL Suite.Test: reason" with LABEL from E2E_SKIP_LABEL, so that
// the test command can list every skip at its end.
//
// A test skips with GTEST_SKIP() when what it shows cannot exist on the
// system under test (POSIX permissions under wine). When it lacks something
// that can be installed or arranged (a locale, a program), it uses
// E2E_NEEDS(what) instead: a skip as usual, but a failure under the test
// command (E2E_SKIP_LOG set), which provides all of it.
#pragma once

#include <gtest/gtest.h>

namespace e2e {

// True when run by the test command, which arranges whatever a test needs.
bool missing_needs_fail();

}  // namespace e2e

#define E2E_NEEDS(what)                                                 \
  do {                                                                  \
    if (e2e::missing_needs_fail()) {                                    \
      FAIL() << "the test command should have provided this: " << what; \
    }                                                                   \
    GTEST_SKIP() << what;                                               \
  } while (false)
