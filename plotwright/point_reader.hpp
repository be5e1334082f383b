// Reading the point table: numbers separated by white space, taken two at a
// time as x and y, up to the end of the input or the first text that is not
// a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "input.hpp"
#include "plot_window.hpp"

namespace plotwright {

// One point of the table; the list keeps the table's order.
struct Point {
  double x;
  double y;
  Point* next;
};

// Points are kept in large blocks: a table of millions of points costs
// little more than the points themselves. A block with its link and the
// allocator's own header fills 2 MiB of pages exactly.
inline constexpr std::size_t points_per_block = (std::size_t{1} << 21) / sizeof(Point) - 1;

struct PointBlock {
  std::unique_ptr<PointBlock> previous;  // the block filled before this one
  Point points[points_per_block];
};

struct PointList {
  Point* head = nullptr;
  std::int32_t point_count = 0;
  std::unique_ptr<PointBlock> blocks;  // the storage of the points, the newest block first
};

struct PointTable {
  PointList points;
  PlotWindow bounds;  // the smallest and largest finite x and y
};

// Reads the whole table of `in` into a list and finds the data bounds. A pair
// with a number that is not finite (inf, nan, or too large for a double) stays
// in the list as a gap in the curve but never moves the bounds. A table of
// more than `max_points` pairs (the header counts them in 32 bits; tests give
// a smaller limit) is refused. Raises Error: "Input file is empty", "Amount
// of points must be two or greater", "Amount of points is too large",
// "System memory is low", a read error, or a table without a finite point.
PointTable read_points(common::Input& in, std::int32_t max_points = INT32_MAX);

}  // namespace plotwright
