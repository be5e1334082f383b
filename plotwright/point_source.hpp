// The points of a curve as the reader hands them to the plan and the
// writers: held in memory, or a table in a regular file read again in chunks
// in order on every core. The reader owns a source; a plan borrows it (a
// plan holds a list of curves, each with the source of its points) and a
// writer walks it through the plan, never knowing which form it has.
//
// Every form tells, before it is walked, how many points it has and the
// bounds of its finite points, and hands its points in order, a span at a
// time (visit_source), as often as a writer asks. The file of a chunked
// source is read again at every walk, so each writer walks it once: with
// the reader's pass for the bounds, a table in a file is read twice in all
// (the SVG, which needs the extent of its curve before the first vertex,
// keeps the vertices of that one walk in a scratch file). A form that can be cut
// into parts, each with the points before it (PointsBefore), is drawn part
// by part on the threads (chunk_walk.hpp); the table read in chunks is one.
// The vertices of a curve sampled from expressions are held, as a table's
// points are, with one point that is not a number between two pieces.
#pragma once

#include <cstdint>
#include <optional>

#include "plot_window.hpp"
#include "points.hpp"
#include "chunked_table.hpp"

namespace plotwright {

struct PointSource {
  std::uint64_t count = 0;  // the points, also those not finite
  // Of `count`, the points that only part the pieces of a sampled curve
  // (function_plot.hpp): not numbers, and not counted as points read.
  std::uint64_t breaks = 0;
  PlotWindow bounds;        // the smallest and largest finite x and y
  Points held;              // the points, unless `chunked` is read again for them
  std::optional<ChunkedTable> chunked;
};

// Hands `visit` the points of `source` in order on the calling thread: those
// held, or those of its file read again. Raises Error "Input file changed
// while it was read" when the file's size or modification time, or the count
// of numbers read, are no longer those of the first reading, and a read
// error.
void visit_source(const PointSource& source, const PointVisit& visit);

}  // namespace plotwright
