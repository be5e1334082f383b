// Logarithmic axes: the window of such an axis in powers of ten, its ticks at
// the decades and between them, and the numbers at the decades.
//
// On a logarithmic axis a value v stands at log10(v) - log10(min) times the
// scale. A value at or below zero has no place on it: such a point is left
// out of the curve as a point that is not a number is, and the curve breaks
// there. The window reaches out to whole decades, unless a limit is forced
// (xmin= and the others, which must then be positive). The ticks stand at
// every integer times a power of ten where a decade is long enough for
// them, else at 1, 2 and 5 times it, else at the decades alone, and where
// even the decades crowd, at every n-th; the numbers stand at the decades
// (every n-th where they would collide), or at every tick when the window
// holds fewer than two decades.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "plot_window.hpp"
#include "tick_numbers.hpp"

namespace plotwright {

struct AxisSettings;  // settings.hpp

// Where `v` stands on a logarithmic axis, in powers of ten: NaN for a value
// at or below zero.
inline double log_place(double v) {
  return v > 0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN();
}

// The ticks of a logarithmic axis. Its window (AxisPlan::window) is in powers
// of ten.
struct LogTicks {
  int per_decade = 1;      // the ticks of a decade: 1, 3 (1, 2, 5) or 9 (1 to 9)
  int decade_every = 1;    // ticks and numbers at every n-th decade (per_decade 1)
  int number_every = 1;    // numbers at every n-th decade
  bool number_every_tick = false;  // the window holds fewer than two decades
};

// The multipliers of a decade's ticks for `per_decade`.
inline int decade_multiplier(int per_decade, int i) {
  constexpr int of_three[] = {1, 2, 5};
  return per_decade == 3 ? of_three[i] : i + 1;
}

// The value of the tick at `multiplier` times ten to the `decade`.
inline double log_tick_value(int multiplier, int decade) {
  return decade >= 0 ? multiplier * std::pow(10.0, decade) : multiplier / std::pow(10.0, -decade);
}

// The window of a logarithmic axis, in powers of ten, from the limits of its
// positive values `positive` (forced limits put in): out to whole decades
// where not forced, a decade wide where it would be empty. Raises Error when
// a forced limit is not positive.
Range log_window(const AxisSettings& axis, Range positive, const char* axis_letter);

// The ticks for a logarithmic axis `length` drawing units long over `window`
// (in powers of ten), with numbers `text_height` high when `numbers`, the
// numbers written in `form`, so that neither the marks nor the numbers
// crowd.
LogTicks log_ticks(Range window, double length, bool vertical, bool numbers,
                   double text_height, const NumberForm& form);

// The form of the numbers of a logarithmic axis over `window`: "%g" where
// every decade reads plainly (1e-3 to 1e5), else one exponent form; with
// `mark` as the decimal mark.
NumberForm log_number_form(Range window, char mark);

}  // namespace plotwright
