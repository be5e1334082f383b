#include "plot_window.hpp"

#include <cmath>

namespace plotwright {

namespace {

// Opens an axis whose two limits are equal.
void open_empty(double& low, double& high) {
  if (low == high) {
    low = low - tolerance;
    high = high + tolerance;
  }
}

// Moves the limits that the user did not force out to whole steps.
void snap_to_steps(double step, int low_forced, int high_forced, double& low, double& high) {
  if (!(step > 0)) return;
  if (!low_forced) low = std::floor(low / step) * step;
  if (!high_forced) high = std::ceil(high / step) * step;
}

// An axis can be drawn when its range is a positive number and its scale a
// positive number that maps the whole range into the drawing.
bool drawable(double low, double high, double scale) {
  const double range = high - low;
  return std::isfinite(range) && range > 0 && std::isfinite(scale) && scale > 0 &&
         std::isfinite(range * scale);
}

}  // namespace

void fit_window(const PlotSettings& s, PlotWindow& w, PlotScale& scale) {
  if (s.has_user_xmin) w.xmin = s.user_xmin;
  if (s.has_user_xmax) w.xmax = s.user_xmax;
  if (s.has_user_ymin) w.ymin = s.user_ymin;
  if (s.has_user_ymax) w.ymax = s.user_ymax;

  if (w.xmin > w.xmax || w.ymin > w.ymax) {
    fail(
        "Wrong range parameters:\nxmax must be greater then xmin and\nymax must be greater then "
        "ymin");
  }

  // A range on one side of zero that comes closer to zero than half its far
  // end is stretched to reach zero.
  if (w.xmin > 0 && w.xmin < 0.5 * w.xmax && !s.has_user_xmin) w.xmin = 0;
  if (w.ymin > 0 && w.ymin < 0.5 * w.ymax && !s.has_user_ymin) w.ymin = 0;
  if (w.xmax < 0 && w.xmax > 0.5 * w.xmin && !s.has_user_xmax) w.xmax = 0;
  if (w.ymax < 0 && w.ymax > 0.5 * w.ymin && !s.has_user_ymax) w.ymax = 0;

  open_empty(w.xmin, w.xmax);
  open_empty(w.ymin, w.ymax);

  snap_to_steps(s.step_x, s.has_user_xmin, s.has_user_xmax, w.xmin, w.xmax);
  snap_to_steps(s.step_y, s.has_user_ymin, s.has_user_ymax, w.ymin, w.ymax);

  scale.scale_x = s.width / (w.xmax - w.xmin);
  scale.scale_y = s.height / (w.ymax - w.ymin);

  if (!drawable(w.xmin, w.xmax, scale.scale_x) || !drawable(w.ymin, w.ymax, scale.scale_y)) {
    fail(
        "Plot window can not be drawn:\nthe range of an axis is zero or too large, or its scale "
        "is out of range");
  }
}

}  // namespace plotwright
