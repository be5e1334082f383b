// Runs the built plotpreview program on small scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string read_all(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string temp_path(const std::string& name) {
  // Tests may run at the same time: each has files of its own.
  return testing::TempDir() + "plotpreview_test_" +
         testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

void write_all(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

// Runs the program with `arguments` (already quoted for the shell).
ProgramRun run_program(const std::string& arguments) {
  const std::string out = temp_path("stdout");
  const std::string err = temp_path("stderr");
  const std::string command = std::string("'") + PLOTPREVIEW_PROGRAM + "' " + arguments + " >'" +
                              out + "' 2>'" + err + "' </dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun result;
  if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  result.out = read_all(out);
  result.err = read_all(err);
  return result;
}

TEST(Plotpreview, CleanScriptGivesStatusZeroAndWritesThePicture) {
  const std::string script = temp_path("clean.scr");
  const std::string svg = temp_path("clean.svg");
  write_all(script,
            "; plot\nosnap off pline 0,0 1,1 \npline_break(THIS_IS_NOT_ERROR)\nosnap int,end ");
  std::remove(svg.c_str());
  const ProgramRun result = run_program("'" + script + "' '" + svg + "'");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, script +
                            ": line 3, byte 32: note: the writer's marker for a curve with "
                            "no visible point; nothing drawn\n");
  const std::string picture = read_all(svg);
  EXPECT_TRUE(picture.starts_with("<?xml")) << picture;
  EXPECT_NE(picture.find("<polyline points=\"20.00,780.00 780.00,20.00\"/>"), std::string::npos)
      << picture;
}

TEST(Plotpreview, AnomaliesGiveStatusOneInScriptOrderAndThePictureOnStdout) {
  const std::string script = temp_path("faulty.scr");
  write_all(script, "osnap off pline 0,0 1,1\nosnap int,end ");
  const ProgramRun result = run_program("'" + script + "'");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, script + ": line 1, byte 10: pline left open at the end of the script\n" +
                            script + ": line 2, byte 24: pline point wants x,y, got \"osnap\"\n" +
                            script + ": line 2, byte 30: pline point wants x,y, got \"int,end\"\n");
  EXPECT_TRUE(result.out.starts_with("<?xml")) << result.out;
}

// A word of its own asks for the help text or the version, wherever it
// stands; what only begins like one is a script name.
TEST(Plotpreview, HelpAndVersionGiveStatusZero) {
  const ProgramRun help = run_program("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: plotpreview SCRIPT [SVG]\n")) << help.out;
  EXPECT_EQ(help.err, "");
  const struct {
    const char* arguments;
    std::string out;
  } cases[] = {
      {"-h", help.out},
      {"a.scr --help", help.out},
      {"a.scr b.svg c -h", help.out},
      {"--version", "plotpreview v0.09\n"},
      {"--version --help", "plotpreview v0.09\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = run_program(c.arguments);
    EXPECT_EQ(r.status, 0) << c.arguments;
    EXPECT_EQ(r.out, c.out) << c.arguments;
    EXPECT_EQ(r.err, "") << c.arguments;
  }
  const ProgramRun dash = run_program("-hx");
  EXPECT_EQ(dash.status, 2);
  EXPECT_EQ(dash.err, "plotpreview: can not read script -hx\n");
}

TEST(Plotpreview, UsageAndFileErrorsGiveStatusTwo) {
  EXPECT_EQ(run_program("").status, 2);
  EXPECT_EQ(run_program("a b c").status, 2);
  const ProgramRun missing = run_program("'" + temp_path("no such file.scr") + "'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "plotpreview: can not read script " + temp_path("no such file.scr") + "\n");
  const std::string script = temp_path("ok.scr");
  write_all(script, "osnap off ");
  const ProgramRun unwritable =
      run_program("'" + script + "' '" + testing::TempDir() + "no/such/dir.svg'");
  EXPECT_EQ(unwritable.status, 2);
}

}  // namespace
