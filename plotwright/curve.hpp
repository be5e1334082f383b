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

// The curve through the points from `first` on, clipped to `window` and drawn
// with `scale`.
struct CurvePlan {
  const Point* first = nullptr;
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

inline bool inside(const Point& p, const PlotWindow& w) {
  return p.x >= w.x.min && p.y >= w.y.min && p.x <= w.x.max && p.y <= w.y.max;
}

// The drawing point of the data point `p`.
inline drawing::Point drawing_point(const Point& p, const PlotWindow& w, const PlotScale& s) {
  return {s.x * (p.x - w.x.min), s.y * (p.y - w.y.min)};
}

// Walks the curve into `sink`: piece_begin(), then vertices(block) with the
// piece's points in order (blocks of at most curve_block points, never empty),
// then piece_end(), for every piece; then curve_end(CurveEnd).
template <class Sink>
void draw_curve(const CurvePlan& curve, Sink& sink) {
  drawing::Point block[curve_block];
  std::size_t filled = 0;
  bool in_piece = false;
  CurveEnd end;
  for (const Point* p = curve.first; p != nullptr; p = p->next) {
    if (inside(*p, curve.window)) {
      if (!in_piece) {
        sink.piece_begin();
        in_piece = true;
        ++end.pieces;
        end.points_after = 0;
      }
      block[filled++] = drawing_point(*p, curve.window, curve.scale);
      if (filled == curve_block) {
        sink.vertices(std::span<const drawing::Point>(block, filled));
        filled = 0;
      }
      continue;
    }
    if (in_piece) {
      if (filled > 0) sink.vertices(std::span<const drawing::Point>(block, filled));
      filled = 0;
      sink.piece_end();
      in_piece = false;
    }
    if (end.points_after < 2) ++end.points_after;
  }
  if (in_piece) {
    if (filled > 0) sink.vertices(std::span<const drawing::Point>(block, filled));
    sink.piece_end();
  }
  sink.curve_end(end);
}

}  // namespace plotwright
