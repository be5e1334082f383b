// The DXF drawings of plotwright read back by ezdxf, a reader that no one
// here wrote: each must pass its audit and hold, piece by piece, the drawing
// that the script of the same run draws in the model of the AutoCAD command
// line (same points within 5e-7, same texts and justifications), on the
// layers of their kinds, inside the extents of its header.
#include <gtest/gtest.h>

#include <algorithm>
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
  std::string style;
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
// The *ACTIVE viewport: the view a reader opens the drawing with.
struct DxfView {
  Vertex centre;
  double height = 0, aspect = 0;
  double direction[3] = {0, 0, 0};
  double target[3] = {0, 0, 0};
  double twist = 0;
  Vertex lower_left, upper_right;
};
struct DxfReading {
  std::string audit;
  std::vector<std::string> errors;
  std::vector<std::string> long_lines;  // "LINE LENGTH", longer than 255
  double extent[4] = {0, 0, 0, 0};
  std::vector<DxfView> views;
  std::vector<std::string> styles;  // "NAME FONT"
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
    } else if (kind == "long") {
      std::string rest;
      std::getline(in >> std::ws, rest);
      reading.long_lines.push_back(rest);
    } else if (kind == "extent") {
      for (double& v : reading.extent) in >> v;
    } else if (kind == "view") {
      DxfView v;
      in >> v.centre.x >> v.centre.y >> v.height >> v.aspect;
      for (double& d : v.direction) in >> d;
      for (double& t : v.target) in >> t;
      in >> v.twist >> v.lower_left.x >> v.lower_left.y >> v.upper_right.x >> v.upper_right.y;
      reading.views.push_back(v);
    } else if (kind == "style") {
      std::string rest;
      std::getline(in >> std::ws, rest);
      reading.styles.push_back(rest);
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
      in >> t.layer >> t.style >> t.at.x >> t.at.y >> t.height >> t.horizontal >> t.vertical >>
          t.align.x >> t.align.y;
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

// The one view of the drawing shows its extents whole, with a margin of
// about a tenth on the side that sets the size, from above and not turned:
// centred on the extents, as high as they are and, at its aspect, as wide.
void expect_view_on_the_extents(const DxfReading& dxf) {
  ASSERT_EQ(dxf.views.size(), 1u);
  const DxfView& v = dxf.views[0];
  const double* e = dxf.extent;
  // Halves, so that an extent as wide as the doubles stays a number.
  const double half_width = e[2] / 2 - e[0] / 2;
  const double half_height = e[3] / 2 - e[1] / 2;
  const double near_x = 1e-9 * std::max(std::fabs(e[0]), std::fabs(e[2])) + close_enough;
  const double near_y = 1e-9 * std::max(std::fabs(e[1]), std::fabs(e[3])) + close_enough;
  EXPECT_NEAR(v.centre.x, e[0] / 2 + e[2] / 2, near_x);
  EXPECT_NEAR(v.centre.y, e[1] / 2 + e[3] / 2, near_y);
  const double half_view_height = v.height / 2;
  const double half_view_width = v.height / 2 * v.aspect;
  EXPECT_GT(v.height, 0);
  EXPECT_GT(v.aspect, 0);
  EXPECT_GE(half_view_height, half_height * (1 - 1e-9) - close_enough);
  EXPECT_GE(half_view_width, half_width * (1 - 1e-9) - close_enough);
  // Six decimals of the aspect are within 5% from 1e-5 on; a view is at
  // least 1e-5 high.
  EXPECT_TRUE(half_view_height <= std::max(1.1 * half_height, 0.5e-5) * 1.0001 ||
              half_view_width <= 1.1 * half_width * 1.06)
      << "a view of " << v.height << " at " << v.aspect << " for an extent of "
      << 2 * half_width << " by " << 2 * half_height;
  EXPECT_EQ(std::vector<double>(v.direction, v.direction + 3), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(std::vector<double>(v.target, v.target + 3), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(v.twist, 0);
  EXPECT_EQ(shown(v.lower_left), shown({0, 0}));
  EXPECT_EQ(shown(v.upper_right), shown({1, 1}));
}

// What every DXF holds: it passes ezdxf's audit, with nothing ezdxf takes for
// another entity, no line longer than AutoCAD reads, and its view on the
// extents.
void expect_sound(const DxfReading& dxf) {
  EXPECT_EQ(dxf.audit, "0 0");
  EXPECT_TRUE(dxf.errors.empty()) << dxf.errors.front();
  EXPECT_TRUE(dxf.others.empty()) << dxf.others.front();
  EXPECT_TRUE(dxf.long_lines.empty()) << dxf.long_lines.front();
  expect_view_on_the_extents(dxf);
}

// The DXF against the script's reading: the same pieces in the same order.
void expect_same_drawing(const DxfReading& dxf, const script_preview::ScriptReading& script,
                         double text_height) {
  expect_sound(dxf);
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
    // A text beyond Latin-1 (a UTF-8 lead byte of C4 or more) in the style
    // whose font holds it; every other in the default style.
    const bool wide = std::any_of(s.lines[0].begin(), s.lines[0].end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0xc4 && static_cast<unsigned char>(c) < 0xf5;
    });
    EXPECT_EQ(t.style, wide ? "AZOMIX" : "STANDARD") << i;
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
  // A curve given by expressions has no table.
  const std::vector<std::string> input =
      c.table.empty() ? std::vector<std::string>{} : std::vector<std::string>{"if=in.txt"};
  if (!c.table.empty()) e2e::write_file(f.path("in.txt"), c.table);
  std::vector<std::string> script_args = input;
  script_args.push_back("of=plot.scr");
  script_args.insert(script_args.end(), c.args.begin(), c.args.end());
  std::vector<std::string> dxf_args = input;
  dxf_args.push_back("of=plot.dxf");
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
        // A caret, a backslash, a percent sign: each shows as itself.
        Case{"every_printable_character", "0 0\n1 1\n",
             {[] {
                std::string name = "xl=";
                for (char c = ' '; c <= '~'; ++c) name += c;
                return name;
              }(),
              "yl=y = x^2 ^^ ^J"},
             2.5},
        // Views of plots far wider than high, far higher than wide, and of
        // numbers whose six decimals would not fit a line.
        Case{"flat_plot", "0 0\n1 1\n", {"h=1e-307", "th=1"}, 1},
        Case{"thin_plot", "0 0\n1 1\n", {"w=1e-7", "h=10", "th=1"}, 1},
        Case{"tiny_plot", "0 0\n1 1\n", {"w=1e-307", "h=1e-307", "th=1"}, 1},
        Case{"plot_beyond_six_decimals_in_a_line", "0 0\n1 1\n2 4\n",
             {"w=1e300", "h=2e300", "th=1e299", "dx=1"}, 1e299},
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
    expect_sound(read_dxf(f.path("plot.dxf")));
  }
  EXPECT_GE(drawn, 8u);
}

// AutoCAD refuses a DXF that holds a string longer than 255 characters: a
// longer name is cut on a whole character, as written (\\U+XXXX for a
// character outside ASCII, ? for one beyond U+FFFF), once said per name.
TEST(Dxf, NamesLongerThan255CharactersAreCutOnAWholeCharacter) {
  const std::string a(255, 'a');
  const std::string emoji = "\xf0\x9f\x98\x80";
  std::string cyrillic;
  for (int i = 0; i < 40; ++i) cyrillic += "\xd0\x96";  // each \\U+0416 in the DXF
  const std::string x_cut =
      "plotwright v0.09 warning: the x axis name is cut to 255 characters in the DXF\n";
  const std::string y_cut =
      "plotwright v0.09 warning: the y axis name is cut to 255 characters in the DXF\n";
  const struct {
    const char* name;
    std::string x, y;              // the names given
    std::string x_shown, y_shown;  // as ezdxf reads them back
    std::string err;
  } cases[] = {
      {"ascii_that_fits", a, "y", a, "y", ""},
      {"ascii_one_over", a + "b", "y", a, "y", x_cut},
      {"two_bytes_over_the_edge", "x", a.substr(4) + "\xc2\xb5", "x", a.substr(4), y_cut},
      {"two_bytes_at_the_edge", "x", a.substr(7) + "\xc2\xb5", "x", a.substr(7) + "\xc2\xb5", ""},
      {"cyrillic", cyrillic, "y", cyrillic.substr(0, 72), "y", x_cut},
      {"four_bytes_at_the_edge", a.substr(1) + emoji, "y", a.substr(1) + "?", "y", ""},
      {"four_bytes_over_the_edge", a + emoji, "y", a, "y", x_cut},
      {"both", a + "+", cyrillic, a, cyrillic.substr(0, 72), x_cut + y_cut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
    const e2e::RunResult r = run_in(f, {"if=in.txt", "of=plot.dxf", "xl=" + c.x, "yl=" + c.y});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out,
              "DXF drawing was created successfully\nThank you for using plotwright v0.09\n");
    const DxfReading dxf = read_dxf(f.path("plot.dxf"));
    expect_sound(dxf);
    ASSERT_EQ(dxf.texts.size(), 2u);
    EXPECT_EQ(dxf.texts[0].text, c.x_shown);
    EXPECT_EQ(dxf.texts[1].text, c.y_shown);
  }
  // The script and the SVG hold the names whole and say nothing; nor does
  // a DXF without axes, which draws no name.
  for (const char* other : {"of=plot.scr", "of=plot.svg"}) {
    Folder f;
    e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
    const e2e::RunResult r = run_in(f, {"if=in.txt", other, "xl=" + a + "b"});
    EXPECT_EQ(r.status, 0) << other;
    EXPECT_EQ(r.err, "") << other;
  }
  Folder f;
  e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
  const e2e::RunResult r = run_in(f, {"if=in.txt", "of=plot.dxf", "da=n", "xl=" + a + "b"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

TEST(Dxf, LayersHaveTheirOwnColours) {
  Folder f;
  e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
  ASSERT_EQ(run_in(f, {"if=in.txt", "of=plot.dxf"}).status, 0);
  // ezdxf adds the layer Defpoints of its own when it reads a drawing.
  std::vector<std::string> layers = read_dxf(f.path("plot.dxf")).layers;
  std::erase(layers, "Defpoints 7");
  // Texts are 7, black on paper and white on a dark screen; the curve red.
  EXPECT_EQ(layers, (std::vector<std::string>{"0 7", "AXES 7", "TICKS 8", "TICK_NUMBERS 7",
                                              "AXIS_NAMES 7", "CURVE 1"}));
}

// Two styles: AutoCAD's default for numbers and Latin names, and one whose
// fonts hold Cyrillic, Greek and CJK for the names that need it.
TEST(Dxf, NamesBeyondLatinHaveAStyleWhoseFontHoldsThem) {
  Folder f;
  e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
  ASSERT_EQ(run_in(f, {"if=in.txt", "of=plot.dxf", "pn=y", "dx=1", "xl=Spannung in \xc2\xb5V",
                       "yl=\xce\xa9, \xd0\x96, \xe4\xb8\xad"})
                .status,
            0);
  const DxfReading dxf = read_dxf(f.path("plot.dxf"));
  expect_sound(dxf);
  EXPECT_EQ(dxf.styles, (std::vector<std::string>{"STANDARD txt", "AZOMIX arial.ttf"}));
  std::vector<std::string> styles;
  for (const DxfText& t : dxf.texts) {
    if (t.layer == "AXIS_NAMES") styles.push_back(t.style + " " + t.text);
    if (t.layer == "TICK_NUMBERS") {
      EXPECT_EQ(t.style, "STANDARD") << t.text;
    }
  }
  EXPECT_EQ(styles, (std::vector<std::string>{"STANDARD Spannung in \xc2\xb5V",
                                              "AZOMIX \xce\xa9, \xd0\x96, \xe4\xb8\xad"}));
}

// fmt= or the ending of of= in any case; standard output too.
TEST(Dxf, IsWrittenForFmtOrTheEndingOfTheName) {
  const char closing[] =
      "DXF drawing was created successfully\nThank you for using plotwright v0.09\n";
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

// Curves given by expressions, sampled to the drawing's tolerance: poles and
// jumps break them, the window's edges end their pieces.
INSTANTIATE_TEST_SUITE_P(
    Functions, DxfAndScript,
    testing::Values(
        Case{"tan_with_poles", "", {"fx=tan(x)", "xmin=0", "xmax=10", "ymin=-5", "ymax=5", "dx=1"}, 2.5},
        Case{"floor_with_jumps", "", {"fx=floor(x)", "xmin=0", "xmax=4.5", "da=n"}, 2.5},
        Case{"polar_rose", "", {"rho=cos(4*t)", "tol=0.01", "pn=y", "dx=0.5", "dy=0.5"}, 2.5},
        Case{"parametric_circle", "", {"xt=cos(t)", "yt=sin(t)", "w=50", "h=50"}, 2.5}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });
