/*
 * Turns axis settings and a fitted window into an AxisPlan, the positions that the drawing
 * templates later read. The two public planners fill in what depends on orientation, then hand the
 * plan to one shared helper for the line, name, ticks and offsets. Coordinates along and across an
 * axis are measured from the window's lower-left corner, and the drawing origin is added only when
 * a point is formed. The remaining functions check that a plan's positions are finite and that its
 * tick loop ends.
 */
#include "axes.hpp"

#include <cmath>

#include "placement.hpp"
#include "settings.hpp"

namespace plotwright {

namespace {

// Sizes are shares of the drawing rectangle, always formed as written here.
double tick_length(double dimension) { return 0.02 * dimension; }
double text_offset(double dimension) { return 1.5 * dimension * 0.02; }

// The pieces of an axis whose place and size `axis` already holds.
AxisPlan with_pieces(AxisPlan axis, const AxisSettings& settings, bool numbers,
                     double text_height, const AxisTicks& ticks) {
  // Forming points reads the orientation, origin, length and crossing, so the caller must have set
  // them all before this.
  axis.line = {drawing::Layer::axes, at(axis, 0, axis.crossing),
               at(axis, axis.length, axis.crossing)};
  if (!settings.name.empty()) {
    axis.name = drawing::Text{
        drawing::Layer::axis_names, at(axis, axis.length + text_offset(axis.across), axis.crossing),
        axis.vertical ? drawing::Justification::bc : drawing::Justification::ml, settings.name,
        text_height};
  }
  // A step of zero or NaN leaves the run empty, and no linear ticks are drawn.
  if (ticks.step > 0) {
    // The settled step is passed explicitly because it may differ from the one in the settings.
    axis.ticks = tick_run(settings, axis.window, numbers, ticks.step);
    axis.ticks->snap_below = ticks.snap_below;
  }
  axis.form = ticks.form;
  axis.numbers = numbers;
  // With the axis at 40 and 100 units across, marks end at 38 and numbers stand at 37. With the
  // axis at 0 both are negative, outside the rectangle.
  axis.mark_end = axis.crossing - tick_length(axis.across);
  axis.number_at = axis.crossing - text_offset(axis.across);
  axis.text_height = text_height;
  return axis;
}

}  // namespace

void snap_to_zero(double& value) {
  if (std::fabs(value) < tolerance) value = 0.0;
}

AxisOrigin place_axes(const PlotWindow& w, const PlotScale& scale) {
  AxisOrigin origin;
  // A window from -2 to 8 at 10 units per data unit puts the crossing 20 units from the left edge.
  origin.x = w.x.min >= 0 ? 0 : -w.x.min * scale.x;
  origin.y = w.y.min >= 0 ? 0 : -w.y.min * scale.y;
  return origin;
}

AxisPlan x_axis(const PlotSettings& s, const FittedWindow& fitted, const AxisOrigin& origin,
                double text_height) {
  return x_axis(s, fitted, origin, text_height, ticks_of_step(s.x.step));
}

AxisPlan y_axis(const PlotSettings& s, const FittedWindow& fitted, const AxisOrigin& origin,
                double text_height) {
  return y_axis(s, fitted, origin, text_height, ticks_of_step(s.y.step));
}

AxisPlan x_axis(const PlotSettings& s, const FittedWindow& fitted, const AxisOrigin& origin,
                double text_height, const AxisTicks& ticks) {
  AxisPlan axis;
  axis.vertical = false;
  axis.length = plot_size(s.x, fitted.window.x, s.width);
  // The other axis's size sets the tick and text offsets of this one.
  axis.across = plot_size(s.y, fitted.window.y, s.height);
  axis.origin = drawing_origin(s);
  axis.crossing = s.edge_axes ? 0.0 : origin.y;  // edge=y: on the bottom edge
  axis.window = fitted.window.x;
  axis.scale = fitted.scale.x;
  return with_pieces(axis, s.x, s.print_numbers, text_height, ticks);
}

AxisPlan y_axis(const PlotSettings& s, const FittedWindow& fitted, const AxisOrigin& origin,
                double text_height, const AxisTicks& ticks) {
  AxisPlan axis;
  axis.vertical = true;
  axis.length = plot_size(s.y, fitted.window.y, s.height);
  axis.across = plot_size(s.x, fitted.window.x, s.width);
  axis.origin = drawing_origin(s);
  axis.crossing = s.edge_axes ? 0.0 : origin.x;  // edge=y: on the left edge
  axis.window = fitted.window.y;
  axis.scale = fitted.scale.y;
  return with_pieces(axis, s.y, s.print_numbers, text_height, ticks);
}

bool axis_drawable(const AxisPlan& axis, const AxisSettings& settings, bool numbers) {
  // An offset that only a name or a tick number would use does not count
  // without them.
  const bool ticks = axis.ticks.has_value() || axis.log.has_value();
  // Pairs each position with whether it will be drawn, so an overflow in an unused one does not
  // reject the axis.
  const struct {
    bool written;
    double position;
  } positions[] = {
      {true, axis.crossing},
      {!settings.name.empty(), axis.length + text_offset(axis.across)},
      {ticks, axis.mark_end},
      {ticks && numbers, axis.number_at},
  };
  for (const auto& p : positions) {
    if (p.written && !std::isfinite(p.position)) return false;
  }
  return true;
}

bool ticks_end(const AxisSettings& settings, Range window, bool numbers) {
  // Written as a negation so that a NaN step also counts as having no ticks.
  if (!(settings.step > 0)) return true;
  return count_ticks(tick_run(settings, window, numbers)).has_value();
}

}  // namespace plotwright
