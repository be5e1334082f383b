#include "dxf_writer.hpp"

#include <gtest/gtest.h>

#include <cfloat>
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
      // A caret starts a control character (^J is a line end); "^ " is one.
      {"y = x^2", "y = x^ 2"},
      {"^^", "^ ^ "},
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

// The text is cut to 255 characters as written, on a whole written form:
// never inside a \\U+XXXX or a "^ ".
TEST(DxfText, IsCutOnAWholeCharacterAt255CharactersAsWritten) {
  const std::string a(255, 'a');
  const std::string mu = "\xc2\xb5";             // two bytes, written \\U+00B5
  const std::string euro = "\xe2\x82\xac";       // three bytes, written \\U+20AC
  const std::string emoji = "\xf0\x9f\x98\x80";  // four bytes, written ?
  const struct {
    std::string in;
    std::string out;
    bool cut;
  } cases[] = {
      {a, a, false},
      {a + "b", a, true},
      {a.substr(1) + "b", a.substr(1) + "b", false},
      // The two-byte character's form of 7 characters ends at 255 or is left out.
      {a.substr(7) + mu, a.substr(7) + "\\U+00B5", false},
      {a.substr(6) + mu, a.substr(6), true},
      {a.substr(1) + mu, a.substr(1), true},
      {a.substr(7) + mu + "b", a.substr(7) + "\\U+00B5", true},
      {a.substr(3) + euro, a.substr(3), true},
      // The four-byte character is one "?".
      {a.substr(1) + emoji, a.substr(1) + "?", false},
      {a + emoji, a, true},
      {a.substr(1) + emoji + emoji, a.substr(1) + "?", true},
      // The caret's "^ " whole.
      {a.substr(2) + "^", a.substr(2) + "^ ", false},
      {a.substr(1) + "^", a.substr(1), true},
      // 36 Cyrillic letters are 252 characters; the 37th does not fit.
      {[] {
         std::string s;
         for (int i = 0; i < 40; ++i) s += "\xd0\x96";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 36; ++i) s += "\\U+0416";
         return s;
       }(),
       true},
      // A byte that is no UTF-8 is one "?".
      {a.substr(1) + "\x80", a.substr(1) + "?", false},
  };
  for (const auto& c : cases) {
    const std::string written = plotwright::dxf_text(c.in);
    EXPECT_EQ(written, c.out) << c.in;
    EXPECT_LE(written.size(), plotwright::dxf_string_room) << c.in;
    EXPECT_EQ(plotwright::dxf_text_is_cut(c.in), c.cut) << c.in;
  }
}

// Six decimals as the script writes them, up to where they would not fit a
// line of 255 characters; the exponent form beyond reads back as the same
// double.
TEST(DxfReal, FitsALineAndReadsBackAsTheSameNumber) {
  const struct {
    double v;
    std::string text;
  } cases[] = {
      {0.0, "0.000000"},
      {-2.5, "-2.500000"},
      {1e-7, "0.000000"},
      {9.999999999999999e239, ""},
      {1e240, "1.0000000000000000E+240"},
      {-DBL_MAX, "-1.7976931348623157E+308"},
      {DBL_MAX, "1.7976931348623157E+308"},
  };
  for (const auto& c : cases) {
    char room[common::number_text_room];
    const std::string text(room, plotwright::put_dxf_real(room, c.v));
    EXPECT_LE(text.size(), plotwright::dxf_string_room) << c.v;
    if (c.text.empty()) {
      EXPECT_EQ(text.find('E'), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, c.text) << c.v;
    }
    EXPECT_EQ(std::stod(text), c.v == 1e-7 ? 0.0 : c.v) << text;
  }
}

}  // namespace
