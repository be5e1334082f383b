/*
 * Runs argument lists through common::scan_options with the real program() description, so the
 * option rows are tested as the command line uses them. scanned() gives the settings, and
 * refusal() builds on it to give the message of the error instead. The last test checks the table
 * of options itself rather than any value.
 */
#include "command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablesift {
namespace {

// Taken by value, so that the strings are writable and stay alive while argv points into them. The
// settings returned hold strings of their own.
SiftSettings scanned(std::vector<std::string> args) {
  // argv[0] is the program's name, as main receives it.
  std::vector<char*> argv{const_cast<char*>("tablesift")};
  for (std::string& a : args) argv.push_back(a.data());
  return common::scan_options(program(), static_cast<int>(argv.size()), argv.data());
}

std::string refusal(std::vector<std::string> args) {
  try {
    scanned(std::move(args));
  } catch (const common::Error& e) {
    return e.what();
  }
  // No message equals this text, so an argument accepted by mistake fails the comparison. An
  // exception of another type is not caught and fails the test.
  return "(no error)";
}

TEST(SiftOptions, TakeTheirValues) {
  const SiftSettings d = scanned({});
  EXPECT_EQ(d.x_column, "1");
  EXPECT_EQ(d.y_column, "2");
  EXPECT_EQ(d.separator, Separator::found);
  EXPECT_EQ(d.decimal_mark, DecimalMark::found);
  EXPECT_EQ(d.block, 1u);
  EXPECT_FALSE(d.block_given);
  const SiftSettings s = scanned({"if=a.csv", "of=b.txt", "x=time", "y=003", "sep=;", "dec=comma",
                                  "block=2"});
  EXPECT_EQ(s.input_name, "a.csv");
  EXPECT_EQ(s.output_name, "b.txt");
  EXPECT_EQ(s.x_column, "time");
  // The zeros of y=003 are gone, since column() writes the number anew.
  EXPECT_EQ(s.y_column, "3");
  EXPECT_EQ(s.separator, Separator::semicolon);
  EXPECT_EQ(s.decimal_mark, DecimalMark::comma);
  EXPECT_EQ(s.block, 2u);
  EXPECT_TRUE(s.block_given);
  const struct {
    const char* value;
    Separator separator;
  } separators[] = {{"auto", Separator::found},      {"blank", Separator::blank},
                    {"tab", Separator::tab},         {"comma", Separator::comma},
                    {",", Separator::comma},         {"semicolon", Separator::semicolon},
                    {";", Separator::semicolon}};
  for (const auto& c : separators) {
    EXPECT_EQ(scanned({std::string("sep=") + c.value}).separator, c.separator) << c.value;
  }
  EXPECT_EQ(scanned({"dec=."}).decimal_mark, DecimalMark::point);
  EXPECT_EQ(scanned({"dec=point"}).decimal_mark, DecimalMark::point);
  EXPECT_EQ(scanned({"dec=,"}).decimal_mark, DecimalMark::comma);
}

// An option without a value gets the message of its row, while a value of the wrong form gets the
// one its function throws: "sep" and "sep=|" differ. Ten digits are one too many, so y=1234567890
// is refused.
TEST(SiftOptions, RefuseWhatTheyCanNotTake) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"x"}, "Wrong x column"},
      {{"x="}, "Wrong x column"},
      {{"y=0"}, "Wrong y column"},
      {{"y=1234567890"}, "Wrong y column"},
      {{"sep=|"}, "Separator must be auto, blank, tab, comma or semicolon"},
      {{"sep"}, "Wrong separator"},
      {{"dec=;"}, "Decimal mark must be auto, point or comma"},
      {{"block=0"}, "Block must be a whole number from 1"},
      {{"block=first"}, "Block must be a whole number from 1"},
      {{"block=-1"}, "Block must be a whole number from 1"},
      {{"w=5"}, "Unknown option w=5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal(c.args), c.message) << c.args[0];
  }
}

// Every argument names one option at most: no name is the start of another.
TEST(SiftOptions, NoNameIsTheStartOfAnother) {
  for (const auto& a : program().options) {
    for (const auto& b : program().options) {
      // A name is the start of itself, so a row is not compared with itself. Comparing addresses
      // works because program() returns the same object each time. Each pair comes up in both
      // orders, so one check is enough.
      if (&a != &b) {
        EXPECT_FALSE(std::string(b.name).starts_with(a.name)) << a.name << " " << b.name;
      }
    }
  }
}

}  // namespace
}  // namespace tablesift
