/*
 * Runs the front end with a small program whose handler logs each value in `taken`, so that a test
 * can compare order and values in one list. `scan` clears the log, builds argv and returns what
 * was recorded. Failing runs end the process, so they are tested in a child process, by exit
 * status and the text on standard error.
 */
#include "front_end.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_streams.hpp"

namespace {

// A small program whose option handler records what it was given.
std::vector<std::string> taken;

// The order is part of the tests: `ta` follows the flag `fa` and can take its passed-on value,
// while `if` stands before it and can not.
const common::OptionSpec rows[] = {
    {"if", common::OptionKind::text, "Wrong input file name"},
    {"n", common::OptionKind::number, "Wrong n"},
    {"fa", common::OptionKind::flag, "Wrong fa"},
    {"ta", common::OptionKind::text, "Wrong ta"},
};

void record(int row, const common::OptionValue& v) {
  std::string entry = rows[row].name;
  switch (rows[row].kind) {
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
  taken.push_back(entry);
}

void usage(std::FILE* to) { std::fputs("usage\n", to); }

common::Program program(bool pass_on) {
  // 4 is the number of rows, 18 the capacity for an unknown option and 24 that for messages naming
  // a file.
  return {"prog", "v1", rows, 4, pass_on, 18, 24, false, false, "done %s %s\n", record, usage};
}

std::vector<std::string> scan(bool pass_on, std::vector<std::string> args) {
  taken.clear();
  std::vector<char*> argv{const_cast<char*>("prog")};
  // The scan goes by argc, so argv needs no closing nullptr here.
  for (std::string& a : args) argv.push_back(a.data());
  common::scan_options(program(pass_on), static_cast<int>(argv.size()), argv.data());
  return taken;
}

using Taken = std::vector<std::string>;

TEST(ScanOptions, ScansFromTheLastArgumentToTheFirst) {
  EXPECT_EQ(scan(true, {"if=a", "n=2", "if=b"}), (Taken{"if=b", "n=2.000000", "if=a"}));
  EXPECT_EQ(scan(true, {}), Taken{});
}

TEST(ScanOptions, TakesTheValueAfterTheFirstEquals) {
  // nn=abc matches the row `n` by its first letter and converts to 0; 5cm gives 5.
  EXPECT_EQ(scan(true, {"iffy=a=b", "n=5cm", "nn=abc", "if="}),
            (Taken{"if=", "n=0.000000", "n=5.000000", "if=a=b"}));
}

TEST(ScanOptions, TriesAFlagsValueAgainstTheRowsAfterIt) {
  EXPECT_EQ(scan(true, {"fa=ta=x"}), (Taken{"fa=t", "ta=x"}));
  // The rows before the flag are not tried again.
  EXPECT_EQ(scan(true, {"fa=if=x"}), (Taken{"fa=i"}));
  EXPECT_EQ(scan(true, {"fa="}), (Taken{"fa=(none)"}));
  EXPECT_EQ(scan(false, {"fa=ta=x"}), (Taken{"fa=t"}));
}

TEST(ScanOptionsDeath, ReportsTheRowsMessageWithoutEquals) {
  EXPECT_EXIT(scan(true, {"ifile"}), testing::ExitedWithCode(1),
              "^prog v1 error: Wrong input file name\nusage\n$");
  // `n` is scanned first and ends the run before if=a is looked at.
  EXPECT_EXIT(scan(true, {"if=a", "n"}), testing::ExitedWithCode(1), "error: Wrong n\n");
}

TEST(ScanOptionsDeath, CutsTheUnknownOptionMessage) {
  // Capacity 18: "Unknown option " and the first two characters of the argument.
  EXPECT_EXIT(scan(true, {"-help"}), testing::ExitedWithCode(1),
              "^prog v1 error: Unknown option -h\nusage\n$");
  // if=b is taken, then the empty argument matches no row and stops the scan.
  EXPECT_EXIT(scan(true, {"if=a", "", "if=b"}), testing::ExitedWithCode(1),
              "^prog v1 error: Unknown option \nusage\n$");
}

TEST(CutMessage, KeepsCapacityLessOne) {
  EXPECT_EQ(common::cut_message(24, "File %s gone", "abc"), "File abc gone");
  EXPECT_EQ(common::cut_message(8, "File %s gone", "abc"), "File ab");
  EXPECT_EQ(common::cut_message(1024, "%s", std::string(5000, 'x')), std::string(1023, 'x'));
}

TEST(OpenStreams, NamesStdinInAnyCase) {
  for (const char* name : {"stdin", "STDIN", "Stdin", "sTdIn"}) {
    common::Streams s = common::open_streams(program(true), name, "");
    EXPECT_EQ(s.input, stdin) << name;
    EXPECT_TRUE(s.input_is_stdin);
    EXPECT_EQ(s.output, stdout);
    EXPECT_EQ(s.output_label, "stdout");
  }
}

// The second case names an output that could not be made either, so the message shows which was
// tried first. "Input file " takes 11 of the 23 characters kept, leaving 12 for the name.
TEST(OpenStreamsDeath, ReportsTheInputBeforeTheOutput) {
  EXPECT_EXIT(common::open_streams(program(true), "", ""), testing::ExitedWithCode(1),
              "^prog v1 error: No input file\n");
  // Capacity 24 cuts the message naming the file.
  EXPECT_EXIT(common::open_streams(program(true), "no/such/table.txt", "no/such/dir/out"),
              testing::ExitedWithCode(1), "^prog v1 error: Input file no/such/tabl\nusage\n$");
}

}  // namespace
