// The drawing of a plan as a writer walks it: the axes, taken from the plan
// alone, and the curves, each read from its point source once a walk. A
// writer that needs the lines and texts apart from the curves (a picture
// that groups them) walks the axes as often as it likes without reading a
// point.
#pragma once

#include <cstddef>

#include "axes.hpp"
#include "chunk_walk.hpp"
#include "curve.hpp"
#include "frame_grid.hpp"
#include "plan.hpp"

namespace plotwright {

// The axes of `plan` into `sink`, in the order a script writes them: the
// grid lines at the x ticks and at the y ticks and the frame, when the plan
// has them, then the x axis and its name, the y axis and its name, the x
// ticks, the y ticks (each through sink.line and sink.text); nothing without
// axes.
template <class Sink>
void draw_axes(const PlotPlan& plan, Sink& sink) {
  if (!plan.axes) return;
  if (plan.grid) {
    draw_grid(plan.x, sink);
    draw_grid(plan.y, sink);
  }
  if (plan.frame) draw_frame(plan.x, sink);
  draw_axis(plan.x, sink);
  draw_axis(plan.y, sink);
  draw_ticks(plan.x, sink);
  draw_ticks(plan.y, sink);
}

// The curves of `plan` into `sink`, in order: for each, sink.curve_begin(i)
// with its number i from 0 and the curve (see draw_curve), reading its
// source once.
template <class Sink>
void draw_curves(const PlotPlan& plan, Sink& sink) {
  for (std::size_t i = 0; i < plan.curves.size(); ++i) {
    sink.curve_begin(i);
    draw_curve(plan.curves[i], sink);
  }
}

// The legend of `plan` into `sink`: for each row its line (whose `curve`
// names the colour) and then its name; nothing without a legend.
template <class Sink>
void draw_legend(const PlotPlan& plan, Sink& sink) {
  for (const PlotPlan::LegendRow& row : plan.legend) {
    sink.line(row.line);
    sink.text(row.name);
  }
}

// The whole drawing of `plan` into `sink`: the axes, the curves, the legend.
template <class Sink>
void draw_plot(const PlotPlan& plan, Sink& sink) {
  draw_axes(plan, sink);
  draw_curves(plan, sink);
  draw_legend(plan, sink);
}

}  // namespace plotwright
