// plotwright run as a user runs it, its script read the way the AutoCAD command
// line reads it, and what it draws checked against what the table and the
// options ask for: the curve's pieces and their vertices, the axis lines, the
// tick marks, the tick numbers and the axis names, each where the plot window
// puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "script_reader.hpp"

namespace {

using script_preview::Justification;
using script_preview::Vertex;

// Drawing coordinates are written with six decimals.
constexpr double drawing_tolerance = 1e-6;

struct Window {
  double xmin = 0.0;
  double xmax = 0.0;
  double ymin = 0.0;
  double ymax = 0.0;
};

struct Case {
  const char* name = "";
  std::vector<std::string> args = {};  // besides if=
  std::string table = {};              // the point table, when `example` is empty
  std::string example = {};            // else a table of examples/
  Window window = {};                  // the plot window that the table and the options give
  double width = 150.0;
  double height = 100.0;
  bool axes = true;
  std::vector<double> x_ticks = {};  // the tick values, in the order they are drawn
  std::vector<double> y_ticks = {};
  std::vector<std::string> x_numbers = {};  // empty without pn=y
  std::vector<std::string> y_numbers = {};
  std::string x_name = {};
  std::string y_name = {};
  std::size_t polylines = 1;  // how many pieces the curve falls into
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The table's numbers taken two at a time, as plotwright takes them; "nan",
// "inf" and numbers too large for a double come out as not finite.
std::vector<Vertex> table_points(const std::string& table) {
  std::istringstream in(table);
  std::vector<Vertex> points;
  std::string x;
  std::string y;
  while (in >> x >> y)
    points.push_back({std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr)});
  return points;
}

// Where a drawn curve has its vertices: one piece for each run of points
// inside the window (its edges included), in table order; a point outside or
// undefined ends the piece.
std::vector<std::vector<Vertex>> expected_pieces(const Case& c, const std::vector<Vertex>& points) {
  const Window& w = c.window;
  const double scale_x = c.width / (w.xmax - w.xmin);
  const double scale_y = c.height / (w.ymax - w.ymin);
  std::vector<std::vector<Vertex>> pieces;
  bool open = false;
  for (const Vertex& p : points) {
    const bool inside = std::isfinite(p.x) && std::isfinite(p.y) && p.x >= w.xmin &&
                        p.x <= w.xmax && p.y >= w.ymin && p.y <= w.ymax;
    if (!inside) {
      open = false;
      continue;
    }
    if (!open) pieces.emplace_back();
    open = true;
    pieces.back().push_back({(p.x - w.xmin) * scale_x, (p.y - w.ymin) * scale_y});
  }
  return pieces;
}

struct Drawing {
  double scale_x;
  double scale_y;
  double axis_x;  // where the y axis stands: at data x 0, or on the left edge
  double axis_y;  // where the x axis stands: at data y 0, or on the bottom edge
};

Drawing drawing_of(const Case& c) {
  const Window& w = c.window;
  Drawing d{c.width / (w.xmax - w.xmin), c.height / (w.ymax - w.ymin), 0.0, 0.0};
  if (w.xmin < 0) d.axis_x = -w.xmin * d.scale_x;
  if (w.ymin < 0) d.axis_y = -w.ymin * d.scale_y;
  return d;
}

// The axis lines first, then the x tick marks, then the y tick marks: marks
// along x hang down from the x axis by 2% of the height, marks along y reach
// left of the y axis by 2% of the width.
std::vector<std::vector<Vertex>> expected_lines(const Case& c) {
  if (!c.axes) return {};
  const Drawing d = drawing_of(c);
  std::vector<std::vector<Vertex>> lines = {{{0, d.axis_y}, {c.width, d.axis_y}},
                                            {{d.axis_x, 0}, {d.axis_x, c.height}}};
  for (const double t : c.x_ticks) {
    const double x = (t - c.window.xmin) * d.scale_x;
    lines.push_back({{x, d.axis_y}, {x, d.axis_y - 0.02 * c.height}});
  }
  for (const double t : c.y_ticks) {
    const double y = (t - c.window.ymin) * d.scale_y;
    lines.push_back({{d.axis_x, y}, {d.axis_x - 0.02 * c.width, y}});
  }
  return lines;
}

struct ExpectedText {
  std::string text;
  Justification justification;
  Vertex at;
};

// The x axis name beyond the axis's right end, the y axis name above the
// axis's top, then the numbers: below the x tick marks, left of the y tick
// marks, each hanging from its top right corner.
std::vector<ExpectedText> expected_texts(const Case& c) {
  if (!c.axes) return {};
  const Drawing d = drawing_of(c);
  std::vector<ExpectedText> texts;
  if (!c.x_name.empty()) {
    texts.push_back({c.x_name, Justification::ml, {c.width + 0.03 * c.height, d.axis_y}});
  }
  if (!c.y_name.empty()) {
    texts.push_back({c.y_name, Justification::bc, {d.axis_x, c.height + 0.03 * c.width}});
  }
  for (std::size_t i = 0; i < c.x_numbers.size(); ++i) {
    const double x = (c.x_ticks.at(i) - c.window.xmin) * d.scale_x;
    texts.push_back({c.x_numbers[i], Justification::tr, {x, d.axis_y - 0.03 * c.height}});
  }
  for (std::size_t i = 0; i < c.y_numbers.size(); ++i) {
    const double y = (c.y_ticks.at(i) - c.window.ymin) * d.scale_y;
    texts.push_back({c.y_numbers[i], Justification::tr, {d.axis_x - 0.03 * c.width, y}});
  }
  return texts;
}

void expect_near(const Vertex& got, const Vertex& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, drawing_tolerance) << what << " x";
  EXPECT_NEAR(got.y, want.y, drawing_tolerance) << what << " y";
}

void expect_vertices(const std::vector<Vertex>& got, const std::vector<Vertex>& want,
                     const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    expect_near(got[i], want[i], what + " vertex " + std::to_string(i));
  }
}

class Drawn : public testing::TestWithParam<Case> {};

TEST_P(Drawn, AsTheTableAndTheOptionsAskFor) {
  const Case& c = GetParam();
  const std::string dir = e2e::make_temp_dir();
  std::string table = c.table;
  std::string input = "if=in.txt";
  if (c.example.empty()) {
    e2e::write_file(dir + "/in.txt", c.table);
  } else {
    const char* examples = std::getenv("EXAMPLES");
    ASSERT_NE(examples, nullptr);
    input = "if=" + std::string(examples) + "/" + c.example;
    table = e2e::read_file(std::string(examples) + "/" + c.example);
  }
  e2e::RunRequest request;
  request.args = c.args;
  request.args.insert(request.args.begin(), input);
  request.cwd = dir;
  const e2e::RunResult run = e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.err, "");

  const script_preview::ScriptReading reading = script_preview::read_script(run.out);
  const std::string summary = script_preview::summarize(reading);
  ASSERT_TRUE(script_preview::reads_cleanly(reading)) << summary;
  ASSERT_EQ(reading.osnaps.size(), 2u) << summary;
  EXPECT_EQ(reading.osnaps[0].modes, "off");
  EXPECT_EQ(reading.osnaps[1].modes, "int,end");

  const std::vector<std::vector<Vertex>> pieces = expected_pieces(c, table_points(table));
  EXPECT_EQ(pieces.size(), c.polylines) << "the table and the window of the case disagree";
  ASSERT_EQ(reading.polylines.size(), pieces.size()) << summary;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    expect_vertices(reading.polylines[i].vertices, pieces[i], "polyline " + std::to_string(i));
  }

  const std::vector<std::vector<Vertex>> lines = expected_lines(c);
  ASSERT_EQ(reading.lines.size(), lines.size()) << summary;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    expect_vertices(reading.lines[i].points, lines[i], "line " + std::to_string(i));
  }

  const std::vector<ExpectedText> texts = expected_texts(c);
  ASSERT_EQ(reading.texts.size(), texts.size()) << summary;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const script_preview::Text& got = reading.texts[i];
    const std::string what = "text " + std::to_string(i) + " \"" + texts[i].text + "\"";
    EXPECT_EQ(got.lines, std::vector<std::string>{texts[i].text}) << what;
    EXPECT_EQ(script_preview::justification_name(got.justification),
              script_preview::justification_name(texts[i].justification))
        << what;
    EXPECT_EQ(got.width, 0.0) << what;
    expect_near(got.insertion, texts[i].at, what);
  }
}

const std::string line_table = "-2 -1\n0 0\n8 4\n";
const std::string squares = "0 0\n1 1\n2 4\n3 9\n";

INSTANTIATE_TEST_SUITE_P(
    Plots, Drawn,
    testing::Values(Case{.name = "axes_through_data_zero",
                         .args = {},
                         .table = line_table,
                         .window = {-2, 8, -1, 4}},
                    // The steps still widen the window to whole steps: x -3 to 9 with dx=3.
                    Case{.name = "da_n_leaves_out_axes_ticks_numbers_and_names",
                         .args = {"da=n", "dx=3", "dy=1", "pn=y", "xl=x", "yl=y"},
                         .table = line_table,
                         .window = {-3, 9, -1, 4},
                         .axes = false},
                    Case{.name = "ticks_with_numbers_and_names",
                         .args = {"dx=2", "dy=1", "pn=y", "xl=x", "yl=y"},
                         .table = line_table,
                         .window = {-2, 8, -1, 4},
                         .x_ticks = {-2, 0, 2, 4, 6, 8},
                         .y_ticks = {-1, 0, 1, 2, 3, 4},
                         .x_numbers = {"-2", "0", "2", "4", "6", "8"},
                         .y_numbers = {"-1", "0", "1", "2", "3", "4"},
                         .x_name = "x",
                         .y_name = "y"},
                    Case{.name = "ticks_without_numbers",
                         .args = {"dx=2", "dy=1"},
                         .table = line_table,
                         .window = {-2, 8, -1, 4},
                         .x_ticks = {-2, 0, 2, 4, 6, 8},
                         .y_ticks = {-1, 0, 1, 2, 3, 4}},
                    Case{.name = "one_axis_name_without_the_other",
                         .args = {"yl=speed, m/s"},
                         .table = line_table,
                         .window = {-2, 8, -1, 4},
                         .y_name = "speed, m/s"},
                    // Sizes and offsets follow the plot's size, not the defaults.
                    Case{.name = "width_and_height",
                         .args = {"w=200", "h=50", "dx=2", "dy=1", "pn=y", "xl=x", "yl=y"},
                         .table = line_table,
                         .window = {-2, 8, -1, 4},
                         .width = 200,
                         .height = 50,
                         .x_ticks = {-2, 0, 2, 4, 6, 8},
                         .y_ticks = {-1, 0, 1, 2, 3, 4},
                         .x_numbers = {"-2", "0", "2", "4", "6", "8"},
                         .y_numbers = {"-1", "0", "1", "2", "3", "4"},
                         .x_name = "x",
                         .y_name = "y"},
                    Case{.name = "axes_on_the_edges_with_ticks_outside",
                         .args = {"dx=1", "dy=3", "pn=y"},
                         .table = squares,
                         .window = {0, 3, 0, 9},
                         .x_ticks = {0, 1, 2, 3},
                         .y_ticks = {0, 3, 6, 9},
                         .x_numbers = {"0", "1", "2", "3"},
                         .y_numbers = {"0", "3", "6", "9"}},
                    // 0.3 is pulled to zero, 9.7 goes out to the next whole step.
                    Case{.name = "window_widened_to_whole_steps",
                         .args = {"dx=1"},
                         .table = "0.3 1\n9.7 2\n",
                         .window = {0, 10, 1, 2},
                         .x_ticks = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                    Case{.name = "axis_beyond_the_right_edge",
                         .args = {"dy=1"},
                         .table = "-10 0\n-6 1\n",
                         .window = {-10, -6, 0, 1},
                         .y_ticks = {0, 1}},
                    Case{.name = "forced_limit_breaks_the_curve",
                         .args = {"ymax=5"},
                         .table = "0 0\n1 2\n2 6\n3 2\n4 0\n",
                         .window = {0, 4, 0, 5},
                         .polylines = 2},
                    // Ticks stand on the whole steps inside forced limits, never on the limits.
                    Case{.name = "forced_limits_on_all_sides",
                         .args = {"xmin=-2.5", "xmax=2.5", "ymin=-1", "ymax=3", "dx=1", "pn=y"},
                         .table = "-3 9\n-2 4\n-1 1\n0 0\n1 1\n2 4\n3 9\n",
                         .window = {-2.5, 2.5, -1, 3},
                         .x_ticks = {-2, -1, 0, 1, 2},
                         .x_numbers = {"-2", "-1", "0", "1", "2"}},
                    Case{.name = "forced_limits_between_ticks",
                         .args = {"xmin=0.35", "xmax=0.95", "dx=0.1", "pn=y", "ymin=0", "ymax=1"},
                         .table = "0.5 0.5\n0.6 0.6\n",
                         .window = {0.35, 0.95, 0, 1},
                         .x_ticks = {0.4, 0.5, 0.6, 0.7, 0.8, 0.9},
                         .x_numbers = {"0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}},
                    Case{.name = "no_tick_between_forced_limits",
                         .args = {"xmin=3.2", "xmax=3.8", "dx=1", "ymin=0", "ymax=1"},
                         .table = "3.5 0.5\n3.6 0.6\n",
                         .window = {3.2, 3.8, 0, 1}},
                    // Adding 0.1 three times to -0.3 misses zero; the number still reads 0.
                    Case{.name = "tick_number_near_zero_reads_0",
                         .args = {"dy=0.1", "pn=y", "xmin=0"},
                         .table = "0 -0.3\n1 0.3\n",
                         .window = {0, 1, -0.3, 0.3},
                         .y_ticks = {-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3},
                         .y_numbers = {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
                    // The first tick, ceil(-0.3), is a negative zero.
                    Case{.name = "first_tick_at_negative_zero_reads_0",
                         .args = {"xmin=-0.3", "dx=1", "pn=y"},
                         .table = "0 0\n2 1\n",
                         .window = {-0.3, 2, 0, 1},
                         .x_ticks = {0, 1, 2},
                         .x_numbers = {"0", "1", "2"}},
                    // Two undefined points inside the table make two gaps; those at its
                    // ends make none.
                    Case{.name = "gap_at_each_undefined_point",
                         .args = {"da=n"},
                         .table = "nan 0\n0 0\n1 1\n2 nan\n3 3\n4 4\ninf 5\n5 5\n6 -inf\n",
                         .window = {0, 5, 0, 5},
                         .axes = false,
                         .polylines = 3},
                    Case{.name = "gaps_and_a_forced_limit",
                         .args = {"da=n", "ymax=3.5"},
                         .table = "0 0\n1 1\n2 nan\n3 3\n4 4\n5 1e999\n6 0\n",
                         .window = {0, 6, 0, 3.5},
                         .axes = false,
                         .polylines = 3},
                    // Axis names are text, also where they read as numbers.
                    Case{.name = "names_that_read_as_numbers",
                         .args = {"xl=inf", "yl=NaN"},
                         .table = squares,
                         .window = {0, 3, 0, 9},
                         .x_name = "inf",
                         .y_name = "NaN"},
                    Case{.name = "names_that_read_as_signed_numbers",
                         .args = {"xl=-Infinity", "yl=+inf"},
                         .table = squares,
                         .window = {0, 3, 0, 9},
                         .x_name = "-Infinity",
                         .y_name = "+inf"},
                    Case{.name = "every_point_outside_draws_nothing",
                         .args = {"da=n", "xmin=10", "xmax=20"},
                         .table = squares,
                         .window = {10, 20, 0, 9},
                         .axes = false,
                         .polylines = 0}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// The bundled tables, with the options the README's pictures are made with.
INSTANTIATE_TEST_SUITE_P(
    Examples, Drawn,
    testing::Values(Case{.name = "cubic_with_default_axes",
                         .args = {},
                         .example = "cubic.txt",
                         .window = {-2.2, 2.2, -4.048, 4.048}},
                    Case{.name = "sine_with_ticks_numbers_and_names",
                         .args = {"dx=1", "dy=0.5", "pn=y", "xl=x", "yl=sin x"},
                         .example = "sine.txt",
                         .window = {0, 13, -1, 1},
                         .x_ticks = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                         .y_ticks = {-1, -0.5, 0, 0.5, 1},
                         .x_numbers = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
                                       "12", "13"},
                         .y_numbers = {"-1", "-0.5", "0", "0.5", "1"},
                         .x_name = "x",
                         .y_name = "sin x"},
                    Case{.name = "damped_wave_clipped_by_forced_limits",
                         .args = {"xmin=1", "xmax=9", "ymin=-1", "ymax=1", "dx=1", "dy=0.5", "pn=y",
                                  "xl=t", "yl=y"},
                         .example = "damped.txt",
                         .window = {1, 9, -1, 1},
                         .x_ticks = {1, 2, 3, 4, 5, 6, 7, 8, 9},
                         .y_ticks = {-1, -0.5, 0, 0.5, 1},
                         .x_numbers = {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
                         .y_numbers = {"-1", "-0.5", "0", "0.5", "1"},
                         .x_name = "t",
                         .y_name = "y",
                         .polylines = 3},
                    Case{.name = "tangent_with_gaps_where_it_is_undefined",
                         .args = {"dy=5", "pn=y", "xl=x", "yl=tan x"},
                         .example = "tangent.txt",
                         .window = {-3.141593, 3.141593, -25, 25},
                         .y_ticks = {-25, -20, -15, -10, -5, 0, 5, 10, 15, 20, 25},
                         .y_numbers = {"-25", "-20", "-15", "-10", "-5", "0", "5", "10", "15", "20",
                                       "25"},
                         .x_name = "x",
                         .y_name = "tan x",
                         .polylines = 3}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
