// pairsift run as a user runs it: bytes of the point table, standard output,
// standard error and exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run_program.hpp"

namespace {

// Runs the converter as a child process in a fresh folder and compares everything a caller can
// observe with expected bytes. The first half is table-driven: each Case holds arguments, an input
// table and the expected results, and one test body replays them all, first for refusals, then for
// conversions. The second half chains two programs: the converter's point table is fed to
// plotwright, and the counts and ranges in the resulting script show whether the points survived.
// The strings defined first are shared building blocks for these expectations, so changing one
// changes many cases at once.
const std::string usage = e2e::golden("pairsift_usage.txt");

// The error line and the usage text right after it, without an empty line.
std::string error_text(const std::string& message) {
  // For "No input file" this gives "pairsift v0.01 error: No input file", a line feed, then the
  // usage text. A message may itself hold a line feed, as where the system's reason follows on a
  // second line.
  return "pairsift v0.01 error: " + message + "\n" + usage;
}

// Expected on standard output only where of= sends the points to a file. Without of= standard
// output carries the points themselves, and this text would mix with them.
const char closing[] =
    "Table file was converted successfully\nThank you for using pairsift v0.01\n";

const std::string header = "Advanced Grapher table\ny=f(x)\nx y\n";

// Covers a plain pair and both spellings of the suffix: 1.5*10^3 becomes 1500 and 2*10^(-4), with
// its exponent in parentheses, becomes 0.0002. It must stay below the header string, because
// strings at this level are initialized in the order they are defined.
const std::string small_table = header + "1.5 2.5\n1.5*10^3 2*10^(-4)\n";
const std::string small_points = "1.5  2.5\n1500  0.0002\n";

// The cases name their fields, and C++ requires such initializers to follow the order of
// declaration, so moving a field here breaks the cases that use it. A field left out is still an
// expectation for out, err and status: nothing printed and exit status 0. For file and absent,
// empty means no check.
struct Case {
  const char* name = "";
  std::vector<std::string> args{};  // run in a folder holding in.txt with `table`
  std::string table{};
  std::string out{};  // standard output
  std::string err{};  // standard error
  int status = 0;
  std::string file{};         // a file the run must leave, relative to the folder
  std::string file_bytes{};   // its bytes
  std::string absent{};       // a file the run must not create
  std::string stdin_data{};   // standard input
  bool close_stdout = false;  // start with standard output closed
};

// GoogleTest calls this to show the parameter. Without it a failure would show the struct as raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PairsiftRuns : public testing::TestWithParam<Case> {};

TEST_P(PairsiftRuns, GiveExactBytes) {
  const Case& c = GetParam();
  // The skip leaves the test body at once, before any folder is made or program started.
  if (e2e::on_wine() && std::string(c.name) == "input_is_a_folder") {
    GTEST_SKIP() << "Windows opens no folder as a file: it reports it missing";
  }
  const std::string dir = e2e::make_temp_dir();
  // Written for every case, even one without a table. Thus empty_input meets a file of zero bytes,
  // not a missing one, and cases about a missing file have to use another name.
  e2e::write_file(dir + "/in.txt", c.table);
  e2e::RunRequest request;
  request.args = c.args;
  // Lets the arguments use bare names such as in.txt, so the expected messages, which repeat those
  // names, hold no path that changes from run to run.
  request.cwd = dir;
  request.stdin_data = c.stdin_data;
  request.close_stdout = c.close_stdout;
  const e2e::RunResult r = e2e::run_program(e2e::program_command("PAIRSIFT"), request);
  // These checks do not stop the test, so one failing run reports its output, its error text and
  // its status together.
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
  if (!c.file.empty()) {
    // Existence is checked apart from the bytes because header_only_still_closes expects an empty
    // file, which must be told from no file at all.
    EXPECT_TRUE(e2e::file_exists(dir + "/" + c.file)) << c.file;
    // The test's own table is compared as written, what the program wrote as text.
    const std::string path = dir + "/" + c.file;
    EXPECT_EQ(c.file == "in.txt" ? e2e::read_file(path) : e2e::read_text_file(path), c.file_bytes)
        << c.file;
  }
  if (!c.absent.empty()) {
    EXPECT_FALSE(e2e::file_exists(dir + "/" + c.absent)) << c.absent;
  }
}

// GoogleTest builds the test's name from this, so each case name must be unique within its suite
// and hold only letters, digits and underscores.
std::string name_of(const testing::TestParamInfo<Case>& param) { return param.param.name; }

// Every case here expects status 1, the usage text after the message and, as out is left unset, an
// empty standard output. The cut lengths count the fixed words: "Unknown option " is 15
// characters, and 15 + 112 = 127; "Input file " is 11, and 11 + 244 = 255. With 300 letters in the
// name the cut falls inside it, so " does not exist" is not expected. In rightmost_reported both
// arguments are wrong and the last one is named.
INSTANTIATE_TEST_SUITE_P(
    PairsiftErrors, PairsiftRuns,
    testing::Values(Case{.name = "no_arguments", .err = error_text("No input file"), .status = 1},
                    Case{.name = "empty_input_name",
                         .args = {"if="},
                         .err = error_text("No input file"),
                         .status = 1},
                    Case{.name = "input_option_without_equals",
                         .args = {"ifile"},
                         .err = error_text("Wrong input file name"),
                         .status = 1},
                    Case{.name = "output_option_without_equals",
                         .args = {"if=in.txt", "of"},
                         .table = small_table,
                         .err = error_text("Wrong output file name"),
                         .status = 1},
                    Case{.name = "rightmost_reported",
                         .args = {"if", "of"},
                         .err = error_text("Wrong output file name"),
                         .status = 1},
                    Case{.name = "dash_option",
                         .args = {"-hx"},
                         .err = error_text("Unknown option -hx"),
                         .status = 1},
                    Case{.name = "empty_argument",
                         .args = {""},
                         .err = error_text("Unknown option "),
                         .status = 1},
                    // A flag of plotwright is no option here.
                    Case{.name = "plotwright_option",
                         .args = {"if=in.txt", "da=n"},
                         .table = small_table,
                         .err = error_text("Unknown option da=n"),
                         .status = 1},
                    // The message is cut to 127 characters: "Unknown option " and 112 more.
                    Case{.name = "unknown_option_cut",
                         .args = {std::string(200, 'z')},
                         .err = error_text("Unknown option " + std::string(112, 'z')),
                         .status = 1},
                    Case{.name = "missing_input",
                         .args = {"if=missing.txt"},
                         .err = error_text("Input file missing.txt does not exist"),
                         .status = 1},
                    // The message is cut to 255 characters: "Input file " and 244 more;
                    // the system's reason follows it (Windows reports the name missing).
                    Case{.name = "missing_input_message_cut",
                         .args = {"if=" + std::string(300, 'm')},
                         .err = error_text("Input file " + std::string(244, 'm') +
                                           (e2e::on_wine() ? "" : "\nFile name too long")),
                         .status = 1},
                    Case{.name = "missing_input_reported_before_output",
                         .args = {"if=missing.txt", "of=out.txt"},
                         .err = error_text("Input file missing.txt does not exist"),
                         .status = 1,
                         .absent = "out.txt"},
                    Case{.name = "first_input_wins_even_when_missing",
                         .args = {"if=missing.txt", "if=in.txt"},
                         .table = small_table,
                         .err = error_text("Input file missing.txt does not exist"),
                         .status = 1},
                    Case{.name = "output_cannot_be_created",
                         .args = {"if=in.txt", "of=nodir/out.txt"},
                         .table = small_table,
                         .err = error_text("Can not create output file nodir/out.txt"),
                         .status = 1},
                    // Writing the table over itself would empty it before it is read.
                    // A folder opens but cannot be read.
                    Case{.name = "input_is_a_folder",
                         .args = {"if=."},
                         .err = error_text("Can not read input file .\nIs a directory"),
                         .status = 1}),
    name_of);

// A count of zero or less gives an empty string. The long header line uses it: 100 times "9 " is
// 200 characters of numbers, none of which may turn up as a point.
std::string repeat(const std::string& text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    PairsiftOutputs, PairsiftRuns,
    testing::Values(
        Case{.name = "standard_output_without_closing_message",
             .args = {"if=in.txt"},
             .table = small_table,
             .out = small_points},
        Case{.name = "first_input_wins",
             .args = {"if=in.txt", "if=missing.txt"},
             .table = small_table,
             .out = small_points},
        Case{.name = "header_only_still_closes",
             .args = {"if=in.txt", "of=out.txt"},
             .table = header,
             .out = closing,
             .err = "pairsift v0.01 warning: no point was written: the input holds 3 lines, and "
                    "the first three lines are the header\n",
             .file = "out.txt",
             .file_bytes = ""},
        // What is held is bounded: runs of white space and what follows a zero
        // character are not held, and a line that still holds more than 8 MiB
        // is refused.
        Case{.name = "a_line_of_9_MiB_of_blanks_is_one_point",
             .args = {"if=in.txt", "of=out.txt"},
             .table = header + "1 2" + std::string(9 << 20, ' ') + "*10^2\n3 4\n",
             .out = closing,
             .file = "out.txt",
             .file_bytes = "1  200\n3  4\n"},
        Case{.name = "a_line_of_9_MiB_of_letters_is_refused",
             .args = {"if=in.txt"},
             .table = header + "1 2\n" + std::string(9 << 20, 'a') + "\n3 4\n",
             .err = error_text("Line 5 holds more than 8 MiB besides runs of white space: "
                               "pairsift reads lines of up to 8 MiB"),
             .status = 1},
        Case{.name = "a_header_line_of_9_MiB",
             .args = {"if=in.txt"},
             .table = std::string(9 << 20, 'h') + "\nh\nh\n1 2\n",
             .out = "1  2\n"},
        Case{.name = "empty_input",
             .args = {"if=in.txt"},
             .table = "",
             .out = "",
             .err = "pairsift v0.01 warning: no point was written: the input is empty\n"},
        Case{.name = "suffixes_tabs_blanks_and_text_in_lines",
             .args = {"if=in.txt"},
             .table = header + "3*10^-2 7\n"
                               "4*10^ 7\n"
                               "4*10^(a) 7\n"
                               "2.5abc*10^2 7\n"
                               "abc 2\n"
                               "5\n"
                               "1\t2\n"
                               " 1 2\n"
                               "1 2 3*10^2\n"
                               "1234567 8\n"
                               "-2.5*10^(+1)   1e-3*10^-4\n"
                               "6 7",
             .out = "0.03  7\n"
                    "40  7\n"
                    "40  7\n"
                    "250  7\n"
                    "0  2\n"
                    "5  0\n"
                    "1  0\n"
                    "1  1\n"
                    "1  200\n"
                    "1.23457e+06  8\n"
                    "-25  1e-07\n"
                    "6  7\n",
             .err = "pairsift v0.01 warning: a line that begins with a blank gives its x also as "
                    "its y: line 11\n"
                    "pairsift v0.01 warning: a tab after a line's first number hides the number "
                    "after it, which is not taken as y: line 10\n"
                    "pairsift v0.01 warning: a line whose first text is not a number gives x = 0: "
                    "line 8\n"
                    "pairsift v0.01 warning: a line with a single number gives y = 0: line 9\n"},
        // An empty or blank line would repeat an earlier token as a point.
        Case{.name = "lines_without_a_token_give_no_line",
             .args = {"if=in.txt"},
             .table = header + "\n1 2\n\n   \n\t\n5\n\n",
             .out = "1  2\n5  0\n",
             .err = "pairsift v0.01 warning: a line with a single number gives y = 0: line 9\n"},
        Case{.name = "carriage_return_line_feed",
             .args = {"if=in.txt"},
             .table = "title\r\nfunction\r\nx y\r\n1*10^2 2\r\n\r\n3 4*10^(-1)\r\n",
             .out = "100  2\n3  0.4\n"},
        Case{.name = "exponents_beyond_an_int",
             .args = {"if=in.txt"},
             .table = header + "1*10^99999999999 2\n3 -1*10^(99999999999)\n1*10^-99999999999 4\n",
             .out = "inf  2\n3  -inf\n0  4\n"},
        // The header line is skipped whole, its numbers with it.
        Case{.name = "long_header_line",
             .args = {"if=in.txt"},
             .table = repeat("9 ", 100) + "\ny=f(x)\nx y\n1 2\n",
             .out = "1  2\n"},
        // A line of 1 MB is one point; the suffix at its end still scales y.
        Case{.name = "line_of_a_megabyte",
             .args = {"if=in.txt"},
             .table = header + "1.5 2" + std::string(1 << 20, ' ') + "x*10^3\n7 8\n",
             .out = "1.5  2000\n7  8\n"}),
    name_of);

// File names are used whole, however long.
// The lines of plotwright's script header that tell what was read: n= and
// the two ranges.
std::string script_summary(const std::string& script) {
  // The leading line feed in the search means the n= line is found only at the start of a line,
  // and not if it is the script's very first line.
  const std::size_t start = script.find("\n; n=");
  std::size_t end = start;
  // Each pass moves to the next line feed, so after three passes end is the one that closes the
  // third line. If the n= line was not found, end is already npos and the loop does not run; a
  // script that stops early also leaves npos.
  for (int line = 0; line < 3 && end != std::string::npos; ++line) end = script.find('\n', end + 1);
  // Returns text that can match no expected summary, with the script's first 400 characters, so
  // the failed comparison shows what was written instead.
  if (end == std::string::npos) return "no header in: " + script.substr(0, 400);
  // Starts after the leading line feed and keeps the closing one. With start = 1 and end = 11 it
  // takes the 10 characters from 2 to 11.
  return script.substr(start + 1, end - start);
}

// Filled by position in the cases below, so the order of these fields matters.
struct RoundTrip {
  const char* name;
  std::string table;    // Advanced Grapher table; empty: the example file
  std::string summary;  // the script header's n= and ranges
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class TablesForPlotwright : public testing::TestWithParam<RoundTrip> {};

// The steps depend on each other: the first program must leave points.txt in the folder before the
// second can read it. Both therefore run in the same folder.
TEST_P(TablesForPlotwright, AreReadBackWhole) {
  const RoundTrip& c = GetParam();
  const std::string dir = e2e::make_temp_dir();
  std::string input = dir + "/in.txt";
  if (c.table.empty()) {
    const char* examples = std::getenv("EXAMPLES");
    // Must stop the test here, since building a string from a null pointer on the next line is
    // undefined.
    ASSERT_NE(examples, nullptr) << "EXAMPLES is not set";
    // The converter runs in the temporary folder, so EXAMPLES should be an absolute path.
    input = std::string(examples) + "/grapher.txt";
  } else {
    e2e::write_file(input, c.table);
  }
  e2e::RunRequest convert;
  convert.args = {"if=" + input, "of=points.txt"};
  convert.cwd = dir;
  const e2e::RunResult converted = e2e::run_program(e2e::program_command("PAIRSIFT"), convert);
  // Ends the test when the conversion fails, so the second program is not blamed for a table that
  // was never completed.
  ASSERT_EQ(converted.status, 0) << converted.err;
  e2e::RunRequest plot;
  plot.args = {"if=points.txt", "of=plot.scr", "da=n"};
  plot.cwd = dir;
  const e2e::RunResult plotted = e2e::run_program(e2e::program_command("PLOTWRIGHT"), plot);
  ASSERT_EQ(plotted.status, 0) << plotted.err;
  // Only the count and the ranges are compared, not the whole script, which keeps the test apart
  // from how plotwright draws.
  EXPECT_EQ(script_summary(e2e::read_text_file(dir + "/plot.scr")), c.summary);
}

// In scaled_numbers five lines follow the header and one is empty, so n=4. The points are (-0.2,
// -0.2), (2, 0.3), (3, 15) and (4, -4), which gives x from -0.2 to 4 and y from -4 to 15. A suffix
// read wrongly or a blank line taken as a point would change these figures.
INSTANTIATE_TEST_SUITE_P(
    PairsiftConversions, TablesForPlotwright,
    testing::Values(
        RoundTrip{"scaled_numbers",
                  header + "-2*10^(-1) -2*10^(-1)\n2 3*10^-1\n\n3 1.5*10^1\n4*10^0 -4\n",
                  "; n=4\n; Arg_min=-0.2, Arg_max=4\n; Fun_min=-4, Fun_max=15\n"},
        RoundTrip{"example_file", "",
                  "; n=200\n; Arg_min=0, Arg_max=19.9\n; Fun_min=-0.703752, Fun_max=0.887225\n"}),
    [](const testing::TestParamInfo<RoundTrip>& param) { return std::string(param.param.name); });

}  // namespace
