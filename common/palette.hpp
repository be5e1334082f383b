// The colours of the curves of a drawing with several: one palette for every
// format, read on a white and on a black background alike. The first curve
// keeps the colour it has alone; no curve is yellow, white or grey, or takes
// the colour of the axes and texts.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace drawing {

// AutoCAD colour numbers: red, blue, green, magenta, orange, cyan; the
// curves take them in turn, from the first again after the sixth.
inline constexpr int curve_colours[] = {1, 5, 3, 6, 30, 4};

// The colour number of the curve numbered `index` (from 0).
constexpr int curve_colour(std::size_t index) {
  return curve_colours[index % std::size(curve_colours)];
}

// The colour of a picture's polylines when they are all of one curve.
inline constexpr std::string_view picture_curve_colour = "#1f4e9a";

// The picture's colour for the colour number `colour` of curve_colours: the
// first curve's is picture_curve_colour, the others their colour's own;
// "black" for any other number.
constexpr std::string_view picture_colour(int colour) {
  switch (colour) {
    case 1:
      return picture_curve_colour;
    case 5:
      return "#0000ff";
    case 3:
      return "#00ff00";
    case 6:
      return "#ff00ff";
    case 30:
      return "#ff7f00";
    case 4:
      return "#00ffff";
    default:
      return "black";
  }
}

}  // namespace drawing
