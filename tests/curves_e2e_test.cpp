// Several tables in one plot (add=, several drops): one window for all, a
// curve each in its own colour, on a layer of its own in the DXF, a legend
// with cn=; the script read back by plotpreview's model of the command
// line, the DXF by ezdxf, the SVG compared with plotpreview's picture of
// the script.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "script_reader.hpp"
#include "svg_writer.hpp"

namespace {

using e2e::Folder;

e2e::RunResult run_in(const Folder& f, std::vector<std::string> args,
                      const std::string& input = {}) {
  e2e::RunRequest request;
  request.args = std::move(args);
  request.cwd = f.dir;
  request.stdin_data = input;
  return e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
}

std::string error_of(const std::string& message) {
  return "plotwright v0.09 error: " + message + "\n\n";
}

// The first lines of standard error: the error line and what follows it
// before the usage text.
std::string error_head(const std::string& err) {
  return err.substr(0, err.find("Usage:"));
}

// Five small tables, each its own shape, x from -2 to 6 and y from -5 to 9
// over all of them.
const char* const tables[] = {
    "0 0\n1 1\n2 4\n3 9\n",
    "-2 -5\n0 1\n1 -1\n",
    "1 2\n6 3\n",
    "0 5\n2 5\n4 5\n",
    "3 -1\n4 0\n5 1\n",
};

std::string table_name(std::size_t i) { return "t" + std::to_string(i + 1) + ".txt"; }

// if= for the first table, add= for the others.
std::vector<std::string> table_args(Folder& f, std::size_t count) {
  std::vector<std::string> args;
  for (std::size_t i = 0; i < count; ++i) {
    e2e::write_file(f.path(table_name(i)), tables[i]);
    args.push_back((i == 0 ? "if=" : "add=") + table_name(i));
  }
  return args;
}

// What ezdxf reads: the lines of read_dxf.py of the kinds asked for.
std::vector<std::string> dxf_items(const std::string& path, const std::string& kind) {
  const std::string command = "PYTHONIOENCODING=utf-8 " +
                              std::string(e2e::file_exists("/usr/bin/python3") ? "/usr/bin/python3"
                                                                                : "python3") +
                              " '" READ_DXF "' '" + path + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
  EXPECT_EQ(pclose(pipe), 0) << text;
  std::vector<std::string> items;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(kind + " ")) items.push_back(line.substr(kind.size() + 1));
  }
  return items;
}

std::string first_word(const std::string& text) { return text.substr(0, text.find(' ')); }

// Two and five tables in each format: the header counts every point and
// shows the window that holds them all; each curve takes its colour in turn
// (1, 150, 94, 200, 32), and the script sets the colour back before the closing
// object snap.
TEST(Curves, EachTableIsACurveInItsOwnColourInEveryFormat) {
  const std::vector<int> palette = {1, 150, 94, 200, 32};
  for (const std::size_t count : {std::size_t{2}, std::size_t{5}}) {
    SCOPED_TRACE(count);
    Folder f;
    std::vector<std::string> args = table_args(f, count);
    std::size_t points = 0;
    for (std::size_t i = 0; i < count; ++i) {
      for (const char c : std::string(tables[i])) points += c == '\n' ? 1 : 0;
    }

    std::vector<std::string> scr = args;
    scr.push_back("of=plot.scr");
    const e2e::RunResult script_run = run_in(f, scr);
    ASSERT_EQ(script_run.status, 0) << script_run.err;
    EXPECT_EQ(script_run.err, "");
    const std::string script = e2e::read_text_file(f.path("plot.scr"));
    EXPECT_NE(script.find("; n=" + std::to_string(points) + "\n"), std::string::npos);
    EXPECT_NE(script.find(count == 2 ? "; Arg_min=-2, Arg_max=3\n; Fun_min=-5, Fun_max=9\n"
                                     : "; Arg_min=-2, Arg_max=6\n; Fun_min=-5, Fun_max=9\n"),
              std::string::npos)
        << script;
    EXPECT_TRUE(script.ends_with("\ncolor bylayer osnap int,end ")) << script;
    const script_preview::ScriptReading reading = script_preview::read_script(script);
    EXPECT_TRUE(script_preview::reads_cleanly(reading)) << script_preview::summarize(reading);
    ASSERT_EQ(reading.polylines.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(reading.polylines[i].colour, palette[i]) << i;
    }
    EXPECT_EQ(reading.colour, std::nullopt);  // BYLAYER again at the end

    // The same in English command names, which read alike.
    std::vector<std::string> english = scr;
    english.push_back("en=y");
    ASSERT_EQ(run_in(f, english).status, 0);
    const std::string english_script = e2e::read_text_file(f.path("plot.scr"));
    EXPECT_TRUE(english_script.ends_with("\n_.color _bylayer _.osnap _int,_end "));
    const script_preview::ScriptReading english_reading =
        script_preview::read_script(english_script);
    EXPECT_TRUE(script_preview::reads_cleanly(english_reading))
        << script_preview::summarize(english_reading);
    ASSERT_EQ(english_reading.polylines.size(), reading.polylines.size());
    for (std::size_t i = 0; i < reading.polylines.size(); ++i) {
      EXPECT_EQ(english_reading.polylines[i].vertices, reading.polylines[i].vertices);
      EXPECT_EQ(english_reading.polylines[i].colour, reading.polylines[i].colour);
    }

    std::vector<std::string> dxf = args;
    dxf.push_back("of=plot.dxf");
    ASSERT_EQ(run_in(f, dxf).status, 0);
    std::vector<std::string> layers;
    for (const std::string& layer : dxf_items(f.path("plot.dxf"), "layer")) {
      if (layer.starts_with("CURVE")) layers.push_back(layer);
    }
    std::vector<std::string> expected_layers;
    for (std::size_t i = 0; i < count; ++i) {
      expected_layers.push_back((i == 0 ? std::string("CURVE") : "CURVE_" + std::to_string(i + 1)) +
                                " " + std::to_string(palette[i]));
    }
    EXPECT_EQ(layers, expected_layers);
    std::vector<std::string> polyline_layers;
    for (const std::string& p : dxf_items(f.path("plot.dxf"), "polyline")) {
      polyline_layers.push_back(first_word(p));
    }
    std::vector<std::string> expected_polylines;
    for (std::size_t i = 0; i < count; ++i) expected_polylines.push_back(first_word(expected_layers[i]));
    EXPECT_EQ(polyline_layers, expected_polylines);
    EXPECT_EQ(dxf_items(f.path("plot.dxf"), "audit"), std::vector<std::string>{"0 0"});

    std::vector<std::string> svg = args;
    svg.push_back("of=plot.svg");
    ASSERT_EQ(run_in(f, svg).status, 0);
    const std::string picture = e2e::read_text_file(f.path("plot.svg"));
    EXPECT_EQ(picture, script_preview::write_svg(reading));
    // The first curve keeps the picture's curve colour, the others name theirs.
    EXPECT_NE(picture.find("<polyline points="), std::string::npos);
    EXPECT_NE(picture.find("<polyline stroke=\"#007fff\" points="), std::string::npos);
  }
}

// The window holds every table; forced limits clip every curve alike.
TEST(Curves, TheWindowFitsAllTablesAndForcedLimitsClipEach) {
  Folder f;
  std::vector<std::string> args = table_args(f, 2);
  args.insert(args.end(), {"da=n", "ymax=5"});
  const e2e::RunResult r = run_in(f, args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e2e::mask_time(r.out).substr(e2e::mask_time(r.out).find("; n=")),
            "; n=7\n; Arg_min=-2, Arg_max=3\n; Fun_min=-5, Fun_max=5\n"
            "osnap off color 1 pline 60.000000,50.000000 90.000000,60.000000 "
            "120.000000,90.000000 \n"
            "color 150 pline 0.000000,0.000000 60.000000,60.000000 90.000000,40.000000 \n"
            "color bylayer osnap int,end ");
}

// A table that can not be read ends the run before the output is written,
// naming the table; an input that can not be opened leaves the output
// uncreated; standard input is read once at most.
TEST(Curves, ATableThatFailsIsAnErrorNamingIt) {
  Folder f;
  e2e::write_file(f.path("a.txt"), tables[0]);
  e2e::write_file(f.path("empty.txt"), "");
  e2e::write_file(f.path("one.txt"), "1 2\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string error;  // the lines before the usage text
    bool output_made;   // out.scr exists (and is empty) afterwards
  } cases[] = {
      {"empty second",
       {"if=a.txt", "add=empty.txt", "of=out.scr"},
       error_of("empty.txt: Input file is empty\nthe input holds no characters"),
       true},
      {"one point", {"if=a.txt", "add=one.txt", "of=out.scr"},
       error_of("one.txt: Amount of points must be two or greater\nthe input ends after one point"),
       true},
      {"the first fails", {"if=empty.txt", "add=a.txt", "of=out.scr"},
       error_of("empty.txt: Input file is empty\nthe input holds no characters"), true},
      {"missing", {"if=a.txt", "add=missing.txt", "of=out.scr"},
       error_of("Input file missing.txt does not exist"), false},
      {"stdin twice", {"if=stdin", "add=STDIN", "of=out.scr"},
       error_of("Standard input can be read only once"), false},
      {"empty add=", {"if=a.txt", "add=", "of=out.scr"}, error_of("No input file"), false},
      {"output is an added table", {"if=a.txt", "add=one.txt", "of=one.txt"},
       error_of("Output file one.txt is the input file"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(f.path("out.scr").c_str());
    const e2e::RunResult r = run_in(f, c.args, "1 2 3 4\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(error_head(r.err), c.error);
    EXPECT_EQ(e2e::file_exists(f.path("out.scr")), c.output_made);
    if (c.output_made) {
      EXPECT_EQ(e2e::read_file(f.path("out.scr")), "");
    }
  }
  EXPECT_EQ(e2e::read_file(f.path("one.txt")), "1 2\n");
}

// One table from standard input among files; a warning of a table names it
// when there are two or more, and not when there is one.
TEST(Curves, WarningsNameTheirTableWhenThereAreSeveral) {
  Folder f;
  e2e::write_file(f.path("a.txt"), "0 0\n1 1\n2 4\nend\n");
  const e2e::RunResult two = run_in(f, {"if=a.txt", "add=stdin"}, "5 5\n6 6\n");
  ASSERT_EQ(two.status, 0) << two.err;
  const e2e::RunResult one = run_in(f, {"if=a.txt"});
  ASSERT_EQ(one.status, 0) << one.err;
  const std::string warning = "plotwright v0.09 warning: ";
  ASSERT_TRUE(one.err.starts_with(warning)) << one.err;
  EXPECT_EQ(two.err, warning + "a.txt: " + one.err.substr(warning.size()));
  EXPECT_NE(two.out.find("; n=5\n"), std::string::npos);
}

// Tables dropped together are one plot, beside the first.
TEST(Curves, SeveralDropsAreOnePlotBesideTheFirst) {
  Folder f;
  table_args(f, 3);
  const e2e::RunResult dropped = run_in(f, {"t1.txt", "t2.txt", "t3.txt"});
  ASSERT_EQ(dropped.status, 0) << dropped.err;
  EXPECT_EQ(dropped.out,
            "Written to t1.scr\nScript was created successfully\nThank you for using plotwright v0.09\n");
  const e2e::RunResult named = run_in(f, {"if=t1.txt", "add=t2.txt", "add=t3.txt"});
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(e2e::mask_time(e2e::read_text_file(f.path("t1.scr"))), e2e::mask_time(named.out));
}

// With cn= a legend: a row per curve with a line in the curve's colour and
// its name, on the layer LEGEND; each curve's layer is its name as a layer's
// name may be. The legend goes to the corner whose box holds no vertex.
TEST(Curves, TheLegendNamesEachCurveInItsColour) {
  Folder f;
  std::vector<std::string> args = table_args(f, 3);
  args.insert(args.end(), {"cn=measured", "cn=theory (1980)", "cn=Ωmega", "of=plot.dxf"});
  const e2e::RunResult r = run_in(f, args);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> layers = dxf_items(f.path("plot.dxf"), "layer");
  EXPECT_EQ(std::vector<std::string>(layers.begin() + 5, layers.begin() + 9),
            (std::vector<std::string>{"MEASURED 1", "THEORY__1980_ 150", "_MEGA 94", "LEGEND 7"}));
  std::vector<std::string> legend_lines;
  for (const std::string& line : dxf_items(f.path("plot.dxf"), "line")) {
    if (line.starts_with("LEGEND ")) legend_lines.push_back(line);
  }
  ASSERT_EQ(legend_lines.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(legend_lines[i].ends_with(" " + std::to_string(std::vector<int>{1, 150, 94}[i])))
        << legend_lines[i];
  }
  std::vector<std::string> names;
  for (const std::string& text : dxf_items(f.path("plot.dxf"), "text")) {
    if (text.starts_with("LEGEND ")) names.push_back(text.substr(text.rfind(' ', text.size()) + 1));
  }
  // The last word of each text.
  EXPECT_EQ(names, (std::vector<std::string>{"measured", "(1980)", "Ωmega"}));

  // The script's legend reads back: three lines in the curves' colours.
  args.back() = "of=plot.scr";
  ASSERT_EQ(run_in(f, args).status, 0);
  const script_preview::ScriptReading reading =
      script_preview::read_script(e2e::read_text_file(f.path("plot.scr")));
  EXPECT_TRUE(script_preview::reads_cleanly(reading)) << script_preview::summarize(reading);
  std::vector<std::optional<int>> line_colours;
  for (const script_preview::Line& line : reading.lines) line_colours.push_back(line.colour);
  // The two axes, then the legend's lines.
  EXPECT_EQ(line_colours, (std::vector<std::optional<int>>{std::nullopt, std::nullopt, 1, 150, 94}));
  ASSERT_GE(reading.texts.size(), 3u);
  EXPECT_EQ(reading.texts[reading.texts.size() - 3].lines, std::vector<std::string>{"measured"});
}

// The corner of the legend: the first of top right, top left, bottom right,
// bottom left whose box holds no vertex; outside the window on the right
// when every corner holds one.
TEST(Curves, TheLegendTakesTheFirstFreeCorner) {
  const struct {
    const char* what;
    const char* table;
    double left;  // of the legend's line, x, in drawing units
    double y;     // of its first row
  } cases[] = {
      // w=150 h=100: text height 2.5, a row 3.75, a name of one letter.
      {"top right free", "0 1\n1 0\n", 150 - 2.5 - 11.5, 100 - 2.5 - 1.875},
      {"top right taken", "0 0\n10 10\n", 2.5, 100 - 2.5 - 1.875},
      {"bottom left only", "0 10\n10 10\n10 0\n", 2.5, 2.5 + 1.875},
      {"every corner taken", "0 0\n0 10\n10 10\n10 0\n", 150 + 5, 100 - 1.875},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    e2e::write_file(f.path("t.txt"), c.table);
    const e2e::RunResult r = run_in(f, {"if=t.txt", "cn=a", "da=n", "of=t.dxf"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = dxf_items(f.path("t.dxf"), "line");
    ASSERT_EQ(lines.size(), 1u);
    std::istringstream in(lines[0]);
    std::string layer;
    double x1 = 0, y1 = 0;
    in >> layer >> x1 >> y1;
    EXPECT_EQ(layer, "LEGEND");
    EXPECT_NEAR(x1, c.left, 1e-9);
    EXPECT_NEAR(y1, c.y, 1e-9);
  }
}

TEST(Curves, CurveNamesAreOnePerCurve) {
  Folder f;
  std::vector<std::string> args = table_args(f, 2);
  args.push_back("cn=one");
  const e2e::RunResult r = run_in(f, args);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(error_head(r.err), error_of("cn= must name every curve: 1 name for 2 curves"));
}

}  // namespace

namespace {

e2e::RunResult sift_in(const Folder& f, std::vector<std::string> args,
                       const std::string& input = {}) {
  e2e::RunRequest request;
  request.args = std::move(args);
  request.cwd = f.dir;
  request.stdin_data = input;
  return e2e::run_program(e2e::program_command("TABLESIFT"), request);
}

// Blocks of a gnuplot table and columns of numpy's: tablesift writes a point
// table for each asked for, the same as a run for that one alone writes, and
// plotwright draws them as one plot.
TEST(CurvesFromOneTable, EachBlockOrColumnIsAPointTableOfItsOwn) {
  const struct {
    const char* what;
    const char* table;
    std::string several;                // block= or y= with +
    std::vector<std::string> singles;   // the same, one at a time
    std::vector<std::string> outputs;   // from of=c.points.txt
  } cases[] = {
      {"gnuplot blocks", "gnuplot_two_curves.txt", "block=1+2", {"block=1", "block=2"},
       {"c-1.points.txt", "c-2.points.txt"}},
      {"gnuplot blocks, the second first", "gnuplot_two_curves.txt", "block=2+1",
       {"block=2", "block=1"}, {"c-2.points.txt", "c-1.points.txt"}},
      {"numpy columns by number", "numpy_columns.txt", "y=2+3", {"y=2", "y=3"},
       {"c-2.points.txt", "c-3.points.txt"}},
      {"numpy columns by title", "numpy_comma.txt", "y=square+exp", {"y=square", "y=exp"},
       {"c-square.points.txt", "c-exp.points.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    const std::string table = std::string(TABLES_DIR) + "/" + c.table;
    const e2e::RunResult r = sift_in(f, {"if=" + table, "of=c.points.txt", c.several});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected_report;
    for (std::size_t i = 0; i < c.singles.size(); ++i) {
      const e2e::RunResult one = sift_in(f, {"if=" + table, "of=one.txt", c.singles[i]});
      ASSERT_EQ(one.status, 0) << one.err;
      EXPECT_EQ(e2e::read_file(f.path(c.outputs[i])), e2e::read_file(f.path("one.txt")));
      const std::string head = "tablesift v0.01: ";
      std::istringstream lines(one.err);
      for (std::string line; std::getline(lines, line);) {
        expected_report += head + c.outputs[i] + ": " + line.substr(head.size()) + "\n";
      }
    }
    EXPECT_EQ(r.err, expected_report);
    EXPECT_FALSE(e2e::file_exists(f.path("c.points.txt")));

    const e2e::RunResult plot =
        run_in(f, {"if=" + c.outputs[0], "add=" + c.outputs[1], "da=n", "of=c.scr"});
    ASSERT_EQ(plot.status, 0) << plot.err;
    const script_preview::ScriptReading reading =
        script_preview::read_script(e2e::read_text_file(f.path("c.scr")));
    EXPECT_TRUE(script_preview::reads_cleanly(reading)) << script_preview::summarize(reading);
    EXPECT_EQ(reading.polylines.size(), 2u);
  }
}

// gnuplot's two curves end to end: the parabola and the line in one window.
TEST(CurvesFromOneTable, TheCurvesOfAGnuplotTableShareAWindow) {
  Folder f;
  const std::string table = std::string(TABLES_DIR) + "/gnuplot_two_curves.txt";
  ASSERT_EQ(sift_in(f, {"if=" + table, "of=g.txt", "block=1+2"}).status, 0);
  const e2e::RunResult plot = run_in(f, {"if=g-1.txt", "add=g-2.txt", "da=n"});
  ASSERT_EQ(plot.status, 0) << plot.err;
  const std::string script = e2e::mask_time(plot.out);
  EXPECT_EQ(script.substr(script.find("; n=")),
            "; n=8\n; Arg_min=0, Arg_max=3\n; Fun_min=-3, Fun_max=9\n"
            "osnap off color 1 pline 0.000000,25.000000 50.000000,33.333333 100.000000,58.333333 "
            "150.000000,100.000000 \n"
            "color 150 pline 0.000000,25.000000 50.000000,16.666667 100.000000,8.333333 "
            "150.000000,0.000000 \n"
            "color bylayer osnap int,end ");
}

// Several point tables need names and a table that can be read again; a
// block that is not there costs every one of them.
TEST(CurvesFromOneTable, SeveralPointTablesAreWrittenAllOrNone) {
  Folder f;
  const std::string table = e2e::read_file(std::string(TABLES_DIR) + "/gnuplot_two_curves.txt");
  e2e::write_file(f.path("two.txt"), table);
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string error;
  } cases[] = {
      {"no of=", {"if=two.txt", "block=1+2"}, "",
       "Several point tables need of= for their names"},
      {"a pipe", {"if=stdin", "of=c.txt", "block=1+2"}, table,
       "Several point tables are read from a file, not from a pipe"},
      {"a block that is not there", {"if=two.txt", "of=c.txt", "block=1+3"}, "",
       "Block 3 is not in the table, which holds 2 blocks"},
      {"an empty part", {"if=two.txt", "of=c.txt", "y=2+"}, "", "Wrong y column"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::RunResult r = sift_in(f, c.args, c.input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tablesift v0.01 error: " + c.error);
    for (const char* name : {"c.txt", "c-1.txt", "c-2.txt", "c-3.txt", "two-1.points.txt"}) {
      EXPECT_FALSE(e2e::file_exists(f.path(name))) << name;
    }
  }
  // Standard input from a file is read again.
  std::string command;
  for (const std::string& word : e2e::program_command("TABLESIFT")) command += "'" + word + "' ";
  command = "cd '" + f.dir + "' && " + command + "if=stdin of=c.txt block=1+2 <two.txt 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(e2e::file_exists(f.path("c-2.txt")));
}

// A dropped table gives its point tables beside it, and the closing message
// names them all.
TEST(CurvesFromOneTable, ADropWritesEachBesideIt) {
  Folder f;
  e2e::write_file(f.path("two.txt"),
                  e2e::read_file(std::string(TABLES_DIR) + "/gnuplot_two_curves.txt"));
  const e2e::RunResult r = sift_in(f, {"two.txt", "block=1+2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Written to two-1.points.txt and two-2.points.txt\n"
            "Table file was converted successfully\nThank you for using tablesift v0.01\n");
}

}  // namespace

namespace {

// A function (fx=) with tables: measured against theory. The function's
// curve comes first, and a table that fails is named.
TEST(CurvesWithAFunction, TheFunctionComesFirstAndTheTablesAfterIt) {
  Folder f;
  e2e::write_file(f.path("measured.txt"), "0 0.1\n1 0.9\n2 3.9\n3 9.2\n");
  e2e::write_file(f.path("empty.txt"), "");
  const e2e::RunResult r =
      run_in(f, {"fx=x^2", "xmin=0", "xmax=3", "add=measured.txt", "da=n", "of=plot.scr"});
  ASSERT_EQ(r.status, 0) << r.err;
  const script_preview::ScriptReading reading =
      script_preview::read_script(e2e::read_text_file(f.path("plot.scr")));
  EXPECT_TRUE(script_preview::reads_cleanly(reading)) << script_preview::summarize(reading);
  ASSERT_GE(reading.polylines.size(), 2u);
  EXPECT_EQ(reading.polylines.front().colour, 1);
  EXPECT_EQ(reading.polylines.back().colour, 150);
  EXPECT_EQ(reading.polylines.back().vertices.size(), 4u);
  const e2e::RunResult bad = run_in(f, {"fx=x^2", "xmin=0", "xmax=3", "add=empty.txt"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(error_head(bad.err),
            error_of("empty.txt: Input file is empty\nthe input holds no characters"));
}

}  // namespace
