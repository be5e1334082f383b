#include "axes.hpp"

#include <cmath>

namespace plotwright {

namespace {

// Sizes are shares of the drawing rectangle, always formed as written here.
double tick_length(double dimension) { return 0.02 * dimension; }
double text_offset(double dimension) { return 1.5 * dimension * 0.02; }

AxisPlan axis_plan(bool vertical, double length, double across, double crossing, Range window,
                   double scale, const AxisSettings& settings, bool numbers, double text_height) {
  AxisPlan axis;
  axis.vertical = vertical;
  axis.length = length;
  axis.across = across;
  axis.crossing = crossing;
  axis.window = window;
  axis.scale = scale;
  axis.line = {drawing::Layer::axes, at(axis, 0, crossing), at(axis, length, crossing)};
  if (!settings.name.empty()) {
    axis.name = drawing::Text{drawing::Layer::axis_names,
                              at(axis, length + text_offset(across), crossing),
                              vertical ? drawing::Justification::bc : drawing::Justification::ml,
                              settings.name, text_height};
  }
  if (settings.step > 0) axis.ticks = tick_run(settings, window, numbers);
  axis.numbers = numbers;
  axis.mark_end = crossing - tick_length(across);
  axis.number_at = crossing - text_offset(across);
  axis.text_height = text_height;
  return axis;
}

}  // namespace

void snap_to_zero(double& value) {
  if (std::fabs(value) < tolerance) value = 0.0;
}

AxisOrigin place_axes(const PlotWindow& w, const PlotScale& scale) {
  AxisOrigin origin;
  origin.x = w.x.min >= 0 ? 0 : -w.x.min * scale.x;
  origin.y = w.y.min >= 0 ? 0 : -w.y.min * scale.y;
  return origin;
}

AxisPlan x_axis(const PlotSettings& s, const FittedWindow& fitted, const AxisOrigin& origin,
                double text_height) {
  return axis_plan(false, s.width, s.height, origin.y, fitted.window.x, fitted.scale.x, s.x,
                   s.print_numbers, text_height);
}

AxisPlan y_axis(const PlotSettings& s, const FittedWindow& fitted, const AxisOrigin& origin,
                double text_height) {
  return axis_plan(true, s.height, s.width, origin.x, fitted.window.y, fitted.scale.y, s.y,
                   s.print_numbers, text_height);
}

bool axis_drawable(const AxisPlan& axis, const AxisSettings& settings, bool numbers) {
  // An offset that only a name or a tick number would use does not count
  // without them.
  const bool ticks = settings.step > 0;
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
  if (!(settings.step > 0)) return true;
  return count_ticks(tick_run(settings, window, numbers)).has_value();
}

}  // namespace plotwright
