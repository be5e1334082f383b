// The axes, their names, the tick marks and the tick numbers.
#pragma once

#include "output.hpp"
#include "plot_window.hpp"

namespace plotwright {

// Where the axes stand, in drawing coordinates.
struct AxisOrigin {
  double axis_x = 0.0;  // drawing x of the vertical (y) axis
  double axis_y = 0.0;  // drawing y of the horizontal (x) axis
};

// The axes stand at data zero when the window reaches below zero, else on the
// left and bottom edges.
AxisOrigin place_axes(const PlotWindow& window, const PlotScale& scale);

// True when every position that the axes, names and ticks will be written at
// is a finite number.
bool axes_drawable(const PlotSettings& s, const AxisOrigin& origin);

// True when the ticks of an axis from `low` to `high` every `step` (none for a
// step of 0) reach the end of the axis: false when their loop would never end
// (see count_ticks).
bool ticks_end(double step, int low_forced, int high_forced, double low, double high, int numbers);

void write_axes(common::Output& out, const PlotSettings& s, const AxisOrigin& origin);

void write_ticks(common::Output& out, const PlotSettings& s, const PlotWindow& window,
                 const PlotScale& scale, const AxisOrigin& origin);

// A value closer to zero than `tolerance` becomes exactly (positive) zero.
void snap_to_zero(double& value);

}  // namespace plotwright
