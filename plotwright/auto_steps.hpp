// Tick steps chosen for the reader (auto=), and the check of a given step
// whose numbers would collide or whose ticks would be too many.
//
// A step is one of 1, 2, 2.5 and 5 times a power of ten. Each candidate is
// tried as if it had been given: the window snaps to it and the
// axes are planned with it, and the candidate is scored as the extended
// Wilkinson method scores tick labels (simplicity: the place of its ladder
// value and whether 0 is a tick; coverage: how closely the snapped window
// fits the data; density: how near the number of ticks comes to one tick
// per eight text heights of the axis, 3 to 10 ticks). Legibility is no score
// but a rule: with numbers on, a candidate whose numbers come closer to each
// other, to the other axis's numbers or to an axis name than the width model
// allows (text_width.hpp) is out. Where every candidate is out, the largest
// step that gives two ticks or more is taken and the numbers that collide
// are left out. The x axis is chosen first, the y axis then with the x
// axis's numbers in place. An automatic step writes its numbers in one form
// (tick_numbers.hpp), and a value closer to zero than half a step snaps to
// zero where the step is smaller than `tolerance`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "axes.hpp"
#include "plot_window.hpp"

namespace plotwright {

struct PlotSettings;  // settings.hpp

// The axes of a plot as planned with a pair of tick settings.
struct PlannedAxes {
  FittedWindow shown;  // in data units, for a header
  FittedWindow drawn;  // a logarithmic axis in powers of ten
  AxisPlan x;
  AxisPlan y;
};

// The axes of `settings` over the data `bounds` (positive values on a
// logarithmic axis) with `x_ticks` and `y_ticks`, texts `text_height` high.
// The names of the axes borrow `settings`' names. Raises what fit_window and
// log_window raise.
PlannedAxes plan_axes(const PlotSettings& settings, const PlotWindow& bounds, double text_height,
                      const AxisTicks& x_ticks, const AxisTicks& y_ticks);

// The ticks of both axes as the plan draws them, with the numbers left out.
struct ChosenTicks {
  AxisTicks x;
  AxisTicks y;
  std::vector<std::uint64_t> x_left_out;
  std::vector<std::uint64_t> y_left_out;
  std::vector<std::string> notes;     // the steps chosen, for standard error
  std::vector<std::string> warnings;  // given steps that do not read
};

// The ticks of `settings` over `bounds`: the given steps, and the automatic
// ones chosen; the warnings of given steps whose numbers overlap or whose
// ticks exceed 1000, each with a step that fits. Raises what plan_axes raises.
ChosenTicks choose_ticks(const PlotSettings& settings, const PlotWindow& bounds,
                         double text_height);

// The candidate steps of the ladder for a range `range` long: from a step
// that gives some fifty ticks to one that gives one, smallest first.
std::vector<LadderStep> ladder_steps(double range);

}  // namespace plotwright
