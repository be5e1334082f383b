// The DXF drawings of plotwright read back by ezdxf, a reader that no one
// here wrote: each must pass its audit and hold, piece by piece, the drawing
// that the script of the same run draws in the model of the AutoCAD command
// line (same points within 5e-7, same texts and justifications), on the
// layers of their kinds, inside the extents of its header.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "script_reader.hpp"

namespace {

using script_preview::Justification;
using script_preview::Vertex;

constexpr double close_enough = 5e-7;

using e2e::Folder;

e2e::RunResult run_in(const Folder& f, std::vector<std::string> args) {
  e2e::RunRequest request;
  request.args = std::move(args);
  request.cwd = f.dir;
  return e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
}

// What ezdxf reads from a DXF file (see read_dxf.py).
struct DxfLine {
  std::string layer;
  Vertex from, to;
};
struct DxfText {
  std::string layer;
  Vertex at;
  double height = 0;
  int horizontal = 0, vertical = 0;
  Vertex align;
  std::string text;
};
struct DxfPolyline {
  std::string layer;
  std::vector<Vertex> vertices;
};
struct DxfReading {
  std::string audit;
  std::vector<std::string> errors;
  double extent[4] = {0, 0, 0, 0};
  std::vector<std::string> layers;  // "NAME COLOUR"
  std::vector<DxfLine> lines;
  std::vector<DxfText> texts;
  std::vector<DxfPolyline> polylines;
  std::vector<std::string> others;
};

std::string python() {
  // Debian's own, where python3-ezdxf installs the module.
  return e2e::file_exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

DxfReading read_dxf(const std::string& path) {
  const std::string command =
      "PYTHONIOENCODING=utf-8 " + python() + " '" READ_DXF "' '" + path + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << text;
  DxfReading reading;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "audit") {
      std::getline(in >> std::ws, reading.audit);
    } else if (kind == "error") {
      reading.errors.push_back(line);
    } else if (kind == "extent") {
      for (double& v : reading.extent) in >> v;
    } else if (kind == "layer") {
      std::string rest;
      std::getline(in >> std::ws, rest);
      reading.layers.push_back(rest);
    } else if (kind == "line") {
      DxfLine l;
      in >> l.layer >> l.from.x >> l.from.y >> l.to.x >> l.to.y;
      reading.lines.push_back(l);
    } else if (kind == "text") {
      DxfText t;
      in >> t.layer >> t.at.x >> t.at.y >> t.height >> t.horizontal >> t.vertical >> t.align.x >>
          t.align.y;
      in.get();  // the blank before the text, which may hold blanks itself
      std::getline(in, t.text);
      reading.texts.push_back(t);
    } else if (kind == "polyline") {
      DxfPolyline p;
      in >> p.layer;
      for (Vertex v; in >> v.x >> v.y;) p.vertices.push_back(v);
      reading.polylines.push_back(p);
    } else {
      reading.others.push_back(line);
    }
  }
  return reading;
}

bool near(Vertex a, Vertex b) {
  return std::fabs(a.x - b.x) <= close_enough && std::fabs(a.y - b.y) <= close_enough;
}

std::string shown(Vertex v) { return std::to_string(v.x) + "," + std::to_string(v.y); }

// TEXT's alignment groups for a justification: 72 left, centre, right; 73
// top, middle, bottom.
std::pair<int, int> alignment(Justification j) {
  const int index = static_cast<int>(j);
  return {index % 3, 3 - index / 3};
}

std::string layer_of(const script_preview::Text& text) {
  switch (text.justification) {
    case Justification::ml:
    case Justification::bc:
      return "AXIS_NAMES";
    default:
      return "TICK_NUMBERS";
  }
}

// The DXF against the script's reading: the same pieces in the same order.
void expect_same_drawing(const DxfReading& dxf, const script_preview::ScriptReading& script,
                         double text_height) {
  EXPECT_EQ(dxf.audit, "0 0");
  EXPECT_TRUE(dxf.errors.empty()) << dxf.errors.front();
  EXPECT_TRUE(dxf.others.empty()) << dxf.others.front();
  ASSERT_EQ(dxf.lines.size(), script.lines.size());
  for (std::size_t i = 0; i < dxf.lines.size(); ++i) {
    const DxfLine& l = dxf.lines[i];
    ASSERT_EQ(script.lines[i].points.size(), 2u);
    EXPECT_EQ(l.layer, i < 2 ? "AXES" : "TICKS") << i;
    EXPECT_TRUE(near(l.from, script.lines[i].points[0])) << i << ": " << shown(l.from);
    EXPECT_TRUE(near(l.to, script.lines[i].points[1])) << i << ": " << shown(l.to);
  }
  ASSERT_EQ(dxf.texts.size(), script.texts.size());
  for (std::size_t i = 0; i < dxf.texts.size(); ++i) {
    const DxfText& t = dxf.texts[i];
    const script_preview::Text& s = script.texts[i];
    EXPECT_EQ(t.layer, layer_of(s)) << i;
    EXPECT_TRUE(near(t.at, s.insertion)) << i << ": " << shown(t.at);
    EXPECT_TRUE(near(t.align, s.insertion)) << i << ": " << shown(t.align);
    EXPECT_EQ(std::make_pair(t.horizontal, t.vertical), alignment(s.justification)) << i;
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(t.text, s.lines[0]) << i;
    EXPECT_NEAR(t.height, s.height.value_or(text_height), close_enough) << i;
  }
  // A polyline of one vertex draws nothing in AutoCAD; the DXF leaves it out.
  std::vector<const script_preview::Polyline*> drawn;
  for (const script_preview::Polyline& p : script.polylines) {
    if (p.vertices.size() >= 2) drawn.push_back(&p);
  }
  ASSERT_EQ(dxf.polylines.size(), drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const DxfPolyline& p = dxf.polylines[i];
    EXPECT_EQ(p.layer, "CURVE");
    ASSERT_EQ(p.vertices.size(), drawn[i]->vertices.size()) << i;
    for (std::size_t j = 0; j < p.vertices.size(); ++j) {
      EXPECT_TRUE(near(p.vertices[j], drawn[i]->vertices[j]))
          << i << ", " << j << ": " << shown(p.vertices[j]);
    }
  }
  // The extents hold every point of the drawing.
  const auto inside = [&](Vertex v) {
    return v.x >= dxf.extent[0] && v.y >= dxf.extent[1] && v.x <= dxf.extent[2] &&
           v.y <= dxf.extent[3];
  };
  for (const DxfLine& l : dxf.lines) EXPECT_TRUE(inside(l.from) && inside(l.to)) << shown(l.to);
  for (const DxfText& t : dxf.texts) EXPECT_TRUE(inside(t.at)) << shown(t.at);
  for (const DxfPolyline& p : dxf.polylines) {
    for (const Vertex& v : p.vertices) EXPECT_TRUE(inside(v)) << shown(v);
  }
}

struct Case {
  const char* name;
  std::string table;
  std::vector<std::string> args;  // besides if= and of=
  double text_height;             // what the DXF's texts must have
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DxfAndScript : public testing::TestWithParam<Case> {};

TEST_P(DxfAndScript, DrawTheSameDrawing) {
  const Case& c = GetParam();
  Folder f;
  e2e::write_file(f.path("in.txt"), c.table);
  std::vector<std::string> script_args = {"if=in.txt", "of=plot.scr"};
  script_args.insert(script_args.end(), c.args.begin(), c.args.end());
  std::vector<std::string> dxf_args = {"if=in.txt", "of=plot.dxf"};
  dxf_args.insert(dxf_args.end(), c.args.begin(), c.args.end());
  const e2e::RunResult scr = run_in(f, script_args);
  ASSERT_EQ(scr.status, 0) << scr.err;
  const e2e::RunResult dxf = run_in(f, dxf_args);
  ASSERT_EQ(dxf.status, 0) << dxf.err;
  EXPECT_EQ(dxf.err, "");
  const script_preview::ScriptReading reading =
      script_preview::read_script(e2e::read_text_file(f.path("plot.scr")));
  ASSERT_TRUE(script_preview::reads_cleanly(reading)) << script_preview::summarize(reading);
  expect_same_drawing(read_dxf(f.path("plot.dxf")), reading, c.text_height);
}

const char clipped[] = "-2 -1\n8 4\n3 1\n4 9\n5 2\n6 9\n7 3\n7.5 2\n";

INSTANTIATE_TEST_SUITE_P(
    Plots, DxfAndScript,
    testing::Values(
        Case{"axes_ticks_numbers_names", "-2 -1\n8 4\n",
             {"dx=2", "dy=1", "pn=y", "xl=x", "yl=y"}, 2.5},
        // Pieces of one vertex between points outside, and a piece of two.
        Case{"clipped_curve", clipped, {"ymax=4", "dx=1"}, 2.5},
        Case{"names_in_any_language",
             "0 0\n1 1\n",
             {"xl=Spannung in \xc2\xb5V", "yl=\xd0\xa2\xd0\xbe\xd0\xba, \xd0\xbc\xd0\x90",
              "th=4"},
             4},
        Case{"names_with_codes", "0 0\n1 1\n", {"xl=a\\b %%d \\U+0041", "yl= two  blanks "}, 2.5},
        Case{"without_axes", clipped, {"da=n", "dx=1", "pn=y", "xl=x"}, 2.5},
        Case{"every_point_outside", "0 0\n1 1\n2 4\n3 9\n", {"xmin=10", "xmax=20"}, 2.5},
        Case{"window_below_zero", "-10 -5\n-6 -1\n", {"w=40", "h=300", "dx=1", "dy=1", "pn=y"},
             1},
        Case{"text_height_of_a_small_plot", "0 0\n1 1\n", {"w=10", "h=4", "pn=y", "dx=0.5"},
             0.1},
        // The point at the window's far corner lies past w by rounding.
        Case{"far_corner_of_a_huge_plot", "9 7\n3 70\n",
             {"w=300555555555555555555555555555555555555555555552", "th=5"}, 5},
        // Rounding puts the last tick of a narrow window far from zero past
        // the end of its axis.
        Case{"ticks_past_the_end_of_the_axis", "55555555 5555555\n55555555 5555555\n",
             {"dx=0.0001", "dy=0.0001"}, 2.5},
        Case{"bundled_sine", e2e::read_file(EXAMPLES_DIR "/sine.txt"),
             {"dx=1", "dy=0.5", "pn=y", "xl=t", "yl=sin t"}, 2.5}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// The seeds of the fuzz harness that runs whole plots (options between zero
// bytes, two zero bytes, the table; or all table), each plotted as a DXF that
// ezdxf reads and audits. A seed whose run is refused is left out.
TEST(Dxf, TheFuzzSeedsPassTheAudit) {
  std::size_t drawn = 0;
  for (const std::filesystem::directory_entry& seed :
       std::filesystem::directory_iterator(FUZZ_SEEDS_DIR)) {
    SCOPED_TRACE(seed.path().filename().string());
    const std::string input = e2e::read_file(seed.path().string());
    const std::size_t split = input.find(std::string("\0\0", 2));
    // Leftmost first: these win over the seed's own.
    std::vector<std::string> args = {"if=in.txt", "of=plot.dxf", "fmt=dxf"};
    if (split != std::string::npos) {
      std::istringstream options(input.substr(0, split));
      for (std::string word; std::getline(options, word, '\0');) args.push_back(word);
    }
    Folder f;
    e2e::write_file(f.path("in.txt"), split == std::string::npos ? input : input.substr(split + 2));
    if (run_in(f, args).status != 0) continue;
    ++drawn;
    const DxfReading dxf = read_dxf(f.path("plot.dxf"));
    EXPECT_EQ(dxf.audit, "0 0");
    EXPECT_TRUE(dxf.errors.empty()) << dxf.errors.front();
    EXPECT_TRUE(dxf.others.empty()) << dxf.others.front();
  }
  EXPECT_GE(drawn, 8u);
}

TEST(Dxf, LayersHaveTheirOwnColours) {
  Folder f;
  e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
  ASSERT_EQ(run_in(f, {"if=in.txt", "of=plot.dxf"}).status, 0);
  // ezdxf adds the layer Defpoints of its own when it reads a drawing.
  std::vector<std::string> layers = read_dxf(f.path("plot.dxf")).layers;
  std::erase(layers, "Defpoints 7");
  EXPECT_EQ(layers, (std::vector<std::string>{"0 7", "AXES 7", "TICKS 8", "TICK_NUMBERS 3",
                                              "AXIS_NAMES 5", "CURVE 1"}));
}

// fmt= or the ending of of= in any case; standard output too.
TEST(Dxf, IsWrittenForFmtOrTheEndingOfTheName) {
  const char closing[] = "Script was created successfully\nThank you for using plotwright v0.09\n";
  Folder f;
  e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
  const e2e::RunResult upper = run_in(f, {"if=in.txt", "of=UPPER.DXF"});
  EXPECT_EQ(upper.status, 0);
  EXPECT_EQ(upper.out, closing);
  const e2e::RunResult named = run_in(f, {"if=in.txt", "of=plot.txt", "fmt=dxf"});
  EXPECT_EQ(named.status, 0);
  const e2e::RunResult out = run_in(f, {"if=in.txt", "fmt=DXF"});
  EXPECT_EQ(out.status, 0);
  const std::string dxf = e2e::read_text_file(f.path("UPPER.DXF"));
  EXPECT_TRUE(dxf.starts_with("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n"));
  EXPECT_TRUE(dxf.ends_with("  0\nENDSEC\n  0\nEOF\n"));
  EXPECT_EQ(e2e::read_text_file(f.path("plot.txt")), dxf);
  EXPECT_EQ(out.out, dxf);
  // fmt=scr keeps the script for a name ending in .dxf.
  ASSERT_EQ(run_in(f, {"if=in.txt", "of=script.dxf", "fmt=scr"}).status, 0);
  EXPECT_TRUE(e2e::read_text_file(f.path("script.dxf")).starts_with("; Script for drawing plot"));
}

}  // namespace
