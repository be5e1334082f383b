// A writer's walk of a curve through its point source: the chunked walk,
// which draws a table read in chunks chunk by chunk on every core, each
// chunk into an output of its own (chunk_draw.hpp), beside the walk of any
// other source on the calling thread.
#pragma once

#include <concepts>
#include <cstdint>

#include "chunk_draw.hpp"
#include "curve.hpp"
#include "output.hpp"
#include "point_source.hpp"

namespace plotwright {

// A sink that can be had anew over another output and from a state of the
// curve: `with_output(out, state)` gives a sink of the same kind and
// settings, writing to `out`, as it would stand after the curve's points
// that led to `state` (before the curve, the default state: no piece, or
// after the axes); `output()` the output it writes to. Such a sink draws a
// curve read in chunks chunk by chunk, each into an output of its own, so
// what it may carry from one point of the curve to the next is what
// CurveState holds, and nothing else: whether a piece came before, whether
// one is open, and the open piece's first vertex while it has only that one.
template <class Sink>
concept ChunkSink = requires(const Sink& sink, common::Output& out, const CurveState& state) {
  { sink.with_output(out, state) } -> std::same_as<Sink>;
  { sink.output() } -> std::same_as<common::Output&>;
};

// Walks the curve into `sink` as CurveWalk hands it over, reading its source
// once: a table read in chunks into a ChunkSink chunk by chunk on every
// core, any other source or sink on the calling thread. Raises what the
// source's reading raises (visit_source, draw_in_chunks) and what `sink`
// raises.
template <class Sink>
void draw_curve(const CurvePlan& curve, Sink& sink) {
  if constexpr (ChunkSink<Sink>) {
    // A curve on a logarithmic axis is walked on one thread.
    if (curve.source->chunked && !curve.log_x && !curve.log_y) {
      const DrawChunk draw = [&curve, &sink](const PointsBefore& before, bool piece_earlier,
                                             const ChunkPoints& points, common::Output& out,
                                             bool last) {
        const CurveState state = state_after(before, piece_earlier, curve);
        Sink part = sink.with_output(out, state);
        CurveWalk<Sink> walk(curve, part, state);
        points([&walk](PointSpan span) { walk.add(span); });
        if (last) {
          walk.finish();
        } else {
          walk.pause();
        }
        return walk.pieces();
      };
      draw_in_chunks(*curve.source->chunked, curve.window, draw, sink.output());
      return;
    }
  }
  CurveWalk<Sink> walk(curve, sink);
  visit_source(*curve.source, [&walk](PointSpan span) { walk.add(span); });
  walk.finish();
}

}  // namespace plotwright
