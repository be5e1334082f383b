// plotwright run as a user runs it, its script read the way the AutoCAD command
// line reads it, and what it draws compared with tests/golden/drawings.txt:
// the curve's pieces and their vertices, the axis lines, the tick marks, the
// tick numbers and the axis names, each with the exact numbers of where the
// plot window puts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "script_reader.hpp"
#include "svg_writer.hpp"

namespace {

struct Case {
  const char* name = "";
  std::vector<std::string> args = {};  // besides if=
  std::string table = {};              // the point table, when `example` is empty
  std::string example = {};            // else a table of examples/
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// What the case draws, from tests/golden/drawings.txt: the lines from its
// "== NAME" line to the next "== " line.
std::string drawing(const std::string& name) {
  static const std::string all = e2e::golden("drawings.txt");
  const std::string mark = "== " + name + "\n";
  const std::size_t start = all.find(mark);
  if (start == std::string::npos) return "(no drawing for " + name + " in drawings.txt)";
  const std::size_t from = start + mark.size();
  const std::size_t end = all.find("\n== ", from - 1);
  return all.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
}

class Drawn : public testing::TestWithParam<Case> {};

// The script reads cleanly and draws what drawings.txt holds for the case:
// the osnap settings, the axis lines and tick marks, the pieces of the curve
// and the texts, each with its exact numbers.
TEST_P(Drawn, AsTheTableAndTheOptionsAskFor) {
  const Case& c = GetParam();
  const std::string dir = e2e::make_temp_dir();
  std::string input = "if=in.txt";
  if (c.example.empty()) {
    e2e::write_file(dir + "/in.txt", c.table);
  } else {
    const char* examples = std::getenv("EXAMPLES");
    ASSERT_NE(examples, nullptr);
    input = "if=" + std::string(examples) + "/" + c.example;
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
  EXPECT_TRUE(script_preview::reads_cleanly(reading)) << summary;
  EXPECT_EQ(summary, drawing(c.name));
}

const std::string line_table = "-2 -1\n0 0\n8 4\n";
const std::string squares = "0 0\n1 1\n2 4\n3 9\n";

INSTANTIATE_TEST_SUITE_P(
    Plots, Drawn,
    testing::Values(
        Case{.name = "axes_through_data_zero", .args = {}, .table = line_table},
        // The steps still widen the window to whole steps: x -3 to 9 with dx=3.
        Case{.name = "da_n_leaves_out_axes_ticks_numbers_and_names",
             .args = {"da=n", "dx=3", "dy=1", "pn=y", "xl=x", "yl=y"},
             .table = line_table},
        Case{.name = "ticks_with_numbers_and_names",
             .args = {"dx=2", "dy=1", "pn=y", "xl=x", "yl=y"},
             .table = line_table},
        Case{.name = "ticks_without_numbers", .args = {"dx=2", "dy=1"}, .table = line_table},
        Case{.name = "one_axis_name_without_the_other",
             .args = {"yl=speed, m/s"},
             .table = line_table},
        // Sizes and offsets follow the plot's size, not the defaults.
        Case{.name = "width_and_height",
             .args = {"w=200", "h=50", "dx=2", "dy=1", "pn=y", "xl=x", "yl=y"},
             .table = line_table},
        Case{.name = "axes_on_the_edges_with_ticks_outside",
             .args = {"dx=1", "dy=3", "pn=y"},
             .table = squares},
        // 0.3 is pulled to zero, 9.7 goes out to the next whole step.
        Case{.name = "window_widened_to_whole_steps", .args = {"dx=1"}, .table = "0.3 1\n9.7 2\n"},
        Case{.name = "axis_beyond_the_right_edge", .args = {"dy=1"}, .table = "-10 0\n-6 1\n"},
        Case{.name = "forced_limit_breaks_the_curve",
             .args = {"ymax=5"},
             .table = "0 0\n1 2\n2 6\n3 2\n4 0\n"},
        // Ticks stand on the whole steps inside forced limits, never on the limits.
        Case{.name = "forced_limits_on_all_sides",
             .args = {"xmin=-2.5", "xmax=2.5", "ymin=-1", "ymax=3", "dx=1", "pn=y"},
             .table = "-3 9\n-2 4\n-1 1\n0 0\n1 1\n2 4\n3 9\n"},
        Case{.name = "forced_limits_between_ticks",
             .args = {"xmin=0.35", "xmax=0.95", "dx=0.1", "pn=y", "ymin=0", "ymax=1"},
             .table = "0.5 0.5\n0.6 0.6\n"},
        Case{.name = "no_tick_between_forced_limits",
             .args = {"xmin=3.2", "xmax=3.8", "dx=1", "ymin=0", "ymax=1"},
             .table = "3.5 0.5\n3.6 0.6\n"},
        // Adding 0.1 three times to -0.3 misses zero; the number still reads 0.
        Case{.name = "tick_number_near_zero_reads_0",
             .args = {"dy=0.1", "pn=y", "xmin=0"},
             .table = "0 -0.3\n1 0.3\n"},
        // The first tick, ceil(-0.3), is a negative zero.
        Case{.name = "first_tick_at_negative_zero_reads_0",
             .args = {"xmin=-0.3", "dx=1", "pn=y"},
             .table = "0 0\n2 1\n"},
        // Two undefined points inside the table make two gaps; those at its
        // ends make none.
        Case{.name = "gap_at_each_undefined_point",
             .args = {"da=n"},
             .table = "nan 0\n0 0\n1 1\n2 nan\n3 3\n4 4\ninf 5\n5 5\n6 -inf\n"},
        Case{.name = "gaps_and_a_forced_limit",
             .args = {"da=n", "ymax=3.5"},
             .table = "0 0\n1 1\n2 nan\n3 3\n4 4\n5 1e999\n6 0\n"},
        // Axis names are text, also where they read as numbers.
        Case{.name = "names_that_read_as_numbers", .args = {"xl=inf", "yl=NaN"}, .table = squares},
        Case{.name = "names_that_read_as_signed_numbers",
             .args = {"xl=-Infinity", "yl=+inf"},
             .table = squares},
        Case{.name = "every_point_outside_draws_nothing",
             .args = {"da=n", "xmin=10", "xmax=20"},
             .table = squares}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// The bundled tables, with the options the README's pictures are made with.
INSTANTIATE_TEST_SUITE_P(
    Examples, Drawn,
    testing::Values(Case{.name = "cubic_with_default_axes", .args = {}, .example = "cubic.txt"},
                    Case{.name = "sine_with_ticks_numbers_and_names",
                         .args = {"dx=1", "dy=0.5", "pn=y", "xl=x", "yl=sin x"},
                         .example = "sine.txt"},
                    Case{.name = "damped_wave_clipped_by_forced_limits",
                         .args = {"xmin=1", "xmax=9", "ymin=-1", "ymax=1", "dx=1", "dy=0.5", "pn=y",
                                  "xl=t", "yl=y"},
                         .example = "damped.txt"},
                    Case{.name = "tangent_with_gaps_where_it_is_undefined",
                         .args = {"dy=5", "pn=y", "xl=x", "yl=tan x"},
                         .example = "tangent.txt"}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// Scripts of drawings at the edges of the doubles, as plotwright writes them:
// their picture holds finite numbers only, and a curve with single points
// between points outside the window is drawn without them and reads cleanly.
TEST(Pictures, OfScriptsAtTheEdgesHoldFiniteNumbers) {
  const struct {
    const char* name;
    std::string table;
    std::vector<std::string> args;
    std::size_t single_points;  // pieces of one point, reported as notes
    const char* width;          // of the picture
  } cases[] = {
      {"largest_rectangle_with_ticks",
       "0 0\n1 1\n2 4\n",
       {"w=1.79e308", "h=1.79e308", "dx=1", "dy=1"},
       0,
       "800.00"},
      {"largest_rectangle_with_numbers",
       "-1 -1\n1 1\n",
       {"w=1.7e308", "h=1e308", "dx=0.5", "pn=y", "xl=x"},
       0,
       "800.00"},
      // Six decimals make every coordinate 0: a drawing of no extent.
      {"smallest_rectangle", "0 0\n1 1\n", {"w=1e-300", "h=1e-300", "da=n"}, 0, "40.00"},
      {"single_points_inside", "0 0\n1 9\n2 1\n3 9\n4 2\n5 2\n", {"ymax=5"}, 2, "800.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = e2e::make_temp_dir();
    e2e::write_file(dir + "/in.txt", c.table);
    e2e::RunRequest request;
    request.args = c.args;
    request.args.insert(request.args.begin(), "if=in.txt");
    request.cwd = dir;
    const e2e::RunResult run = e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
    ASSERT_EQ(run.status, 0) << run.err;
    const script_preview::ScriptReading reading = script_preview::read_script(run.out);
    EXPECT_TRUE(script_preview::reads_cleanly(reading)) << script_preview::summarize(reading);
    EXPECT_EQ(reading.notes.size(), c.single_points) << script_preview::summarize(reading);
    const std::string svg = script_preview::write_svg(reading);
    EXPECT_EQ(svg.find("nan"), std::string::npos) << svg.substr(0, 400);
    EXPECT_EQ(svg.find("inf"), std::string::npos) << svg.substr(0, 400);
    EXPECT_NE(svg.find(std::string(" width=\"") + c.width + "\""), std::string::npos)
        << svg.substr(0, 400);
  }
}

}  // namespace

namespace {

// A DXF drawing or an SVG picture that plotwright wrote, given to plotpreview
// in place of a script: one line that says what the file is, status 2, and no
// picture written.
TEST(Plotpreview, SaysWhatADrawingOrAPictureIs) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"plot.dxf",
       "plotpreview: plot.dxf is a DXF drawing, not a script: open it in a CAD program\n"},
      {"plot.svg",
       "plotpreview: plot.svg is an SVG picture, not a script: open it in a web browser\n"},
  };
  const e2e::Folder folder;
  e2e::write_file(folder.path("sine.txt"), e2e::read_file(EXAMPLES_DIR "/sine.txt"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::RunRequest plot;
    plot.args = {"if=sine.txt", std::string("of=") + c.name, "dx=1", "pn=y"};
    plot.cwd = folder.dir;
    ASSERT_EQ(e2e::run_program(e2e::program_command("PLOTWRIGHT"), plot).status, 0);
    e2e::RunRequest preview;
    preview.args = {c.name, "picture.svg"};
    preview.cwd = folder.dir;
    const e2e::RunResult r = e2e::run_program(e2e::program_command("PLOTPREVIEW"), preview);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(e2e::file_exists(folder.path("picture.svg")));
  }
}

}  // namespace
