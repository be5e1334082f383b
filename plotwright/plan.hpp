// The plot planned as a drawing before any byte of it is written: the fitted
// window, both axes with their names and ticks, the curve and the facts for a
// header. Planning is the one step of a run that refuses a plot; a writer
// takes the plan and can only fail on its output.
#pragma once

#include <cstdint>
#include <ctime>

#include "axes.hpp"
#include "curve.hpp"
#include "drawing.hpp"
#include "plot_window.hpp"
#include "point_reader.hpp"
#include "settings.hpp"

namespace plotwright {

// The smallest rectangle that holds the drawing, texts taken at a rough width.
struct Extent {
  drawing::Point min;
  drawing::Point max;
};

struct PlotPlan {
  std::int32_t point_count = 0;  // points read, also those not drawn
  FittedWindow fitted;
  double width = 0.0;  // of the plot rectangle, in drawing units
  double height = 0.0;
  double text_height = 0.0;        // of every text
  bool text_height_given = false;  // th= was given
  bool axes = false;               // the axes, names, ticks and numbers are drawn
  AxisPlan x;
  AxisPlan y;
  CurvePlan curve;
  Extent extent;
};

// What a writer takes of the run besides the plan.
struct RunContext {
  std::tm now{};               // the time the run began, local
  bool english_names = false;  // en=y: the script's English command names
};

// The text height when th= is not given: 2.5% of the smaller side of the plot.
double default_text_height(double width, double height);

// The plan for `table` with `settings`; it borrows the points of `table` and
// the names of `settings`. Raises Error when the window or the axes can not be
// drawn or a tick loop would not end.
PlotPlan plan_plot(const PlotSettings& settings, const PointTable& table);

// The drawing of `plan` into `sink`, in the order a script writes it: the x
// axis and its name, the y axis and its name, the x ticks, the y ticks (each
// through sink.line and sink.text; nothing of them without axes), then
// sink.curve_begin() and the curve (see draw_curve).
template <class Sink>
void draw_plot(const PlotPlan& plan, Sink& sink) {
  if (plan.axes) {
    draw_axis(plan.x, sink);
    draw_axis(plan.y, sink);
    draw_ticks(plan.x, sink);
    draw_ticks(plan.y, sink);
  }
  sink.curve_begin();
  draw_curve(plan.curve, sink);
}

}  // namespace plotwright
