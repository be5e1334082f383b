// Reading the point table: numbers separated by white space, taken two at a
// time as x and y, up to the end of the input or the first text that is not
// a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// Where reading stopped, and what the lines read held: the facts behind the
// warnings and the errors of a table that was not read whole.
struct TableEnd {
  enum class Stop {
    input_end,     // at the end of the input, or at white space that runs to it
    not_a_number,  // at a text that is not a number
    lone_number,   // at a last number without a partner
  };
  Stop stop = Stop::input_end;
  // The place where the table ends: its line and column (from 1, columns
  // counted in bytes), and how many characters of the input come before it.
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  std::uint64_t offset = 0;
  std::string text;             // the text at that place, up to its line end, cut short
  std::uint64_t numbers = 0;    // the numbers read, a lone last one included
  bool any_character = false;   // the input held at least one character
  // The lines that hold numbers, and how many each holds while they all hold
  // the same count (0 once two of them differ).
  std::uint64_t number_lines = 0;
  std::uint64_t numbers_per_line = 0;
  std::optional<std::uint64_t> input_size;  // where known without reading it
};

struct PointTable {
  PointList points;
  PlotWindow bounds;  // the smallest and largest finite x and y
  TableEnd end;
};

// Reads the whole table of `in` into a list and finds the data bounds. A pair
// with a number that is not finite (inf, nan, or too large for a double) stays
// in the list as a gap in the curve but never moves the bounds. A table of
// more than `max_points` pairs (the header counts them in 32 bits; tests give
// a smaller limit) is refused. Raises Error: "Input file is empty" and
// "Amount of points must be two or greater", each with a second line that
// says where and why reading stopped, "Amount of points is too large",
// "System memory is low", a read error, or a table without a finite point.
PointTable read_points(common::Input& in, std::int32_t max_points = INT32_MAX);

// What the user should know of a table that was read: that it was not read
// whole (where it ends, the points read, the input left unread), and that it
// is a table of three or more columns that the pairing scrambles. One line
// each, without a line end; none for a table read to its end.
std::vector<std::string> table_warnings(const TableEnd& end, std::int32_t point_count);

// Why and where a table of `point_count` points (0 or 1) ended too early: the
// second line of the error.
std::string stop_reason(const TableEnd& end, std::int32_t point_count);

}  // namespace plotwright
