// The texts of the tick numbers of an axis: one form for all numbers of the
// axis, with the decimal mark the plot asks for.
//
// Given steps print as "%g" does, six significant digits, as they always
// have. An automatic step gives every number of its axis the decimals that
// the step needs (0.0, 0.5, 1.0 for a step of 0.5), and an axis whose
// largest number is 1e6 or more, or below 1e-3 but not 0, writes all of its
// numbers in one exponent form ("%.ke" with one k for the axis), so that no
// axis has 500000 beside 1e+06.
#pragma once

#include "number_format.hpp"

namespace plotwright {

struct NumberForm {
  enum class Kind { general, fixed, exponent };
  Kind kind = Kind::general;
  int digits = 0;  // decimals of `fixed`, of the mantissa of `exponent`
  char mark = '.';  // the decimal mark
};

// A step of the 1, 2, 2.5, 5 ladder: `ladder` times ten to the `power`.
struct LadderStep {
  double ladder = 1.0;  // 1, 2, 2.5 or 5
  int power = 0;
  double value() const;
};

// The form of the numbers of an axis with the automatic `step` whose numbers
// reach `largest` in magnitude, written with `mark`.
NumberForm form_for_step(const LadderStep& step, double largest, char mark);

// Writes `v` in `form` at `out` and returns the end of the text, under the
// terms of common::put_general6 (no terminator; `out` has
// common::number_text_room bytes).
char* put_tick_number(char* out, double v, const NumberForm& form);

}  // namespace plotwright
