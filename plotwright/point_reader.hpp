// Reading the point table: numbers separated by white space, taken two at a
// time as x and y, up to the end of the input or the first text that is not
// a number.
#pragma once

#include <cstdint>

#include "input.hpp"
#include "plot_window.hpp"

namespace plotwright {

// One point of the table; the list keeps the table's order.
struct Point {
  double x;
  double y;
  Point* next;
};

struct PointList {
  Point* head = nullptr;
  std::int32_t point_count = 0;
};

// Reads the whole table into a list and finds the data bounds. A pair with a
// number that is not finite (inf, nan, or too large for a double) stays in the
// list as a gap in the curve but never moves the bounds. Every failure ends
// the run: "Input file is empty", "Amount of points must be two or greater",
// "System memory is low", a read error, or a table without a finite point.
PointList read_points(common::Input& in, PlotWindow& bounds);

}  // namespace plotwright
