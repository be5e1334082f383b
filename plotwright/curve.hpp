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
#include <span>

#include "drawing.hpp"
#include "plot_window.hpp"
#include "point_reader.hpp"

namespace plotwright {

// The curve through the points of `table`, clipped to `window` and drawn with
// `scale`.
struct CurvePlan {
  const PointTable* table = nullptr;
  PlotWindow window;
  PlotScale scale;
};

// How the curve ends: how many pieces it has, and how many points of the table
// follow the last piece (0, 1, or 2 for two or more), counting the
// points of an outside tail, or of the whole table when no piece was drawn.
struct CurveEnd {
  std::size_t pieces = 0;
  int points_after = 0;
};

// The most points handed to `vertices` at once.
inline constexpr std::size_t curve_block = 512;

inline bool inside(double x, double y, const PlotWindow& w) {
  return x >= w.x.min && y >= w.y.min && x <= w.x.max && y <= w.y.max;
}

// The drawing point of the data point `x`, `y`.
inline drawing::Point drawing_point(double x, double y, const PlotWindow& w, const PlotScale& s) {
  return {s.x * (x - w.x.min), s.y * (y - w.y.min)};
}

// The walk of draw_curve, handed the points a span at a time.
template <class Sink>
class CurveWalk {
 public:
  CurveWalk(const CurvePlan& curve, Sink& sink) : curve_(curve), sink_(sink) {}

  void add(PointSpan span) {
    for (std::size_t i = 0; i < span.count; ++i) {
      const double x = span.x[i];
      const double y = span.y[i];
      if (inside(x, y, curve_.window)) {
        if (!in_piece_) {
          sink_.piece_begin();
          in_piece_ = true;
          ++end_.pieces;
          end_.points_after = 0;
        }
        block_[filled_++] = drawing_point(x, y, curve_.window, curve_.scale);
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

  void finish() {
    if (in_piece_) {
      if (filled_ > 0) sink_.vertices(std::span<const drawing::Point>(block_, filled_));
      sink_.piece_end();
    }
    sink_.curve_end(end_);
  }

 private:
  const CurvePlan& curve_;
  Sink& sink_;
  drawing::Point block_[curve_block];
  std::size_t filled_ = 0;
  bool in_piece_ = false;
  CurveEnd end_;
};

// Walks the curve into `sink`: piece_begin(), then vertices(block) with the
// piece's points in order (blocks of at most curve_block points, never empty),
// then piece_end(), for every piece; then curve_end(CurveEnd).
template <class Sink>
void draw_curve(const CurvePlan& curve, Sink& sink) {
  CurveWalk<Sink> walk(curve, sink);
  visit_points(*curve.table, [&walk](PointSpan span) { walk.add(span); });
  walk.finish();
}

}  // namespace plotwright
