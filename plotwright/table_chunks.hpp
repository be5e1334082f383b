// A table in a regular file, read in chunks on every core: twice, the bounds
// first and the curve when it is written, so that memory stays flat whatever
// the table's size.
//
// How it works, a file for each part: the chunks and the bytes a reading of
// one holds (chunk_bytes.hpp); the first pass, on every core, and the joining
// of its facts in order (chunk_facts.hpp); the table's end read once more
// there (chunk_end.hpp); the second pass, which draws the curve chunk by
// chunk on every core (chunk_draw.hpp), and the walk of a writer's curve
// through it (chunk_walk.hpp). The records they share are in
// chunked_table.hpp; this file holds the first pass as a whole.
//
// The count of numbers of every chunk, and the file's size and modification
// time, are compared between the passes: a table that changed ends the run
// with "Input file changed while it was read".
#pragma once

#include <cstdint>
#include <optional>

#include "chunked_table.hpp"
#include "plot_window.hpp"
#include "table_end.hpp"

namespace plotwright {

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
