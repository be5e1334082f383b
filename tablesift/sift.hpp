// The conversion of a table of another program into a point table.
//
// How it works: the lines are read in UTF-8 (a byte order mark is passed
// over) or in UTF-16 after its byte order mark, and may end in LF, CR LF or
// CR alone; a line longer than 8 MiB is refused, so that what is held stays
// bounded. The first lines, up to 200 that are not blank and not comments or
// 1 MiB, are held back to find the encoding (lines that are not UTF-8 make
// the table Windows-1252, decoded into UTF-8 from then on), the separator and
// the decimal mark: of the dialects that may be, the one under which the most
// of those lines hold two numbers or more, and no cell with digits that is no
// number, wins (ties to the one that reads fewer thousands separators, then
// in the order tab, semicolon, comma, blanks, and point before comma). Then
// every line is read once and forgotten: comments (#, %, //) and blank lines
// are counted and skipped; a line before the first row is a header line when
// neither chosen cell holds a number (and every line before the one holding
// a title given is); every later line must hold a number or an undefined
// value in both columns. Titles come from the header lines, or from the last
// comment line before the data when it holds a word for each column. Two
// blank lines or more end a block (gnuplot writes one per curve); a single
// blank line within a block breaks the curve; a row of empty cells is
// skipped.
#pragma once

#include <deque>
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
// of numbers, a column title or a block that the table does not have, and a
// line longer than 8 MiB.
std::vector<std::string> sift_table(const SiftSettings& settings, common::Input& in,
                                    common::Output& out);

// Converts the table of `in` once for each point table that `settings` ask
// for (targets of command_line.hpp), the first to `out` and the others to
// `more`, in order, reading the table again from its start for each; with
// one, as sift_table. The report of each begins with its file's name.
// Raises what sift_table raises, and "Several point tables are read from a
// file, not from a pipe" for an input that can not be read again.
std::vector<std::string> sift_tables(const SiftSettings& settings, common::Input& in,
                                     common::Output& out, std::deque<common::Output>& more);

}  // namespace tablesift
