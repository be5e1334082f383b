// The plot window (which part of the x-y plane the script shows) and the
// scale that maps it onto the width-by-height rectangle of the drawing.
#pragma once

#include "settings.hpp"

namespace plotwright {

struct PlotWindow {
  double xmin = 0.0;
  double xmax = 0.0;
  double ymin = 0.0;
  double ymax = 0.0;
};

// Drawing units per data unit.
struct PlotScale {
  double scale_x = 0.0;
  double scale_y = 0.0;
};

// Turns the data bounds into the plot window in place and forms the scale:
// forced limits, the range check, ranges near zero pulled to zero, empty
// ranges opened, limits moved out to whole tick steps. Ends the run when the
// ranges are inconsistent or the window cannot be drawn.
void fit_window(const PlotSettings& s, PlotWindow& window, PlotScale& scale);

}  // namespace plotwright
