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
#include "parallel.hpp"
#include "platform.hpp"
#include "plot_window.hpp"
#include "point_source.hpp"
#include "table_end.hpp"

namespace plotwright {

// A table read: the source of its points, and how it ended.
struct PointTable {
  PointSource points;
  TableEnd end;
};

// How read_points holds a table: a table of at least `reread_size` bytes in a
// regular file is read in chunks of `chunk_size` bytes on `threads` threads,
// twice (the bounds first, the curve when it is written), so that memory
// stays flat whatever its size; any other table is read on one thread and
// held in memory, 16 bytes a point.
struct ReadOptions {
  std::uint64_t reread_size = std::uint64_t{4} << 20;
  std::size_t chunk_size = std::size_t{1} << 17;
  unsigned threads = common::hardware_threads();
  // The most pairs a table may have (the header counts them in 32 bits;
  // tests give a smaller limit).
  std::uint64_t max_points = INT32_MAX;
};

// Reads the table of `in` and finds the data bounds. A pair with a number
// that is not finite (inf, nan, or too large for a double) is a gap in the
// curve but never moves the bounds. Raises Error: "Input file is empty" and
// "Amount of points must be two or greater", each with a second line that
// says where and why reading stopped and, for a table that tablesift reads,
// a third with the command that converts it (conversion_hint of
// `table_name`, the name the table was given by; none where it is empty);
// "Amount of points is too large", "System memory is low", a read error, or
// a table without a finite point.
PointTable read_points(common::Input& in, const ReadOptions& options = {},
                       const std::string& table_name = {});

// What the user should know of a table that was read: that it was not read
// whole (where it ends, the points read, the input left unread), and that it
// is a table of three or more columns that the pairing scrambles. One line
// each, without a line end; none for a table read to its end.
std::vector<std::string> table_warnings(const TableEnd& end, std::uint64_t point_count);

// Why and where a table of `point_count` points (0 or 1) ended too early: the
// second line of the error.
std::string stop_reason(const TableEnd& end, std::uint64_t point_count);

}  // namespace plotwright
