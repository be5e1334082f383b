// plotwright's SVG pictures: the same bytes as the picture that plotpreview
// draws from the script of the same run, and well-formed XML.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "script_reader.hpp"
#include "svg_writer.hpp"

namespace {

using e2e::Folder;

e2e::RunResult run_in(const Folder& f, std::vector<std::string> args) {
  e2e::RunRequest request;
  request.args = std::move(args);
  request.cwd = f.dir;
  return e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
}

// Python's own XML parser takes the file whole; its message when it does not.
std::string xml_problem(const std::string& path) {
  const std::string command = "python3 -c 'import sys, xml.etree.ElementTree as t; t.parse(sys.argv[1])' '" +
                              path + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
  return pclose(pipe) == 0 ? "" : "not XML: " + text;
}

struct Case {
  const char* name;
  std::string table;
  std::vector<std::string> args;  // besides if= and of=
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SvgAndScript : public testing::TestWithParam<Case> {};

TEST_P(SvgAndScript, DrawTheSamePicture) {
  const Case& c = GetParam();
  Folder f;
  // A curve given by expressions has no table.
  const std::vector<std::string> input =
      c.table.empty() ? std::vector<std::string>{} : std::vector<std::string>{"if=in.txt"};
  if (!c.table.empty()) e2e::write_file(f.path("in.txt"), c.table);
  std::vector<std::string> script_args = input;
  script_args.push_back("of=plot.scr");
  script_args.insert(script_args.end(), c.args.begin(), c.args.end());
  std::vector<std::string> svg_args = input;
  svg_args.push_back("of=plot.svg");
  svg_args.insert(svg_args.end(), c.args.begin(), c.args.end());
  const e2e::RunResult scr = run_in(f, script_args);
  ASSERT_EQ(scr.status, 0) << scr.err;
  const e2e::RunResult svg = run_in(f, svg_args);
  ASSERT_EQ(svg.status, 0) << svg.err;
  // Thousands of ticks are warned of, alike in both formats.
  EXPECT_EQ(svg.err, scr.err);
  const std::string picture = e2e::read_text_file(f.path("plot.svg"));
  EXPECT_EQ(picture, script_preview::write_svg(script_preview::read_script(
                         e2e::read_text_file(f.path("plot.scr")))));
  EXPECT_EQ(xml_problem(f.path("plot.svg")), "");
  // U+FFFE and U+FFFF, which XML 1.0 does not allow, never stand in it.
  EXPECT_EQ(picture.find("\xef\xbf\xbe"), std::string::npos);
  EXPECT_EQ(picture.find("\xef\xbf\xbf"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Plots, SvgAndScript,
    testing::Values(
        Case{"axes_ticks_numbers_names", "-2 -1\n8 4\n",
             {"dx=2", "dy=1", "pn=y", "xl=x", "yl=y"}},
        // Pieces of one vertex between points outside draw nothing.
        Case{"clipped_curve", "-2 -1\n8 4\n3 1\n4 9\n5 2\n6 9\n7 3\n7.5 2\n", {"ymax=4", "dx=1"}},
        Case{"names_in_any_language_with_markup",
             "0 0\n1 1\n",
             {"xl=Spannung in \xc2\xb5V <&>", "yl=\xd0\xa2\xd0\xbe\xd0\xba \"\xd0\xbc\xd0\x90\"",
              "th=4"}},
        // Characters that XML 1.0 does not allow: U+FFFD in their place.
        Case{"names_with_characters_xml_forbids",
             "0 0\n1 1\n",
             {"xl=a\xef\xbf\xbe b", "yl=\xef\xbf\xbf\xef\xbf\xbd\xef\xbf\xbc \xf4\x8f\xbf\xbf"}},
        Case{"without_axes", "0 0\n1 1\n2 4\n", {"da=n", "dx=1", "pn=y", "xl=x"}},
        Case{"every_point_outside", "0 0\n1 1\n2 4\n3 9\n", {"xmin=10", "xmax=20"}},
        Case{"window_below_zero", "-10 -5\n-6 -1\n",
             {"w=40", "h=300", "dx=1", "dy=1", "pn=y", "th=1"}},
        // Thousands of y ticks: some lie where the script's six decimals round
        // a pixel's two the other way; the picture takes the script's numbers.
        Case{"ticks_at_pixel_edges", "0 964\n0.08 0.07\n", {"dy=0.2"}},
        Case{"bundled_sine", e2e::read_file(EXAMPLES_DIR "/sine.txt"),
             {"dx=1", "dy=0.5", "pn=y", "xl=t", "yl=sin t"}}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(Svg, CharactersThatXmlForbidsAreWrittenAsTheReplacementCharacter) {
  Folder f;
  e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
  ASSERT_EQ(
      run_in(f, {"if=in.txt", "of=plot.svg", "xl=a\xef\xbf\xbe b", "yl=\xef\xbf\xbf"}).status, 0);
  const std::string picture = e2e::read_text_file(f.path("plot.svg"));
  EXPECT_NE(picture.find(">a\xef\xbf\xbd b<"), std::string::npos) << picture;
  EXPECT_NE(picture.find(">\xef\xbf\xbd<"), std::string::npos) << picture;
}

// Without th= the picture's texts are 2.5% of the plot's smaller side high:
// the picture of a plot of 10 by 4 is that of its script with th=0.1.
TEST(Svg, TextHeightFollowsTheSizeOfThePlot) {
  Folder f;
  e2e::write_file(f.path("in.txt"), "0 0\n1 1\n");
  const std::vector<std::string> args = {"if=in.txt", "w=10", "h=4", "xl=x", "dx=0.5", "pn=y"};
  std::vector<std::string> svg_args = args;
  svg_args.push_back("fmt=SVG");
  const e2e::RunResult svg = run_in(f, svg_args);
  ASSERT_EQ(svg.status, 0) << svg.err;
  std::vector<std::string> script_args = args;
  script_args.push_back("th=0.1");
  const e2e::RunResult script = run_in(f, script_args);
  ASSERT_EQ(script.status, 0) << script.err;
  EXPECT_EQ(svg.out, script_preview::write_svg(script_preview::read_script(script.out)));
}

// A table of 4 MiB or more in a file is read in chunks, and its picture keeps
// the vertices in a scratch file while it is written: the same picture as
// that of the same table from a pipe, held in memory, and as plotpreview
// draws from the script, whether it goes to a file or to standard output,
// with nothing left beside the output nor in the folder for temporary files.
// The windows break the curve at every few points, leaving pieces of one
// vertex, and so do the nan pairs.
TEST(Svg, TableInAFileIsThePictureOfTheSameTableFromAPipe) {
  const struct {
    const char* name;
    int points;
    std::vector<std::string> args;
  } cases[] = {
      {"the whole table", 200000, {"dx=20000", "dy=1", "pn=y", "xl=x"}},
      {"forced limits on both axes", 230000,
       {"xmin=1000", "xmax=220000", "ymin=-2", "ymax=2.5", "dx=50000", "dy=1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string table;
    char line[64];
    for (int i = 0; i < c.points; ++i) {
      if (i % 1013 == 500) table += "nan nan\n";
      std::snprintf(line, sizeof line, "%d %.17g\n", i, (i * 7919 % 1009) / 100.0 - 5);
      table += line;
    }
    ASSERT_GE(table.size(), std::size_t{4} << 20);
    Folder f;
    e2e::write_file(f.path("in.txt"), table);
    std::filesystem::create_directory(f.path("tmp"));
    const auto run = [&](std::vector<std::string> args, const std::string& stdin_data) {
      e2e::RunRequest request;
      request.args = std::move(args);
      request.args.insert(request.args.end(), c.args.begin(), c.args.end());
      request.cwd = f.dir;
      request.stdin_data = stdin_data;
      // wine keeps files of its own in TMPDIR; the Windows programs read a table once.
      if (!e2e::on_wine()) request.env = {"TMPDIR=" + f.path("tmp")};
      const e2e::RunResult result = e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(result.err, "");
      return result;
    };
    run({"if=in.txt", "of=file.svg"}, "");
    run({"if=stdin", "of=pipe.svg"}, table);
    run({"if=in.txt", "of=plot.scr"}, "");
    const std::string to_stdout = run({"if=in.txt", "fmt=svg"}, "").out;
    const std::string picture = e2e::read_text_file(f.path("file.svg"));
    EXPECT_NE(picture.find("<polyline"), std::string::npos);
    EXPECT_TRUE(picture == e2e::read_text_file(f.path("pipe.svg")));
    EXPECT_TRUE(picture == to_stdout);
    EXPECT_TRUE(picture == script_preview::write_svg(script_preview::read_script(
                               e2e::read_text_file(f.path("plot.scr")))));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(f.dir)) {
      left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"file.svg", "in.txt", "pipe.svg", "plot.scr", "tmp"}));
    if (!e2e::on_wine()) {
      EXPECT_TRUE(std::filesystem::is_empty(f.path("tmp")));
    }
  }
}

// A scratch file that can not be made or written is a write error of the
// output, before the first byte of it: in the folder for temporary files,
// for standard output, where there is none; beside a named output, past the
// size limit of files (ulimit -f; the program ignores SIGXFSZ). The named
// output is left existing and empty, and nothing beside it.
TEST(Svg, AScratchFileThatFailsIsAWriteError) {
  if (e2e::on_wine()) GTEST_SKIP() << "tables are read once on Windows";
  std::string table;
  for (int i = 0; i < 500000; ++i) {
    table += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
  }
  ASSERT_GE(table.size(), std::size_t{4} << 20);
  const struct {
    const char* name;
    std::vector<std::string> args;  // after if=in.txt
    std::string tmpdir;             // in the test's folder
    bool limit_file_size;
    const char* failed;  // the output named in the message
  } cases[] = {
      {"no folder for temporary files", {"fmt=svg"}, "no such folder", false, "stdout"},
      {"past the size limit of files", {"of=out.svg"}, "", true, "out.svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    e2e::write_file(f.path("in.txt"), table);
    e2e::RunRequest request;
    request.args = {"if=in.txt"};
    request.args.insert(request.args.end(), c.args.begin(), c.args.end());
    request.cwd = f.dir;
    if (!c.tmpdir.empty()) request.env = {"TMPDIR=" + f.path(c.tmpdir)};
    std::vector<std::string> command = e2e::program_command("PLOTWRIGHT");
    if (c.limit_file_size) {
      command.insert(command.begin(), {"sh", "-c", "ulimit -f 2048; exec \"$@\"", "sh"});
    }
    const e2e::RunResult result = e2e::run_program(command, request);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(std::string("error: Can not write output file ") + c.failed),
              std::string::npos)
        << result.err;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(f.dir)) {
      left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    if (c.limit_file_size) {
      EXPECT_EQ(left, (std::vector<std::string>{"in.txt", "out.svg"}));
      EXPECT_EQ(e2e::read_file(f.path("out.svg")), "");
    } else {
      EXPECT_EQ(left, std::vector<std::string>{"in.txt"});
    }
  }
}

}  // namespace

// Curves given by expressions, sampled to the drawing's tolerance: poles and
// jumps break them, the window's edges end their pieces.
INSTANTIATE_TEST_SUITE_P(
    Functions, SvgAndScript,
    testing::Values(
        Case{"tan_with_poles", "", {"fx=tan(x)", "xmin=0", "xmax=10", "ymin=-5", "ymax=5", "dx=1"}},
        Case{"floor_with_jumps", "", {"fx=floor(x)", "xmin=0", "xmax=4.5", "da=n"}},
        Case{"polar_rose", "", {"rho=cos(4*t)", "tol=0.01", "pn=y", "dx=0.5", "dy=0.5"}},
        Case{"parametric_circle", "", {"xt=cos(t)", "yt=sin(t)", "w=50", "h=50"}}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });
