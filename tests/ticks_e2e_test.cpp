// Ticks chosen for the reader (auto=), the warning for given steps that do
// not read, the decimal mark, and logarithmic axes, run as a user runs
// plotwright. The drawings are read back by ezdxf and the steps judged by
// matplotlib (tick_check.py); the scripts by plotpreview's reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "script_reader.hpp"
#include "skips.hpp"
#include "svg_writer.hpp"

namespace {

using e2e::Folder;

e2e::RunResult run_in(const Folder& f, std::vector<std::string> args) {
  e2e::RunRequest request;
  request.args = std::move(args);
  request.cwd = f.dir;
  return e2e::run_program(e2e::program_command("PLOTWRIGHT"), request);
}

// What `command` prints, and whether it ended well.
struct Shell {
  std::string out;
  bool ok = false;
};

Shell shell(const std::string& command) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  Shell s;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) s.out.append(chunk, n);
  s.ok = pclose(pipe) == 0;
  return s;
}

// Debian's own python, where python3-ezdxf and python3-matplotlib install.
std::string python() {
  return e2e::file_exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// tick_check.py's report of `mode` with `more` arguments, in `f`.
Shell tick_check(const Folder& f, const std::string& mode, const std::string& more = "") {
  const std::vector<std::string> plotwright = e2e::program_command("PLOTWRIGHT");
  return shell(python() + " '" TICK_CHECK "' " + mode + " '" + plotwright.back() + "' '" + f.dir +
               "' " + more);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

bool starts(const std::string& line, const char* word) { return line.rfind(word, 0) == 0; }

bool needs_python(const Shell& s) {
  return s.out.find("ModuleNotFoundError") != std::string::npos;
}

// Over ranges from real tables the steps are those matplotlib takes for as
// many intervals, or a neighbour on the 1, 2, 2.5, 5 ladder, and no number
// overlaps another or a name.
TEST(AutomaticSteps, AgreeWithMatplotlibAndNeverOverlap) {
  if (e2e::on_wine()) GTEST_SKIP() << "python runs on the build machine";
  Folder f;
  const Shell s = tick_check(f, "judge");
  if (needs_python(s)) E2E_NEEDS("python3-ezdxf and python3-matplotlib: " + s.out);
  ASSERT_TRUE(s.ok) << s.out;
  int agree = -1;
  int total = 0;
  for (const std::string& line : lines_of(s.out)) {
    EXPECT_FALSE(starts(line, "overlap") || starts(line, "error")) << line;
    std::sscanf(line.c_str(), "agree %d of %d", &agree, &total);
  }
  EXPECT_GE(total, 60) << s.out;
  EXPECT_GE(agree * 10, total * 9) << s.out;
}

// A thousand random tables, windows, plot sizes and text heights: no two
// numbers of a drawing overlap by the width model.
TEST(AutomaticSteps, NumbersNeverOverlapInAThousandRandomPlots) {
  if (e2e::on_wine()) GTEST_SKIP() << "python runs on the build machine";
  Folder f;
  const Shell s = tick_check(f, "random", "1000 27");
  if (needs_python(s)) E2E_NEEDS("python3-ezdxf: " + s.out);
  ASSERT_TRUE(s.ok) << s.out;
  int checked = 0;
  for (const std::string& line : lines_of(s.out)) {
    EXPECT_FALSE(starts(line, "overlap") || starts(line, "error")) << line;
    std::sscanf(line.c_str(), "checked %d", &checked);
  }
  EXPECT_GE(checked, 900) << s.out;
}

const char y_to_2000[] = "0 0\n5 125\n10 500\n15 1125\n20 2000\n";

// The tick numbers of a script as the command line reads them, in order.
std::vector<std::string> numbers_of(const std::string& script) {
  std::vector<std::string> numbers;
  const script_preview::ScriptReading r = script_preview::read_script(script);
  for (const script_preview::Text& t : r.texts) {
    if (t.justification == script_preview::Justification::tr) numbers.push_back(t.lines.at(0));
  }
  return numbers;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// The steps chosen, the note that tells them, and the numbers in one form.
TEST(AutomaticSteps, ChooseTellAndWriteOneFormPerAxis) {
  const struct {
    const char* table;
    std::vector<std::string> args;
    const char* note;  // the line on standard error
    const char* numbers;
  } cases[] = {
      {y_to_2000, {"auto=xy", "pn=y"}, "automatic steps dx=2.5, dy=500",
       "0.0 2.5 5.0 7.5 10.0 12.5 15.0 17.5 20.0 0 500 1000 1500 2000"},
      // A given step wins on its axis, with its "%g" numbers.
      {y_to_2000, {"auto=xy", "dx=5", "pn=y"}, "automatic steps dy=500",
       "0 5 10 15 20 0 500 1000 1500 2000"},
      {"0 0\n1 -1\n2 0.5\n", {"auto=y", "pn=y"}, "automatic steps dy=0.25",
       "-1.00 -0.75 -0.50 -0.25 0.00 0.25 0.50"},
      // Beyond a million one exponent form.
      {"0 0\n1 2000000\n", {"auto=y", "pn=y"}, "automatic steps dy=500000",
       "0.0e+00 5.0e+05 1.0e+06 1.5e+06 2.0e+06"},
      {"0 0\n1 1e-9\n", {"auto=y", "pn=y"}, "automatic steps dy=2e-10",
       "0.0e+00 2.0e-10 4.0e-10 6.0e-10 8.0e-10 1.0e-09"},
      // The decimal mark, for automatic and for given steps.
      {"0 0\n1 -1\n2 0.5\n", {"auto=y", "pn=y", "dm=,", "th=5"}, "automatic steps dy=0.5",
       "-1,0 -0,5 0,0 0,5"},
      {"0 0\n1 1\n", {"dy=0.25", "pn=y", "dm=,", "h=200"}, nullptr, "0 0,25 0,5 0,75 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.args));
    Folder f;
    e2e::write_file(f.path("in.txt"), c.table);
    std::vector<std::string> args = {"if=in.txt", "of=plot.scr"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const e2e::RunResult r = run_in(f, args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.note ? std::string("plotwright v0.09 note: ") + c.note + "\n" : "");
    EXPECT_EQ(joined(numbers_of(e2e::read_text_file(f.path("plot.scr")))), c.numbers);
  }
}

// A given step whose numbers overlap, or that gives more than 1000 ticks, is
// told with a step that fits; the script, the status and the closing message
// stay those of the run.
TEST(GivenSteps, ThatDoNotReadAreWarnedOf) {
  const struct {
    const char* table;
    std::vector<std::string> args;
    const char* warning;  // empty: none
  } cases[] = {
      {"0 0\n0.002 1\n", {"dx=0.0001", "pn=y"},
       "x tick numbers overlap at dx=0.0001: dx=0.00025 fits, or auto=x chooses a step"},
      {"0 0\n1 1000\n", {"dx=1", "dy=0.5", "pn=y"},
       "y axis would get 2001 ticks at dy=0.5: dy=50 fits, or auto=y chooses a step"},
      // Too many ticks are told with numbers off too.
      {"0 0\n1 1000\n", {"dy=0.5"},
       "y axis would get 2001 ticks at dy=0.5: dy=25 fits, or auto=y chooses a step"},
      // Numbers off: marks that crowd are no collision.
      {"0 0\n0.002 1\n", {"dx=0.0001"}, ""},
      {"0 0\n10 1\n", {"dx=1", "dy=0.5", "pn=y"}, ""},
      // Without axes nothing is drawn that could collide.
      {"0 0\n1 1000\n", {"dy=0.5", "da=n"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.args));
    Folder f;
    e2e::write_file(f.path("in.txt"), c.table);
    std::vector<std::string> args = {"if=in.txt", "of=plot.scr"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const e2e::RunResult r = run_in(f, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Script was created successfully\nThank you for using plotwright v0.09\n");
    EXPECT_EQ(r.err, *c.warning ? std::string("plotwright v0.09 warning: ") + c.warning + "\n" : "");
  }
}

// A table over five decades on a logarithmic x axis: the decades stand at
// equal distances in all three formats, and a point at or below zero breaks
// the curve as a point that is not a number does.
TEST(LogAxes, DrawDecadesInEveryFormat) {
  Folder f;
  e2e::write_file(f.path("in.txt"), "1 1\n10 2\n0 3\n100 4\n1000 5\n10000 6\n100000 7\n");
  const std::vector<std::string> options = {"log=x", "pn=y", "dy=1", "w=100"};
  std::vector<std::string> args = {"if=in.txt", "of=plot.scr"};
  args.insert(args.end(), options.begin(), options.end());
  const e2e::RunResult scr = run_in(f, args);
  ASSERT_EQ(scr.status, 0) << scr.err;
  EXPECT_EQ(scr.err,
            "plotwright v0.09 note: 1 point at or below zero on a logarithmic axis left out of the "
            "curve\n");
  const std::string script = e2e::read_text_file(f.path("plot.scr"));
  EXPECT_NE(script.find("; Arg_min=1, Arg_max=100000\n"), std::string::npos);
  const script_preview::ScriptReading reading = script_preview::read_script(script);
  ASSERT_TRUE(script_preview::reads_cleanly(reading)) << script_preview::summarize(reading);
  // Five decades over 100 units: 20 a decade, 1 at 0, 10 at 20, ...
  std::vector<std::string> decades;
  for (const script_preview::Text& t : reading.texts) {
    if (t.justification != script_preview::Justification::tr) continue;
    if (t.insertion.y < 0 && std::fabs(std::fmod(t.insertion.x, 20.0)) < 1e-9) {
      decades.push_back(t.lines.at(0) + "@" + std::to_string(static_cast<int>(t.insertion.x)));
    }
  }
  EXPECT_EQ(joined(decades), "1@0 10@20 100@40 1000@60 10000@80 100000@100");
  // 1 and 10, then 100 to 100000 after the point at 0.
  ASSERT_EQ(reading.polylines.size(), 2u);
  EXPECT_EQ(reading.polylines[0].vertices.size(), 2u);
  EXPECT_EQ(reading.polylines[1].vertices.size(), 4u);
  EXPECT_NEAR(reading.polylines[1].vertices[0].x, 40.0, 1e-6);

  // The picture is the one plotpreview draws from the script.
  args[1] = "of=plot.svg";
  const e2e::RunResult svg = run_in(f, args);
  ASSERT_EQ(svg.status, 0) << svg.err;
  EXPECT_EQ(svg.err, scr.err);
  EXPECT_EQ(e2e::read_text_file(f.path("plot.svg")), script_preview::write_svg(reading));

  // ezdxf finds the decade numbers where the script put them.
  args[1] = "of=plot.dxf";
  const e2e::RunResult dxf = run_in(f, args);
  ASSERT_EQ(dxf.status, 0) << dxf.err;
  const Shell read = shell("PYTHONIOENCODING=utf-8 " + python() + " '" READ_DXF "' '" +
                           f.path("plot.dxf") + "'");
  if (needs_python(read)) E2E_NEEDS("python3-ezdxf: " + read.out);
  ASSERT_TRUE(read.ok) << read.out;
  for (const char* decade : {"0.0 -3.0", "20.0 -3.0", "40.0 -3.0", "60.0 -3.0", "100.0 -3.0"}) {
    EXPECT_NE(read.out.find(std::string(" ") + decade + " "), std::string::npos)
        << decade << "\n" << read.out;
  }
  EXPECT_NE(read.out.find(" 100000\n"), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("audit 0 0"), std::string::npos) << read.out;
}

// Values that a logarithmic axis can not show.
TEST(LogAxes, RefuseLimitsAtOrBelowZero) {
  const struct {
    const char* table;
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {"1 1\n2 2\n", {"log=y", "ymin=0"}, "ymin must be a positive value on a logarithmic axis"},
      {"1 1\n2 2\n", {"log=x", "xmax=-1"}, "Wrong range parameters:"},
      {"-1 1\n0 2\n", {"log=x"},
       "Input file has no point with positive values for the logarithmic axis"},
      {"1 1\n2 2\n", {"log=z"}, "log must be x, y or xy"},
      {"1 1\n2 2\n", {"auto=xyz"}, "auto must be x, y or xy"},
      {"1 1\n2 2\n", {"dm=;"}, "dm must be '.' or ','"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.args));
    Folder f;
    e2e::write_file(f.path("in.txt"), c.table);
    std::vector<std::string> args = {"if=in.txt", "of=plot.scr"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const e2e::RunResult r = run_in(f, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n', std::string("plotwright v0.09 error: ").size())),
              std::string("plotwright v0.09 error: ") + c.error);
  }
}

}  // namespace
