// The curve of a plot: the points inside the plot window, in the order of the
// table, cut into pieces where points leave the window.
//
// Clipping drops points and never cuts segments: a piece is a run of
// consecutive inside points, and the segments to the outside points around it
// are not drawn. The curve is handed to a writer as it is walked, in blocks of
// drawing points, so that no copy of the whole curve is made and the writer
// pays for one call per block, not per vertex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "check.hpp"
#include "drawing.hpp"
#include "log_axis.hpp"
#include "placement.hpp"
#include "plot_window.hpp"
#include "points.hpp"

namespace plotwright {

struct PointSource;  // point_source.hpp

// The curve through the points of `source`, clipped to `window` and drawn
// with `scale`, the window's lower-left corner at `origin`. A writer walks it
// with draw_curve (chunk_walk.hpp).
struct CurvePlan {
  CurvePlan() = default;
  CurvePlan(const PointSource* source_, PlotWindow window_, PlotScale scale_,
            drawing::Point origin_ = {})
      : source(source_), window(window_), scale(scale_), origin(origin_) {}

  const PointSource* source = nullptr;
  PlotWindow window;  // in powers of ten along a logarithmic axis
  PlotScale scale;
  bool log_x = false;  // x is drawn logarithmic: a point's x is log_place(x)
  bool log_y = false;
  std::string_view name = {};  // cn=: the curve's name in the legend; empty: none
  drawing::Point origin;  // where the window's lower-left corner lands (placement.hpp)
};

// How the curve ends: whether a piece was drawn, and how many points of the
// table follow the last piece (0, 1, or 2 for two or more), counting the
// points of an outside tail, or of the whole table when no piece was drawn.
struct CurveEnd {
  bool drawn = false;
  int points_after = 0;
};

// The most points handed to a sink's `vertices` at once.
inline constexpr std::size_t curve_block = 512;

// The drawing point of the data point `x`, `y`, with the window's lower-left
// corner at `origin`.
inline drawing::Point drawing_point(double x, double y, const PlotWindow& w, const PlotScale& s,
                                    drawing::Point origin = {}) {
  return moved(drawing::Point{s.x * (x - w.x.min), s.y * (y - w.y.min)}, origin);
}

// Where a walk of the curve stands between two points of the table: all
// that the walk and a writer's sink carry over from the points before to the
// points after. A walk begun in the state that the points before leave
// draws the rest of the curve as one walk through all of them would.
struct CurveState {
  bool piece_before = false;  // a piece was begun (the open one counts)
  bool in_piece = false;      // the last point was inside: its piece is open
  // The open piece's vertices so far (2 for two or more), and its first
  // vertex while it is the only one.
  int piece_vertices = 0;
  drawing::Point first_vertex;
  int points_after = 0;  // as CurveEnd's, for the points so far
};

// True when a walk can stand in `state`: an open piece has been begun and
// holds one or two vertices (counted up to 2) and no point after it; with
// no piece open, no vertex is counted; at most 2 points after the last piece.
inline bool walk_can_stand(const CurveState& state) {
  if (state.points_after < 0 || state.points_after > 2) return false;
  if (!state.in_piece) return state.piece_vertices == 0;
  return state.piece_before && state.points_after == 0 &&
         (state.piece_vertices == 1 || state.piece_vertices == 2);
}

// The state after the points `before`, where `piece_earlier` tells whether a
// point before the last two of them lies inside `curve`'s window.
inline CurveState state_after(const PointsBefore& before, bool piece_earlier,
                              const CurvePlan& curve) {
  CurveState state;
  const unsigned n = before.last_count;
  const bool last_inside = n >= 1 && inside(before.x[n - 1], before.y[n - 1], curve.window);
  const bool one_before_inside = n == 2 && inside(before.x[0], before.y[0], curve.window);
  state.piece_before = piece_earlier || last_inside || one_before_inside;
  if (last_inside) {
    state.in_piece = true;
    state.piece_vertices = one_before_inside ? 2 : 1;
    state.first_vertex =
        drawing_point(before.x[n - 1], before.y[n - 1], curve.window, curve.scale, curve.origin);
  } else if (n >= 1) {
    state.points_after = n == 2 && !one_before_inside ? 2 : 1;
  }
  return state;
}

// The walk of a curve, handed the points a span at a time, from `state`:
// piece_begin(), then vertices(block) with the piece's points in order
// (blocks of at most curve_block points, never empty), then piece_end(), for
// every piece; finish() ends with curve_end(CurveEnd). The blocks may be cut
// anywhere: what a sink writes must not hang on where they are cut.
template <class Sink>
class CurveWalk {
 public:
  CurveWalk(const CurvePlan& curve, Sink& sink, const CurveState& state = {})
      : curve_(curve), sink_(sink), in_piece_(state.in_piece), drawn_(state.piece_before) {
    PLOTWRIGHT_CHECK(walk_can_stand(state));
    end_.points_after = state.points_after;
  }

  void add(PointSpan span) {
    for (std::size_t i = 0; i < span.count; ++i) {
      double x = span.x[i];
      double y = span.y[i];
      // On a logarithmic axis a value at or below zero is no number.
      if (curve_.log_x) x = log_place(x);
      if (curve_.log_y) y = log_place(y);
      if (inside(x, y, curve_.window)) {
        if (!in_piece_) {
          sink_.piece_begin();
          in_piece_ = true;
          drawn_ = true;
          ++pieces_;
          end_.points_after = 0;
        }
        block_[filled_++] = drawing_point(x, y, curve_.window, curve_.scale, curve_.origin);
        if (filled_ == curve_block) {
          sink_.vertices(std::span<const drawing::Point>(block_, filled_));
          filled_ = 0;
        }
        continue;
      }
      if (in_piece_) {
        if (filled_ > 0) sink_.vertices(std::span<const drawing::Point>(block_, filled_));
        filled_ = 0;
        sink_.piece_end();
        in_piece_ = false;
      }
      if (end_.points_after < 2) ++end_.points_after;
    }
  }

  // Hands the sink the vertices gathered so far; the walk goes on with the
  // next add.
  void pause() {
    if (filled_ > 0) sink_.vertices(std::span<const drawing::Point>(block_, filled_));
    filled_ = 0;
  }

  void finish() {
    if (in_piece_) {
      pause();
      sink_.piece_end();
    }
    end_.drawn = drawn_;
    sink_.curve_end(end_);
  }

  // The pieces begun by this walk so far.
  std::uint64_t pieces() const { return pieces_; }

 private:
  const CurvePlan& curve_;
  Sink& sink_;
  drawing::Point block_[curve_block];
  std::size_t filled_ = 0;
  bool in_piece_ = false;
  bool drawn_ = false;  // a piece was begun, by this walk or before it
  std::uint64_t pieces_ = 0;
  CurveEnd end_;
};

}  // namespace plotwright
