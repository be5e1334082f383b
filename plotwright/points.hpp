// The points of a table held in memory: plain blocks of x and y values, 16
// bytes a point, in the table's order, with a 64-bit count.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "plot_window.hpp"

namespace plotwright {

// A block with the allocator's own header fills 2 MiB of pages exactly.
inline constexpr std::size_t points_per_block = (std::size_t{1} << 21) / (2 * sizeof(double)) - 1;

struct PointBlock {
  double x[points_per_block];
  double y[points_per_block];
};

struct Points {
  std::vector<std::unique_ptr<PointBlock>> blocks;  // full but for the last
  std::uint64_t count = 0;
};

// `count` points of a table in order, their x and y side by side.
struct PointSpan {
  const double* x;
  const double* y;
  std::size_t count;
};

// A function that is handed the points of a table in order, a span at a time.
using PointVisit = std::function<void(PointSpan)>;

// The points of a table before some place in it, as far as a walk of the
// curve that goes on from there needs them: how many, and the last two.
struct PointsBefore {
  std::uint64_t count = 0;
  unsigned last_count = 0;  // min(count, 2)
  double x[2] = {0.0, 0.0};  // the last points, the latest last
  double y[2] = {0.0, 0.0};
};

// Adds the point `x`, `y` behind the others. Raises Error "System memory is
// low" when no block can be had for it.
void append(Points& points, double x, double y);

// Hands `visit` the points of `points` in order, one span a block.
void visit_points(const Points& points, const PointVisit& visit);

// The point `x`, `y` taken into `bounds` when both are finite; nullopt stays
// while no point is. Of equal values (0 and -0) the one taken first stays.
inline void widen_bounds(std::optional<PlotWindow>& bounds, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (!bounds) {
    bounds = PlotWindow{{x, x}, {y, y}};
    return;
  }
  PlotWindow& b = *bounds;
  b.x.min = std::min(b.x.min, x);
  b.x.max = std::max(b.x.max, x);
  b.y.min = std::min(b.y.min, y);
  b.y.max = std::max(b.y.max, y);
}

// The smallest and largest x and y of the finite points of `span` taken into
// `bounds`; nullopt stays while no point is finite.
void widen_bounds(std::optional<PlotWindow>& bounds, PointSpan span);

}  // namespace plotwright
