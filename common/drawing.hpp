// The vocabulary of a plot drawing, whatever file it ends up in: points in
// drawing units, lines, texts placed by a justification, and the layer each
// belongs to. plotwright plans its plot in these terms and hands them to one
// writer per file format; plotpreview reads a script into them.
#pragma once

#include <string_view>

namespace drawing {

// A point of the drawing, in drawing units; y points up.
struct Point {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const Point&) const = default;
};

// Where the insertion point lies on the text: top, middle or bottom, then
// left, centre or right.
enum class Justification { tl, tc, tr, ml, mc, mr, bl, bc, br };

enum class Across { left, centre, right };
enum class Down { top, middle, bottom };

constexpr Across across(Justification j) {
  return static_cast<Across>(static_cast<int>(j) % 3);
}
constexpr Down down(Justification j) { return static_cast<Down>(static_cast<int>(j) / 3); }

// "tl", "tc", ..., "br".
constexpr std::string_view justification_name(Justification j) {
  constexpr std::string_view names[] = {"tl", "tc", "tr", "ml", "mc", "mr", "bl", "bc", "br"};
  return names[static_cast<int>(j)];
}

// What a piece of the drawing shows; a file format that has layers puts each
// kind on its own. The grid and the frame come only with their options.
enum class Layer { axes, ticks, tick_numbers, axis_names, curve, legend, grid, frame };

// A straight line from `from` to `to`.
struct Line {
  Layer layer = Layer::axes;
  Point from;
  Point to;
  // The number of the curve (from 0) whose colour the line takes, as a
  // legend's line does; -1: the colour of its layer.
  int curve = -1;
};

// One line of text at `at`, justified by `justification`; `height` is the
// height of its capitals in drawing units. `text` is the user's bytes (UTF-8
// where they form it), borrowed from the plan.
struct Text {
  Layer layer = Layer::axis_names;
  Point at;
  Justification justification = Justification::tl;
  std::string_view text;
  double height = 0.0;
};

}  // namespace drawing
