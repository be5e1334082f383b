// A table in a regular file, read in chunks on every core: twice, the bounds
// first and the curve when it is written, so that memory stays flat whatever
// the table's size.
//
// How it works. The table is cut into chunks of about `chunk_size` bytes. A
// chunk's nominal start is a multiple of the chunk size; it really begins at
// the first white space at or after that (the first chunk at the table's
// start), so that no number and no text lies in two chunks and the grammar
// reads each chunk as it would read it inside the whole table.
//
// Every reading of a chunk goes through the bytes in blocks of the chunk
// size and holds only a block and the run of characters across its end while
// that may still begin a number: a chunk that reaches past its nominal end
// (up to the next white space) costs no more memory than any other, and a
// reading that stops at a text reads no further than the text a message shows.
// A chunk begun on a thread behind the one where the table ends stops reading
// once that one is taken.
//
// The first pass reads every chunk on a thread of its own from a fresh
// TableScan and keeps its ChunkFacts: how many numbers and line ends, the
// bounds of its pairs taken both ways (from its first number on, or from its
// second, the first one then being the y of the x that ends the chunks before
// it), its first and last numbers, and the counts of numbers on the line it
// continues, on the lines inside it and on the line it leaves open. The
// calling thread joins the facts in order: the pairing, the bounds, the
// lines, the count of points (a chunk that stops at a text ends the table,
// and no later chunk is begun). The last chunks, from the last that holds a
// number to the one where the table ends, are then read once more on the
// calling thread, from the joined state, by the same grammar: the table's
// end (its place, text, a lone number) is exactly that of one pass.
//
// The second pass reads the chunks again on the threads, each from its
// joined start (the x it owes a y), and hands the pairs to `draw`, which
// walks them into the chunk's own output; the outputs go to the file in
// order. A walk does not begin where the one before ended: it begins in a
// state worked out from the last two points before its chunk (PointsBefore,
// kept by the first pass), which tell all of the walk's state but one fact
// where both lie outside the window: whether any point before them lies
// inside, that is whether a piece came before. That is known only once the
// chunks before are taken, so the walk assumes one did, and in the rare case
// that none did the chunk is drawn again on the calling thread (at most one
// chunk of a table). The last chunk is drawn there too, once every other one
// is taken, straight into the output, and ends the curve; so is a chunk that
// runs far past its nominal end (numbers glued by their signs run on without
// white space), whose text would be of any size.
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

#include "output.hpp"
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

// The points of a table before some place in it, as far as a walk of the
// curve that goes on from there needs them: how many, and the last two.
struct PointsBefore {
  std::uint64_t count = 0;
  unsigned last_count = 0;  // min(count, 2)
  double x[2] = {0.0, 0.0};  // the last points, the latest last
  double y[2] = {0.0, 0.0};
};

// Where a chunk begins and how the second pass reads it.
struct ChunkStart {
  std::uint64_t start = 0;    // the chunk's bytes in the table, up to the next one's start
  std::uint64_t end = 0;
  bool stops = false;         // the table ends at a text at `end`, inside the chunk
  std::uint64_t numbers = 0;  // found by the first pass
  bool owes_y = false;        // its first number is the y of `x`
  double x = 0.0;
  PointsBefore before;        // the complete points before the chunk (`x` is not one)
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

// Hands `visit` the points of `table` in order, read again on the calling
// thread. Raises what the second pass raises (see draw_in_chunks).
void visit_chunks(const ChunkedTable& table, const PointVisit& visit);

// Hands a chunk's points to `visit`, a span at a time.
using ChunkPoints = std::function<void(const PointVisit& visit)>;

// Draws one chunk's part of the curve into `out` (an output of its own, or
// the table's output itself for the last chunk and a long one): the
// walk goes on after the points `before` (drawn before the chunk by others)
// in the state they leave it in, with `piece_earlier` telling whether a point
// before the last two of `before` lies inside the window; then the chunk's
// `points`; with `last`, the curve ends. Returns how many pieces begin among
// the chunk's own points.
using DrawChunk = std::function<std::uint64_t(const PointsBefore& before, bool piece_earlier,
                                              const ChunkPoints& points, common::Output& out,
                                              bool last)>;

// The curve of `table` through `draw`, chunk by chunk on the threads, to
// `out` in the table's order; `window` tells the points inside the curve's
// window. Raises Error "Input file changed while it was read" when the file
// or a chunk's count of numbers is no longer what the first pass found, and
// what `out`, `draw` and the source raise.
void draw_in_chunks(const ChunkedTable& table, const PlotWindow& window, const DrawChunk& draw,
                    common::Output& out);

}  // namespace plotwright
