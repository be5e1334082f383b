// The first pass of a table read in chunks: what each chunk holds, read on
// its own, and the joining of those facts in the table's order.
//
// The first pass reads every chunk on a thread of its own from a fresh
// TableScan and keeps its ChunkFacts: how many numbers and line ends, the
// bounds of its pairs taken both ways (from its first number on, or from its
// second, the first one then being the y of the x that ends the chunks before
// it), its first and last numbers, and the counts of numbers on the line it
// continues, on the lines inside it and on the line it leaves open. The
// calling thread joins the facts in order into a ReadingSoFar: the pairing,
// the bounds, the lines, the count of points (a chunk that stops at a text
// ends the table, and no later chunk is begun); before each join, the
// ChunkStart of the chunk is taken from it, which tells the second pass how
// to read and draw the chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "chunk_bytes.hpp"
#include "plot_window.hpp"
#include "chunked_table.hpp"
#include "table_scan.hpp"

namespace plotwright {

// How many of a chunk's last numbers the first pass keeps: the two points
// before the x that a chunk ending mid-pair leaves open, and that x.
inline constexpr std::size_t kept_last_numbers = 5;

// What the first pass finds in a chunk read on its own.
struct ChunkFacts {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t numbers = 0;
  std::uint64_t line_ends = 0;
  bool stopped = false;
  // Numbers before the first line end (all of them when there is none), on
  // the lines begun and ended inside the chunk, and after the last line end,
  // and where that last line begins.
  std::uint64_t continued_numbers = 0;
  std::uint64_t number_lines = 0;
  std::uint64_t numbers_per_line = 0;
  std::uint64_t open_numbers = 0;
  std::uint64_t line_start = 0;
  // The bounds of the pairs taken from the first number on, and from the
  // second.
  std::optional<PlotWindow> bounds_from_first;
  std::optional<PlotWindow> bounds_from_second;
  double first_number = 0.0;
  // The chunk's last numbers, the latest last, whatever their pairing.
  double last_numbers[kept_last_numbers] = {};
  unsigned last_count = 0;
};

// The first pass over chunk number `chunk` of `source`, cut in chunks of
// `chunk_size`, read through `held`; `abandon()` tells that the chunk is no
// longer needed (its facts are then incomplete). Raises what scan_range
// raises.
ChunkFacts read_facts(const TableSource& source, std::uint64_t chunk, std::size_t chunk_size,
                      HeldBytes& held, const std::function<bool()>& abandon);

// The reading of the chunks joined so far, as one pass over them would have
// left it, and their last numbers.
struct ReadingSoFar {
  TableScan scan;
  std::optional<PlotWindow> bounds;
  double last_numbers[kept_last_numbers] = {};
  unsigned last_count = 0;
};

// The start of the chunk of `facts` read behind the chunks of `so_far`.
ChunkStart start_of(const ReadingSoFar& so_far, const ChunkFacts& facts);

// The chunk of `facts` joined behind those of `so_far`.
void join(ReadingSoFar& so_far, const ChunkFacts& facts);

// True when the chunks of `table` are joined as one pass reads them: each
// begins at or after the one before and within the table, at most the last
// one stops, and the pairing of each follows from the count of numbers
// before it (the points before, and whether an x is left open before it).
bool chunks_joined(const ChunkedTable& table);

}  // namespace plotwright
