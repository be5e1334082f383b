// tablesift run as a user runs it, on the tables of other programs kept in
// tests/tables: the exact points, the report on standard error and the exit
// status; and its point tables drawn by plotwright without a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "run_program.hpp"
#include "skips.hpp"

namespace {

// Each error test expects this text right after the message line, so a change of tablesift's usage
// text has to reach the golden file too, or the error tests of this file fail together.
const std::string usage = e2e::golden("tablesift_usage.txt");

// The tables of other programs kept in the source, also when the programs
// under test are the installed ones.
std::string tables_dir() { return TABLES_DIR; }

// Builds the expected standard error from its lines without their prefix: report({"a", "b"}) gives
// "tablesift v0.01: a\ntablesift v0.01: b\n". The version is part of each line, so a new version
// is entered here, in the error strings and in the closing text of the corpus test.
std::string report(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "tablesift v0.01: " + line + "\n";
  return text;
}

// The second line of a report when tablesift works out the dialect by itself. Where sep= and dec=
// are passed, the report says "(given)" in place of "(found)", so this constant fits only the
// cases without those options.
const std::string blanks = "separator: blanks (found), decimal mark: point (found)";

// One successful conversion. There is no field for the status, since the test that runs these
// cases expects 0 for each; tables that are refused belong to the error tests further down.
struct Case {
  const char* name;
  std::string table;  // in tests/tables, or examples/ when it begins with "examples/"
  // Added after if= and of=, which the test sets itself, so a case lists only the options that
  // pick a block, columns or a dialect.
  std::vector<std::string> args;
  // The whole point file, compared as text and not by value: `0.5000` and `0.5` would differ. The
  // cases thereby pin that the digits of a number come out as the table spells them, with a
  // decimal comma turned into a point.
  std::string points;
  // The whole of standard error, not a part to look for, so a report line that is added, lost or
  // moved makes the case fail.
  std::string err;
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter. Without
// it the struct would be shown as raw bytes, which tells nobody which table failed.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string path_of(const std::string& table) {
  if (table.starts_with("examples/")) {
    // The 9 is the length of "examples/": "examples/a.txt" becomes the value of EXAMPLES followed
    // by "/a.txt". EXAMPLES must be set for such a name, as a std::string cannot be made from the
    // null pointer that getenv returns otherwise.
    return std::string(std::getenv("EXAMPLES")) + "/" + table.substr(9);
  }
  return tables_dir() + "/" + table;
}

// The fixture holds no state. It is there to tie the parameter type to the suite name that TEST_P
// and INSTANTIATE_TEST_SUITE_P share.
class TablesiftTables : public testing::TestWithParam<Case> {};

// Two programs run one after the other in the same new directory: tablesift turns a copy of the
// table into points.txt, then plotwright reads that file. The second half checks more than the
// text of the points, because plotwright must also accept what was written, `nan` included,
// without a word on standard error.
TEST_P(TablesiftTables, GiveTheTablesOwnPoints) {
  const Case& c = GetParam();
  const std::string dir = e2e::make_temp_dir();
  // The copy gets the plain name `table`, so the kept file is not touched and neither its name nor
  // its ending can tell tablesift which program wrote it.
  e2e::write_file(dir + "/table", e2e::read_file(path_of(c.table)));
  e2e::RunRequest request;
  request.args = {"if=table", "of=points.txt"};
  request.args.insert(request.args.end(), c.args.begin(), c.args.end());
  request.cwd = dir;
  const e2e::RunResult r = e2e::run_program(e2e::program_command("TABLESIFT"), request);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, 0);
  // With of= naming a file, standard output is free for the closing text. The tests below that
  // leave of= out find the points there instead, and no closing text.
  EXPECT_EQ(r.out, "Table file was converted successfully\nThank you for using tablesift v0.01\n");
  EXPECT_EQ(e2e::read_text_file(dir + "/points.txt"), c.points);
  // plotwright reads every point of it, and says nothing.
  e2e::RunRequest plot;
  plot.args = {"if=points.txt", "of=plot.scr"};
  plot.cwd = dir;
  // Run after the checks above, which are EXPECTs and do not stop the test: when the conversion
  // fails, this run still happens and its failures are reported as well, so read the first failure
  // first.
  const e2e::RunResult p = e2e::run_program(e2e::program_command("PLOTWRIGHT"), plot);
  EXPECT_EQ(p.err, "");
  EXPECT_EQ(p.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, TablesiftTables,
    testing::Values(
        Case{"gnuplot_table",
             "gnuplot_sine.txt",
             {},
             "0 0\n1 0.841471\n2 0.909297\n3 0.14112\n4 -0.756802\n5 -0.958924\n6 -0.279415\n"
             "7 0.656987\n",
             report({"8 points written: x from column 1 (`x`), y from column 2 (`y`)", blanks,
                     "lines skipped: 0 header, 3 comment, 2 blank"})},
        Case{"gnuplot_second_curve",
             "gnuplot_two_curves.txt",
             {"block=2"},
             "0 -0\n1 -1\n2 -2\n3 -3\n",
             report({"4 points written: x from column 1 (`x`), y from column 2 (`y`)", blanks,
                     "lines skipped: 0 header, 6 comment, 4 blank",
                     "2 blocks (blank lines between them), block 2 written; block= picks "
                     "another"})},
        Case{"gnuplot_undefined_points",
             "gnuplot_undefined.txt",
             {},
             "nan nan\nnan nan\n0 0\n1 1\n2 1.41421\n",
             report({"5 points written: x from column 1 (`x`), y from column 2 (`y`)", blanks,
                     "lines skipped: 0 header, 3 comment, 2 blank",
                     "2 undefined points written with nan: plotwright breaks the curve there"})},
        Case{"numpy_columns_2_and_3",
             "numpy_columns.txt",
             {"x=2", "y=3"},
             "0.000000000000000000e+00 1.000000000000000000e+00\n"
             "2.500000000000000000e-01 1.648721270700128194e+00\n"
             "1.000000000000000000e+00 2.718281828459045091e+00\n"
             "2.250000000000000000e+00 4.481689070338065406e+00\n"
             "4.000000000000000000e+00 7.389056098930650407e+00\n",
             report({"5 points written: x from column 2, y from column 3", blanks,
                     "lines skipped: 0 header, 0 comment, 0 blank"})},
        Case{"numpy_header",
             "numpy_header.txt",
             {},
             "0.000000000000000000e+00 0.000000000000000000e+00\n"
             "5.000000000000000000e-01 2.500000000000000000e-01\n"
             "1.000000000000000000e+00 1.000000000000000000e+00\n"
             "1.500000000000000000e+00 2.250000000000000000e+00\n"
             "2.000000000000000000e+00 4.000000000000000000e+00\n",
             report({"5 points written: x from column 1 (`x`), y from column 2 (`y`)", blanks,
                     "lines skipped: 0 header, 1 comment, 0 blank"})},
        Case{"numpy_comma_by_titles",
             "numpy_comma.txt",
             {"x=x", "y=exp"},
             "0 1\n0.5 1.64872\n1 2.71828\n1.5 4.48169\n2 7.38906\n",
             report({"5 points written: x from column 1 (`x`), y from column 3 (`exp`)",
                     "separator: comma (found), decimal mark: point (found)",
                     "lines skipped: 1 header, 0 comment, 0 blank"})},
        Case{"numpy_tabs",
             "numpy_tabs.txt",
             {},
             "0.0000 0.0000\n0.5000 0.2500\n1.0000 1.0000\n1.5000 2.2500\n2.0000 4.0000\n",
             report({"5 points written: x from column 1, y from column 2",
                     "separator: tab (found), decimal mark: point (found)",
                     "lines skipped: 0 header, 0 comment, 0 blank"})},
        Case{"spreadsheet_comma",
             "spreadsheet_comma.csv",
             {},
             "0.5 1.25\n1 2.5\n1.5 3.75\n",
             report({"3 points written: x from column 1 (`Time`), y from column 2 (`Voltage`)",
                     "separator: comma (found), decimal mark: point (found)",
                     "lines skipped: 1 header, 0 comment, 0 blank"})},
        Case{"spreadsheet_semicolon_decimal_comma",
             "spreadsheet_semicolon.csv",
             {},
             "0.5 1.25\n1 2.5\n1.5 3.75\n",
             report({"3 points written: x from column 1 (`Zeit`), y from column 2 (`Spannung`)",
                     "separator: semicolon (found), decimal mark: comma (found)",
                     "lines skipped: 1 header, 0 comment, 0 blank"})},
        Case{"spreadsheet_forced_dialect",
             "spreadsheet_semicolon.csv",
             {"sep=;", "dec=,"},
             "0.5 1.25\n1 2.5\n1.5 3.75\n",
             report({"3 points written: x from column 1 (`Zeit`), y from column 2 (`Spannung`)",
                     "separator: semicolon (given), decimal mark: comma (given)",
                     "lines skipped: 1 header, 0 comment, 0 blank"})},
        Case{"spreadsheet_byte_order_mark",
             "spreadsheet_bom.csv",
             {},
             "0.5 1.25\n1 2.5\n",
             report({"2 points written: x from column 1 (`x`), y from column 2 (`y`)",
                     "separator: comma (found), decimal mark: point (found), encoding: UTF-8 with "
                     "a byte order mark (found)",
                     "lines skipped: 1 header, 0 comment, 0 blank"})},
        Case{"spreadsheet_unicode_text",
             "spreadsheet_unicode.txt",
             {},
             "0.5 1.25\n1 2.5\n",
             report({"2 points written: x from column 1 (`x`), y from column 2 (`y`)",
                     "separator: tab (found), decimal mark: comma (found), encoding: UTF-16 "
                     "little endian (found)",
                     "lines skipped: 1 header, 0 comment, 0 blank"})},
        Case{"advanced_grapher_powers_of_ten",
             "grapher_powers.txt",
             {},
             "0 0\n0.1 1.95712e-1\n0.2 3.77909e-1\n1.5e3 -8.13408e-2\n",
             report({"4 points written: x from column 1 (`x`), y from column 2 (`y`)", blanks,
                     "lines skipped: 3 header, 0 comment, 0 blank"})}));

// Every number of the bundled Advanced Grapher example has the value that
// pairsift gives it, to the six digits pairsift writes.
TEST(TablesiftGrapher, AgreesWithPairsift) {
  for (const char* name : {"grapher.txt"}) {
    SCOPED_TRACE(name);
    const std::string table = std::string(std::getenv("EXAMPLES")) + "/" + name;
    e2e::RunRequest request;
    // Without of= both programs write their points to standard output, where the loop below picks
    // them up.
    request.args = {"if=" + table};
    const e2e::RunResult sifted = e2e::run_program(e2e::program_command("TABLESIFT"), request);
    const e2e::RunResult paired = e2e::run_program(e2e::program_command("PAIRSIFT"), request);
    // An ASSERT, because the comparison below means nothing when tablesift has written no points.
    ASSERT_EQ(sifted.status, 0);
    std::vector<std::string> a;
    std::vector<std::string> b;
    // Each output is paired with the list it fills, so both go through the same parsing and
    // formatting and a difference can only come from the programs.
    for (const auto& [text, numbers] : {std::pair{&sifted.out, &a}, std::pair{&paired.out, &b}}) {
      const char* p = text->c_str();
      // strtod skips white space, line ends too, so the pairs become one flat list: "0 1\n2 3\n"
      // gives 0, 1, 2, 3. When it can read no number it leaves `end` at `p`, which ends the loop
      // at the end of the text or at the first word that is not a number.
      for (char* end = nullptr;; p = end) {
        const double v = std::strtod(p, &end);
        if (end == p) break;
        char shown[40];
        // %g rounds to six significant digits and gives one spelling to equal values: `1.95712e-1`
        // and `0.195712` both become `0.195712`. Comparing the raw texts would fail on spelling
        // alone.
        std::snprintf(shown, sizeof shown, "%g", v);
        numbers->push_back(shown);
      }
    }
    EXPECT_EQ(a, b);
    // Two empty lists would be equal, so this keeps the comparison from passing when nothing was
    // read. More than 300 numbers means more than 150 points.
    EXPECT_GT(a.size(), 300u);
  }
}

// Covers one error each for a missing input, a bad value, an unknown option, a table without
// number columns, a text among the rows and a block out of range. All must give status 1, the
// usage text and an empty standard output, so a script that chains the programs gets no half
// table.
TEST(TablesiftErrors, SayWhatIsWrongWithTheUsageText) {
  const struct {
    std::vector<std::string> args;
    std::string table;
    std::string message;
  } cases[] = {
      {{}, "", "No input file"},
      {{"if=t", "sep=|"}, "1 2\n", "Separator must be auto, blank, tab, comma or semicolon"},
      {{"if=t", "width=5"}, "1 2\n", "Unknown option width=5"},
      {{"if=t"}, "title\nonly text\n",
       "No two columns of numbers found: the first line that is not a comment, line 1, holds "
       "`title`"},
      {{"if=t"}, "1 2\n3 4\n-- end --\n", "Line 3, column 1: `--` is not a number"},
      {{"if=t", "block=2"}, "1 2\n3 4\n", "Block 2 is not in the table, which holds 1 block"},
  };
  for (const auto& c : cases) {
    const std::string dir = e2e::make_temp_dir();
    // The file is written for each case, also for the one that passes no arguments and so never
    // names it. The name `t` is relative and is found because the program starts in this
    // directory.
    e2e::write_file(dir + "/t", c.table);
    e2e::RunRequest request;
    request.args = c.args;
    request.cwd = dir;
    const e2e::RunResult r = e2e::run_program(e2e::program_command("TABLESIFT"), request);
    EXPECT_EQ(r.err, "tablesift v0.01 error: " + c.message + "\n" + usage) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 1);
  }
}

// No row is lost with status 0: a first row whose cell does not read is read
// or refused, not counted as a header; a tab sheet's empty rows are skipped;
// thousands separators and spreadsheet error values are read and reported.
TEST(TablesiftRows, AreReadOrRefusedNeverDropped) {
  const struct {
    const char* name;
    std::string table;
    std::string out;  // the points
    std::string err;  // the report, or the error line
    int status;
  } cases[] = {
      {"thousands separators with a decimal comma", "Zeit;Wert\r\n0,0;2.000,00\r\n1;3.000,5\r\n",
       "0.0 2000.00\n1 3000.5\n",
       report({"2 points written: x from column 1 (`Zeit`), y from column 2 (`Wert`)",
               "separator: semicolon (found), decimal mark: comma (found)",
               "lines skipped: 1 header, 0 comment, 0 blank",
               "thousands separator: point, in 2 numbers, the first `2.000,00` on line 2"}),
       0},
      {"quoted thousands separators with a decimal point", "\"x\",\"y\"\r\n1,\"2,000.00\"\r\n",
       "1 2000.00\n",
       report({"1 point written: x from column 1 (`x`), y from column 2 (`y`)",
               "separator: comma (found), decimal mark: point (found)",
               "lines skipped: 1 header, 0 comment, 0 blank",
               "thousands separator: comma, in 1 number, the first `2,000.00` on line 2"}),
       0},
      {"spreadsheet error values", "t;u\n0;#DIV/0!\n1;2\n#N/A;3\n", "0 nan\n1 2\nnan 3\n",
       report({"3 points written: x from column 1 (`t`), y from column 2 (`u`)",
               "separator: semicolon (found), decimal mark: point (found)",
               "lines skipped: 1 header, 0 comment, 0 blank",
               "2 undefined points written with nan: plotwright breaks the curve there",
               "2 spreadsheet error values written as nan, the first `#DIV/0!` on line 2"}),
       0},
      {"a tab sheet's empty rows", "x\ty\r\n1\t2\r\n\t\r\n\t\r\n3\t4\r\n", "1 2\n3 4\n",
       report({"2 points written: x from column 1 (`x`), y from column 2 (`y`)",
               "separator: tab (found), decimal mark: point (found)",
               "lines skipped: 1 header, 0 comment, 2 blank"}),
       0},
      {"an empty cell in the first row", "x,y\n,2\n1,3\n", "nan 2\n1 3\n",
       report({"2 points written: x from column 1 (`x`), y from column 2 (`y`)",
               "separator: comma (found), decimal mark: point (found)",
               "lines skipped: 1 header, 0 comment, 0 blank",
               "1 undefined point written with nan: plotwright breaks the curve there"}),
       0},
      {"a quoted decimal comma in a comma file", "x,y\n\"0,5\",1\n2,3\n", "",
       "tablesift v0.01 error: Line 2, column 1: `0,5` is not a number\n" + usage, 1},
      {"groups of two digits", "a;b\n0;0,5\n1;2.00,00\n", "",
       "tablesift v0.01 error: Line 3, column 2: `2.00,00` is not a number\n" + usage, 1},
      {"text after a closing quote", "x;y\n1;2\n2;\"3\"7\n", "",
       "tablesift v0.01 error: Line 3, column 2: `\"3\"7` is not a number\n" + usage, 1},
      // What is held is bounded: a longer line is refused, never cut.
      {"a line of 9 MiB", "1 2\n3 4\n" + std::string(9 << 20, 'a') + "\n5 6\n", "",
       "tablesift v0.01 error: Line 3 is longer than 8 MiB: tablesift reads lines of up to "
       "8 MiB\n" + usage,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::RunRequest request;
    // The table comes from a pipe and no of= is given, so the points can be compared straight from
    // standard output and no files are needed.
    request.args = {"if=stdin"};
    request.stdin_data = c.table;
    const e2e::RunResult r = e2e::run_program(e2e::program_command("TABLESIFT"), request);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

// A text longer than 40 bytes is shown cut to the whole characters that fit
// in them, with "..."; a text of 40 bytes is shown whole.
TEST(TablesiftMessages, CutLongTextsOnWholeCharacters) {
  // 36 bytes leave room for exactly 4 more under the limit of 40, so the short tails decide what
  // falls on the cut. With "aaa", a two-byte character and "b" the text has 42 bytes; byte 40 is
  // the first half of the character, so 39 bytes are shown. With "a", a three-byte character and
  // "b" it has 41, and the character ends on byte 40 and stays.
  const std::string a36(36, 'a');
  const struct {
    std::string cell;
    std::string shown;
  } cases[] = {
      {std::string(40, 'a'), std::string(40, 'a')},
      {std::string(41, 'a'), std::string(40, 'a') + "..."},
      {a36 + "aaa\u00e9b", a36 + "aaa..."},         // a lead byte alone at the cut
      {a36 + "aa\u00e9b", a36 + "aa\u00e9..."},     // a whole character that fits
      {a36 + "aa\u00e9", a36 + "aa\u00e9"},         // 40 bytes, the last a character
      {a36 + "aa\u20acb", a36 + "aa..."},          // two of three bytes at the cut
      {a36 + "a\u20acb", a36 + "a\u20ac..."},
      {a36 + "\U0001F600b", a36 + "\U0001F600..."},
      {a36 + "a\U0001F600b", a36 + "a..."},
  };
  for (const auto& c : cases) {
    e2e::RunRequest request;
    request.args = {"if=stdin"};
    request.stdin_data = "1 2\n" + c.cell + " 3\n";
    const e2e::RunResult r = e2e::run_program(e2e::program_command("TABLESIFT"), request);
    EXPECT_EQ(r.err, "tablesift v0.01 error: Line 2, column 1: `" + c.shown + "` is not a number\n" +
                         usage)
        << c.cell;
    EXPECT_EQ(r.status, 1);
  }
}

// The columns `a` and `b` (from 0) of the lines of `table` that are not
// comments or blank, as "x y" lines: what a conversion of them must write.
std::string columns_of(const std::string& table, std::size_t a, std::size_t b, char separator) {
  std::string points;
  std::size_t at = 0;
  while (at < table.size()) {
    std::size_t end = table.find('\n', at);
    // A last line without a line end runs to the end of the text; `at` then moves one past the
    // size, which ends the loop.
    if (end == std::string::npos) end = table.size();
    const std::string line = table.substr(at, end - at);
    at = end + 1;
    std::vector<std::string> cells;
    std::string cell;
    // The separator added at the end closes the last cell, which would otherwise be lost. For
    // blanks, empty cells are dropped, so " 0  1  i" gives `0`, `1`, `i`; for a comma they are
    // kept, so "1,,3" gives three cells and the column numbers stay right.
    for (const char c : line + separator) {
      if (c != separator) {
        cell += c;
      } else if (!cell.empty() || separator != ' ') {
        cells.push_back(cell);
        cell.clear();
      }
    }
    // The test for no cells must come first, as cells[0] does not exist on a blank line split at
    // blanks. A header such as "# time voltage current" starts with the cell `#` and is passed
    // over.
    if (cells.empty() || cells[0].starts_with('#')) continue;
    // The texts are copied unchanged, so the caller's comparison also demands that tablesift keeps
    // each digit. at() throws on a line with too few cells instead of reading past the end.
    points += cells.at(a) + " " + cells.at(b) + "\n";
  }
  return points;
}

// Titles as the programs write them, in tables that gnuplot and numpy make
// here and now: numpy's header and gnuplot's "# x y type" are comment lines.
TEST(TablesiftTitles, FromTheHeadersGnuplotAndNumpyWrite) {
  if (e2e::on_wine()) GTEST_SKIP() << "the tables are made by Linux programs";
  e2e::Folder f;
  e2e::RunRequest make;
  make.cwd = f.dir;
  // set -e ends the script at the first command that fails, so the status tells whether all three
  // tables were made. The trial import is followed by `||`, which keeps its failure from ending
  // the script and falls back to /usr/bin/python3, for a python3 on the PATH that has no numpy.
  // savetxt puts "# " before its header, which makes the titles a comment line.
  make.args = {"-c",
               "set -e\n"
               "gnuplot -e 'set table \"gnuplot.txt\"; set samples 6; plot [0:5] sin(x)'\n"
               "python=python3; \"$python\" -c 'import numpy' 2>/dev/null || python=/usr/bin/python3\n"
               "\"$python\" -c '\n"
               "import numpy as np\n"
               "t = np.linspace(0.0, 1.0, 4)\n"
               "table = np.column_stack([t, np.sin(t), np.cos(t)])\n"
               "np.savetxt(\"blanks.txt\", table, header=\"time voltage current\")\n"
               "np.savetxt(\"commas.txt\", table, delimiter=\",\", fmt=\"%.5g\",\n"
               "           header=\"Time [s],Voltage [V],Current [A]\")\n"
               "'\n"};
  const e2e::RunResult made = e2e::run_program({"bash"}, make);
  if (made.status != 0) E2E_NEEDS("gnuplot-nox and python3-numpy: " + made.err);
  // `x` and `y` count columns from 0 for columns_of, while tablesift counts from 1: index 2 is
  // "column 3" in the titles. The arguments name columns in several ways: `Voltage` finds
  // `voltage` whatever the case, `cur` finds `Current [A]` by its beginning, and `1` is a column
  // number.
  const struct {
    const char* table;
    std::vector<std::string> args;
    std::size_t x;
    std::size_t y;
    char separator;
    std::string titles;
    std::string separators;
  } cases[] = {
      {"blanks.txt", {"x=time", "y=current"}, 0, 2, ' ',
       "x from column 1 (`time`), y from column 3 (`current`)", blanks},
      {"blanks.txt", {"x=Voltage", "y=1"}, 1, 0, ' ',
       "x from column 2 (`voltage`), y from column 1 (`time`)", blanks},
      {"commas.txt", {"x=time", "y=cur"}, 0, 2, ',',
       "x from column 1 (`Time [s]`), y from column 3 (`Current [A]`)",
       "separator: comma (found), decimal mark: point (found)"},
      {"gnuplot.txt", {"x=x", "y=y"}, 0, 1, ' ', "x from column 1 (`x`), y from column 2 (`y`)",
       blanks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string table = e2e::read_file(f.path(c.table));
    const std::string points = columns_of(table, c.x, c.y, c.separator);
    e2e::RunRequest request;
    request.cwd = f.dir;
    request.args = {std::string("if=") + c.table};
    request.args.insert(request.args.end(), c.args.begin(), c.args.end());
    const e2e::RunResult r = e2e::run_program(e2e::program_command("TABLESIFT"), request);
    EXPECT_EQ(r.out, points);
    // Each point is one line with its line end, so the line ends give the number of points that
    // the report must state.
    const std::string count = std::to_string(std::count(points.begin(), points.end(), '\n'));
    // Only the first two lines of the report are compared. The counts of skipped lines come after
    // them and depend on how the installed gnuplot lays out its table.
    EXPECT_TRUE(r.err.starts_with(report({count + " points written: " + c.titles, c.separators})))
        << r.err;
    EXPECT_EQ(r.status, 0);
  }
}

// A sheet saved as CSV by a German spreadsheet in Windows-1252, written here
// byte by byte: its titles are matched and shown in UTF-8, and its no-break
// space (byte A0) groups thousands.
TEST(TablesiftTitles, OfAWindows1252Export) {
  // The literal is split after \xA0 because a hex escape takes in all the hex digits that follow
  // it, and the 200 would become part of it. \xB5 needs no split, as V is not a hex digit.
  const std::string sheet =
      "Zeit [s];Spannung [\xB5V]\r\n0,5;1\xA0" "200,25\r\n1;2,5\r\n";
  // The arguments are given in UTF-8 while the sheet holds the single byte B5, so a match shows
  // that titles are converted before they are compared; `spannung` also differs in case. The cell
  // with byte A0 is written as 1200.25, but the report quotes it with its no-break space, as
  // U+00A0.
  const struct {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
  } cases[] = {
      {{"x=Zeit", "y=spannung [\u00b5V]"}, "0.5 1200.25\n1 2.5\n",
       report({"2 points written: x from column 1 (`Zeit [s]`), y from column 2 (`Spannung "
               "[\u00b5V]`)",
               "separator: semicolon (found), decimal mark: comma (found), encoding: "
               "Windows-1252 (found)",
               "lines skipped: 1 header, 0 comment, 0 blank",
               "thousands separator: no-break space, in 1 number, the first `1\u00a0" "200,25` on "
               "line 2"}),
       0},
      {{"x=Strom"}, "",
       "tablesift v0.01 error: x=Strom names no column; the titles are `Zeit [s]`, `Spannung "
       "[\u00b5V]`\n" + usage,
       1},
  };
  for (const auto& c : cases) {
    e2e::RunRequest request;
    request.args = {"if=stdin"};
    request.args.insert(request.args.end(), c.args.begin(), c.args.end());
    request.stdin_data = sheet;
    const e2e::RunResult r = e2e::run_program(e2e::program_command("TABLESIFT"), request);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

// Standard output takes the points, so that tablesift and plotwright chain.
TEST(TablesiftPipes, ChainIntoPlotwright) {
  e2e::RunRequest request;
  request.args = {"if=stdin"};
  // A semicolon table with decimal commas, which reaches plotwright as points with blanks and
  // decimal points. The first program's output is held and passed on as the second's input, which
  // allows a check of the text in between.
  request.stdin_data = "x;y\n1,5;2\n2,5;3\n";
  const e2e::RunResult r = e2e::run_program(e2e::program_command("TABLESIFT"), request);
  EXPECT_EQ(r.out, "1.5 2\n2.5 3\n");
  EXPECT_EQ(r.status, 0);
  e2e::RunRequest plot;
  plot.args = {"if=stdin", "da=n"};
  plot.stdin_data = r.out;
  const e2e::RunResult p = e2e::run_program(e2e::program_command("PLOTWRIGHT"), plot);
  // Only this part of the output is looked for, so the rest of it may change without breaking the
  // test. The values follow from the two points 1.5 2 and 2.5 3: had the decimal commas been lost
  // on the way, the limits would differ.
  EXPECT_NE(p.out.find("; n=2\n; Arg_min=1.5, Arg_max=2.5\n; Fun_min=2, Fun_max=3\n"),
            std::string::npos)
      << p.out;
  EXPECT_EQ(p.err, "");
}

}  // namespace
