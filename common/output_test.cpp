#include "output.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>

#include "error.hpp"
#include "test_streams.hpp"

namespace {

std::string printed(const char* format, double v) {
  char text[common::number_text_room];
  const int length = std::snprintf(text, sizeof text, format, v);
  return std::string(text, static_cast<std::size_t>(length));
}

// Texts and numbers that reach and cross the end of a block, and texts
// longer than a block, go out whole and in order.
TEST(Output, KeepsTextsInOrderAcrossTheEndsOfBlocks) {
  const std::string filler(common::Output::block_size - 1, 'f');
  const std::string text(3 * common::Output::most_reserved, 't');
  const std::string longer(common::Output::block_size + 5, 'l');
  const auto write = [&](common::Output& out) {
    out.put(filler);
    out.put_fixed(-DBL_MAX);
    out.put(text);
    out.put('\n');
    out.put(longer);
    out.put_general(0.5);
    char* at = out.reserve(3);
    at[0] = 'a';
    at[1] = 'b';
    out.commit(at + 2);
  };
  const std::string expected = filler + printed("%f", -DBL_MAX) + text + "\n" + longer + "0.5ab";
  EXPECT_EQ(test_streams::output_of(write), expected);

  // In memory the same text gathers whole, and starts again after clear().
  common::Output memory;
  write(memory);
  EXPECT_EQ(memory.text(), expected);
  memory.clear();
  memory.flush();
  write(memory);
  write(memory);
  EXPECT_EQ(memory.text(), expected + expected);
}

// A stream that takes no bytes: the write fails where the block is handed to
// it, with the output's own message, and nothing counts as written.
TEST(Output, AFailedWriteRaisesItsError) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  std::FILE* read_only = std::fopen("/dev/null", "r");
  ASSERT_NE(read_only, nullptr);
  for (std::FILE* file : {full, read_only}) {
    common::Output out(file, "Can not write output file out.scr");
    out.put("script");
    EXPECT_EQ(out.buffered(), 6u);
    try {
      out.flush();
      ADD_FAILURE() << "no error";
    } catch (const common::Error& e) {
      EXPECT_STREQ(e.what(), "Can not write output file out.scr");
    }
    EXPECT_EQ(out.buffered(), 0u);
    // A text longer than a block goes to the stream at once.
    EXPECT_THROW(out.put(std::string(common::Output::block_size + 1, 'x')), common::Error);
  }
  std::fclose(full);
  std::fclose(read_only);
}

}  // namespace
