#include "sift.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error.hpp"
#include "test_streams.hpp"

namespace tablesift {
namespace {

struct Sifted {
  std::string points;
  std::vector<std::string> report;
};

Sifted sift(const std::string& table, SiftSettings settings = {}) {
  std::FILE* f = test_streams::reading(table);
  common::Input in = common::make_input(f);
  Sifted s;
  try {
    s.points = test_streams::output_of(
        [&](common::Output& out) { s.report = sift_table(settings, in, out); });
  } catch (...) {
    std::fclose(f);
    throw;
  }
  std::fclose(f);
  return s;
}

std::string refusal(const std::string& table, SiftSettings settings = {}) {
  try {
    sift(table, settings);
  } catch (const common::Error& e) {
    return e.what();
  }
  return "(no error)";
}

std::string utf16le(const std::string& ascii) {
  std::string text = "\xFF\xFE";
  for (const char c : ascii) {
    text += c;
    text += '\0';
  }
  return text;
}

std::string utf16be(const std::string& ascii) {
  std::string text = "\xFE\xFF";
  for (const char c : ascii) {
    text += '\0';
    text += c;
  }
  return text;
}

const char found_blanks[] = "separator: blanks (found), decimal mark: point (found)";

// Each dialect into its exact points, and the report's first three lines.
TEST(SiftTable, ReadsEachDialectIntoTheTablesOwnNumbers) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* name;
    std::string table;
    std::string points;
    Lines report;
  } cases[] = {
      {"blanks", "1 2\n3 4\n", "1 2\n3 4\n",
       {"2 points written: x from column 1, y from column 2", found_blanks,
        "lines skipped: 0 header, 0 comment, 0 blank"}},
      {"gnuplot", "\n# Curve 0 of 1, 3 points\n# x y type\n 0  0  i\n 1  0.841471  i\n 2 -0.9  o\n\n",
       "0 0\n1 0.841471\n2 -0.9\n",
       {"3 points written: x from column 1 (`x`), y from column 2 (`y`)", found_blanks,
        "lines skipped: 0 header, 2 comment, 2 blank"}},
      {"csv with a header", "time,voltage,current\n12.345000,0.217964239,0.9759\n1,2,3\n",
       "12.345000 0.217964239\n1 2\n",
       {"2 points written: x from column 1 (`time`), y from column 2 (`voltage`)",
        "separator: comma (found), decimal mark: point (found)",
        "lines skipped: 1 header, 0 comment, 0 blank"}},
      {"csv, quoted, CR LF", "\"x\",\"y\"\r\n\"1.5\",\"2.5\"\r\n\"-3\",\"4e2\"\r\n",
       "1.5 2.5\n-3 4e2\n",
       {"2 points written: x from column 1 (`x`), y from column 2 (`y`)",
        "separator: comma (found), decimal mark: point (found)",
        "lines skipped: 1 header, 0 comment, 0 blank"}},
      {"semicolons and decimal commas", "Zeit;Wert\r\n0,5;1,25\r\n1;-2,5\r\n", "0.5 1.25\n1 -2.5\n",
       {"2 points written: x from column 1 (`Zeit`), y from column 2 (`Wert`)",
        "separator: semicolon (found), decimal mark: comma (found)",
        "lines skipped: 1 header, 0 comment, 0 blank"}},
      {"quoted decimal commas", "\"1,5\";\"2,5\"\n\"3\";\"4,75\"\n", "1.5 2.5\n3 4.75\n",
       {"2 points written: x from column 1, y from column 2",
        "separator: semicolon (found), decimal mark: comma (found)",
        "lines skipped: 0 header, 0 comment, 0 blank"}},
      {"blanks and decimal commas", "1,5 2,5\n3,25 4\n", "1.5 2.5\n3.25 4\n",
       {"2 points written: x from column 1, y from column 2",
        "separator: blanks (found), decimal mark: comma (found)",
        "lines skipped: 0 header, 0 comment, 0 blank"}},
      {"tabs", "x\ty\tz\n0.5\t1\t2\n1\t2\t3\n", "0.5 1\n1 2\n",
       {"2 points written: x from column 1 (`x`), y from column 2 (`y`)",
        "separator: tab (found), decimal mark: point (found)",
        "lines skipped: 1 header, 0 comment, 0 blank"}},
      {"UTF-8 byte order mark", "\xEF\xBB\xBFx,y\n1,2\n", "1 2\n",
       {"1 point written: x from column 1 (`x`), y from column 2 (`y`)",
        "separator: comma (found), decimal mark: point (found), encoding: UTF-8 with a byte "
        "order mark (found)",
        "lines skipped: 1 header, 0 comment, 0 blank"}},
      {"UTF-16 as spreadsheets save Unicode text", utf16le("x\ty\r\n1,5\t2\r\n3\t4,5\r\n"),
       "1.5 2\n3 4.5\n",
       {"2 points written: x from column 1 (`x`), y from column 2 (`y`)",
        "separator: tab (found), decimal mark: comma (found), encoding: UTF-16 little endian "
        "(found)",
        "lines skipped: 1 header, 0 comment, 0 blank"}},
      {"UTF-16 big endian", utf16be("1 2\n3 4\n"), "1 2\n3 4\n",
       {"2 points written: x from column 1, y from column 2",
        "separator: blanks (found), decimal mark: point (found), encoding: UTF-16 big endian "
        "(found)",
        "lines skipped: 0 header, 0 comment, 0 blank"}},
      {"Advanced Grapher", "Advanced Grapher - table of values\nFunction: y=x\nx   y\n"
                           "0 8.13408*10^(-2)\n1.5*10^3 2*10^-4\n",
       "0 8.13408e-2\n1.5e3 2e-4\n",
       {"2 points written: x from column 1 (`x`), y from column 2 (`y`)", found_blanks,
        "lines skipped: 3 header, 0 comment, 0 blank"}},
      {"comments of every kind", "% matlab\n// c\n# x y\n1 2\n  # later\n3 4\n", "1 2\n3 4\n",
       {"2 points written: x from column 1 (`x`), y from column 2 (`y`)", found_blanks,
        "lines skipped: 0 header, 4 comment, 0 blank"}},
      {"old Mac line ends", "x y\r1 2\r3 4\r", "1 2\n3 4\n",
       {"2 points written: x from column 1 (`x`), y from column 2 (`y`)", found_blanks,
        "lines skipped: 1 header, 0 comment, 0 blank"}},
      {"leading blanks", " 0.00  0.000000\n 0.02  0.019999\n", "0.00 0.000000\n0.02 0.019999\n",
       {"2 points written: x from column 1, y from column 2", found_blanks,
        "lines skipped: 0 header, 0 comment, 0 blank"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Sifted s = sift(c.table);
    EXPECT_EQ(s.points, c.points);
    ASSERT_GE(s.report.size(), 3u);
    EXPECT_EQ(Lines(s.report.begin(), s.report.begin() + 3), c.report);
  }
}

TEST(SiftTable, WritesUndefinedPointsAndBreaksAsNan) {
  const Sifted gnuplot = sift(
      "# x y type\n 6.78961e+212  4.96011e+180  u\n 0  0  i\n 1  1  i\n\n 2  1.41421  i\n");
  EXPECT_EQ(gnuplot.points, "nan nan\n0 0\n1 1\nnan nan\n2 1.41421\n");
  EXPECT_EQ(gnuplot.report.at(3),
            "1 undefined point written with nan: plotwright breaks the curve there");
  EXPECT_EQ(gnuplot.report.at(4), "1 single blank line within the block written as nan nan: "
                                  "plotwright breaks the curve there");
  const Sifted cells = sift("x;y\n1;2\n2;\n3;-\n4;NaN\n;5\n6;7\n");
  EXPECT_EQ(cells.points, "1 2\n2 nan\n3 nan\n4 nan\nnan 5\n6 7\n");
  EXPECT_EQ(cells.report.at(3),
            "4 undefined points written with nan: plotwright breaks the curve there");
  // Rows of empty cells, a spreadsheet's empty rows, are skipped: no break.
  EXPECT_EQ(sift("1;2\n;\n;;\n3;4\n").points, "1 2\n3 4\n");
}

TEST(SiftTable, TakesTheColumnsAskedFor) {
  const std::string table = "time,voltage,current\n1,2,3\n4,5,6\n";
  const struct {
    const char* x;
    const char* y;
    std::string points;
  } cases[] = {
      {"1", "2", "1 2\n4 5\n"},
      {"3", "1", "3 1\n6 4\n"},
      {"time", "current", "1 3\n4 6\n"},
      {"current", "2", "3 2\n6 5\n"},
  };
  for (const auto& c : cases) {
    SiftSettings s;
    s.x_column = c.x;
    s.y_column = c.y;
    EXPECT_EQ(sift(table, s).points, c.points) << c.x << " " << c.y;
  }
  // Text columns beside them, as gnuplot's type column.
  SiftSettings s;
  s.y_column = "3";
  EXPECT_EQ(sift("1 a 2\n3 b 4\n", s).points, "1 2\n3 4\n");
}

TEST(SiftTable, WritesTheBlockAskedForAndSaysHowManyThereAre) {
  const std::string table =
      "\n# Curve 0 of 2, 2 points\n 0  0  i\n 1  1  i\n\n\n# Curve 1 of 2, 2 points\n"
      " 0 -0  i\n 1 -1  i\n\n";
  const Sifted first = sift(table);
  EXPECT_EQ(first.points, "0 0\n1 1\n");
  EXPECT_EQ(first.report.at(3),
            "2 blocks (blank lines between them), block 1 written; block= picks another");
  SiftSettings s;
  s.block = 2;
  s.block_given = true;
  const Sifted second = sift(table, s);
  EXPECT_EQ(second.points, "0 -0\n1 -1\n");
  EXPECT_EQ(second.report.at(0), "2 points written: x from column 1, y from column 2");
  s.block = 3;
  EXPECT_EQ(refusal(table, s), "Block 3 is not in the table, which holds 2 blocks");
}

TEST(SiftTable, RefusesWhatItCanNotReadAndSaysWhere) {
  SiftSettings titled;
  titled.x_column = "speed";
  SiftSettings fifth;
  fifth.y_column = "5";
  SiftSettings beyond;
  beyond.x_column = "4";
  beyond.y_column = "5";
  SiftSettings forced;
  forced.separator = Separator::semicolon;
  const struct {
    std::string table;
    SiftSettings settings;
    std::string message;
  } cases[] = {
      {"", {}, "No two columns of numbers found: the input is empty"},
      {"\n# only\n\n", {}, "No two columns of numbers found: the input holds only comments and "
                           "blank lines"},
      {"1\n2\n3\n", {}, "No two columns of numbers found: the first line that is not a comment, "
                        "line 1, holds `1`"},
      {"# t\nx y\nonly words here\n", {},
       "No two columns of numbers found: the first line that is not a comment, line 2, holds "
       "`x y`"},
      {"1 2\n3 4\nend of table\n", {}, "Line 3, column 1: `end` is not a number"},
      {"1 2\n3 4x\n", {}, "Line 2, column 2: `4x` is not a number"},
      {"1 2\n3 4\x01\x7F\n", {}, "Line 2, column 2: `4\\x01\\x7F` is not a number"},
      {"1,2\n3,4\n5\n", {}, "Line 3 holds 1 column, and y is column 2"},
      {"1 2 3\n4 5 6\n", beyond,
       "No row of numbers in column 4 and column 5; the first line that is not a comment, line "
       "1, holds `1 2 3`"},
      {"1 2 3\n4 5 6\n", fifth, "Line 1 holds 3 columns, and y is column 5"},
      {"1 2 3\n4 5\n", {}, "(no error)"},
      {"x y z\n1 2 3\n4 5 6 7\n4\n", {}, "Line 4 holds 1 column, and y is column 2"},
      {"time,voltage\n1,2\n", titled,
       "x=speed names no column; the titles are `time`, `voltage`"},
      {"1,2\n", titled, "x=speed names no column: no header line holds the title `speed`"},
      {"1,5,2\n", forced, "No two columns of numbers found: the first line that is not a "
                          "comment, line 1, holds `1,5,2`"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal(c.table, c.settings), c.message) << c.table;
  }
}

// A row is read whole or refused, wherever it stands: no row is taken for a
// header because a cell of it does not read, none is dropped after a tab
// sheet's empty row, and no text after a quote is dropped from a number.
TEST(SiftTable, NeverDropsARowSilently) {
  const struct {
    const char* name;
    std::string table;
    std::string result;  // the points, or "error: " and the message
  } cases[] = {
      // The header rule: a line before the first row is a header only when
      // neither chosen cell holds a number.
      {"units line", "Zeit;Spannung\ns;V\n0;1\n", "0 1\n"},
      {"titles of digits and signs", "1/s;m^2\n0;1\n", "0 1\n"},
      {"undefined cells only", "-;nan\n0;1\n", "0 1\n"},
      {"first row with an empty x", ",2\n1,3\n", "nan 2\n1 3\n"},
      {"first row with an error value", "#DIV/0!;5\n1;2\n", "nan 5\n1 2\n"},
      {"first row with a word", "x;5\n1;2\n", "error: Line 1, column 1: `x` is not a number"},
      {"first row with a short cell", "1\n1 2\n", "error: Line 1 holds 1 column, and y is column 2"},
      {"first row with a bad grouping", "0;0,5\n0,0;2.00,00\n",
       "error: Line 2, column 2: `2.00,00` is not a number"},
      {"quoted decimal comma in a comma file", "x,y\n\"0,5\",1\n2,3\n",
       "error: Line 2, column 1: `0,5` is not a number"},
      // Thousands separators in the first row and later.
      {"grouped by points", "0,0;2.000,00\n1;1.234.567,5\n", "0.0 2000.00\n1 1234567.5\n"},
      {"grouped by commas in quotes", "x,y\n\"2,000.00\",1\n3,4\n", "2000.00 1\n3 4\n"},
      {"grouped by no-break spaces", "1\xC2\xA0" "200,25;1\n2;3\n", "1200.25 1\n2 3\n"},
      // A tab sheet's empty rows, as "Unicode text" saves them.
      {"tab empty rows", "x\ty\r\n1\t2\r\n\t\r\n\t\r\n3\t4\r\n", "1 2\n3 4\n"},
      {"tab empty rows of three columns", "1\t2\t3\n\t\t\n\t\t\n3\t4\t5\n", "1 2\n3 4\n"},
      {"semicolon empty rows", "1;2\n;\n;\n3;4\n", "1 2\n3 4\n"},
      // Text after a closing quote.
      {"text after a quote", "1;2\n2;\"3\"7\n", "error: Line 2, column 2: `\"3\"7` is not a number"},
      {"blanks after a quote", "1;2\n2;\"3\" \n", "1 2\n2 3\n"},
  };
  for (const auto& c : cases) {
    std::string result;
    try {
      result = sift(c.table).points;
    } catch (const common::Error& e) {
      result = std::string("error: ") + e.what();
    }
    EXPECT_EQ(result, c.result) << c.name;
  }
}

// What was read in another way than plain numbers is said in the report.
TEST(SiftTable, ReportsThousandsSeparatorsAndErrorValues) {
  const Sifted s =
      sift("x;y\n1.000,5;#N/A\n2,5;3\n3.000;#DIV/0!\n4;1\xC2\xA0" "000\n");
  EXPECT_EQ(s.points, "1000.5 nan\n2.5 3\n3000 nan\n4 1000\n");
  EXPECT_EQ(s.report, (std::vector<std::string>{
                          "4 points written: x from column 1 (`x`), y from column 2 (`y`)",
                          "separator: semicolon (found), decimal mark: comma (found)",
                          "lines skipped: 1 header, 0 comment, 0 blank",
                          "thousands separator: point, in 2 numbers, the first `1.000,5` on line 2",
                          "thousands separator: no-break space, in 1 number, the first "
                          "`1\xC2\xA0" "000` on line 5",
                          "2 undefined points written with nan: plotwright breaks the curve there",
                          "2 spreadsheet error values written as nan, the first `#N/A` on line 2",
                      }));
  // A decimal comma of three digits is no group: of two dialects that read
  // the lines, the one without thousands separators.
  EXPECT_EQ(sift("0,125 1,500\n0,250 3,000\n").points, "0.125 1.500\n0.250 3.000\n");
  EXPECT_EQ(sift("1,200.5 3\n2,000.25 4\n").points, "1200.5 3\n2000.25 4\n");
}

// Titles as programs write them: in a header line, or in the last comment
// line before the data (numpy's header) when it holds a word for each
// column; matched exactly, else in any case, else as the only title that
// begins with the one given. The report's titles come from one line.
TEST(SiftTable, FindsColumnsByTitleWhereProgramsWriteThem) {
  const struct {
    const char* name;
    std::string table;
    const char* x;
    const char* y;
    std::string result;  // the points and the report's first line, or the error
  } cases[] = {
      {"numpy's header, blanks", "# time voltage current\n0.0 1.0 2.0\n1.0 3.0 4.0\n", "time",
       "current", "0.0 2.0\n1.0 4.0\n| x from column 1 (`time`), y from column 3 (`current`)"},
      {"numpy's header, commas", "# time,voltage,current\n0,1,2\n1,3,4\n", "current", "2",
       "2 1\n4 3\n| x from column 3 (`current`), y from column 2 (`voltage`)"},
      {"a comment of %", "%t;u\n0;1\n", "u", "t", "1 0\n| x from column 2 (`u`), y from column 1 (`t`)"},
      {"a comment of //", "// t\tu\n0\t1\n", "1", "2", "0 1\n| x from column 1 (`t`), y from column 2 (`u`)"},
      {"the last comment line counts", "# time voltage\n# a b\n0 1\n", "a", "2",
       "0 1\n| x from column 1 (`a`), y from column 2 (`b`)"},
      {"a header line before the comment titles", "x y\n# a b\n0 1\n", "1", "2",
       "0 1\n| x from column 1 (`x`), y from column 2 (`y`)"},
      {"a comment of other words", "# made by numpy\n0 1\n", "1", "2",
       "0 1\n| x from column 1, y from column 2"},
      {"in any case", "Zeit;Spannung\n0;1\n", "zEIT", "SPANNUNG",
       "0 1\n| x from column 1 (`Zeit`), y from column 2 (`Spannung`)"},
      {"in any case, Latin-1 letters", "\xC3\x84nderung;\xC3\xBC" "ber\n0;1\n", "\xC3\xA4nderung",
       "\xC3\x9C" "BER", "0 1\n| x from column 1 (`\xC3\x84nderung`), y from column 2 (`\xC3\xBC" "ber`)"},
      {"exactly before any case", "zeit;Zeit\n0;1\n", "Zeit", "1",
       "1 0\n| x from column 2 (`Zeit`), y from column 1 (`zeit`)"},
      {"the start of one", "Zeit [s];Spannung [V]\n0;1\n", "Zeit", "span",
       "0 1\n| x from column 1 (`Zeit [s]`), y from column 2 (`Spannung [V]`)"},
      {"the start of two", "U1 [V];U2 [V]\n0;1\n", "U", "2",
       "error: x=U names no column; the titles are `U1 [V]`, `U2 [V]`"},
      {"titles and units lines", "Time;Voltage\ns;V\n0;1\n", "1", "Voltage",
       "0 1\n| x from column 1 (`Time`), y from column 2 (`Voltage`)"},
      {"units named", "Time;Voltage\ns;V\n0;1\n", "s", "2",
       "0 1\n| x from column 1 (`s`), y from column 2 (`V`)"},
      {"the start of one in an earlier line", "Time;Voltage\ns;V\n0;1\n", "V", "1",
       "1 0\n| x from column 2 (`Voltage`), y from column 1 (`Time`)"},
      {"numbered columns, the first header line", "Time;Voltage\ns;V\n0;1\n", "1", "2",
       "0 1\n| x from column 1 (`Time`), y from column 2 (`Voltage`)"},
      {"a Name: value line is no titles line", "Function: y=x\nx y\n0 1\n", "1", "2",
       "0 1\n| x from column 1 (`x`), y from column 2 (`y`)"},
      {"titles not found", "# a b\n0 1\n", "time", "2",
       "error: x=time names no column; the titles are `a`, `b`"},
  };
  for (const auto& c : cases) {
    SiftSettings settings;
    settings.x_column = c.x;
    settings.y_column = c.y;
    std::string result;
    try {
      const Sifted s = sift(c.table, settings);
      const std::string& first = s.report.at(0);
      result = s.points + "|" + first.substr(first.find(':') + 1);
    } catch (const common::Error& e) {
      result = std::string("error: ") + e.what();
    }
    EXPECT_EQ(result, c.result) << c.name;
  }
}

// A table that is not UTF-8 is Windows-1252, as spreadsheets save it: its
// titles are matched and shown in UTF-8, its no-break spaces group
// thousands, and the report says so. The encoding is judged on the lines
// held back at the start.
TEST(SiftTable, ReadsWindows1252WhereATableIsNotUtf8) {
  SiftSettings by_title;
  by_title.x_column = "Zeit";
  by_title.y_column = "spannung [\xC2\xB5V]";
  const Sifted s = sift("Zeit [s];Spannung [\xB5V]\r\n0,5;1\xA0" "200,25\r\n", by_title);
  EXPECT_EQ(s.points, "0.5 1200.25\n");
  EXPECT_EQ(s.report.at(0), "1 point written: x from column 1 (`Zeit [s]`), y from column 2 "
                            "(`Spannung [\xC2\xB5V]`)");
  EXPECT_EQ(s.report.at(1), "separator: semicolon (found), decimal mark: comma (found), "
                            "encoding: Windows-1252 (found)");
  EXPECT_EQ(s.report.at(3), "thousands separator: no-break space, in 1 number, the first "
                            "`1\xC2\xA0" "200,25` on line 2");
  // The error shows the euro sign of byte 0x80 in UTF-8.
  EXPECT_EQ(refusal("x;y\n0;1\n\x80;2\n"), "Line 3, column 1: `\xE2\x82\xAC` is not a number");
  // Valid UTF-8 at the start: the table is UTF-8, a later stray byte stays.
  std::string table = "\xC2\xB5;y\n";
  for (int i = 0; i < 300; ++i) table += "1;2\n";
  EXPECT_EQ(refusal(table + "\xB5;2\n"), "Line 302, column 1: `\xB5` is not a number");
}

// The dialect is found from the lines held back at the start; what follows
// is read one line at a time, and a table larger than those lines and the
// input's blocks gives every row.
TEST(SiftTable, StreamsTablesLongerThanWhatIsHeldBack) {
  // Lines across the input's blocks, with each kind of line end (a CR LF
  // split between two blocks among them).
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    std::string table = "n;square" + end;
    std::string points;
    for (int i = 0; i < 300000; ++i) {
      table += std::to_string(i) + ",5;" + std::to_string(i * 3) + end;
      points += std::to_string(i) + ".5 " + std::to_string(i * 3) + "\n";
    }
    const Sifted s = sift(table);
    EXPECT_EQ(s.points, points) << testing::PrintToString(end);
    EXPECT_EQ(s.report.at(0), "300000 points written: x from column 1 (`n`), y from column 2 "
                              "(`square`)");
    EXPECT_EQ(s.report.at(2), "lines skipped: 1 header, 0 comment, 0 blank");
  }
}

// What is held is bounded: a line longer than 8 MiB is refused, wherever it
// stands; one of 8 MiB is read.
TEST(SiftTable, RefusesALineLongerThanWhatItHolds) {
  const std::string limit = "Line 3 is longer than 8 MiB: tablesift reads lines of up to 8 MiB";
  EXPECT_EQ(refusal("1 2\n3 4\n" + std::string((8 << 20) + 1, 'a') + "\n5 6\n"), limit);
  EXPECT_EQ(refusal("x\ny\n" + std::string((8 << 20) + 1, 'a') + "\n1 2\n"), limit);
  EXPECT_EQ(refusal("1 2\n3 4\n" + std::string(9 << 20, '\0')), limit);
  EXPECT_EQ(refusal("1 2\r3 4\r" + std::string((8 << 20) + 1, '1') + "\r"), limit);
  EXPECT_EQ(refusal(utf16le("1 2\n3 4\n" + std::string((8 << 20) + 1, 'a'))), limit);
  SiftSettings third;
  third.y_column = "3";
  EXPECT_EQ(sift("1 2 0\n3 4 " + std::string((8 << 20) - 4, '5') + "\n", third).points,
            "1 0\n3 " + std::string((8 << 20) - 4, '5') + "\n");
}

// The first two columns take a quicker path than the others: both read every
// cell alike.
TEST(SiftTable, ReadsTheFirstTwoColumnsAsItReadsTheOthers) {
  const char* const cells[] = {"1",    "+1",  "-.5",  "5.",   "1e5",  "1E-3", "-",    "nan",
                               " 1",   "1 ",  "\"1\"", "1e",   ".",    "inf",  "1*10^2", "",
                               "0x10", "1.5", "1,5",  "-0,25", "2e+3", "e5",   "1.2.3", "12a"};
  const struct {
    const char* separator;
    Separator forced;
    DecimalMark mark;
  } dialects[] = {{",", Separator::comma, DecimalMark::point},
                  {";", Separator::semicolon, DecimalMark::comma},
                  {"\t", Separator::tab, DecimalMark::point},
                  {" ", Separator::blank, DecimalMark::point}};
  for (const auto& d : dialects) {
    for (const char* x : cells) {
      for (const char* y : {"2", "-3.25", "4,5", "7e-1", "x"}) {
        const std::string sep = d.separator;
        // A cell that holds the separator would be two cells; between blanks an
        // empty one is none.
        if (std::string(x).find(sep) != std::string::npos ||
            std::string(y).find(sep) != std::string::npos || (sep == " " && !*x)) {
          continue;
        }
        const std::string row = std::string(x) + sep + y + sep + x + sep + y + "\n";
        const std::string table = "0" + sep + "0" + sep + "0" + sep + "0\n" + row;
        SiftSettings first;
        first.separator = d.forced;
        first.decimal_mark = d.mark;
        SiftSettings last = first;
        last.x_column = "3";
        last.y_column = "4";
        std::string a;
        std::string b;
        try {
          a = sift(table, first).points;
        } catch (const common::Error& e) {
          a = std::string("error: ") + e.what();
        }
        try {
          b = sift(table, last).points;
        } catch (const common::Error& e) {
          b = std::string("error: ") + e.what();
        }
        // The errors name the column; the rest is the same.
        for (std::string* t : {&a, &b}) {
          const std::size_t at = t->find(", column ");
          if (at != std::string::npos) t->erase(at, 10);
        }
        EXPECT_EQ(a, b) << "row " << row;
      }
    }
  }
}

}  // namespace
}  // namespace tablesift
