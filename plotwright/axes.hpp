// The axes, their names, the tick marks and the tick numbers.
//
// Both axes are drawn by the same code: an axis runs along its length (the
// width for x, the height for y) and stands at one place across it; its ticks
// point away from the plot across it, and its sizes are shares of the other
// side of the rectangle. Only the orientation tells the two apart.
#pragma once

#include "output.hpp"
#include "plot_window.hpp"
#include "settings.hpp"

namespace plotwright {

// Where the two axes cross, in drawing coordinates: at data zero when the
// window reaches below zero, else on the left and bottom edges.
struct AxisOrigin {
  double x = 0.0;
  double y = 0.0;
};

AxisOrigin place_axes(const PlotWindow& window, const PlotScale& scale);

// One axis as the script draws it.
struct AxisLayout {
  bool vertical = false;  // the y axis
  double length = 0.0;    // along it: the width of the plot, or the height
  double across = 0.0;    // the other side of the rectangle
  double crossing = 0.0;  // where it stands across: the x axis's drawing y, the y axis's drawing x
  Range window;           // its data range, fitted
  double scale = 0.0;     // drawing units per data unit along it
  const char* name_justification = "";  // how its name stands at its end
};

// The layouts of the x and the y axis.
AxisLayout x_axis(const PlotSettings& settings, const FittedWindow& fitted,
                  const AxisOrigin& origin);
AxisLayout y_axis(const PlotSettings& settings, const FittedWindow& fitted,
                  const AxisOrigin& origin);

// True when every position that the script will hold for `axis`, with the name
// and ticks of `settings`, is a finite number.
bool axis_drawable(const AxisLayout& axis, const AxisSettings& settings, bool numbers);

// True when the ticks of `settings` over `window` reach the end of the axis:
// false when their loop would never end (see count_ticks). True without ticks.
bool ticks_end(const AxisSettings& settings, Range window, bool numbers);

// The axis line and, when `name` is not empty, its name.
void write_axis(common::Output& out, const AxisLayout& axis, const std::string& name);

// The tick marks of `settings` along `axis`, and with `numbers` their values;
// nothing for a step of 0. The ticks must end (ticks_end).
void write_ticks(common::Output& out, const AxisLayout& axis, const AxisSettings& settings,
                 bool numbers);

// A value closer to zero than `tolerance` becomes exactly (positive) zero.
void snap_to_zero(double& value);

}  // namespace plotwright
