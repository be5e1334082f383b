// The habits of console programs, end to end for every program: the words
// --help, -h (and /? on Windows) and --version, tables dropped on a program,
// and the system's reason after a file that cannot be opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "run_program.hpp"

namespace {

struct Program {
  const char* variable;  // PLOTWRIGHT, PAIRSIFT, TABLESIFT
  const char* name;
  const char* version;
  bool blank_line;    // an empty line after the error line
  const char* usage;  // golden files
  const char* help;
  const char* extension;  // of the output beside a dropped table
  const char* table;      // a table the program reads
  const char* closing;
  const char* report = "";  // standard error of a run that converts the table
};

const Program plotwright = {
    .variable = "PLOTWRIGHT",
    .name = "plotwright",
    .version = "v0.09",
    .blank_line = true,
    .usage = "plotwright_usage.txt",
    .help = "plotwright_help.txt",
    .extension = ".scr",
    .table = "0 0\n1 1\n2 4\n",
    .closing = "Script was created successfully\nThank you for using plotwright v0.09\n"};
const Program pairsift = {
    .variable = "PAIRSIFT",
    .name = "pairsift",
    .version = "v0.01",
    .blank_line = false,
    .usage = "pairsift_usage.txt",
    .help = "pairsift_help.txt",
    .extension = ".points.txt",
    .table = "Advanced Grapher table\ny=f(x)\nx y\n1 2\n3 4\n",
    .closing = "Table file was converted successfully\nThank you for using pairsift v0.01\n"};

const Program tablesift = {
    .variable = "TABLESIFT",
    .name = "tablesift",
    .version = "v0.01",
    .blank_line = false,
    .usage = "tablesift_usage.txt",
    .help = "tablesift_help.txt",
    .extension = ".points.txt",
    .table = "x y\n1 2\n3 4\n",
    .closing = "Table file was converted successfully\nThank you for using tablesift v0.01\n",
    .report = "tablesift v0.01: 2 points written: x from column 1 (`x`), y from column 2 (`y`)\n"
              "tablesift v0.01: separator: blanks (found), decimal mark: point (found)\n"
              "tablesift v0.01: lines skipped: 1 header, 0 comment, 0 blank\n"};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

std::string error_text(const Program& p, const std::string& message) {
  return std::string(p.name) + " " + p.version + " error: " + message + "\n" +
         (p.blank_line ? "\n" : "") + e2e::golden(p.usage);
}

struct Folder {
  std::string path = e2e::make_temp_dir();
  std::string at(const std::string& name) const { return path + "/" + name; }
};

e2e::RunResult run(const Program& p, const Folder& f, std::vector<std::string> args) {
  e2e::RunRequest request;
  request.args = std::move(args);
  request.cwd = f.path;
  return e2e::run_program(e2e::program_command(p.variable), request);
}

class Console : public testing::TestWithParam<Program> {};

INSTANTIATE_TEST_SUITE_P(BothPrograms, Console, testing::Values(plotwright, pairsift, tablesift),
                         [](const testing::TestParamInfo<Program>& param) {
                           return std::string(param.param.name);
                         });

// The words count only as whole arguments, wherever they stand, and before
// anything else: a file of that name does not make them a drop, and no
// other argument is looked at.
TEST_P(Console, HelpAndVersionPrintOnStandardOutputWithStatusZero) {
  const Program& p = GetParam();
  Folder f;
  e2e::write_file(f.at("--help"), p.table);
  const std::string help = e2e::golden(p.help);
  const std::string version = std::string(p.name) + " " + p.version + "\n";
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"--help"}, help},
      {{"-h"}, help},
      {{"if=missing.txt", "-h", "w=-1"}, help},
      {{"--version"}, version},
      {{"of=x", "--version", "--help"}, version},
      {{"--help", "--version"}, help},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const e2e::RunResult r = run(p, f, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  EXPECT_FALSE(e2e::file_exists(f.at("x")));
}

// /? is Windows' word for help; elsewhere it is an argument like any other.
TEST_P(Console, SlashQuestionMarkIsHelpOnWindowsOnly) {
  const Program& p = GetParam();
  Folder f;
  const e2e::RunResult r = run(p, f, {"/?"});
  if (e2e::on_wine()) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, e2e::golden(p.help));
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, error_text(p, "Unknown option /?"));
  }
}

TEST_P(Console, WordsThatOnlyBeginLikeHelpAreOptions) {
  const Program& p = GetParam();
  Folder f;
  for (const char* word : {"-hx", "--helpme", "--version=1", "-H"}) {
    SCOPED_TRACE(word);
    const e2e::RunResult r = run(p, f, {word});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, error_text(p, std::string("Unknown option ") + word));
  }
}

// A dropped table, or one named alone: read as if=, and without of= the
// output goes beside it and the closing message names it.
TEST_P(Console, ADroppedTableIsReadAndItsOutputGoesBesideIt) {
  const Program& p = GetParam();
  const std::string ext = p.extension;
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string output;  // the file that gets the output; empty: standard output
    std::string out;     // standard output, when the output goes to a file
    // The arguments of a run that writes the output expected.
    std::vector<std::string> same_as = {"if=table"};
  } cases[] = {
      {"alone", {"data.txt"}, "data" + ext, "Written to data" + ext + "\n" + p.closing},
      {"with a folder",
       {"sub.d/data.txt"},
       "sub.d/data" + ext,
       "Written to sub.d/data" + ext + "\n" + p.closing},
      {"blanks and letters beyond ASCII",
       {"Messung März.txt"},
       "Messung März" + ext,
       "Written to Messung März" + ext + "\n" + p.closing},
      {"no extension", {"table"}, "table" + ext, "Written to table" + ext + "\n" + p.closing},
      {"with of=", {"data.txt", "of=out.txt"}, "out.txt", p.closing},
      {"with of= left of it", {"of=out.txt", "data.txt"}, "out.txt", p.closing},
      {"with an empty of=", {"data.txt", "of="}, "", ""},
      // The leftmost input is read, as of two if=; the output goes beside a
      // drop only when that is the input read.
      {"before an if=",
       {"data.txt", "if=missing.txt"},
       "data" + ext,
       "Written to data" + ext + "\n" + p.closing},
      {"after an if=", {"if=table", "data.txt"}, "", ""},
      // plotwright draws every table dropped, beside the first; pairsift
      // reads the first.
      {"two drops",
       {"table", "data.txt"},
       "table" + ext,
       "Written to table" + ext + "\n" + p.closing,
       p.variable == std::string("PLOTWRIGHT") ? std::vector<std::string>{"if=table", "add=data.txt"}
                                               : std::vector<std::string>{"if=table"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    ASSERT_EQ(mkdir(f.at("sub.d").c_str(), 0755), 0);
    for (const char* name : {"data.txt", "sub.d/data.txt", "Messung März.txt", "table"}) {
      e2e::write_file(f.at(name), p.table);
    }
    // An earlier output beside the table is replaced.
    e2e::write_file(f.at("data" + ext), "old");
    const e2e::RunResult r = run(p, f, c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, p.report);
    // Every table of the folder holds the same: a run with if= gives the
    // bytes that the output must hold.
    const e2e::RunResult expected = run(p, f, c.same_as);
    if (c.output.empty()) {
      EXPECT_EQ(e2e::mask_time(r.out), e2e::mask_time(expected.out));
    } else {
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(e2e::mask_time(e2e::read_text_file(f.at(c.output))), e2e::mask_time(expected.out));
    }
    if (c.output != "data" + ext) {
      EXPECT_EQ(e2e::read_file(f.at("data" + ext)), "old");
    }
  }
}

// Only an existing file is a drop, decided before any option is tried: a
// file named like the start of an option is a table, and a word without a
// file of its name stays what it was.
TEST_P(Console, OnlyAnExistingFileIsADrop) {
  const Program& p = GetParam();
  Folder f;
  e2e::write_file(f.at("ofa"), p.table);
  ASSERT_EQ(mkdir(f.at("folder").c_str(), 0755), 0);
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"ofa"}, 0, std::string("Written to ofa") + p.extension + "\n" + p.closing, p.report},
      {{"missing.txt"}, 1, "", error_text(p, "Unknown option missing.txt")},
      {{"folder"}, 1, "", error_text(p, "Unknown option folder")},
      {{"if"}, 1, "", error_text(p, "Wrong input file name")},
      {{"ofb"}, 1, "", error_text(p, "Wrong output file name")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const e2e::RunResult r = run(p, f, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// A dropped file arrives by its absolute path, whose folders may hold '='
// (a folder run=3): an argument that names an existing file by an absolute
// path is a drop whatever it holds. Any other argument with '=' is an option
// as before, also where a file of that name exists.
TEST_P(Console, AnAbsolutePathToAFileIsADropWhateverItHolds) {
  if (e2e::on_wine()) GTEST_SKIP() << "POSIX paths; the Windows paths are tested under wine";
  const Program& p = GetParam();
  const std::string ext = p.extension;
  Folder f;
  ASSERT_EQ(mkdir(f.at("run=3").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(f.at("w").c_str(), 0755), 0);
  for (const char* name : {"run=3/t.txt", "x=5", "w/x=5", "table"}) {
    e2e::write_file(f.at(name), p.table);
  }
  const e2e::RunResult expected = run(p, f, {"if=table"});
  ASSERT_EQ(expected.status, 0) << expected.err;
  const struct {
    const char* what;
    std::string arg;
    std::string output;  // the file beside the table; empty: the run fails
    std::string err;
  } cases[] = {
      {"a_folder_with_an_equals_sign", f.at("run=3/t.txt"), "run=3/t" + ext, p.report},
      {"a_file_with_an_equals_sign", f.at("x=5"), "x=5" + ext, p.report},
      {"a_path_through_dot_and_dot_dot", f.at("w/../run=3/./t.txt"), "run=3/t" + ext, p.report},
      {"a_missing_file", f.at("run=3/missing.txt"), "",
       error_text(p, "Unknown option " + f.at("run=3/missing.txt"))},
      {"a_folder", f.at("run=3"), "", error_text(p, "Unknown option " + f.at("run=3"))},
      {"a_relative_path", "run=3/t.txt", "", error_text(p, "Unknown option run=3/t.txt")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::RunResult r = run(p, f, {c.arg});
    EXPECT_EQ(r.err, c.err);
    if (c.output.empty()) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      continue;
    }
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Written to " + c.arg.substr(0, c.arg.rfind('.')) + ext + "\n" + p.closing);
    EXPECT_EQ(e2e::mask_time(e2e::read_text_file(f.at(c.output))), e2e::mask_time(expected.out));
  }
  // A relative w/x=5 stays the width option of plotwright, though the file exists.
  if (std::string(p.name) == "plotwright") {
    const e2e::RunResult width = run(p, f, {"if=table", "w/x=5"});
    EXPECT_EQ(width.status, 0) << width.err;
    EXPECT_EQ(e2e::mask_time(width.out), e2e::mask_time(run(p, f, {"if=table", "w=5"}).out));
  }
}

// plotwright's own options: data.txt beside the option da, help beside h.
TEST(ConsolePlotwright, ADropIsDecidedBeforeTheOptionsAreTried) {
  Folder f;
  e2e::write_file(f.at("data.txt"), plotwright.table);
  const e2e::RunResult drop = run(plotwright, f, {"data.txt", "dx=1"});
  EXPECT_EQ(drop.status, 0) << drop.err;
  EXPECT_EQ(drop.out, std::string("Written to data.scr\n") + plotwright.closing);
  const e2e::RunResult da = run(plotwright, f, {"da"});
  EXPECT_EQ(da.err, error_text(plotwright, "da must be 'y' or 'no'"));
  const e2e::RunResult help = run(plotwright, f, {"if=data.txt", "help"});
  EXPECT_EQ(help.err, error_text(plotwright, "Wrong height of plot"));
  e2e::write_file(f.at("help"), plotwright.table);
  const e2e::RunResult help_file = run(plotwright, f, {"help"});
  EXPECT_EQ(help_file.status, 0) << help_file.err;
  EXPECT_EQ(help_file.out, std::string("Written to help.scr\n") + plotwright.closing);
  // A drop whose output beside it would be the table itself.
  e2e::write_file(f.at("t.scr"), plotwright.table);
  const e2e::RunResult itself = run(plotwright, f, {"t.scr"});
  EXPECT_EQ(itself.status, 1);
  EXPECT_EQ(itself.err, error_text(plotwright, "Output file t.scr is the input file"));
  EXPECT_EQ(e2e::read_file(f.at("t.scr")), plotwright.table);
}

// A file that cannot be opened: the message, and where the cause is not
// that the file is missing, the system's reason on the next line.
TEST_P(Console, AFileThatCannotBeOpenedSaysWhy) {
  const Program& p = GetParam();
  Folder f;
  e2e::write_file(f.at("data.txt"), p.table);
  ASSERT_EQ(mkdir(f.at("folder").c_str(), 0755), 0);
  const struct {
    std::vector<std::string> args;
    std::string message;
    std::string on_wine;  // the message of the Windows programs, where it differs
  } cases[] = {
      {{"if=missing.txt"}, "Input file missing.txt does not exist", ""},
      {{"if=data.txt/x"},
       "Input file data.txt/x does not exist\nNot a directory",
       "Input file data.txt/x does not exist"},
      {{"if=folder"},
       "Can not read input file folder\nIs a directory",
       "Input file folder does not exist\nPermission denied"},
      {{"if=data.txt", "of=nodir/x"}, "Can not create output file nodir/x", ""},
      {{"if=data.txt", "of=data.txt/x"},
       "Can not create output file data.txt/x\nNot a directory",
       "Can not create output file data.txt/x"},
      {{"if=data.txt", "of=folder"},
       "Can not create output file folder\nIs a directory",
       "Can not create output file folder\nPermission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const e2e::RunResult r = run(p, f, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const std::string& message = e2e::on_wine() && !c.on_wine.empty() ? c.on_wine : c.message;
    EXPECT_EQ(r.err, error_text(p, message));
  }
}

}  // namespace
