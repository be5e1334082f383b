#include "check.hpp"

#include <gtest/gtest.h>

namespace {

// A failed check names its file, its line and its condition, and aborts;
// where the checks are compiled out, the condition is not even evaluated.
TEST(Check, AFailedCheckNamesItsPlaceAndAborts) {
  int evaluated = 0;
  const auto counted = [&evaluated](bool value) {
    ++evaluated;
    return value;
  };
  PLOTWRIGHT_CHECK(counted(true));
  if (!common::checks_on) {
    PLOTWRIGHT_CHECK(counted(false));
    EXPECT_EQ(evaluated, 0);
    GTEST_SKIP() << "built without PLOTWRIGHT_CHECKS";
  }
  EXPECT_EQ(evaluated, 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(PLOTWRIGHT_CHECK(1 + 1 == 3),
               "check failed at .*check_test\\.cpp:[0-9]+: 1 \\+ 1 == 3");
}

}  // namespace
