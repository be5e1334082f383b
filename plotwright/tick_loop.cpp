// Counting the ticks of an axis without running their loop tick by tick.
//
// The loop adds the step to a double again and again, so a step far smaller
// than the values can stop moving them long before the end of the window
// (1e-300 added to 1e-285 gives 1e-285 again), and the loop would then never
// end; with tick numbers on, a value near zero snaps back to zero, and a step
// too small to leave that zone brings it back there at every tick. Both are
// found here before the script starts, exactly, by following the loop one
// stretch at a time instead of one tick at a time.
//
// A stretch is a run of values on one grid of doubles: between two powers of
// two the doubles are evenly spaced, and a sum that stays on that stretch is
// rounded onto the same grid, by the same amount each time once the first
// step on the grid has settled which way ties go. So within a stretch the
// values grow by one constant increment, the number of them below any limit
// is a division, and a binary search with exact comparisons finds it. Where a
// stretch ends (a power of two, the bound, the zone where values snap) the
// loop takes single steps as the writer does, and a step that gives back the
// value it started from is a loop without end. A few operations per power of
// two passed, whatever the number of ticks.
#include "tick_loop.hpp"

#include <cfloat>
#include <cmath>

#include "settings.hpp"

namespace plotwright {

namespace {

constexpr double smallest_normal = DBL_MIN;

// The largest value up to which the doubles from `v` upwards are evenly spaced
// as they are just above `v`: every sum from `v` to it rounds onto that grid.
double grid_top(double v) {
  // Below the smallest normal number, and a little above it, the spacing is
  // that of the subnormal numbers, on both sides of zero.
  if (std::fabs(v) < smallest_normal) return smallest_normal;
  int e = 0;
  const double m = std::frexp(std::fabs(v), &e);  // |v| = m * 2^e, 0.5 <= m < 1
  if (v > 0) return e == DBL_MAX_EXP ? DBL_MAX : std::ldexp(1.0, e);
  // Towards zero the spacing halves at every power of two, also at the one `v`
  // may be itself.
  return -std::ldexp(1.0, m == 0.5 ? e - 2 : e - 1);
}

struct Counter {
  std::uint64_t ticks = 0;
  void add(std::uint64_t n) { ticks = ticks > UINT64_MAX - n ? UINT64_MAX : ticks + n; }
};

bool snapped(const TickRun& run, double v) { return run.snaps && std::fabs(v) < run.snap_below; }

// From `t`, a value the loop has reached but not yet written, takes every tick
// of the stretch that `t` begins at once, and gives the value after them
// (`t` itself when no stretch can be taken).
double skip_stretch(const TickRun& run, double t, Counter& counter) {
  if (!std::isfinite(t)) return t;
  const double top = grid_top(t);
  // A value whose tick is written, and whose step lands on the grid again.
  // The differences with `top` are exact: both lie on the grid.
  const auto on_stretch = [&](double v) {
    return v < run.bound && !snapped(run, v) && run.step <= top - v;
  };
  if (!on_stretch(t)) return t;
  const double u = t + run.step;
  const double increment = u - t;
  // The second step shows that ties go one way from here on.
  if (!(increment > 0) || !on_stretch(u) || (u + run.step) - u != increment) return t;
  // t + j * increment lies on the stretch for j = 0 and 1, and not beyond the
  // grid's top; each product and sum below is exact while it stays on the grid.
  double on = 1;
  double off = std::floor((top - t) / increment) + 2;
  while (off - on > 1) {
    const double middle = std::floor((on + off) / 2);
    (on_stretch(t + middle * increment) ? on : off) = middle;
  }
  counter.add(static_cast<std::uint64_t>(off));
  return t + off * increment;
}

}  // namespace

TickRun tick_run(const AxisSettings& axis, Range window, bool snaps) {
  return tick_run(axis, window, snaps, axis.step);
}

TickRun tick_run(const AxisSettings& axis, Range window, bool snaps, double step) {
  TickRun run;
  run.step = step;
  run.snaps = snaps;
  run.first = axis.min ? std::ceil(window.min / step) * step : window.min;
  // Half a step beyond the last tick, so that rounding of the running value
  // does not lose it.
  run.bound = axis.max ? (std::floor(window.max / step) + 0.5) * step : window.max + 0.5 * step;
  return run;
}

std::optional<std::uint64_t> count_ticks(const TickRun& run) {
  // A first value beyond a double: its tick can not be drawn, and adding the
  // step to it changes nothing.
  if (!std::isfinite(run.first)) return std::nullopt;
  Counter counter;
  double t = run.first;
  while (t < run.bound) {
    // One tick, as the writer takes it.
    const double start = t;
    counter.add(1);
    t = (snapped(run, t) ? 0.0 : t) + run.step;
    // The values only grow, but where snapping takes them back to zero; so a
    // value seen again is the same value for ever.
    if (t == start) return std::nullopt;
    t = skip_stretch(run, t, counter);
  }
  return counter.ticks;
}

}  // namespace plotwright
