// Plots that go into a drawing: at a scale of their own (sx=, sy=), placed
// away from the origin (ox=, oy=), with the DXF's units (units=), and with a
// frame, a grid and axes on the window's edges (frame=, grid=, edge=). Every
// format is read back by a reader of its own: the DXF by ezdxf, the script by
// plotpreview's reader, the SVG against the picture plotpreview draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "script_reader.hpp"
#include "svg_writer.hpp"

namespace {

using e2e::Folder;
using script_preview::Vertex;

e2e::RunResult run_in(const Folder& f, std::vector<std::string> args) {
  e2e::RunRequest request;
  request.args = std::move(args);
  request.cwd = f.dir;
  return e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The output of one run, which must succeed with no warning on standard
// error (the notes of steps chosen for the reader are words of their own).
std::string plotted(const Folder& f, const std::vector<std::string>& args,
                    const std::string& name) {
  const e2e::RunResult r = run_in(f, with({"if=in.txt", "of=" + name}, args));
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream err(r.err);
  for (std::string line; std::getline(err, line);) {
    EXPECT_TRUE(line.starts_with("plotwright v0.09 note: automatic steps")) << line;
  }
  return e2e::read_text_file(f.path(name));
}

// What read_dxf.py prints of a DXF, a line of words each.
std::vector<std::vector<std::string>> dxf_items(const std::string& path) {
  const std::string python =
      e2e::file_exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string command =
      "PYTHONIOENCODING=utf-8 " + python + " '" READ_DXF "' '" + path + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
  EXPECT_EQ(pclose(pipe), 0) << text;
  std::vector<std::vector<std::string>> items;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    items.push_back(words);
  }
  return items;
}

std::vector<std::vector<std::string>> items_of_kind(
    const std::vector<std::vector<std::string>>& items, const std::string& kind) {
  std::vector<std::vector<std::string>> found;
  for (const auto& item : items) {
    if (item[0] == kind) found.push_back(item);
  }
  return found;
}

// The words of an item of ezdxf's reading that are x and y coordinates.
struct Coordinates {
  std::size_t first;  // the first word that is an x
  std::size_t last;   // one past the last word that is a y (0: to the end)
};

// Where each kind of item has coordinates: pairs from `first` on.
std::vector<Coordinates> coordinates_of(const std::string& kind) {
  if (kind == "extent") return {{1, 5}};
  if (kind == "view") return {{1, 3}};        // the centre; the rest does not move
  if (kind == "line") return {{2, 6}};
  if (kind == "text") return {{3, 5}, {8, 10}};  // insertion and alignment points
  if (kind == "polyline") return {{2, 0}};
  return {};
}

// Six decimals of a coordinate moved and of a coordinate then moved differ in
// the last decimal at most.
constexpr double moved_close = 1.5e-6;

// `placed` is `plain` moved by `by`: every coordinate of every item, the rest
// word for word.
void expect_moved(const std::vector<std::vector<std::string>>& plain,
                  const std::vector<std::vector<std::string>>& placed, Vertex by) {
  ASSERT_EQ(plain.size(), placed.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const std::vector<std::string>& a = plain[i];
    const std::vector<std::string>& b = placed[i];
    ASSERT_EQ(a.size(), b.size()) << a[0];
    std::vector<int> axis(a.size(), -1);  // 0: x, 1: y, -1: not a coordinate
    for (const Coordinates& c : coordinates_of(a[0])) {
      const std::size_t last = c.last == 0 ? a.size() : c.last;
      for (std::size_t k = c.first; k < last; ++k) axis[k] = static_cast<int>((k - c.first) % 2);
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
      if (axis[k] < 0) {
        EXPECT_EQ(a[k], b[k]) << i << " " << a[0] << " word " << k;
        continue;
      }
      const double shift = axis[k] == 0 ? by.x : by.y;
      EXPECT_NEAR(std::stod(b[k]), std::stod(a[k]) + shift, moved_close)
          << i << " " << a[0] << " word " << k;
    }
  }
}

void expect_moved(const script_preview::ScriptReading& plain,
                  const script_preview::ScriptReading& placed, Vertex by) {
  const auto near = [&](Vertex a, Vertex b) {
    return std::fabs(b.x - (a.x + by.x)) <= moved_close &&
           std::fabs(b.y - (a.y + by.y)) <= moved_close;
  };
  ASSERT_EQ(plain.lines.size(), placed.lines.size());
  for (std::size_t i = 0; i < plain.lines.size(); ++i) {
    ASSERT_EQ(plain.lines[i].points.size(), placed.lines[i].points.size());
    for (std::size_t k = 0; k < plain.lines[i].points.size(); ++k) {
      EXPECT_TRUE(near(plain.lines[i].points[k], placed.lines[i].points[k])) << "line " << i;
    }
  }
  ASSERT_EQ(plain.texts.size(), placed.texts.size());
  for (std::size_t i = 0; i < plain.texts.size(); ++i) {
    EXPECT_TRUE(near(plain.texts[i].insertion, placed.texts[i].insertion)) << "text " << i;
    EXPECT_EQ(plain.texts[i].lines, placed.texts[i].lines);
  }
  ASSERT_EQ(plain.polylines.size(), placed.polylines.size());
  for (std::size_t i = 0; i < plain.polylines.size(); ++i) {
    ASSERT_EQ(plain.polylines[i].vertices.size(), placed.polylines[i].vertices.size());
    for (std::size_t k = 0; k < plain.polylines[i].vertices.size(); ++k) {
      EXPECT_TRUE(near(plain.polylines[i].vertices[k], placed.polylines[i].vertices[k]))
          << "polyline " << i << " vertex " << k;
    }
  }
}

const char clipped[] = "-2 -1\n8 4\n3 1\n4 9\n5 2\n6 9\n7 3\n7.5 2\n";

struct MoveCase {
  const char* name;
  std::string table;
  std::vector<std::string> args;
};

// ox= and oy= move every coordinate of every format by the same amount: the
// DXF's entities, extents and view, the script's commands, and the SVG not
// at all (a picture has no place of its own), with and without the pieces
// around the plot and a scale of its own.
TEST(Placement, MovesEveryCoordinateOfEveryFormat) {
  const MoveCase cases[] = {
      {"axes_ticks_numbers_names", clipped, {"ymax=4", "dx=2", "dy=1", "pn=y", "xl=x", "yl=y"}},
      {"without_axes", clipped, {"da=n", "ymax=4"}},
      {"frame_grid_edge", clipped, {"dx=1", "dy=2", "pn=y", "frame=y", "grid=y", "edge=y"}},
      {"at_a_scale", "0 0\n3 9\n2 4\n", {"sx=10", "sy=2.5", "dx=1", "dy=3", "pn=y", "grid=y"}},
      {"freezer", e2e::read_file(EXAMPLES_DIR "/freezer.txt"),
       {"dx=5", "dy=2", "pn=y", "xl=t", "yl=T"}},
      {"automatic_steps", clipped, {"auto=xy", "pn=y", "grid=y", "frame=y"}},
      {"logarithmic_axis", e2e::read_file(EXAMPLES_DIR "/decay.txt"),
       {"auto=x", "log=y", "pn=y", "grid=y", "edge=y"}},
      // A second curve, its colour and the legend move with the rest.
      {"two_curves_with_a_legend", clipped, {"add=b.txt", "cn=one", "cn=two", "dx=2", "grid=y"}},
  };
  const struct {
    std::vector<std::string> args;
    Vertex by;
  } moves[] = {
      {{"ox=1000", "oy=-500"}, {1000, -500}},
      {{"ox=0.1"}, {0.1, 0}},
      {{"oy=-12345.678"}, {0, -12345.678}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    e2e::write_file(f.path("in.txt"), c.table);
    e2e::write_file(f.path("b.txt"), "-1 3\n2 -0.5\n6 1\n");
    const std::string scr = plotted(f, c.args, "plain.scr");
    plotted(f, c.args, "plain.dxf");
    const std::string svg = plotted(f, c.args, "plain.svg");
    const auto dxf = dxf_items(f.path("plain.dxf"));
    const script_preview::ScriptReading script = script_preview::read_script(scr);
    for (const auto& m : moves) {
      SCOPED_TRACE(m.args[0]);
      const std::vector<std::string> args = with(c.args, m.args);
      const std::string placed_scr = plotted(f, args, "placed.scr");
      plotted(f, args, "placed.dxf");
      const std::string placed_svg = plotted(f, args, "placed.svg");
      // The header reports the same window; only the drawing moves.
      const auto header = [](const std::string& s) {
        const std::string masked = e2e::mask_time(s);
        return masked.substr(0, masked.find("osnap"));
      };
      EXPECT_EQ(header(placed_scr), header(scr));
      const auto placed_dxf = dxf_items(f.path("placed.dxf"));
      EXPECT_EQ(items_of_kind(placed_dxf, "audit")[0], (std::vector<std::string>{"audit", "0", "0"}));
      expect_moved(dxf, placed_dxf, m.by);
      const script_preview::ScriptReading placed_script = script_preview::read_script(placed_scr);
      EXPECT_TRUE(script_preview::reads_cleanly(placed_script) || !script_preview::reads_cleanly(script))
          << script_preview::summarize(placed_script);
      expect_moved(script, placed_script, m.by);
      // The edges of the axes are numbers like all others once placed.
      EXPECT_EQ(placed_scr.find("line 0,"), std::string::npos);
      EXPECT_EQ(placed_scr.find(",0 "), std::string::npos);
      EXPECT_EQ(placed_svg, svg);
    }
  }
}

// A table read in chunks on the threads draws the placed curve as one pass
// through a pipe does. Every third point lies outside, so that chunks begin
// in pieces of every length, one vertex held back among them.
TEST(Placement, ALargeTablePlacedInChunksPlotsAsFromAPipe) {
  Folder f;
  std::string table;
  char line[64];
  for (int i = 0; i < 400000; ++i) {
    std::snprintf(line, sizeof line, "%g %g\n", i * 0.001,
                  i % 3 == 1 ? 5.0 : (i % 5000) * 0.0003 - 0.4);
    table += line;
  }
  e2e::write_file(f.path("big.txt"), table);
  for (const char* name : {"plot.scr", "plot.dxf", "plot.svg"}) {
    const std::vector<std::string> options = {"ymax=0.9", "dx=50", "ox=-7.25", "oy=1e4",
                                              "grid=y"};
    const std::vector<std::string> from_file = with({"if=big.txt", std::string("of=file-") + name}, options);
    const std::vector<std::string> from_pipe = with({"if=stdin", std::string("of=pipe-") + name}, options);
    e2e::RunRequest request;
    request.args = from_pipe;
    request.cwd = f.dir;
    request.stdin_data = table;
    const e2e::RunResult pipe_run = e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
    const e2e::RunResult file_run = run_in(f, from_file);
    ASSERT_EQ(file_run.status, 0) << file_run.err;
    ASSERT_EQ(pipe_run.status, 0) << pipe_run.err;
    const std::string file_out =
        e2e::mask_time(e2e::read_text_file(f.path(std::string("file-") + name)));
    const std::string pipe_out =
        e2e::mask_time(e2e::read_text_file(f.path(std::string("pipe-") + name)));
    EXPECT_GT(file_out.size(), std::size_t{1} << 20) << name;
    EXPECT_TRUE(file_out == pipe_out) << name;
    // The first point, at the window's lower-left corner (a picture has no
    // place of its own).
    if (name == std::string("plot.svg")) continue;
    EXPECT_NE(file_out.find(name == std::string("plot.scr") ? " -7.250000,10000.000000 "
                                                            : " 10\n-7.250000\n 20\n10000.000000\n"),
              std::string::npos)
        << name;
  }
}

// A scale draws a data unit so many drawing units long: the plot is as wide
// as the scale times the window (after the snap to the ticks), and the
// sizes of ticks and texts are shares of that size as of any other.
TEST(Scale, DrawsADataUnitAtTheGivenLength) {
  Folder f;
  e2e::write_file(f.path("in.txt"), "0 0\n3 9\n");
  // The window snaps to x 0 to 4 with dx=2: 40 wide; y 0 to 9: 22.5 high.
  const std::string scr = plotted(f, {"sx=10", "sy=2.5", "dx=2", "pn=y", "xl=x", "th=1"}, "p.scr");
  const std::string body = scr.substr(scr.find("osnap off "));
  EXPECT_EQ(body,
            "osnap off line 0,0.000000 40.000000,0.000000  "
            "mtext 40.675000,0.000000 h 1.000000 j ml w 0 x\n\n"
            "line 0.000000,0 0.000000,22.500000  "
            "line 0.000000,0.000000 0.000000,-0.450000  "
            "mtext 0.000000,-0.675000 h 1.000000 j tr w 0 0\n\n"
            "line 20.000000,0.000000 20.000000,-0.450000  "
            "mtext 20.000000,-0.675000 h 1.000000 j tr w 0 2\n\n"
            "line 40.000000,0.000000 40.000000,-0.450000  "
            "mtext 40.000000,-0.675000 h 1.000000 j tr w 0 4\n\n"
            "pline 0.000000,0.000000 30.000000,22.500000 \n"
            "osnap int,end ");
  // With one scale the other axis keeps its size; the DXF's text height
  // without th= is a share of the plot drawn.
  plotted(f, {"sx=1"}, "p.dxf");
  const auto dxf = dxf_items(f.path("p.dxf"));
  EXPECT_EQ(items_of_kind(dxf, "extent")[0],
            (std::vector<std::string>{"extent", "0.0", "0.0", "3.0", "100.0"}));
  EXPECT_EQ(items_of_kind(dxf, "polyline")[0],
            (std::vector<std::string>{"polyline", "CURVE", "0.0", "0.0", "3.0", "100.0"}));
  const std::string dxf_text = e2e::read_text_file(f.path("p.dxf"));
  EXPECT_NE(dxf_text.find("$TEXTSIZE\n 40\n0.075000\n"), std::string::npos);
}

// A plot at a scale is the plot of the size the scale makes: the same steps
// chosen for the reader, the same text height and, for a curve of an
// expression, the same tolerance, byte for byte as with w= and h= of that
// size. (The steps were chosen, and the curve sampled, for w=150 h=100.)
TEST(Scale, ChoosesStepsAndSamplesForTheSizeItMakes) {
  Folder f;
  std::string table;
  for (int i = 0; i <= 100; ++i) {
    table += std::to_string(i * 10) + " " + std::to_string((i * 7) % 37) + "\n";
  }
  e2e::write_file(f.path("in.txt"), table);
  const struct {
    std::vector<std::string> scaled;
    std::vector<std::string> sized;
  } cases[] = {
      // x 0 to 1000 and y 0 to 36, snapped to the steps chosen.
      {{"if=in.txt", "sx=0.05", "sy=1", "auto=xy", "pn=y"},
       {"if=in.txt", "w=50", "h=40", "auto=xy", "pn=y"}},
      {{"if=in.txt", "sx=2", "sy=10", "auto=xy", "pn=y"},
       {"if=in.txt", "w=2000", "h=400", "auto=xy", "pn=y"}},
      {{"if=in.txt", "sx=0.05", "auto=x", "pn=y", "dy=5"},
       {"if=in.txt", "w=50", "auto=x", "pn=y", "dy=5"}},
      {{"fx=sin(x)", "xmin=0", "xmax=100", "sx=10", "sy=100"},
       {"fx=sin(x)", "xmin=0", "xmax=100", "w=1000", "h=200"}},
      {{"fx=x^3", "xmin=-1", "xmax=1", "sx=0.5", "auto=xy", "pn=y"},
       {"fx=x^3", "xmin=-1", "xmax=1", "w=1", "auto=xy", "pn=y"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scaled[0] + " " + c.scaled[1] + " " + c.scaled[2]);
    const e2e::RunResult scaled = run_in(f, with(c.scaled, {"of=scaled.dxf"}));
    const e2e::RunResult sized = run_in(f, with(c.sized, {"of=sized.dxf"}));
    EXPECT_EQ(scaled.status, 0) << scaled.err;
    EXPECT_EQ(scaled.err, sized.err);
    EXPECT_EQ(e2e::read_text_file(f.path("scaled.dxf")), e2e::read_text_file(f.path("sized.dxf")));
  }
}

// The axis names are the user's words in every way of planning the axes:
// given steps, steps chosen for the reader, chosen again for a scale, a
// logarithmic axis, another decimal mark. (Names planned from a copy of the
// settings were written as what the stack held after it was gone.)
TEST(Scale, KeepsTheAxisNamesInEveryWayOfPlanning) {
  Folder f;
  e2e::write_file(f.path("in.txt"), "-3 0.001\n17 2000\n5 40\n");
  const std::string long_name(40, 'n');
  const std::vector<std::string> ways[] = {
      {"dx=5", "dy=500"},   {"auto=xy"},          {"auto=xy", "sx=5", "sy=0.05"},
      {"auto=x", "sy=0.05"}, {"log=y", "sx=5"},   {"dm=,", "dx=5", "dy=500"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way[0] + (way.size() > 1 ? " " + way[1] : ""));
    const e2e::RunResult r =
        run_in(f, with({"if=in.txt", "of=p.scr", "pn=y", "xl=x", "yl=" + long_name}, way));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string scr = e2e::read_text_file(f.path("p.scr"));
    EXPECT_NE(scr.find(" j ml w 0 x\n"), std::string::npos);
    EXPECT_NE(scr.find(" j bc w 0 " + long_name + "\n"), std::string::npos);
  }
}

// The DXF states its units only when asked to; the script and the picture
// have none to state.
TEST(Units, AreStatedInTheDxfHeader) {
  Folder f;
  e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
  const std::string plain = plotted(f, {}, "plain.dxf");
  const struct {
    const char* arg;
    const char* insunits;  // as ezdxf reads them; empty: not in the file
    const char* measurement;
  } cases[] = {
      {"units=mm", "4", "1"}, {"units=MM", "4", "1"}, {"units=in", "1", "0"}, {"units=none", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    const std::string dxf = plotted(f, {c.arg}, "u.dxf");
    const std::string python =
        e2e::file_exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const std::string command = python +
                                " -c \"import sys, ezdxf; h = ezdxf.readfile(sys.argv[1]).header; "
                                "print(h.get('\\$INSUNITS', ''), h.get('\\$MEASUREMENT', ''))\" '" +
                                f.path("u.dxf") + "' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    char text[256] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, pipe);
    EXPECT_EQ(pclose(pipe), 0) << text;
    EXPECT_EQ(std::string(text, n), std::string(c.insunits) + " " + c.measurement + "\n");
    if (c.insunits[0] == '\0') {
      EXPECT_EQ(dxf, plain);
    } else {
      // In the header, and nothing else changed.
      const std::string groups = std::string("  9\n$INSUNITS\n 70\n") + c.insunits +
                                 "\n  9\n$MEASUREMENT\n 70\n" + c.measurement + "\n";
      const std::size_t at = dxf.find(groups);
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(dxf.substr(0, at) + dxf.substr(at + groups.size()), plain);
      EXPECT_LT(at, dxf.find("ENDSEC"));
    }
    EXPECT_EQ(e2e::mask_time(plotted(f, {c.arg}, "u.scr")),
              e2e::mask_time(plotted(f, {}, "plain.scr")));
    EXPECT_EQ(plotted(f, {c.arg}, "u.svg"), plotted(f, {}, "plain.svg"));
  }
}

// A plot 20 by 10 of x 0 to 2 and y -1 to 1 with steps of 1: the axes at
// data zero stand at y 5; on the edges at 0.
const char small_table[] = "0 -1\n2 1\n";
const std::vector<std::string> small_plot = {"w=20", "h=10", "dx=1", "dy=1"};

const char grid_lines[] =
    "line 0.000000,0.000000 0.000000,10.000000  "
    "line 10.000000,0.000000 10.000000,10.000000  "
    "line 20.000000,0.000000 20.000000,10.000000  "
    "line 0.000000,0.000000 20.000000,0.000000  "
    "line 0.000000,5.000000 20.000000,5.000000  "
    "line 0.000000,10.000000 20.000000,10.000000  ";
const char frame_lines[] =
    "line 0.000000,0.000000 20.000000,0.000000  "
    "line 20.000000,0.000000 20.000000,10.000000  "
    "line 20.000000,10.000000 0.000000,10.000000  "
    "line 0.000000,10.000000 0.000000,0.000000  ";
const char axes_at_zero[] =
    "line 0,5.000000 20.000000,5.000000  line 0.000000,0 0.000000,10.000000  "
    "line 0.000000,5.000000 0.000000,4.800000  line 10.000000,5.000000 10.000000,4.800000  "
    "line 20.000000,5.000000 20.000000,4.800000  "
    "line 0.000000,0.000000 -0.400000,0.000000  line 0.000000,5.000000 -0.400000,5.000000  "
    "line 0.000000,10.000000 -0.400000,10.000000  ";
const char axes_on_the_edges[] =
    "line 0,0.000000 20.000000,0.000000  line 0.000000,0 0.000000,10.000000  "
    "line 0.000000,0.000000 0.000000,-0.200000  line 10.000000,0.000000 10.000000,-0.200000  "
    "line 20.000000,0.000000 20.000000,-0.200000  "
    "line 0.000000,0.000000 -0.400000,0.000000  line 0.000000,5.000000 -0.400000,5.000000  "
    "line 0.000000,10.000000 -0.400000,10.000000  ";
const char small_curve[] = "pline 0.000000,0.000000 20.000000,10.000000 \nosnap int,end ";

struct PieceCase {
  const char* name;
  std::vector<std::string> args;
  std::string script;  // after "osnap off "
  // The DXF's lines by layer, in order, and the layers it has beyond the
  // usual ones.
  std::vector<std::string> layers_of_lines;
  std::vector<std::string> extra_layers;
  std::size_t svg_grid_lines;
};

std::vector<std::string> repeated(const std::string& layer, std::size_t n) {
  return std::vector<std::string>(n, layer);
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const std::vector<std::string> axis_layers =
    joined({repeated("AXES", 2), repeated("TICKS", 6)});

// The frame, the grid and the edge axes alone and together, in all three
// formats: the grid first, then the frame, then the axes, all before the
// curve; with da=n none of them.
TEST(FrameGridEdges, StandInTheAxesSlotInEveryFormat) {
  const PieceCase cases[] = {
      {"none", {}, std::string(axes_at_zero) + small_curve, axis_layers, {}, 0},
      {"frame", {"frame=y"}, std::string(frame_lines) + axes_at_zero + small_curve,
       joined({repeated("FRAME", 4), axis_layers}), {"FRAME 7"}, 0},
      {"grid", {"grid=y"}, std::string(grid_lines) + axes_at_zero + small_curve,
       joined({repeated("GRID", 6), axis_layers}), {"GRID 9"}, 6},
      {"edge", {"edge=y"}, std::string(axes_on_the_edges) + small_curve, axis_layers, {}, 0},
      {"all", {"edge=y", "grid=y", "frame=y"},
       std::string(grid_lines) + frame_lines + axes_on_the_edges + small_curve,
       joined({repeated("GRID", 6), repeated("FRAME", 4), axis_layers}), {"GRID 9", "FRAME 7"},
       6},
      {"all_without_axes", {"da=n", "edge=y", "grid=y", "frame=y"}, small_curve, {}, {}, 0},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    e2e::write_file(f.path("in.txt"), small_table);
    const std::vector<std::string> args = with(small_plot, c.args);
    const std::string scr = plotted(f, args, "p.scr");
    EXPECT_EQ(scr.substr(scr.find("osnap off ") + 10), c.script);
    // The DXF draws the same lines on the layers of their kinds.
    plotted(f, args, "p.dxf");
    const auto dxf = dxf_items(f.path("p.dxf"));
    EXPECT_EQ(items_of_kind(dxf, "audit")[0], (std::vector<std::string>{"audit", "0", "0"}));
    const auto lines = items_of_kind(dxf, "line");
    const script_preview::ScriptReading reading = script_preview::read_script(scr);
    ASSERT_EQ(lines.size(), c.layers_of_lines.size());
    ASSERT_EQ(reading.lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i][1], c.layers_of_lines[i]) << i;
      const Vertex from = reading.lines[i].points[0];
      const Vertex to = reading.lines[i].points[1];
      EXPECT_EQ(std::stod(lines[i][2]), from.x) << i;
      EXPECT_EQ(std::stod(lines[i][3]), from.y) << i;
      EXPECT_EQ(std::stod(lines[i][4]), to.x) << i;
      EXPECT_EQ(std::stod(lines[i][5]), to.y) << i;
    }
    std::vector<std::string> layers;
    for (const auto& l : items_of_kind(dxf, "layer")) layers.push_back(l[1] + " " + l[2]);
    const std::vector<std::string> usual = {"0 7",       "AXES 7",         "TICKS 8",
                                            "TICK_NUMBERS 7", "AXIS_NAMES 7", "CURVE 1"};
    EXPECT_EQ(layers, with(with(usual, c.extra_layers), {"Defpoints 7"}));
    // The SVG holds the grid, light, in a group of its own under the rest;
    // without a grid it is the picture that plotpreview draws from the script.
    const std::string svg = plotted(f, args, "p.svg");
    const std::string light = "<g stroke=\"#c0c0c0\"";
    const std::size_t grid_at = svg.find(light);
    if (c.svg_grid_lines == 0) {
      EXPECT_EQ(grid_at, std::string::npos);
      EXPECT_EQ(svg, script_preview::write_svg(reading));
    } else {
      ASSERT_NE(grid_at, std::string::npos);
      const std::size_t grid_end = svg.find("</g>", grid_at);
      std::size_t count = 0;
      for (std::size_t at = svg.find("<line", grid_at); at < grid_end;
           at = svg.find("<line", at + 1)) {
        ++count;
      }
      EXPECT_EQ(count, c.svg_grid_lines);
      const std::string lines_group =
          "<g stroke=\"black\" stroke-width=\"1\" stroke-linecap=\"round\" fill=\"none\">\n";
      const std::string grid_group =
          "<g stroke=\"#c0c0c0\" stroke-width=\"0.5\" stroke-linecap=\"round\" fill=\"none\">\n";
      ASSERT_EQ(svg.substr(grid_at, grid_group.size()), grid_group);
      ASSERT_EQ(svg.substr(grid_end, 5 + lines_group.size()), "</g>\n" + lines_group);
      // Apart from its colour the picture is plotpreview's: the grid's
      // lines first among the lines.
      std::string black = svg;
      black.erase(grid_end, 5 + lines_group.size());
      black.replace(grid_at, grid_group.size(), lines_group);
      EXPECT_EQ(black, script_preview::write_svg(reading));
    }
  }
}

// The grid takes whatever ticks the axes have: a line across the whole
// window, from one side of the frame to the other, at every tick mark, in
// the order of the marks; the edge axes stand on the frame's left and bottom
// sides.
TEST(FrameGridEdges, FollowTheTicksOfTheAxes) {
  const struct {
    const char* name;
    std::string table;
    std::vector<std::string> args;
  } cases[] = {
      {"given_steps", clipped, {"dx=1", "dy=2", "pn=y"}},
      {"freezer_placed", e2e::read_file(EXAMPLES_DIR "/freezer.txt"),
       {"dx=5", "dy=2", "pn=y", "ox=-40", "oy=300"}},
      {"steps_that_do_not_divide_the_window", clipped, {"xmin=-1.5", "xmax=7.7", "dx=2", "dy=0.3"}},
      {"automatic_steps", clipped, {"auto=xy", "pn=y"}},
      {"automatic_and_given", e2e::read_file(EXAMPLES_DIR "/freezer.txt"), {"auto=y", "dx=5"}},
      {"logarithmic_axis", e2e::read_file(EXAMPLES_DIR "/decay.txt"), {"auto=x", "log=y", "pn=y"}},
      {"logarithmic_and_scaled", e2e::read_file(EXAMPLES_DIR "/decay.txt"),
       {"auto=x", "log=y", "sx=2", "sy=30", "ox=5", "oy=-60"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    e2e::write_file(f.path("in.txt"), c.table);
    plotted(f, with(c.args, {"grid=y", "frame=y", "edge=y"}), "p.dxf");
    const auto lines = items_of_kind(dxf_items(f.path("p.dxf")), "line");
    std::vector<std::vector<double>> grid, ticks, frame, axes;
    for (const auto& l : lines) {
      const std::vector<double> v = {std::stod(l[2]), std::stod(l[3]), std::stod(l[4]),
                                     std::stod(l[5])};
      if (l[1] == "GRID") grid.push_back(v);
      if (l[1] == "TICKS") ticks.push_back(v);
      if (l[1] == "FRAME") frame.push_back(v);
      if (l[1] == "AXES") axes.push_back(v);
    }
    ASSERT_EQ(frame.size(), 4u);
    const double left = frame[0][0], bottom = frame[0][1], right = frame[1][0], top = frame[2][1];
    EXPECT_GT(ticks.size(), 0u);
    ASSERT_EQ(grid.size(), ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      const bool vertical = ticks[i][0] == ticks[i][2];  // a mark of the x axis
      if (vertical) {
        EXPECT_EQ(grid[i], (std::vector<double>{ticks[i][0], bottom, ticks[i][0], top})) << i;
      } else {
        EXPECT_EQ(grid[i], (std::vector<double>{left, ticks[i][1], right, ticks[i][1]})) << i;
      }
    }
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0], (std::vector<double>{left, bottom, right, bottom}));
    EXPECT_EQ(axes[1], (std::vector<double>{left, bottom, left, top}));
  }
}

// Without the new options, or with the switches at n, the bytes of every
// format are those of a run that never heard of them.
TEST(FrameGridEdges, SwitchedOffChangeNoByte) {
  Folder f;
  e2e::write_file(f.path("in.txt"), clipped);
  const std::vector<std::string> args = {"ymax=4", "dx=2", "dy=1", "pn=y", "xl=x", "yl=y"};
  for (const char* name : {"p.scr", "p.dxf", "p.svg"}) {
    const std::string plain = e2e::mask_time(plotted(f, args, name));
    EXPECT_EQ(e2e::mask_time(plotted(f, with(args, {"frame=n", "grid=n", "edge=n", "units=none"}), name)),
              plain)
        << name;
  }
}

// A scale given with the size on its axis is refused before any output: no
// file is written, and the usage text follows.
TEST(Scale, WithTheSizeOfItsAxisEndsTheRunBeforeAnyOutput) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"w=100", "sx=1"}, "w and sx can not be given together"},
      {{"sx=1", "w=100"}, "w and sx can not be given together"},
      {{"h=100", "sy=1"}, "h and sy can not be given together"},
      {{"sy=1", "h=100"}, "h and sy can not be given together"},
  };
  for (const auto& c : cases) {
    for (const char* name : {"p.scr", "p.dxf", "p.svg"}) {
      Folder f;
      e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
      const e2e::RunResult r = run_in(f, with({"if=in.txt", std::string("of=") + name}, c.args));
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(r.err.starts_with(std::string("plotwright v0.09 error: ") + c.message + "\n\nUsage: "))
          << r.err;
      EXPECT_NE(r.err.find("=100.0\n"), std::string::npos) << r.err;
      EXPECT_FALSE(e2e::file_exists(f.path(name))) << name;
      EXPECT_EQ(r.out, "");
    }
  }
}

// A plot moved so far that a point of it would be beyond a double is refused
// before any output; one that ends just inside is drawn, and read back.
TEST(Placement, APlotMovedBeyondADoubleIsRefused) {
  const struct {
    std::vector<std::string> args;
    bool refused;
  } cases[] = {
      {{"ox=1.7e308", "w=1e308"}, true},
      {{"oy=-1.7e308", "h=1e308", "da=n"}, false},
      // The far corner of the curve alone, without axes.
      {{"ox=1.7e308", "w=1e308", "da=n"}, true},
      // Only the axis name's place, 3e306 right of the axis's end, is beyond.
      {{"ox=1.7e308", "w=9e306", "h=1e308", "xl=x"}, true},
      {{"ox=1.7e308", "w=9e306", "h=1e308"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    for (const char* name : {"p.scr", "p.dxf", "p.svg"}) {
      Folder f;
      e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
      const e2e::RunResult r = run_in(f, with({"if=in.txt", std::string("of=") + name}, c.args));
      if (c.refused) {
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.starts_with(
            "plotwright v0.09 error: Plot window can not be drawn:\nox or oy moves it too far\n"))
            << r.err;
        EXPECT_EQ(e2e::read_file(f.path(name)), "");
        continue;
      }
      EXPECT_EQ(r.status, 0) << r.err;
      const std::string out = e2e::read_file(f.path(name));
      EXPECT_EQ(out.find("inf"), std::string::npos) << name;
      if (name == std::string("p.dxf")) {
        EXPECT_EQ(items_of_kind(dxf_items(f.path(name)), "audit")[0],
                  (std::vector<std::string>{"audit", "0", "0"}));
      }
    }
  }
}

}  // namespace
