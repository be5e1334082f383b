// The plot planned as a drawing before any byte of it is written: the fitted
// window, both axes with their names and ticks, the curve and the facts for a
// header. Planning is the one step of a run that refuses a plot; a writer
// takes the plan and can only fail on its output, a scratch file of its own
// included (and on the reading of a point source whose file is read again,
// once per writer: see point_source.hpp). The settings stop here: a writer
// knows the plan, not the command line; the plan borrows the point sources
// of its curves, which the reader owns.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "axes.hpp"
#include "curve.hpp"
#include "drawing.hpp"
#include "placement.hpp"
#include "plot_window.hpp"

namespace plotwright {

struct PlotSettings;  // settings.hpp
struct PointSource;   // point_source.hpp

// The smallest rectangle that holds the drawing, texts taken at a rough width.
struct Extent {
  drawing::Point min;
  drawing::Point max;
};

struct PlotPlan {
  std::int32_t point_count = 0;  // points read, also those not drawn; a curve's vertices
  FittedWindow fitted;
  double width = 0.0;  // of the plot rectangle, in drawing units
  double height = 0.0;
  double text_height = 0.0;        // of every text
  bool text_height_given = false;  // th= was given
  bool axes = false;               // the axes, names, ticks and numbers are drawn
  AxisPlan x;
  AxisPlan y;
  std::vector<CurvePlan> curves;  // in the order they are drawn
  // The legend, with cn=: a row per curve, each a short line in the curve's
  // colour (its `curve` the curve's number) and the curve's name.
  struct LegendRow {
    drawing::Line line;
    drawing::Text name;
  };
  std::vector<LegendRow> legend;
  Extent extent;
  std::vector<std::string> notes;     // for standard error: the steps chosen
  std::vector<std::string> warnings;  // for standard error: steps that do not read
  // Where the plot lands and what frames it (placement.hpp, frame_grid.hpp).
  drawing::Point origin;                    // of the window's lower-left corner
  bool placed = false;                      // ox= or oy= given: no bare 0 in the script
  DrawingUnits units = DrawingUnits::none;  // what the DXF says its units are
  bool frame = false;                       // a rectangle around the window, with the axes
  bool grid = false;                        // a line across the window at every tick
};

// What a writer takes of the run besides the plan.
struct RunContext {
  std::tm now{};               // the time the run began, local
  bool english_names = false;  // en=y: the script's English command names
  std::string output_name;     // of=, beside which a writer keeps a scratch file; empty:
                               // standard output (the system's folder for temporary files)
};

// The text height when th= is not given: 2.5% of the smaller side of the plot.
double default_text_height(double width, double height);

// The plan for the points of `source` with `settings`; it borrows `source`
// and the names of `settings`. Raises Error when the window or the axes can
// not be drawn or a tick loop would not end.
PlotPlan plan_plot(const PlotSettings& settings, const PointSource& source);

// The plan for a curve through each of `sources`, in order, in the one
// window that fits them all; with the curve names of `settings` (as many as
// the sources, or none) a legend, placed by reading every source once.
// Raises Error as plan_plot above, and "cn= must name every curve: N names
// for M curves" when the names are not one per curve.
PlotPlan plan_plot(const PlotSettings& settings, std::span<const PointSource* const> sources);

}  // namespace plotwright
