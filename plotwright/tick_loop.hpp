// The values of the ticks along one axis, and whether their loop ends.
#pragma once

#include <cstdint>
#include <optional>

#include "plot_window.hpp"
#include "settings.hpp"

namespace plotwright {

// The tick values of one axis: they start at `first` and grow by repeated
// addition of `step` while they stay below `bound`. With `snaps` (tick numbers
// on) a value closer to zero than `tolerance` becomes zero before the next
// step is added.
struct TickRun {
  double first = 0.0;
  double bound = 0.0;
  double step = 0.0;  // positive
  bool snaps = false;
  double snap_below = tolerance;  // how close to zero a value snaps
};

// The ticks of `axis` (its step positive) over its fitted `window`. A limit the
// user forced need not be a multiple of the step: the ticks then start at the
// first multiple inside the window and end at the last one.
TickRun tick_run(const AxisSettings& axis, Range window, bool snaps);

// The same with the tick step `step` (positive) in place of the axis's own.
TickRun tick_run(const AxisSettings& axis, Range window, bool snaps, double step);

// The number of ticks the loop over `run` writes, or nothing when the loop
// never ends: when adding the step no longer moves the value before it reaches
// the bound (also a first value beyond a double), or when snapping keeps taking
// the value back to zero. Counts saturate at the largest uint64_t. Costs a few
// operations per power of two the values pass, not per tick.
std::optional<std::uint64_t> count_ticks(const TickRun& run);

}  // namespace plotwright
