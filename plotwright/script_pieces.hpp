// The smallest pieces of a plot script: a point, a line, a text. In a script
// a blank and a line end each act as Enter, so every blank written here
// counts.
#pragma once

#include <string_view>

#include "output.hpp"

namespace plotwright {

// A point of the drawing, in drawing units.
struct DrawingPoint {
  double x = 0.0;
  double y = 0.0;
};

// The most that the text of a point takes.
inline constexpr std::size_t point_text_room = 2 * common::number_text_room + 1;

// "x,y" of a drawing point, each with six decimals, at `at`, which has
// point_text_room bytes of room; returns the end.
inline char* put_point_at(char* at, double x, double y) {
  at = common::put_fixed6(at, x);
  *at++ = ',';
  return common::put_fixed6(at, y);
}

// "x,y" of a drawing point, each with six decimals.
inline void put_point(common::Output& out, DrawingPoint p) {
  out.commit(put_point_at(out.reserve(point_text_room), p.x, p.y));
}

// A line from `from` to `to`; the two blanks end the second point and the
// command, and the next command follows on the same script line.
inline void put_line(common::Output& out, DrawingPoint from, DrawingPoint to) {
  out.put("line ");
  put_point(out, from);
  out.put(' ');
  put_point(out, to);
  out.put("  ");
}

// A text at `p` with the justification `justify` and width 0; the empty line
// after the text ends the command.
inline void put_mtext(common::Output& out, DrawingPoint p, std::string_view justify,
                      std::string_view text) {
  out.put("mtext ");
  put_point(out, p);
  out.put(" j ");
  out.put(justify);
  out.put(" w 0 ");
  out.put(text);
  out.put("\n\n");
}

}  // namespace plotwright
