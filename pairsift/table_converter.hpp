// Conversion of an Advanced Grapher table into a point table: the three header
// lines are dropped, and every further line gives one "x  y" line, with the
// power-of-ten suffixes ("1.5*10^3", "2*10^(-4)") worked into the numbers.
#pragma once

#include <string>
#include <vector>

#include "input.hpp"
#include "output.hpp"

namespace pairsift {

// The number at the start of `text` (white space before it skipped), times 10
// to the power of the exponent after the first "*10^" anywhere in `text`:
// "(E)" or "E", white space before E allowed, 1 when no integer follows, and an
// exponent beyond the range of an int taken as INT_MAX or INT_MIN. 0 when the
// text does not begin with a number.
double parse_scaled_number(const char* text);

// The same, with `scratch` as the caller's space for the number's characters,
// so that a long table needs no allocation per number.
double parse_scaled_number(const char* text, std::string& scratch);

// The exponent written at `text` as "%d" reads it: white space skipped, a sign,
// digits, saturated to the range of an int. False when no digit follows.
bool scan_exponent(const char* text, int& exponent);

// Where y's text starts in a line: past everything up to the first blank and
// then past the blanks that follow it. Only the blank counts here, not the
// tab. The end of the line when the line holds no blank.
const char* line_remainder(const char* line);

// Converts the rest of `in` to `out`, one line at a time; the caller flushes
// `out`.
// A line without a token (empty, or white space only) gives no output line.
// Returns the warnings for standard error: one for each kind of line whose
// point the conversion gives a value that the line does not show (with the
// count of such lines and the first one's number), and one when no point was
// written at all, saying why. A line is held without its runs of white space
// and what follows a zero character; raises Error for a line after the header
// of which more than 8 MiB is left, and passes over header lines unheld.
std::vector<std::string> convert_table(common::Input& in, common::Output& out);

}  // namespace pairsift
