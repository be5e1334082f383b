// The frame around the plot window and the grid across it, as drawing lines.
//
// The grid has a line at every tick of an axis, across the whole window: it
// is drawn from the axis's own tick marks (draw_ticks), each turned into a
// line from one edge of the window to the other, so that it stands wherever
// the ticks stand, whatever made their values. Both come in the axes' slot of
// the drawing, the grid first (see draw_axes in plot_walk.hpp).
#pragma once

#include "axes.hpp"
#include "drawing.hpp"

namespace plotwright {

// A sink for draw_ticks that hands `sink` a grid line for each tick mark of
// `axis` and drops the numbers.
template <class Sink>
struct GridFromTicks {
  const AxisPlan& axis;
  Sink& sink;
  void line(const drawing::Line& mark) {
    drawing::Point from = at(axis, 0, 0);
    drawing::Point to = at(axis, 0, axis.across);
    if (axis.vertical) {
      from.y = to.y = mark.from.y;
    } else {
      from.x = to.x = mark.from.x;
    }
    sink.line(drawing::Line{drawing::Layer::grid, from, to});
  }
  void text(const drawing::Text&) {}
};

// The grid lines of `axis` (a vertical line at every x tick, a horizontal one
// at every y tick) to `sink.line`, in the order of the ticks.
template <class Sink>
void draw_grid(const AxisPlan& axis, Sink& sink) {
  GridFromTicks<Sink> grid{axis, sink};
  draw_ticks(axis, grid);
}

// The four sides of the window of the axes `x` and `y` to `sink.line`: the
// bottom, the right side, the top, the left side.
template <class Sink>
void draw_frame(const AxisPlan& x, Sink& sink) {
  const drawing::Point corners[] = {at(x, 0, 0), at(x, x.length, 0), at(x, x.length, x.across),
                                    at(x, 0, x.across)};
  for (int i = 0; i < 4; ++i) {
    sink.line(drawing::Line{drawing::Layer::frame, corners[i], corners[(i + 1) % 4]});
  }
}

}  // namespace plotwright
