// A table in a regular file, read in chunks on every core: twice, the bounds
// first and the curve when it is written, so that memory stays flat whatever
// the table's size.
//
// How it works, a file for each part: the chunks and the bytes a reading of
// one holds (chunk_bytes.hpp); the first pass, on every core, and the joining
// of its facts in order (chunk_facts.hpp); the table's end read once more
// there (chunk_end.hpp); the second pass, which draws the curve chunk by
// chunk on every core (chunk_draw.hpp), and the walk of a writer's curve
// through it (chunk_walk.hpp). This file holds the records they share and
// the first pass as a whole.
//
// The count of numbers of every chunk, and the file's size and modification
// time, are compared between the passes: a table that changed ends the run
// with "Input file changed while it was read".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "plot_window.hpp"
#include "table_end.hpp"
#include "points.hpp"

namespace plotwright {

// The bytes of a table and the means to read them from any thread.
struct TableSource {
  std::uint64_t size = 0;
  // Reads up to `size` bytes from `offset` (counted from the table's start)
  // into `to`, fewer only at the table's end; raises Error when that fails.
  std::function<std::size_t(std::uint64_t offset, char* to, std::size_t size)> read;
  // Raises Error when the table is no longer the one first read.
  std::function<void()> check;
};

// How a chunked reading is done.
struct ChunkOptions {
  std::size_t chunk_size = std::size_t{1} << 17;
  unsigned threads = 1;
  std::uint64_t max_points = INT32_MAX;
};

// Where a chunk begins and how the second pass reads it.
struct ChunkStart {
  std::uint64_t start = 0;    // the chunk's bytes in the table, up to the next one's start
  std::uint64_t end = 0;
  bool stops = false;         // the table ends at a text at `end`, inside the chunk
  std::uint64_t numbers = 0;  // found by the first pass
  // The x that the chunks before leave without its y: the chunk's first
  // number is its y.
  bool has_open_x = false;
  double open_x = 0.0;
  PointsBefore before;        // the complete points before the chunk (`open_x` is not one)
};

// A table read by the first pass: the chunks up to the one where it ends.
struct ChunkedTable {
  TableSource source;
  ChunkOptions options;
  std::vector<ChunkStart> chunks;
};

// True when the chunks of `table` are joined as one pass reads them: each
// begins at or after the one before and within the table, at most the last
// one stops, and the pairing of each follows from the count of numbers
// before it (the points before, and whether it owes a y).
bool chunks_joined(const ChunkedTable& table);

// What the first pass found.
struct ChunkReading {
  ChunkedTable table;
  std::uint64_t point_count = 0;
  std::optional<PlotWindow> bounds;  // of the finite points
  TableEnd end;                      // the stop text as read, not yet made printable
};

// Reads `source` in chunks, with `end` holding what is known of the input
// before (any_character, input_size). Raises Error "Amount of points is too
// large" past `options.max_points` points, "Input file changed while it was
// read", and what `source` raises.
ChunkReading read_in_chunks(TableSource source, const ChunkOptions& options, TableEnd end);

}  // namespace plotwright
