// The axes, their names, the tick marks and the tick numbers, as drawing
// pieces.
//
// Both axes are planned by the same code: an axis runs along its length (the
// width for x, the height for y) and stands at one place across it; its ticks
// point away from the plot across it, and its sizes are shares of the other
// side of the rectangle. Only the orientation tells the two apart. The tick
// values are not kept: a plot may have more ticks than memory holds, so
// draw_ticks runs their loop again for each writer, from the run planned once.
#pragma once

#include <optional>
#include <string_view>

#include "drawing.hpp"
#include "number_format.hpp"
#include "plot_window.hpp"
#include "tick_loop.hpp"

namespace plotwright {

struct AxisSettings;  // settings.hpp
struct PlotSettings;  // settings.hpp

// Where the two axes cross, in drawing coordinates: at data zero when the
// window reaches below zero, else on the left and bottom edges.
struct AxisOrigin {
  double x = 0.0;
  double y = 0.0;
};

AxisOrigin place_axes(const PlotWindow& window, const PlotScale& scale);

// One axis as the drawing holds it.
struct AxisPlan {
  bool vertical = false;  // the y axis
  double length = 0.0;    // along it: the width of the plot, or the height
  double across = 0.0;    // the other side of the rectangle
  double crossing = 0.0;  // where it stands across: the x axis's drawing y, the y axis's drawing x
  Range window;           // its data range, fitted
  double scale = 0.0;     // drawing units per data unit along it
  drawing::Line line;     // the axis itself, from the edge of the rectangle
  std::optional<drawing::Text> name;  // at its end, when it has one
  std::optional<TickRun> ticks;       // the tick values, when its step is positive
  bool numbers = false;               // each tick has its value beside it
  double mark_end = 0.0;              // across: where the tick marks end
  double number_at = 0.0;             // across: where the tick numbers stand
  double text_height = 0.0;           // of the tick numbers
};

// The x and the y axis of `settings` over the `fitted` window, with texts
// `text_height` high. The name texts borrow `settings`' names.
AxisPlan x_axis(const PlotSettings& settings, const FittedWindow& fitted,
                const AxisOrigin& origin, double text_height = 0.0);
AxisPlan y_axis(const PlotSettings& settings, const FittedWindow& fitted,
                const AxisOrigin& origin, double text_height = 0.0);

// True when every position that the drawing will hold for `axis`, with the
// name and ticks of `settings`, is a finite number.
bool axis_drawable(const AxisPlan& axis, const AxisSettings& settings, bool numbers);

// True when the ticks of `settings` over `window` reach the end of the axis:
// false when their loop would never end (see count_ticks). True without ticks.
bool ticks_end(const AxisSettings& settings, Range window, bool numbers);

// A value closer to zero than `tolerance` becomes exactly (positive) zero.
void snap_to_zero(double& value);

// The drawing point at `along` the axis and `across` it.
inline drawing::Point at(const AxisPlan& axis, double along, double across) {
  return axis.vertical ? drawing::Point{across, along} : drawing::Point{along, across};
}

// The tick marks of `axis`, each followed by its number when the axis has
// numbers, to `sink.line` and `sink.text`, in the order of the values. The
// ticks must end (ticks_end).
template <class Sink>
void draw_ticks(const AxisPlan& axis, Sink& sink) {
  if (!axis.ticks) return;
  const TickRun& run = *axis.ticks;
  const double low = axis.window.min;
  for (double t = run.first; t < run.bound; t = t + run.step) {
    const double along = (t - low) * axis.scale;
    sink.line(drawing::Line{drawing::Layer::ticks, at(axis, along, axis.crossing),
                            at(axis, along, axis.mark_end)});
    if (axis.numbers) {
      // The running value itself is snapped: the ticks after it go on from 0.
      snap_to_zero(t);
      char text[common::number_text_room];
      char* end = common::put_general6(text, t);
      sink.text(drawing::Text{drawing::Layer::tick_numbers, at(axis, (t - low) * axis.scale, axis.number_at),
                              drawing::Justification::tr,
                              std::string_view(text, static_cast<std::size_t>(end - text)),
                              axis.text_height});
    }
  }
}

// The axis line of `axis` and its name, when it has one.
template <class Sink>
void draw_axis(const AxisPlan& axis, Sink& sink) {
  sink.line(axis.line);
  if (axis.name) sink.text(*axis.name);
}

}  // namespace plotwright
