// The smallest pieces of a plot script. In a script a blank and a line end
// each act as Enter, so every blank written here counts.
#pragma once

#include <string_view>

#include "output.hpp"

namespace plotwright {

// "x,y" of a drawing point, each with six decimals, at `at` in the room that
// make_room leaves; returns the end.
inline char* put_point_at(char* at, double x, double y) {
  at = common::put_fixed6(at, x);
  *at++ = ',';
  return common::put_fixed6(at, y);
}

// "x,y" of a drawing point, each with six decimals.
inline void put_point(common::Output& out, double x, double y) {
  common::make_room(out);
  out.next = put_point_at(out.next, x, y);
}

// A line from (x1,y1) to (x2,y2); the two blanks end the second point and the
// command, and the next command follows on the same script line.
inline void put_line(common::Output& out, double x1, double y1, double x2, double y2) {
  common::put_text(out, "line ");
  put_point(out, x1, y1);
  common::put_char(out, ' ');
  put_point(out, x2, y2);
  common::put_text(out, "  ");
}

// A text at (x,y) with the given justification and width 0; the empty line
// after the text ends the command.
inline void put_mtext(common::Output& out, double x, double y, std::string_view justify,
                      std::string_view text) {
  common::put_text(out, "mtext ");
  put_point(out, x, y);
  common::put_text(out, " j ");
  common::put_text(out, justify);
  common::put_text(out, " w 0 ");
  common::put_text(out, text);
  common::put_text(out, "\n\n");
}

}  // namespace plotwright
