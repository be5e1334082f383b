#include "plot_window.hpp"

#include <cmath>

#include "error.hpp"
#include "settings.hpp"

namespace plotwright {

namespace {

Range with_forced_limits(const AxisSettings& axis, Range data) {
  return {axis.min.value_or(data.min), axis.max.value_or(data.max)};
}

// An axis can be drawn when its range is a positive number and its scale a
// positive number that maps the whole range into the drawing.
bool drawable(Range r, double scale) {
  const double range = r.max - r.min;
  return std::isfinite(range) && range > 0 && std::isfinite(scale) && scale > 0 &&
         std::isfinite(range * scale) && range * scale > 0;
}

// Drawing units per data unit along an axis of `range`, `size` long unless
// the axis has a scale of its own.
double scale_of(const AxisSettings& axis, Range range, double size) {
  return axis.scale ? *axis.scale : size / (range.max - range.min);
}

}  // namespace

double plot_size(const AxisSettings& axis, Range range, double size) {
  return axis.scale ? *axis.scale * (range.max - range.min) : size;
}

Range fit_axis(const AxisSettings& axis, Range r) { return fit_axis(axis, r, axis.step); }

Range unsnapped_axis(const AxisSettings& axis, Range bounds) {
  return fit_axis(axis, with_forced_limits(axis, bounds), 0.0);
}

Range fit_axis(const AxisSettings& axis, Range r, double step) {
  // Pulled to zero; a forced limit stays, but as the far end it counts.
  if (r.min > 0 && r.min < 0.5 * r.max && !axis.min) r.min = 0;
  if (r.max < 0 && r.max > 0.5 * r.min && !axis.max) r.max = 0;
  // Opened, forced or not.
  if (r.min == r.max) {
    r.min = r.min - tolerance;
    r.max = r.max + tolerance;
  }
  // Out to whole steps.
  if (step > 0) {
    if (!axis.min) r.min = std::floor(r.min / step) * step;
    if (!axis.max) r.max = std::ceil(r.max / step) * step;
  }
  return r;
}

FittedWindow fit_window(const PlotSettings& s, const PlotWindow& bounds) {
  return fit_window(s, bounds, s.x.step, s.y.step);
}

FittedWindow fit_window(const PlotSettings& s, const PlotWindow& bounds, double step_x,
                        double step_y) {
  const Range x = with_forced_limits(s.x, bounds.x);
  const Range y = with_forced_limits(s.y, bounds.y);
  if (x.min > x.max || y.min > y.max) {
    throw common::Error(
        "Wrong range parameters:\nxmax must be greater then xmin and\nymax must be greater then "
        "ymin");
  }
  FittedWindow fitted;
  fitted.window = {fit_axis(s.x, x, step_x), fit_axis(s.y, y, step_y)};
  const PlotWindow& w = fitted.window;
  fitted.scale = {scale_of(s.x, w.x, s.width), scale_of(s.y, w.y, s.height)};
  if (!drawable(w.x, fitted.scale.x) || !drawable(w.y, fitted.scale.y)) {
    throw common::Error(
        "Plot window can not be drawn:\nthe range of an axis is zero or too large, or its scale "
        "is out of range");
  }

  return fitted;
}

}  // namespace plotwright
