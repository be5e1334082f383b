/*
 * Checks cell splitting and number reading through tables of cases: each case goes through
 * split_cells, or through read_cell and then put_number, and the outcome is compared as text. The
 * helpers split and read turn those calls into plain values, so that a case is one line of input
 * and expected output. What a cell gives depends on the decimal mark passed with it, so the same
 * text can appear twice with different outcomes. A new rule for cells belongs here as a case on
 * each side of its border.
 */
#include "cells.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_streams.hpp"

namespace tablesift {
namespace {

using Cells = std::vector<std::string>;

// The cells come back as string_views, which own no text, so they are copied into strings while
// `line` is still alive.
Cells split(const std::string& line, Separator separator) {
  std::vector<std::string_view> views;
  split_cells(line, separator, views);
  return Cells(views.begin(), views.end());
}

// With blanks, a run of spaces and tabs is one separator and a leading run opens no cell; with the
// other three each mark counts, so "1\t2\t\t3" has an empty third cell and ";" gives two empty
// ones. Blanks around a cell are dropped, those inside it stay. Quotes come off only when nothing
// but blanks lies between the closing quote and the next separator: "3"7 keeps its quotes. Doubled
// quotes inside stay doubled, and a quote left open takes the rest of the line, separators
// included.
TEST(SplitCells, SplitAtTheSeparatorOutsideQuotes) {
  const struct {
    std::string line;
    Separator separator;
    Cells cells;
  } cases[] = {
      {" 0  0.841471  i", Separator::blank, {"0", "0.841471", "i"}},
      {"1\t \t2", Separator::blank, {"1", "2"}},
      {"", Separator::blank, {}},
      {"1\t2\t\t3", Separator::tab, {"1", "2", "", "3"}},
      {"1 2\t 3 ", Separator::tab, {"1 2", "3"}},
      {"12.345000,0.217964239,0.9759", Separator::comma, {"12.345000", "0.217964239", "0.9759"}},
      {"1, 2 ,,", Separator::comma, {"1", "2", "", ""}},
      {"\"x\",\"1,5\";", Separator::comma, {"x", "\"1,5\";"}},  // text after the quote
      {"2;\"3\"7", Separator::semicolon, {"2", "\"3\"7"}},
      {"\"3\" ;\"4\"\t", Separator::semicolon, {"3", "4"}},  // blanks after it are no text
      {"\"1,5\";\"2,5\"", Separator::semicolon, {"1,5", "2,5"}},
      {" \"a;b\" ;\"say \"\"hi\"\"\";3", Separator::semicolon, {"a;b", "say \"\"hi\"\"", "3"}},
      {"\"open;2", Separator::semicolon, {"open;2"}},
      {";", Separator::semicolon, {"", ""}},
  };
  for (const auto& c : cases) {
    // The line is printed on failure, since the loop alone would not tell which case failed.
    EXPECT_EQ(split(c.line, c.separator), c.cells) << c.line;
  }
}

// The text a cell gives in the point table, or "(undefined)" or "(text)".
std::string read(const std::string& cell, DecimalMark mark) {
  // read_cell fills `number`, but only CellKind::number gets as far as writing it; the two other
  // kinds return a name in parentheses, which no number text can equal.
  NumberText number;
  switch (read_cell(cell, mark, number)) {
    case CellKind::undefined:
      return "(undefined)";
    case CellKind::text:
      return "(text)";
    case CellKind::number:
      break;
  }
  // The text compared is what put_number writes, so each case covers the reading and the writing
  // together.
  return test_streams::output_of([&](common::Output& out) { put_number(out, number); });
}

// Digits are carried over as text and never pass through a floating-point type: the case of 23
// decimals would lose its tail in a double. Only the notation changes: a decimal comma becomes a
// point, and "8.13408*10^(-2)" becomes 8.13408e-2, its digits untouched. The undefined kind takes
// an empty cell, a lone minus, nan in either case or with a sign, and the spreadsheet error values
// exactly as spelled, so "#div/0!" is text. A lone plus is text too, as are an exponent without
// digits and a number with both kinds of exponent.
TEST(ReadCell, CopiesNumbersExactlyAndKnowsTheRest) {
  const struct {
    const char* cell;
    DecimalMark mark;
    const char* text;
  } cases[] = {
      {"0.217964239", DecimalMark::point, "0.217964239"},
      {"12.345000", DecimalMark::point, "12.345000"},  // trailing zeros stay
      {"-0.0308337", DecimalMark::point, "-0.0308337"},
      {"+5", DecimalMark::point, "+5"},
      {".5", DecimalMark::point, ".5"},
      {"5.", DecimalMark::point, "5."},
      {"1.000000000000000000e+00", DecimalMark::point, "1.000000000000000000e+00"},
      {"6.78961e+212", DecimalMark::point, "6.78961e+212"},
      {"2E-3", DecimalMark::point, "2E-3"},
      {"0.12345678901234567890123", DecimalMark::point, "0.12345678901234567890123"},
      {"1,5", DecimalMark::comma, "1.5"},
      {"-0,25e3", DecimalMark::comma, "-0.25e3"},
      {"8.13408*10^(-2)", DecimalMark::point, "8.13408e-2"},
      {"1.5*10^3", DecimalMark::point, "1.5e3"},
      {"2*10^-4", DecimalMark::point, "2e-4"},
      {"2*10^(+4)", DecimalMark::point, "2e+4"},
      {"8,13408*10^(-2)", DecimalMark::comma, "8.13408e-2"},
      {"inf", DecimalMark::point, "inf"},
      {"-Infinity", DecimalMark::point, "-Infinity"},
      {"", DecimalMark::point, "(undefined)"},
      {"-", DecimalMark::point, "(undefined)"},
      {"nan", DecimalMark::point, "(undefined)"},
      {"NaN", DecimalMark::comma, "(undefined)"},
      {"-nan", DecimalMark::point, "(undefined)"},
      {"1,5", DecimalMark::point, "(text)"},
      {"1.5", DecimalMark::comma, "(text)"},
      {"1.2.3", DecimalMark::point, "(text)"},
      {".", DecimalMark::point, "(text)"},
      {"+", DecimalMark::point, "(text)"},
      {"1e", DecimalMark::point, "(text)"},
      {"1e+", DecimalMark::point, "(text)"},
      {"1e5*10^2", DecimalMark::point, "(text)"},
      {"4*10^", DecimalMark::point, "(text)"},
      {"4*10^(a)", DecimalMark::point, "(text)"},
      {"4*10^(3", DecimalMark::point, "(text)"},
      {"0x1p3", DecimalMark::point, "(text)"},
      {"1 234", DecimalMark::point, "(text)"},
      {"i", DecimalMark::point, "(text)"},
      {"x", DecimalMark::point, "(text)"},
      {"nanx", DecimalMark::point, "(text)"},
      // Spreadsheet error values, whole and as written.
      {"#DIV/0!", DecimalMark::point, "(undefined)"},
      {"#N/A", DecimalMark::comma, "(undefined)"},
      {"#VALUE!", DecimalMark::point, "(undefined)"},
      {"#NUM!", DecimalMark::point, "(undefined)"},
      {"#REF!", DecimalMark::point, "(undefined)"},
      {"#NAME?", DecimalMark::point, "(undefined)"},
      {"#NULL!", DecimalMark::point, "(undefined)"},
      {"#div/0!", DecimalMark::point, "(text)"},
      {"#N/A1", DecimalMark::point, "(text)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.cell, c.mark), c.text) << c.cell;
  }
}

// Thousands separators: groups of three digits after a mark that is not the
// decimal mark, read with their digits as they stand; any other grouping is
// text, so that the row is refused rather than read as another number.
TEST(ReadCell, ReadsThousandsSeparatorsOnlyWhereEveryGroupHasThreeDigits) {
  // The decimal mark decides what a point or comma means: under a decimal comma "1.000" is one
  // thousand, while "1.5" has a group of one digit and is text. The bytes C2 A0 and E2 80 AF are
  // the UTF-8 forms of the no-break space and the narrow no-break space; an ordinary space is no
  // thousands separator. Those literals are written in two pieces because a hex escape takes in
  // every hex digit after it, and would swallow the 200.
  const struct {
    const char* cell;
    DecimalMark mark;
    const char* text;
  } cases[] = {
      {"2.000,00", DecimalMark::comma, "2000.00"},
      {"-1.234.567,5", DecimalMark::comma, "-1234567.5"},
      {"1.000", DecimalMark::comma, "1000"},
      {"12'345,25", DecimalMark::comma, "12345.25"},
      {"1\xC2\xA0" "200,25", DecimalMark::comma, "1200.25"},
      {"1\xE2\x80\xAF" "200,25", DecimalMark::comma, "1200.25"},
      {"2,000.00", DecimalMark::point, "2000.00"},
      {"+123,456,789", DecimalMark::point, "+123456789"},
      {"1'200.5", DecimalMark::point, "1200.5"},
      {"1\xC2\xA0" "200.5", DecimalMark::point, "1200.5"},
      {"1\xE2\x80\xAF" "200", DecimalMark::point, "1200"},
      // Groups of another size, a first group of four, marks mixed, a mark
      // that is the decimal mark, an exponent, a mark at the end.
      {"1.5", DecimalMark::comma, "(text)"},
      {"1.0000", DecimalMark::comma, "(text)"},
      {"1234.567", DecimalMark::comma, "(text)"},
      {"1.234'567", DecimalMark::comma, "(text)"},
      {".123", DecimalMark::comma, "(text)"},
      {"1.", DecimalMark::comma, "(text)"},
      {"1,20", DecimalMark::point, "(text)"},
      {"1,200,5", DecimalMark::point, "(text)"},
      {"1,200e3", DecimalMark::point, "(text)"},
      {"1,200.5.5", DecimalMark::point, "(text)"},
      {"1 200", DecimalMark::point, "(text)"},
      {"1\xC2\xA0" "20", DecimalMark::point, "(text)"},
      {"1\xC2" "200", DecimalMark::point, "(text)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.cell, c.mark), c.text) << c.cell;
  }
}

}  // namespace
}  // namespace tablesift
