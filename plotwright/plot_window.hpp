// The plot window (which part of the x-y plane the script shows) and the
// scale that maps it onto the width-by-height rectangle of the drawing.
#pragma once


namespace plotwright {

struct AxisSettings;  // settings.hpp
struct PlotSettings;  // settings.hpp

// The limits of one axis, in data units.
struct Range {
  double min = 0.0;
  double max = 0.0;
};

struct PlotWindow {
  Range x;
  Range y;
};

// True when the point `x`, `y` lies in `w`, its edges included; a point with
// a coordinate that is not a number never does.
inline bool inside(double x, double y, const PlotWindow& w) {
  return x >= w.x.min && y >= w.y.min && x <= w.x.max && y <= w.y.max;
}

// Drawing units per data unit, along each axis.
struct PlotScale {
  double x = 0.0;
  double y = 0.0;
};

struct FittedWindow {
  PlotWindow window;
  PlotScale scale;
};

// The size of the plot rectangle along an axis whose window is `range`:
// `size` (w= or h=), or with a scale of the axis's own (sx=, sy=) the scale
// times the window's size.
double plot_size(const AxisSettings& axis, Range range, double size);

// The limits of one axis from `limits`: a range on one side of zero that comes
// closer to zero than half its far end is stretched to reach zero, an empty
// range is opened by `tolerance`, and with a tick step the limits move out to
// whole steps. The user's forced limits (already in `limits`) are not moved but
// when the range is empty.
Range fit_axis(const AxisSettings& axis, Range limits);

// The same with the tick step `step` (0: none) in place of the axis's own.
Range fit_axis(const AxisSettings& axis, Range limits, double step);

// The plot window and the scale for the data bounds `bounds`: the user's forced
// limits put in, then each axis fitted, and the size of the plot from w= and
// h= or from the scale of an axis. Raises Error when a forced limit lies on
// the wrong side of the other, or when a range, a scale or a size is beyond a
// double.
FittedWindow fit_window(const PlotSettings& settings, const PlotWindow& bounds);

// The same with the tick steps `step_x` and `step_y` in place of the axes' own.
FittedWindow fit_window(const PlotSettings& settings, const PlotWindow& bounds, double step_x,
                        double step_y);

// The limits of one axis from `bounds` as fit_axis takes them before it snaps
// them to a step: forced limits put in, pulled to zero, opened.
Range unsnapped_axis(const AxisSettings& axis, Range bounds);

}  // namespace plotwright
