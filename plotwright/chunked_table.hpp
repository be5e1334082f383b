// The records of a table in a regular file read in chunks, shared by the
// passes over it (table_chunks.hpp): its bytes and the means to read them
// from any thread, how it is cut, and for each chunk where it begins and how
// the second pass reads it. A point source holds them (point_source.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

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

}  // namespace plotwright
