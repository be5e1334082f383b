// Runs the built plotpreview program on small scripts, each test in a folder
// of its own that is removed at its end.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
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

// Writes `text` to the file `name`; a failure ends the test with the
// system's reason.
void write_all(const std::string& name, const std::string& text) {
  errno = 0;
  std::FILE* out = std::fopen(name.c_str(), "wb");
  bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
  int error = errno;
  if (out != nullptr && std::fclose(out) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    throw std::runtime_error("can not write the test's file " + name + ": " +
                             (error != 0 ? std::strerror(error) : "a short write"));
  }
}

// A fresh folder under GoogleTest's temporary folder, with a name of its
// own, so that tests and test runs side by side never share a file.
struct Folder {
  std::string dir;
  Folder() {
    std::string pattern = testing::TempDir() + "plotpreview-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("can not make a folder " + pattern + ": " + std::strerror(errno));
    }
    dir = pattern;
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string path(const std::string& name) const { return dir + "/" + name; }

  // Runs the program in this folder with `arguments` (already quoted for the
  // shell) and standard output to `stdout_to` when set, after the shell
  // commands `before` (limits) in the same shell.
  ProgramRun run(const std::string& arguments, const std::string& stdout_to = "",
                 const std::string& before = ":") const {
    const std::string out = stdout_to.empty() ? path("run.stdout") : stdout_to;
    const std::string err = path("run.stderr");
    const std::string command = "cd '" + dir + "' && " + before + "; '" + PLOTPREVIEW_PROGRAM +
                                "' " + arguments + " >'" + out + "' 2>'" + err + "' </dev/null";
    const int raw = std::system(command.c_str());
    ProgramRun result;
    if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    if (stdout_to.empty()) result.out = read_all(out);
    result.err = read_all(err);
    return result;
  }
};

const char usage[] =
    "usage: plotpreview SCRIPT [SVG]\n"
    "Reads the AutoCAD script SCRIPT the way the AutoCAD command line reads it, writes an\n"
    "SVG picture of the drawing to SVG (standard output when not given) and reports every\n"
    "anomaly on standard error, one a line.\n"
    "Exit status: 0 when the script reads cleanly, 1 when it has anomalies, 2 on a usage\n"
    "or file error.\n"
    "--help or -h (and on Windows /?) prints this text, --version the name and version.\n";

TEST(Plotpreview, CleanScriptGivesStatusZeroAndWritesThePicture) {
  const Folder f;
  write_all(f.path("clean.scr"),
            "; plot\nosnap off pline 0,0 1,1 \npline_break(THIS_IS_NOT_ERROR)\nosnap int,end ");
  const ProgramRun result = f.run("clean.scr clean.svg");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "clean.scr: line 3, byte 32: note: the writer's marker for a curve with "
            "no visible point; nothing drawn\n");
  const std::string picture = read_all(f.path("clean.svg"));
  EXPECT_TRUE(picture.starts_with("<?xml")) << picture;
  EXPECT_NE(picture.find("<polyline points=\"20.00,780.00 780.00,20.00\"/>"), std::string::npos)
      << picture;
}

TEST(Plotpreview, AnomaliesGiveStatusOneInScriptOrderAndThePictureOnStdout) {
  const Folder f;
  write_all(f.path("faulty.scr"), "osnap off pline 0,0 1,1\nosnap int,end ");
  const ProgramRun result = f.run("faulty.scr");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "faulty.scr: line 1, byte 10: pline left open at the end of the script\n"
            "faulty.scr: line 2, byte 24: pline point wants x,y, got \"osnap\"\n"
            "faulty.scr: line 2, byte 30: pline point wants x,y, got \"int,end\"\n");
  EXPECT_TRUE(result.out.starts_with("<?xml")) << result.out;
}

// A word of its own asks for the help text or the version, wherever it
// stands; what only begins like one is a script name.
TEST(Plotpreview, HelpAndVersionGiveStatusZero) {
  const struct {
    const char* arguments;
    std::string out;
  } cases[] = {
      {"--help", usage},
      {"-h", usage},
      {"a.scr --help", usage},
      {"a.scr b.svg c -h", usage},
      {"--version", "plotpreview v0.09\n"},
      {"--version --help", "plotpreview v0.09\n"},
  };
  const Folder f;
  for (const auto& c : cases) {
    const ProgramRun r = f.run(c.arguments);
    EXPECT_EQ(r.status, 0) << c.arguments;
    EXPECT_EQ(r.out, c.out) << c.arguments;
    EXPECT_EQ(r.err, "") << c.arguments;
  }
  const ProgramRun dash = f.run("-hx");
  EXPECT_EQ(dash.status, 2);
  EXPECT_EQ(dash.err, "plotpreview: can not read script -hx: No such file or directory\n");
}

// The program's own messages: the usage text, and one line for a script it
// can not read or a picture it can not write, each with status 2 and no
// picture anywhere.
TEST(Plotpreview, UsageAndFileErrorsGiveStatusTwoAndTheirMessage) {
  const struct {
    const char* name;
    const char* arguments;
    int status;
    const char* out;
    std::string err;
  } cases[] = {
      {"no_arguments", "", 2, "", usage},
      {"three_arguments", "a b c", 2, "", usage},
      {"missing_script", "'no such file.scr'", 2, "",
       "plotpreview: can not read script no such file.scr: No such file or directory\n"},
      {"a_folder_as_the_script", "folder", 2, "",
       "plotpreview: can not read script folder: Is a directory\n"},
      {"picture_in_a_missing_folder", "ok.scr no/such/dir.svg", 2, "",
       "plotpreview: can not write picture no/such/dir.svg\n"},
      {"picture_on_a_folder", "ok.scr folder", 2, "",
       "plotpreview: can not write picture folder\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Folder f;
    write_all(f.path("ok.scr"), "osnap off ");
    std::filesystem::create_directory(f.path("folder"));
    const ProgramRun result = f.run(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(f.path("no")));
  }
}

// True when the program runs under AddressSanitizer, which reserves far more
// address space than any limit on it leaves.
constexpr bool under_address_sanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// Limits of the process are errors with their message and status 2: a
// picture past the size limit of files is a write error, not an end by
// signal, and a script larger than the memory left says so.
TEST(Plotpreview, LimitsOfTheProcessGiveTheirMessage) {
  const Folder f;
  std::string big = "osnap off pline";
  while (big.size() < (40u << 20)) big += " 1.000000,2.000000 3.000000,4.000000";
  big += " \nosnap int,end ";
  write_all(f.path("big.scr"), big);
  write_all(f.path("small.scr"), "osnap off pline 0,0 1,1 \nosnap int,end ");
  {
    SCOPED_TRACE("a picture past the size limit of files");
    const ProgramRun result = f.run("big.scr big.svg", "", "ulimit -f 16");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "plotpreview: can not write picture big.svg\n");
  }
  if (!under_address_sanitizer) {
    SCOPED_TRACE("a script larger than the memory left");
    const ProgramRun result = f.run("big.scr big.svg", "", "ulimit -v 100000");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "plotpreview: system memory is low\n");
  }
}

TEST(Plotpreview, AFullStandardOutputIsAWriteError) {
  const Folder f;
  write_all(f.path("ok.scr"), "osnap off ");
  const ProgramRun result = f.run("ok.scr", "/dev/full");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "plotpreview: can not write picture stdout\n");
}

// What is not a script, or would overwrite it: a special file that fails to
// read is a file error with the system's reason; an empty script is a
// problem; a picture that is the script itself, by any name or as standard
// output, is refused and the script stays as it was.
TEST(Plotpreview, InputsThatAreNoScriptAndPicturesOntoTheScript) {
  const std::string text = "osnap off pline 0,0 1,1 \nosnap int,end ";
  const struct {
    const char* name;
    const char* arguments;    // in the folder; the picture to standard output when not named
    const char* redirection;  // of standard output, instead of the run's own
    int status;
    const char* err;
    bool picture_on_stdout;
  } cases[] = {
      {"the_root_folder", "/ x.svg", "", 2, "plotpreview: can not read script /: Is a directory\n",
       false},
      {"memory_that_fails_to_read", "/proc/self/mem x.svg", "", 2,
       "plotpreview: can not read script /proc/self/mem: Input/output error\n", false},
      {"an_empty_script", "empty.scr", "", 1,
       "empty.scr: line 1, byte 0: the script is empty and draws nothing\n", true},
      {"the_picture_named_as_the_script", "s.scr s.scr", "", 2,
       "plotpreview: picture s.scr is the script itself\n", false},
      {"the_picture_through_a_link", "s.scr link.scr", "", 2,
       "plotpreview: picture link.scr is the script itself\n", false},
      {"the_picture_through_a_hard_link", "s.scr hard.scr", "", 2,
       "plotpreview: picture hard.scr is the script itself\n", false},
      {"standard_output_appended_to_the_script", "s.scr", ">>s.scr", 2,
       "plotpreview: picture stdout is the script itself\n", false},
      {"standard_output_on_the_script", "s.scr", "1<>s.scr", 2,
       "plotpreview: picture stdout is the script itself\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Folder f;
    write_all(f.path("s.scr"), text);
    write_all(f.path("empty.scr"), "");
    ASSERT_EQ(symlink("s.scr", f.path("link.scr").c_str()), 0);
    ASSERT_EQ(link(f.path("s.scr").c_str(), f.path("hard.scr").c_str()), 0);
    ProgramRun result;
    if (*c.redirection) {
      const std::string command = "cd '" + f.dir + "' && '" + PLOTPREVIEW_PROGRAM + "' " +
                                  c.arguments + " " + c.redirection + " 2>run.stderr </dev/null";
      const int raw = std::system(command.c_str());
      if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
      result.err = read_all(f.path("run.stderr"));
    } else {
      result = f.run(c.arguments);
    }
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(read_all(f.path("s.scr")), text);
    EXPECT_EQ(result.out.starts_with("<?xml"), c.picture_on_stdout) << result.out;
  }
}

// A pline of a single vertex, as plotwright writes one for a single point
// inside the window, and a line of a single point become no object: both
// are notes alike and the status stays 0; neither is in the picture.
TEST(Plotpreview, PiecesOfASinglePointAreNotesAlike) {
  const Folder f;
  write_all(f.path("single.scr"),
            "osnap off pline 0,0 10,10 \npline 5.000000,5.000000 \nline 2,2  osnap int,end ");
  const ProgramRun result = f.run("single.scr");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "single.scr: line 2, byte 27: note: pline of a single point draws nothing\n"
            "single.scr: line 3, byte 52: note: line of a single point draws nothing\n");
  EXPECT_EQ(result.out.find("<line"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("<polyline points=\"20.00,780.00 780.00,20.00\"/>\n</g>"),
            std::string::npos)
      << result.out;
}

}  // namespace
