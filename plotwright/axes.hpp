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

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "drawing.hpp"
#include "log_axis.hpp"
#include "number_format.hpp"
#include "placement.hpp"
#include "plot_window.hpp"
#include "tick_loop.hpp"
#include "tick_numbers.hpp"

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
  NumberForm form;                    // of the tick numbers
  // The numbers, counted from 0 in the order they are written, that are left
  // out: they would collide whatever the step (auto_steps.hpp). In order.
  std::vector<std::uint64_t> numbers_left_out;
  std::optional<LogTicks> log;  // a logarithmic axis: its window is in powers of ten
  drawing::Point origin;              // where the window's lower-left corner lands
};

// How the plan settles the ticks of an axis beyond its settings: the step
// (0: none), the form of its numbers and how close to zero a value snaps.
struct AxisTicks {
  double step = 0.0;
  NumberForm form;
  double snap_below = tolerance;
};

// The ticks of a given `step`: numbers as "%g", snapped by `tolerance`.
inline AxisTicks ticks_of_step(double step) {
  AxisTicks t;
  t.step = step;
  return t;
}

// The x and the y axis of `settings` over the `fitted` window, with texts
// `text_height` high, crossing at `origin` (on the window's edges with
// settings' edge axes), the window's corner where settings place it. The
// name texts borrow `settings`' names.
AxisPlan x_axis(const PlotSettings& settings, const FittedWindow& fitted,
                const AxisOrigin& origin, double text_height = 0.0);
AxisPlan y_axis(const PlotSettings& settings, const FittedWindow& fitted,
                const AxisOrigin& origin, double text_height = 0.0);

// The same with the ticks that the plan settled, `x_ticks` or `y_ticks`, in
// place of the step of the settings.
AxisPlan x_axis(const PlotSettings& settings, const FittedWindow& fitted,
                const AxisOrigin& origin, double text_height, const AxisTicks& x_ticks);
AxisPlan y_axis(const PlotSettings& settings, const FittedWindow& fitted,
                const AxisOrigin& origin, double text_height, const AxisTicks& y_ticks);

// True when every position that the drawing will hold for `axis`, with the
// name and ticks of `settings`, is a finite number.
bool axis_drawable(const AxisPlan& axis, const AxisSettings& settings, bool numbers);

// True when the ticks of `settings` over `window` reach the end of the axis:
// false when their loop would never end (see count_ticks). True without ticks.
bool ticks_end(const AxisSettings& settings, Range window, bool numbers);

// A value closer to zero than `tolerance` becomes exactly (positive) zero.
void snap_to_zero(double& value);

// The drawing point at `along` the axis and `across` it, measured from the
// window's lower-left corner.
inline drawing::Point at(const AxisPlan& axis, double along, double across) {
  return moved(axis.vertical ? drawing::Point{across, along} : drawing::Point{along, across},
               axis.origin);
}

// The tick marks of `axis`, each followed by its number when the axis has
// numbers, to `sink.line` and `sink.text`, in the order of the values. The
// ticks must end (ticks_end).
template <class Sink>
void draw_log_ticks(const AxisPlan& axis, Sink& sink);

template <class Sink>
void draw_ticks(const AxisPlan& axis, Sink& sink) {
  if (axis.log) {
    draw_log_ticks(axis, sink);
    return;
  }
  if (!axis.ticks) return;
  const TickRun& run = *axis.ticks;
  const double low = axis.window.min;
  std::uint64_t index = 0;
  auto left_out = axis.numbers_left_out.begin();
  for (double t = run.first; t < run.bound; t = t + run.step, ++index) {
    const double along = (t - low) * axis.scale;
    sink.line(drawing::Line{drawing::Layer::ticks, at(axis, along, axis.crossing),
                            at(axis, along, axis.mark_end)});
    if (axis.numbers) {
      // The running value itself is snapped: the ticks after it go on from 0.
      if (std::fabs(t) < run.snap_below) t = 0.0;
      if (left_out != axis.numbers_left_out.end() && *left_out == index) {
        ++left_out;
        continue;
      }
      char text[common::number_text_room];
      char* end = put_tick_number(text, t, axis.form);
      sink.text(drawing::Text{drawing::Layer::tick_numbers, at(axis, (t - low) * axis.scale, axis.number_at),
                              drawing::Justification::tr,
                              std::string_view(text, static_cast<std::size_t>(end - text)),
                              axis.text_height});
    }
  }
}

// The ticks of a logarithmic axis, decade by decade, and their numbers.
template <class Sink>
void draw_log_ticks(const AxisPlan& axis, Sink& sink) {
  const LogTicks& log = *axis.log;
  const double low = axis.window.min;
  // Powers of ten are whole in the window but for rounding of the logarithm.
  const double slack = 1e-9 * std::max(1.0, axis.window.max - axis.window.min);
  const int first = static_cast<int>(std::floor(axis.window.min + slack));
  const int last = static_cast<int>(std::floor(axis.window.max + slack));
  std::uint64_t index = 0;  // of the number to write
  auto left_out = axis.numbers_left_out.begin();
  for (int decade = first; decade <= last; ++decade) {
    if (log.per_decade == 1 && (decade - first) % log.decade_every != 0) continue;
    for (int i = 0; i < log.per_decade; ++i) {
      const int multiplier = decade_multiplier(log.per_decade, i);
      const double value = log_tick_value(multiplier, decade);
      const double place = multiplier == 1 ? decade : std::log10(value);
      if (place < axis.window.min - slack || place > axis.window.max + slack) continue;
      const double along = (place - low) * axis.scale;
      sink.line(drawing::Line{drawing::Layer::ticks, at(axis, along, axis.crossing),
                              at(axis, along, axis.mark_end)});
      const bool numbered = log.number_every_tick ||
                            (multiplier == 1 && (decade - first) % log.number_every == 0);
      if (!axis.numbers || !numbered) continue;
      if (left_out != axis.numbers_left_out.end() && *left_out == index++) {
        ++left_out;
        continue;
      }
      char text[common::number_text_room];
      char* end = put_tick_number(text, value, axis.form);
      sink.text(drawing::Text{drawing::Layer::tick_numbers, at(axis, along, axis.number_at),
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
