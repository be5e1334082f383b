// What the programs say of tables they do not read whole, run as a user runs
// them: the tables of other programs (tests/tables, made by gnuplot and numpy)
// and small ones written here, with the exact standard error and status.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "skips.hpp"

namespace {

const std::string usage = e2e::golden("plotwright_usage.txt");
const char closing[] = "Script was created successfully\nThank you for using plotwright v0.09\n";

// The tables of other programs kept in the source, also when the programs
// under test are the installed ones.
std::string tables_dir() { return TABLES_DIR; }

// The part of a warning that tells the bytes left unread: not known on
// Windows, where the text mode hides how many bytes a line took.
std::string unread(const std::string& part) { return e2e::on_wine() ? "" : part; }

struct Case {
  const char* name;
  std::string table;  // a table of tests/tables when it ends in ".txt", or the table itself
  std::string err;
  int status;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PlotwrightTables : public testing::TestWithParam<Case> {};

TEST_P(PlotwrightTables, SayWhereTheTableEnded) {
  const Case& c = GetParam();
  const std::string dir = e2e::make_temp_dir();
  const bool kept = c.table.ends_with(".txt");
  e2e::write_file(dir + "/in.txt", kept ? e2e::read_file(tables_dir() + "/" + c.table) : c.table);
  e2e::RunRequest request;
  request.args = {"if=in.txt", "of=plot.scr"};
  request.cwd = dir;
  const e2e::RunResult r = e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, c.status == 0 ? closing : "");
}

// The line after the context of a table that tablesift reads.
const std::string hint = "\nconvert it with: tablesift if=in.txt of=in.points.txt";

std::string warning(const std::string& text) { return "plotwright v0.09 warning: " + text + "\n"; }
std::string error(const std::string& text) {
  return "plotwright v0.09 error: " + text + "\n\n" + usage;
}

const std::string three_columns =
    warning("each of the 5 lines holds 3 numbers, and numbers are paired in the order they "
            "stand, not by column: take two columns with tablesift (tablesift if=TABLE "
            "of=POINTS x=1 y=2)");

std::string ten_thousand_lines_with_a_comma() {
  std::string table;
  for (int i = 0; i < 10000; ++i) {
    table += std::to_string(i) + (i == 2 ? ",5 " : ".5 ") + std::to_string(i * i) + "\n";
  }
  return table;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PlotwrightTables,
    testing::Values(
        Case{"gnuplot_table", "gnuplot_sine.txt",
             error("Input file is empty\nline 2, column 1: `# Curve 0 of 1, 8 points` is not a "
                   "number" +
                   hint),
             1},
        Case{"gnuplot_table_without_comments", " 0  0  i\n 1  0.841471  i\n 2  0.909297  i\n",
             error("Amount of points must be two or greater\nline 1, column 8: `i` is not a "
                   "number" +
                   hint),
             1},
        Case{"numpy_three_columns", "numpy_columns.txt",
             warning("the table ends at line 5, column 51: `7.389056098930650407e+00` is a "
                     "number without a partner; 7 points were read" +
                     unread("; 25 of 375 bytes of the input were left unread")) +
                 three_columns,
             0},
        Case{"numpy_tabs", "numpy_tabs.txt",
             warning("the table ends at line 5, column 15: `7.3891` is a number without a "
                     "partner; 7 points were read" +
                     unread("; 7 of 105 bytes of the input were left unread")) +
                 three_columns,
             0},
        Case{"numpy_header", "numpy_header.txt",
             error("Input file is empty\nline 1, column 1: `# x y` is not a number" + hint), 1},
        Case{"numpy_comma_delimiter", "numpy_comma.txt",
             error("Input file is empty\nline 1, column 1: `x,square,exp` is not a number" + hint),
             1},
        Case{"decimal_comma_in_line_3", ten_thousand_lines_with_a_comma(),
             warning("the table ends at line 3, column 2: `,5 4` is not a number; 2 points were "
                     "read" +
                     unread("; 154251 of 154264 bytes of the input were left unread")),
             0},
        Case{"seq_1_5", "1\n2\n3\n4\n5\n",
             warning("the table ends at line 5, column 1: `5` is a number without a partner; 2 "
                     "points were read" +
                     unread("; 2 of 10 bytes of the input were left unread")),
             0},
        Case{"footer_after_the_table", "0 0\n1 1\n\n-- end of table --\n",
             warning("the table ends at line 4, column 1: `-- end of table --` is not a number; "
                     "2 points were read" +
                     unread("; 19 of 28 bytes of the input were left unread")),
             0},
        Case{"white_space_after_the_table", "0 0\n1 1\n\n  \t\n", "", 0},
        Case{"byte_order_mark",
             "\xEF\xBB\xBF"
             "0 0\n1 1\n",
             error("Input file is empty\nthe table begins with a UTF-8 byte order mark" + hint), 1},
        Case{"utf16",
             std::string("\xFF\xFE"
                         "0\0 \0"
                         "0\0\n\0",
                         10),
             error("Input file is empty\nthe table begins with a UTF-16 byte order mark" + hint),
             1},
        Case{"white_space_only", " \n\n",
             error("Input file is empty\nthe input holds only white space"), 1}));

// A table that gnuplot's `set table` writes, made here, given to plotwright
// by name and dropped on it: the error names the command that converts it,
// and that command, run as shown, gives a table that plotwright plots.
TEST(PlotwrightHint, NamesTheCommandThatConvertsAGnuplotTable) {
  if (e2e::on_wine()) GTEST_SKIP() << "the table is made by a Linux program";
  const e2e::Folder folder;
  e2e::RunRequest make;
  make.args = {"-e", "set table 'plot.table'; plot [0:1] x*x"};
  make.cwd = folder.dir;
  const e2e::RunResult made = e2e::run_program({"gnuplot"}, make);
  if (made.status != 0) E2E_NEEDS("gnuplot (Debian: gnuplot-nox): " + made.err);
  const std::string context =
      "Input file is empty\nline 2, column 1: `# Curve 0 of 1, 100 points` is not a number\n";

  e2e::RunRequest named;
  named.args = {"if=plot.table", "of=plot.scr"};
  named.cwd = folder.dir;
  e2e::RunResult r = e2e::run_program(e2e::program_command("PLOTWRIGHT"), named);
  EXPECT_EQ(r.err, error(context + "convert it with: tablesift if=plot.table of=plot.points.txt"));
  EXPECT_EQ(r.status, 1);

  e2e::RunRequest dropped;
  dropped.args = {folder.path("plot.table")};
  dropped.env = {"PLOTWRIGHT_NO_WAIT=1"};
  r = e2e::run_program(e2e::program_command("PLOTWRIGHT"), dropped);
  EXPECT_EQ(r.err, error(context + "convert it with: tablesift if=" + folder.path("plot.table") +
                         " of=" + folder.path("plot.points.txt")));
  EXPECT_EQ(r.status, 1);

  // The command as shown, then the plot of what it wrote.
  const std::string shown = r.err.substr(r.err.find("tablesift if="));
  const std::vector<std::string> tablesift = e2e::program_command("TABLESIFT");
  ASSERT_EQ(tablesift.size(), 1u);
  e2e::RunRequest convert;
  convert.args = {"-c", "PATH=\"${0%/*}:$PATH\"; " + shown.substr(0, shown.find('\n')),
                  tablesift[0]};
  r = e2e::run_program({"/bin/sh"}, convert);
  EXPECT_EQ(r.status, 0) << r.err;
  named.args = {"if=plot.points.txt", "of=plot.scr"};
  r = e2e::run_program(e2e::program_command("PLOTWRIGHT"), named);
  EXPECT_EQ(r.out, closing);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// From a pipe the size of the input is not known: the warning leaves it out.
TEST(PlotwrightPipes, AWarningWithoutTheSizeOfTheInput) {
  e2e::RunRequest request;
  request.args = {"if=stdin", "of=plot.scr"};
  request.cwd = e2e::make_temp_dir();
  request.stdin_data = "0 0\n1 1\n2\n";
  const e2e::RunResult r = e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
  EXPECT_EQ(r.err, warning("the table ends at line 3, column 1: `2` is a number without a "
                           "partner; 2 points were read"));
  EXPECT_EQ(r.out, closing);
  EXPECT_EQ(r.status, 0);
}

// Standard input in a file of which the shell took a line first: lines,
// columns and the bytes left unread count from where plotwright began to
// read, for a table held whole and for one read in chunks (4 MiB or more).
TEST(PlotwrightStandardInput, CountsFromWhereReadingBegan) {
  if (e2e::on_wine()) GTEST_SKIP() << "the byte counts are not known on Windows";
  std::string chunked = "title\n";
  for (int i = 0; i < 500000; ++i)
    chunked += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
  const std::uint64_t rest = chunked.size() - 6;
  chunked += "end\n";
  const struct {
    const char* name;
    std::string table;
    const char* script;  // run by sh, the program's command as "$@"
    std::string err;
  } cases[] = {
      {"a_line_taken_by_the_shell", "title\n0 0\n1 1\nend\n",
       "{ read -r h; \"$@\" if=stdin of=plot.scr; } <t.txt",
       warning("the table ends at line 3, column 1: `end` is not a number; 2 points were read; "
               "4 of 12 bytes of the input were left unread")},
      {"the_same_file_named", "0 0\n1 1\nend\n", "\"$@\" if=t.txt of=plot.scr",
       warning("the table ends at line 3, column 1: `end` is not a number; 2 points were read; "
               "4 of 12 bytes of the input were left unread")},
      {"standard_input_from_its_start", "0 0\n1 1\nend\n", "\"$@\" if=stdin of=plot.scr <t.txt",
       warning("the table ends at line 3, column 1: `end` is not a number; 2 points were read; "
               "4 of 12 bytes of the input were left unread")},
      {"read_in_chunks", chunked, "{ read -r h; \"$@\" if=stdin of=plot.scr; } <t.txt",
       warning("the table ends at line 500001, column 1: `end` is not a number; 500000 points "
               "were read; 4 of " +
               std::to_string(rest + 4) + " bytes of the input were left unread")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::RunRequest request;
    request.cwd = e2e::make_temp_dir();
    e2e::write_file(request.cwd + "/t.txt", c.table);
    std::vector<std::string> cmd{"sh", "-c", c.script, "sh"};
    for (const std::string& word : e2e::program_command("PLOTWRIGHT")) cmd.push_back(word);
    const e2e::RunResult r = e2e::run_program(cmd, request);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, closing);
    EXPECT_EQ(r.status, 0);
  }
}

// A table of points that stops at a text beginning at byte `at`, with lines
// of points after it up to `size` bytes; and the warning that tells of it.
struct TextAt {
  std::string table;
  std::string warning;
};
TextAt text_at(std::size_t at, std::size_t size, bool size_known) {
  const std::string text = "# a stop text of more than forty bytes, all of it on one line";
  std::string table = "0 0" + std::string((at - 4) % 4, ' ') + "\n";
  const std::size_t lines = (at - table.size()) / 4;
  for (std::size_t i = 0; i < lines; ++i) table += "1 1\n";
  table += text + "\n";
  while (table.size() < size) table += "2 2\n";
  const std::string unread_part = "; " + std::to_string(table.size() - at) + " of " +
                                  std::to_string(table.size()) +
                                  " bytes of the input were left unread";
  return {table, warning("the table ends at line " + std::to_string(lines + 2) +
                         ", column 1: `" + text.substr(0, 40) + "...` is not a number; " +
                         std::to_string(lines + 1) + " points were read" +
                         (size_known ? unread(unread_part) : ""))};
}

// The text of a stop is shown whole (its first 40 bytes), also where it
// begins just before the end of a block of the input (256 KiB, as the input
// reads a file or a pipe) or of a chunk (128 KiB, as a table of 4 MiB or
// more in a file is read), where a reading that took no bytes more would
// show less of it.
TEST(PlotwrightTables, ShowAStopTextWholeAtTheEndOfABlock) {
  const std::size_t block = std::size_t{1} << 18;
  const std::size_t chunk = std::size_t{1} << 17;
  const struct {
    const char* name;
    std::size_t at;
    std::size_t size;
  } cases[] = {
      {"a block's last byte", block - 1, 300000},
      {"20 bytes before a block's end", block - 20, 300000},
      {"63 bytes before a block's end", block - 63, 300000},
      {"at a block's start", block, 300000},
      {"in the second block", 2 * block - 30, 600000},
      {"a chunk's last byte, a big file", 33 * chunk - 1, 5000000},
      {"20 bytes before a chunk's end, a big file", 33 * chunk - 20, 5000000},
      {"63 bytes before a chunk's end, a big file", 34 * chunk - 63, 5000000},
  };
  for (const auto& c : cases) {
    for (const bool pipe : {false, true}) {
      const TextAt t = text_at(c.at, c.size, !pipe);
      const std::string dir = e2e::make_temp_dir();
      e2e::RunRequest request;
      request.cwd = dir;
      if (pipe) {
        request.args = {"if=stdin", "of=plot.scr"};
        request.stdin_data = t.table;
      } else {
        e2e::write_file(dir + "/in.txt", t.table);
        request.args = {"if=in.txt", "of=plot.scr"};
      }
      const e2e::RunResult r = e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
      const std::string where = std::string(c.name) + (pipe ? ", from a pipe" : ", from a file");
      EXPECT_EQ(r.err, t.warning) << where;
      EXPECT_EQ(r.status, 0) << where;
    }
  }
}

// The kept tables are what gnuplot and numpy write: made again where both
// are installed (tests/run_all installs them), byte for byte.
TEST(TableCorpus, IsWhatGnuplotAndNumpyWrite) {
  if (e2e::on_wine()) GTEST_SKIP() << "the tables are made by Linux programs";
  const std::string dir = e2e::make_temp_dir();
  e2e::RunRequest request;
  request.args = {tables_dir() + "/make", dir};
  const e2e::RunResult r = e2e::run_program({"bash"}, request);
  if (r.status != 0) E2E_NEEDS("gnuplot and numpy, to make the tables again: " + r.err);
  for (const char* name : {"gnuplot_sine.txt", "gnuplot_two_curves.txt", "gnuplot_undefined.txt",
                           "numpy_columns.txt", "numpy_header.txt", "numpy_comma.txt",
                           "numpy_tabs.txt"}) {
    EXPECT_EQ(e2e::read_file(dir + "/" + name), e2e::read_file(tables_dir() + "/" + name)) << name;
  }
}

}  // namespace
