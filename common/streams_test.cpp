/*
 * Checks that open_streams picks the standard streams from the names given, and that a bad input
 * is reported before the output is looked at.
 */
#include "streams.hpp"

#include <gtest/gtest.h>

#include <string>

#include "error.hpp"

namespace {

TEST(OpenStreams, NamesStdinInAnyCase) {
  for (const char* name : {"stdin", "STDIN", "Stdin", "sTdIn"}) {
    const common::Streams s = common::open_streams(name, "", 24);
    EXPECT_EQ(s.input, stdin) << name;
    EXPECT_TRUE(s.input_is_stdin);
    EXPECT_EQ(s.output, stdout);
    EXPECT_EQ(s.output_label, "stdout");
  }
}

std::string refusal(const std::string& input, const std::string& output) {
  try {
    common::open_streams(input, output, 24);
  } catch (const common::Error& e) {
    return e.what();
  }
  // Reached when nothing was thrown, so an unexpected success shows up as a mismatch in EXPECT_EQ.
  return "(no error)";
}

TEST(OpenStreams, ReportsTheInputBeforeTheOutput) {
  EXPECT_EQ(refusal("", ""), "No input file");
  // Capacity 24 cuts the message naming the file.
  EXPECT_EQ(refusal("no/such/table.txt", "no/such/dir/out"), "Input file no/such/tabl");
}

}  // namespace
