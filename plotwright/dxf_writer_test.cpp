#include "dxf_writer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DxfText, KeepsPrintableAsciiAndWritesEveryOtherCharacterAsItsCode) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"time, s", "time, s"},
      {"Spannung in \xc2\xb5V", "Spannung in \\U+00B5V"},
      {"\xd0\xa2\xd0\xbe\xd0\xba", "\\U+0422\\U+043E\\U+043A"},
      {"\xe2\x82\xac", "\\U+20AC"},
      // The backslash as a code, so that no text of the user reads as one.
      {"a\\U+0041", "a\\U+005CU+0041"},
      {"%%d", "%%d"},
      // No character: a stray continuation byte, a cut sequence, an overlong
      // form, a surrogate; a control character; beyond U+FFFF.
      {"a\x80z", "a?z"},
      {"a\xc2", "a?"},
      {"\xc0\xaf", "??"},
      {"\xed\xa0\x80", "???"},
      {"a\tb\x7f", "a?b?"},
      {"\xf0\x9f\x98\x80!", "?!"},
  };
  for (const auto& c : cases) EXPECT_EQ(plotwright::dxf_text(c.in), c.out) << c.in;
}

}  // namespace
