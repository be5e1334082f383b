// Where a plot lands in the drawing and how large it is drawn: a scale per
// axis in drawing units per data unit (sx=, sy=) in place of the width or
// height (w=, h=), and the drawing point of the window's lower-left corner
// (ox=, oy=), which moves every coordinate of every format. A plot that is
// not moved keeps every byte it had before: a move by zero leaves a
// coordinate as it is, its sign of zero included.
#pragma once

#include "drawing.hpp"

namespace plotwright {

struct PlotSettings;  // settings.hpp

// The units that a DXF says its drawing units are (units=); none: it says
// nothing of them.
enum class DrawingUnits { none, millimetres, inches };

// `v` moved by `by`; `v` itself when `by` is zero.
inline double moved(double v, double by) { return by == 0 ? v : v + by; }

inline drawing::Point moved(drawing::Point p, drawing::Point by) {
  return {moved(p.x, by.x), moved(p.y, by.y)};
}

// The drawing point of the plot window's lower-left corner: ox= and oy=,
// each 0 when not given.
drawing::Point drawing_origin(const PlotSettings& settings);

// True when ox= or oy= is given: the script writes the axes' ends as numbers.
bool placed(const PlotSettings& settings);

}  // namespace plotwright
