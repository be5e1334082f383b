// plotwright's settings, its option table and its usage text.
#pragma once

#include <string>

#include "front_end.hpp"

namespace plotwright {

// Tick values closer to zero than this print as 0, and an axis whose two
// limits are equal is opened by this much on each side.
inline constexpr double tolerance = 1e-4;

// Axis names keep at most this many characters less one.
inline constexpr std::size_t label_capacity = 1024;

struct PlotSettings {
  std::string input_name;   // if=: table file, or "stdin"; empty: none given
  std::string output_name;  // of=: script file; empty: standard output
  std::string x_label;      // xl=: name written at the x axis; empty: none
  std::string y_label;      // yl=: name written at the y axis; empty: none
  double width = 150.0;     // w=: width of the plot in drawing units
  double height = 100.0;    // h=: height of the plot in drawing units
  double step_x = 0.0;      // dx=: tick step along x in data units; 0: no ticks
  double step_y = 0.0;      // dy=: tick step along y in data units; 0: no ticks
  int print_numbers = 0;    // pn=: 1 writes the tick values beside the ticks
  int draw_axes = 1;        // da=: 0 leaves out axes, names, ticks and numbers
  int has_user_xmin = 0;    // xmin= was given: user_xmin holds it
  int has_user_xmax = 0;    // xmax= was given: user_xmax holds it
  int has_user_ymin = 0;    // ymin= was given: user_ymin holds it
  int has_user_ymax = 0;    // ymax= was given: user_ymax holds it
  double user_xmin = 0.0;   // xmin=: left edge of the window in data units
  double user_xmax = 0.0;   // xmax=: right edge of the window
  double user_ymin = 0.0;   // ymin=: lower edge of the window
  double user_ymax = 0.0;   // ymax=: upper edge of the window
};

// The program's one settings record: written by the option scan only.
PlotSettings& settings();

// The front end's description of plotwright.
const common::Program& program();

// Ends the run through the error exit with `message`.
[[noreturn]] void fail(const std::string& message);

// The usage text, filled with the width and height as they stand.
void write_usage(std::FILE* to);

}  // namespace plotwright
