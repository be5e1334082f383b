// The colours of the curves of a drawing with several: one palette for every
// format, read on a white and on a black background alike. The first curve
// keeps the colour it has alone; no curve is yellow, white or grey, or takes
// the colour of the axes and texts.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace drawing {

// AutoCAD colour numbers: red, azure, green, violet, brown, teal; the
// curves take them in turn, from the first again after the sixth. Each has
// a contrast of at least 3.8 to 1 against white and against black (WCAG's
// measure, from the colour's RGB); the pure blue, green, cyan and orange of
// colours 5, 3, 4 and 30 fall below 2.6 on one of the two.
inline constexpr int curve_colours[] = {1, 150, 94, 200, 32, 134};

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
    case 150:
      return "#007fff";
    case 94:
      return "#007f00";
    case 200:
      return "#bf00ff";
    case 32:
      return "#a55200";
    case 134:
      return "#007f7f";
    default:
      return "black";
  }
}

}  // namespace drawing
