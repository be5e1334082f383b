// The cells of a table line and the numbers in them: how a line splits at
// its separator (quoted cells included), and which cells hold a number, an
// undefined value or text. A number keeps the characters the table gave it;
// only a decimal comma becomes a point, the marks between groups of thousands
// are dropped, and a power-of-ten suffix ("*10^") becomes an e-exponent, so
// that the value read later is the table's own.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "output.hpp"
#include "settings.hpp"

namespace tablesift {

// The cells of `line` (without its line end) into `cells`, each trimmed of
// blanks and tabs around it and of the quotes of a quoted cell ("a ""b""" is
// the cell a ""b"", its doubled quotes left as they stand; a quoted cell
// with text after its closing quote, "3"7, is given whole, quotes and all, so
// that it reads as text). With
// Separator::blank any run of blanks and tabs separates, and no cell is
// empty; with the others every separator outside quotes ends a cell.
// `separator` is never Separator::found. At most `most` cells are taken;
// returns where the cells not taken begin (the end of the line when all were).
std::size_t split_cells(std::string_view line, Separator separator,
                        std::vector<std::string_view>& cells,
                        std::size_t most = std::string_view::npos);

enum class CellKind {
  number,     // a number, in `NumberText`
  undefined,  // empty, "-", nan in any case, or a spreadsheet's error value
  text,       // anything else
};

// How a thousands separator is written.
enum class Grouping { none, point, comma, apostrophe, no_break_space, narrow_no_break_space };

struct NumberText {
  std::string_view mantissa;  // the number, or the part before "*10^"
  // Where the decimal comma stands in `mantissa`; npos when there is none.
  std::size_t comma = std::string_view::npos;
  std::string_view exponent;  // the exponent after "*10^", without parentheses
  bool scaled = false;        // a "*10^" suffix was there
  Grouping grouping = Grouping::none;  // the mark between groups of thousands
  bool error_value = false;   // undefined: a spreadsheet's error value (#DIV/0!)
};

// The name of `grouping` in the report: "point", "no-break space" ...
const char* grouping_name(Grouping grouping);

// True when `text` begins with a spreadsheet's error value (#DIV/0!, #N/A,
// #VALUE!, #NUM!, #REF!, #NAME?, #NULL!) that a blank, tab, comma, semicolon
// or the end follows: such a line is a row, not a comment.
bool starts_with_error_value(std::string_view text);

// What `cell` holds, with `mark` as the decimal mark (DecimalMark::point or
// DecimalMark::comma). A number is an optional sign, digits with at most one
// decimal mark (at least one digit), an optional exponent (e or E, a sign,
// digits) or instead a suffix "*10^" with an integer exponent, bare or in
// parentheses; or inf or infinity in any case, with a sign. Digits before
// the decimal mark may be grouped by thousands, in a number without an
// exponent: a first group of one to three digits, then groups of three, each
// after the same mark, which is not `mark`: a point, an apostrophe or a
// no-break space (U+00A0, U+202F) with a decimal comma; a comma, an
// apostrophe or a no-break space with a decimal point. A cell of any other
// grouping is text. A spreadsheet's error value, whole, is undefined, with
// `number.error_value` set. The parts of a number go to `number`.
CellKind read_cell(std::string_view cell, DecimalMark mark, NumberText& number);

// True when `cell` holds a digit: a text cell with digits is a sign that the
// line was split or read with the wrong separator or decimal mark.
bool has_digit(std::string_view cell);

// The number as the point table writes it: the mantissa with its comma made a
// point and its thousands separators dropped, and "e" and the exponent for a
// suffix.
void put_number(common::Output& out, const NumberText& number);

}  // namespace tablesift
