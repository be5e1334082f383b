#include "option_scan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages.hpp"
#include "utf8.hpp"

namespace {

// The settings of a small program whose rows record what they were given.
struct Taken {
  std::vector<std::string> entries;
  std::string input_name;
  std::string output_name;
};

void record(Taken& t, const char* name, const common::OptionValue& v, common::OptionKind kind) {
  std::string entry = name;
  switch (kind) {
    case common::OptionKind::text:
      entry += "=" + std::string(v.text);
      break;
    case common::OptionKind::number:
      entry += "=" + std::to_string(v.number);
      break;
    case common::OptionKind::flag:
      entry += v.flag ? std::string("=") + v.flag : std::string("=(none)");
      break;
  }
  t.entries.push_back(entry);
}

using common::OptionKind;
using common::OptionValue;

constexpr common::OptionRow<Taken> rows[] = {
    {"if", OptionKind::text, "Wrong input file name",
     [](Taken& t, const OptionValue& v) { record(t, "if", v, OptionKind::text); }},
    {"n", OptionKind::number, "Wrong n",
     [](Taken& t, const OptionValue& v) {
       record(t, "n", v, OptionKind::number);
       if (v.number < 0) throw common::Error("n must not be negative");
     }},
    {"fa", OptionKind::flag, "Wrong fa",
     [](Taken& t, const OptionValue& v) { record(t, "fa", v, OptionKind::flag); }},
    {"ta", OptionKind::text, "Wrong ta",
     [](Taken& t, const OptionValue& v) { record(t, "ta", v, OptionKind::text); }},
};

// The usage text shows how many values were taken when it is made.
std::string usage(const Taken& t) { return "usage after " + std::to_string(t.entries.size()); }

common::Program<Taken> program(bool pass_on) {
  return {.name = "prog",
          .version = "v1",
          .options = rows,
          .flags_pass_value_on = pass_on,
          .unknown_message_capacity = 18,
          .stream_message_capacity = 24,
          .blank_line_after_error = false,
          .waits_for_key = false,
          .error_keeps_output = false,
          .closing_message = "done %s %s\n",
          .usage = usage};
}

Taken scan(bool pass_on, std::vector<std::string> args) {
  std::vector<char*> argv{const_cast<char*>("prog")};
  for (std::string& a : args) argv.push_back(a.data());
  return common::scan_options(program(pass_on), static_cast<int>(argv.size()), argv.data());
}

using Entries = std::vector<std::string>;

TEST(ScanOptions, ScansFromTheLastArgumentToTheFirst) {
  EXPECT_EQ(scan(true, {"if=a", "n=2", "if=b"}).entries, (Entries{"if=b", "n=2.000000", "if=a"}));
  EXPECT_EQ(scan(true, {}).entries, Entries{});
}

TEST(ScanOptions, TakesTheValueAfterTheFirstEquals) {
  EXPECT_EQ(scan(true, {"iffy=a=b", "n=5cm", "nn=abc", "if="}).entries,
            (Entries{"if=", "n=0.000000", "n=5.000000", "if=a=b"}));
}

TEST(ScanOptions, TriesAFlagsValueAgainstTheRowsAfterIt) {
  EXPECT_EQ(scan(true, {"fa=ta=x"}).entries, (Entries{"fa=t", "ta=x"}));
  // The rows before the flag are not tried again.
  EXPECT_EQ(scan(true, {"fa=if=x"}).entries, (Entries{"fa=i"}));
  EXPECT_EQ(scan(true, {"fa="}).entries, (Entries{"fa=(none)"}));
  EXPECT_EQ(scan(false, {"fa=ta=x"}).entries, (Entries{"fa=t"}));
}

// The message of the error a scan raises, and the usage text it carries.
std::string refusal(std::vector<std::string> args) {
  try {
    scan(true, std::move(args));
  } catch (const common::Error& e) {
    return std::string(e.what()) + " | " + e.usage.value_or("(no usage)");
  }
  return "(no error)";
}

TEST(ScanOptions, RefusesArgumentsWithTheirMessages) {
  const struct {
    std::vector<std::string> args;
    const char* refusal;
  } cases[] = {
      {{"ifile"}, "Wrong input file name | usage after 0"},
      {{"if=a", "n"}, "Wrong n | usage after 0"},
      // Every occurrence is checked; the rightmost bad one is reported, with
      // the settings as they stand then (the refused value taken already).
      {{"n=-1", "if=a", "n=2"}, "n must not be negative | usage after 3"},
      // Capacity 18: "Unknown option " and the first two characters.
      {{"-help"}, "Unknown option -h | usage after 0"},
      {{"if=a", "", "if=b"}, "Unknown option  | usage after 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(c.args), c.refusal) << c.args.back();
}

TEST(CutMessage, KeepsCapacityLessOne) {
  EXPECT_EQ(common::cut_message(24, "File %s gone", "abc"), "File abc gone");
  EXPECT_EQ(common::cut_message(8, "File %s gone", "abc"), "File ab");
  EXPECT_EQ(common::cut_message(1024, "%s", std::string(5000, 'x')), std::string(1023, 'x'));
}

}  // namespace

// A message is cut on a whole UTF-8 character first and made printable then,
// so that an escape is never cut and no lone lead byte ends it.
TEST(CutMessage, CutsOnAWholeCharacterAndThenEscapes) {
  const struct {
    std::size_t capacity;
    std::string value;
    std::string message;
  } cases[] = {
      {9, "ab\xC3\xA9", "File ab"},           // 8 bytes end on the lead byte: the é goes whole
      {10, "ab\xC3\xA9", "File ab\xC3\xA9"},  // room for the é
      {9, "ab\xE9zz", "File ab"},             // a lone lead byte at the cut's end goes
      {10, "ab\xE9zz", "File ab\xE9z"},       // not UTF-8, and not at the end: kept
      {9, "ab\xA9\xA9", "File ab\xA9"},       // continuation bytes without a lead stay
      {10, "a\x01\x02\x03", "File a\\x01\\x02\\x03"},  // cut to 9 bytes, then each escaped
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common::cut_message(c.capacity, "File %s gone", c.value), c.message)
        << c.capacity << " " << c.value;
  }
}

// Where utf8_cut ends a text of more than `most` bytes: never inside a
// well-formed character, and only an incomplete sequence at the end goes.
TEST(Utf8Cut, EndsOnAWholeCharacter) {
  const struct {
    std::string text;
    std::size_t most;
    std::size_t cut;
  } cases[] = {
      {"abc", 5, 3},
      {"abcdef", 3, 3},
      {"a\xC3\xA9z", 2, 1},
      {"a\xC3\xA9z", 3, 3},
      {"a\xE2\x82\xACz", 2, 1},
      {"a\xE2\x82\xACz", 3, 1},
      {"a\xE2\x82\xACz", 4, 4},
      {"a\xF0\x9F\x98\x80z", 4, 1},
      {"a\xF0\x9F\x98\x80z", 5, 5},
      {"a\xE0\x80\x80z", 3, 3},  // E0 80 is no sequence (overlong): cut where it stands
      {"a\xED\xA0\x80z", 3, 3},  // ED A0 is a surrogate: no sequence
      {"a\xF5\x80\x80z", 2, 2},  // F5 leads no sequence
      {"a\xC0\x80z", 2, 2},      // nor C0
      {"\xC3\xA9", 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common::utf8_cut(c.text, c.most), c.cut) << c.text << " at " << c.most;
  }
}

// The bytes that printable escapes: C0 controls, DEL, C1 controls in UTF-8
// and the bytes of the C1 range outside a UTF-8 character; letters of every
// length, and bytes above the C1 range that are not UTF-8, stay.
TEST(Printable, EscapesControlsAndNothingElse) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain text", "plain text"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1B[31m", "\\x1B[31m"},
      {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
      {"\x7F", "\\x7F"},
      {"\xC2\x80\xC2\x9B\xC2\x9F", "\\xC2\\x80\\xC2\\x9B\\xC2\\x9F"},
      {"\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},  // U+00A0 and U+00A9 are no controls
      {"\x80\x9B\x9F", "\\x80\\x9B\\x9F"},
      {"\xA0\xE9\xFF", "\xA0\xE9\xFF"},
      {"\xC4\x80\xE2\x80\x9B\xF0\x9F\x98\x80", "\xC4\x80\xE2\x80\x9B\xF0\x9F\x98\x80"},
      {"\xC2", "\xC2"},  // a lone lead byte: no control
  };
  for (const auto& c : cases) EXPECT_EQ(common::printable(c.text), c.shown) << c.text;
}
