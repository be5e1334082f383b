// The second pass of a table read in chunks: its points read again, in
// order on the calling thread, or chunk by chunk on every core into the
// outputs of a drawing.
//
// The second pass reads the chunks again on the threads, each from its
// joined start (the x left open before it), and hands the pairs to `draw`,
// which walks them into the chunk's own output; the outputs go to the file
// in order. A walk does not begin where the one before ended: it begins in a
// state worked out from the last two points before its chunk (PointsBefore,
// kept by the first pass), which tell all of the walk's state but one fact
// where both lie outside the window: whether any point before them lies
// inside, that is whether a piece came before. That is known only once the
// chunks before are taken, so the walk assumes one did, and in the rare case
// that none did the chunk is drawn again on the calling thread (at most one
// chunk of a table). The last chunk is drawn there too, once every other one
// is taken, straight into the output, and ends the curve; so is a chunk that
// runs far past its nominal end (numbers glued by their signs run on without
// white space), whose text would be of any size. At most one chunk a thread
// and two more wait to be taken.
#pragma once

#include <cstdint>
#include <functional>

#include "output.hpp"
#include "plot_window.hpp"
#include "points.hpp"
#include "chunked_table.hpp"

namespace plotwright {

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
