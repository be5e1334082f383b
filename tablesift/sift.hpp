// The conversion of a table of another program into a point table.
//
// How it works: the lines are read in UTF-8 (a byte order mark is passed
// over) or in UTF-16 after its byte order mark, and may end in LF, CR LF or
// CR alone. The first lines, up to 200 that are not blank and not comments or
// 1 MiB, are held back to find the separator and the decimal mark: of the
// dialects that may be, the one under which the most of those lines hold two
// numbers or more, and no cell with digits that is no number, wins (ties in
// the order tab, semicolon, comma, blanks, and point before comma). Then every
// line is read once and forgotten: comments (#, %, //) and blank lines are
// counted and skipped; lines before the first row of numbers in the chosen
// columns are header lines, and the last of them names the columns; every
// later line must hold a number or an undefined value in both columns. Two
// blank lines or more end a block (gnuplot writes one per curve); a single
// blank line within a block breaks the curve.
#pragma once

#include <string>
#include <vector>

#include "input.hpp"
#include "output.hpp"
#include "settings.hpp"

namespace tablesift {

// Converts the table of `in` to `out` as `settings` ask: one line "x y" per
// row of the chosen block, with the numbers' own texts and "nan" for an
// undefined point. Returns the report of what was read, a line each. Raises
// Error for a row whose columns hold no number, a table without two columns
// of numbers, a column title or a block that the table does not have.
std::vector<std::string> sift_table(const SiftSettings& settings, common::Input& in,
                                    common::Output& out);

}  // namespace tablesift
