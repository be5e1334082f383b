// The curve of a plot script: polylines through the points inside the plot
// window, broken where the points leave it.
#pragma once

#include "output.hpp"
#include "plot_window.hpp"
#include "point_reader.hpp"

namespace plotwright {

// The curve through the points from `first` on, clipped to `window` and drawn
// with `scale`; it always ends with a line end.
void write_curve(common::Output& out, const Point* first, const PlotWindow& window,
                 const PlotScale& scale);

}  // namespace plotwright
