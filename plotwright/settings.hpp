// plotwright's settings: what the command line asks for.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "placement.hpp"

namespace plotwright {

// Tick values closer to zero than this print as 0, and an axis whose two
// limits are equal is opened by this much on each side.
inline constexpr double tolerance = 1e-4;

// Axis names keep at most this many characters less one.
inline constexpr std::size_t label_capacity = 1024;

// One axis of the plot, as the command line sets it.
struct AxisSettings {
  std::string name;           // xl= / yl=: written at the axis; empty: none
  double step = 0.0;          // dx= / dy=: tick step in data units; 0: no ticks
  std::optional<double> min;  // xmin= / ymin=: forced lower limit of the window
  std::optional<double> max;  // xmax= / ymax=: forced upper limit of the window
  bool step_given = false;    // dx= / dy= was given: its step wins over auto=
  bool auto_step = false;     // auto=: the step is chosen for the reader (auto_steps.hpp)
  bool log = false;           // log=: a logarithmic scale (log_axis.hpp)
  // Where the plot lands in the drawing (placement.hpp).
  std::optional<double> scale;   // sx= / sy=: drawing units per data unit, in place of w / h
  std::optional<double> origin;  // ox= / oy=: drawing coordinate of the window's low edge
};

// A curve given by expressions in place of a table (function_plot.hpp): the
// texts as given, read when the plot is planned; nullopt where not given.
struct FunctionSettings {
  std::optional<std::string> fx;    // fx=: y as a function of x
  std::optional<std::string> xt;    // xt=: x as a function of t
  std::optional<std::string> yt;    // yt=: y as a function of t
  std::optional<std::string> rho;   // rho=: the radius as a function of the angle t
  std::optional<std::string> tmin;  // tmin=: the first t, an expression of constants
  std::optional<std::string> tmax;  // tmax=: the last t
  std::optional<double> tolerance;  // tol=: in drawing units
};

// The file that a run writes: a row of formats.hpp.
struct FormatRow;

struct PlotSettings {
  std::string input_name;             // if=: table file, or "stdin"; empty: none given
  std::string output_name;            // of=: script file; empty: standard output
  double width = 150.0;               // w=: width of the plot in drawing units
  double height = 100.0;              // h=: height of the plot in drawing units
  bool print_numbers = false;         // pn=: the tick values are written beside the ticks
  bool draw_axes = true;              // da=: false leaves out axes, names, ticks and numbers
  const FormatRow* format = nullptr;  // fmt=: the file written; else by the output's name
  std::optional<double> text_height;  // th=: of names and numbers, in drawing units
  bool english_names = false;         // en=: the script asks for English command names
  char decimal_mark = '.';            // dm=: the decimal mark of the tick numbers
  AxisSettings x;
  AxisSettings y;
  FunctionSettings function;
  // add=: the tables drawn besides if='s, in the order they stand.
  std::vector<std::string> more_tables;
  // cn=: the names of the curves for the legend, in the order they stand;
  // none: no legend.
  std::vector<std::string> curve_names;
  // What frames the plot and where it lands (placement.hpp).
  bool width_given = false;   // w= was given: no sx= with it
  bool height_given = false;  // h= was given: no sy= with it
  DrawingUnits units = DrawingUnits::none;  // units=
  bool frame = false;      // frame=y: a rectangle around the plot window
  bool grid = false;       // grid=y: a line across the window at every tick
  bool edge_axes = false;  // edge=y: the axes on the window's left and bottom edges
};

}  // namespace plotwright
