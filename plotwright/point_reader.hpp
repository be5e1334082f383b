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
#include "platform.hpp"
#include "plot_window.hpp"
#include "points.hpp"

namespace plotwright {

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

// A table in a regular file, read a second time for the curve, and what the
// first reading found in it.
struct TableFile {
  std::FILE* file = nullptr;
  std::uint64_t start = 0;  // the stream position where the table begins
  platform::FileStamp stamp;
  std::uint64_t numbers = 0;
  std::string read_error;
};

struct PointTable {
  Points points;  // the points, unless `file` is read again for them
  std::uint64_t point_count = 0;
  PlotWindow bounds;  // the smallest and largest finite x and y
  TableEnd end;
  std::optional<TableFile> file;
};

// How read_points holds a table: a table of at least `reread_size` bytes in a
// regular file is read twice (the bounds first, the curve when it is
// written), so that memory stays flat whatever its size; any other table is
// held in memory, 16 bytes a point.
struct ReadOptions {
  std::uint64_t reread_size = std::uint64_t{4} << 20;
  // The most pairs a table may have (the header counts them in 32 bits;
  // tests give a smaller limit).
  std::uint64_t max_points = INT32_MAX;
};

// Reads the table of `in` and finds the data bounds. A pair with a number
// that is not finite (inf, nan, or too large for a double) is a gap in the
// curve but never moves the bounds. Raises Error: "Input file is empty" and
// "Amount of points must be two or greater", each with a second line that
// says where and why reading stopped, "Amount of points is too large",
// "System memory is low", a read error, or a table without a finite point.
PointTable read_points(common::Input& in, const ReadOptions& options = {});

// Hands `visit` the points of `table` in order: those held, or those of its
// file read again. Raises Error "Input file changed while it was read" when
// the file's size or modification time, or the count of numbers read, are no
// longer those of the first reading, and a read error.
void visit_points(const PointTable& table, const PointVisit& visit);

// What the user should know of a table that was read: that it was not read
// whole (where it ends, the points read, the input left unread), and that it
// is a table of three or more columns that the pairing scrambles. One line
// each, without a line end; none for a table read to its end.
std::vector<std::string> table_warnings(const TableEnd& end, std::uint64_t point_count);

// Why and where a table of `point_count` points (0 or 1) ended too early: the
// second line of the error.
std::string stop_reason(const TableEnd& end, std::uint64_t point_count);

}  // namespace plotwright
