// Both programs under faults around them: a pipe whose reader has gone, files
// that can not be read or written or that go away during the run, an output
// that names the input through a link, memory that runs out, a user locale
// with a decimal comma, and very large inputs. A run either ends with its
// error message, exit status 1 and no closing message, or writes everything:
// never a success that lost something. Then the runs that must end whatever
// the tick steps and the window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "script_reader.hpp"
#include "skips.hpp"

namespace {

// One of the two programs, with what its runs here need.
struct Program {
  const char* name;
  const char* variable;  // the environment variable that holds its command
  const char* version;
  bool blank_line_after_error;
  std::size_t unknown_capacity;  // "Unknown option %s" is cut to this less one
  std::size_t stream_capacity;   // messages naming a file are cut to this less one
  const char* closing;
  std::vector<std::string> options;  // given with every run of a table
  std::string (*table)(int lines);   // a table the program converts, of about `lines` lines
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

std::string point_table(int lines) {
  std::string table;
  for (int i = 0; i < lines; ++i) {
    table += std::to_string(i) + " " + std::to_string(i % 7) + ".5\n";
  }
  return table;
}

std::string grapher_table(int lines) {
  std::string table = "Advanced Grapher table\ny=f(x)\nx y\n";
  for (int i = 0; i < lines; ++i) {
    table += std::to_string(i) + "*10^-3 " + std::to_string(i % 7) + ".5*10^(2)\n";
  }
  return table;
}

const Program plotwright{"plotwright",
                         "PLOTWRIGHT",
                         "v0.09",
                         true,
                         1024,
                         1024,
                         "Script was created successfully\nThank you for using plotwright v0.09\n",
                         {"da=n"},
                         point_table};
const Program pairsift{
    "pairsift",
    "PAIRSIFT",
    "v0.01",
    false,
    128,
    256,
    "Table file was converted successfully\nThank you for using pairsift v0.01\n",
    {},
    grapher_table};

std::vector<std::string> command(const Program& p) { return e2e::program_command(p.variable); }

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A folder for one test, removed with everything in it at the end: some of
// the tables here are 100 MB.
struct Folder {
  std::string dir = e2e::make_temp_dir();
  Folder() = default;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ignored)) {
      if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
      }
    }
    std::filesystem::remove_all(dir, ignored);
  }
  std::string path(const std::string& name) const { return dir + "/" + name; }
};

e2e::RunResult run(const std::vector<std::string>& cmd, const Folder& f,
                   std::vector<std::string> args) {
  e2e::RunRequest request;
  request.args = std::move(args);
  request.cwd = f.dir;
  return e2e::run_program(cmd, request);
}

// A command run by `sh -c script`, with the words of `cmd` as "$@".
std::vector<std::string> shell(const std::string& script, const std::vector<std::string>& cmd) {
  return joined({"sh", "-c", script, "sh"}, cmd);
}

// The error line, the empty line where the program writes one, and the usage
// text with the default settings.
std::string error_text(const Program& p, const std::string& message) {
  return std::string(p.name) + " " + p.version + " error: " + message + "\n" +
         (p.blank_line_after_error ? "\n" : "") + e2e::golden(std::string(p.name) + "_usage.txt");
}

std::string cut(const std::string& text, std::size_t capacity) {
  return text.substr(0, capacity - 1);
}

// What the program writes to standard output for `args` on in.txt holding
// `table`, in a folder of its own: the output the runs under faults are
// compared with.
std::string plain_output(const Program& p, const std::string& table,
                         const std::vector<std::string>& args) {
  Folder f;
  e2e::write_file(f.path("in.txt"), table);
  const e2e::RunResult r = run(command(p), f, joined({"if=in.txt"}, args));
  EXPECT_EQ(r.status, 0) << r.err;
  return e2e::mask_time(r.out);
}

// True when the programs run under AddressSanitizer, which reserves far more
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

class FaultRuns : public testing::TestWithParam<Program> {};

INSTANTIATE_TEST_SUITE_P(BothPrograms, FaultRuns, testing::Values(plotwright, pairsift),
                         [](const testing::TestParamInfo<Program>& param) {
                           return std::string(param.param.name);
                         });

// The program ignores SIGPIPE, so a write into a pipe nobody reads fails and
// is reported. The output is far larger than the pipe holds, so the writes go
// on after head has taken its byte and gone.
TEST_P(FaultRuns, APipeWhoseReaderHasGoneIsAWriteFailure) {
  if (e2e::on_wine()) GTEST_SKIP() << "a POSIX pipe and shell";
  const Program& p = GetParam();
  Folder f;
  e2e::write_file(f.path("in.txt"), p.table(40000));
  const e2e::RunResult r =
      run(joined({"bash", "-c", "\"$@\" | head -c 1 >/dev/null; exit \"${PIPESTATUS[0]}\"", "sh"},
                 command(p)),
          f, joined({"if=in.txt"}, p.options));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, error_text(p, "Can not write output file stdout"));
}

// A write that fails ends the run with its message, exit status 1 and no
// closing message, wherever the output goes. A named file or standard output
// in a file keeps what was written before the failure: with the size of
// files limited (ulimit -f, SIGXFSZ ignored so that the write fails with
// EFBIG instead of ending the program), the first 4096 bytes of the output.
TEST_P(FaultRuns, AFailedWriteEndsTheRunAndKeepsWhatWasWritten) {
  const Program& p = GetParam();
  const std::string table = p.table(2000);
  const std::string whole = plain_output(p, table, p.options);
  ASSERT_GT(whole.size(), 4096u);
  const std::string limited = "trap '' XFSZ; ulimit -f 8; exec \"$@\"";
  const struct {
    const char* name;
    std::vector<std::string> args;  // after if=in.txt and the program's options
    bool limit_file_size;
    const char* stdout_to;  // a path for standard output: "closed", "" for a pipe
    const char* failed;     // the output named in the message
    const char* kept;       // the file that keeps the first 4096 bytes; empty: none
    bool posix_only;
  } cases[] = {
      {"named_output_on_a_full_device", {"of=/dev/full"}, false, "", "/dev/full", "", false},
      {"standard_output_on_a_full_device", {}, false, "/dev/full", "stdout", "", false},
      {"standard_output_closed", {}, false, "closed", "stdout", "", false},
      {"named_file_past_the_size_limit", {"of=out.txt"}, true, "", "out.txt", "out.txt", true},
      {"standard_output_in_a_file_past_the_size_limit",
       {},
       true,
       "stdout.txt",
       "stdout",
       "stdout.txt",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.posix_only && e2e::on_wine()) continue;
    Folder f;
    e2e::write_file(f.path("in.txt"), table);
    e2e::RunRequest request;
    request.args = joined(joined({"if=in.txt"}, p.options), c.args);
    request.cwd = f.dir;
    if (std::string(c.stdout_to) == "closed") {
      request.close_stdout = true;
    } else if (*c.stdout_to) {
      request.stdout_path = *c.stdout_to == '/' ? c.stdout_to : f.path(c.stdout_to);
    }
    const e2e::RunResult r =
        e2e::run_program(c.limit_file_size ? shell(limited, command(p)) : command(p), request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, error_text(p, std::string("Can not write output file ") + c.failed));
    if (*c.kept) {
      // The time in the header masked: the 4096 bytes are what they are without the mask.
      const std::string kept = e2e::read_file(f.path(c.kept));
      EXPECT_EQ(kept.size(), 4096u);
      const std::string masked = e2e::mask_time(kept);
      EXPECT_TRUE(masked == whole.substr(0, masked.size()))
          << "the first difference at byte "
          << std::mismatch(masked.begin(), masked.end(), whole.begin()).first - masked.begin();
    }
  }
}

// Permissions: root reads and writes every file, so as root the program is
// run as the user nobody (setpriv), from a copy in the test's folder: the
// build folder may lie where nobody can reach it (a home folder of mode 0700),
// and the run's working folder is reached without the folders above it. An
// empty command, with `why_not` set, when setpriv can not run that copy.
std::vector<std::string> as_user_without_rights(const Program& p, const Folder& f,
                                                std::string& why_not) {
  if (geteuid() != 0) return command(p);
  std::vector<std::string> program = command(p);
  std::error_code error;
  std::filesystem::create_directory(f.path("bin"), error);
  std::filesystem::copy_file(program[0], f.path("bin/") + p.name,
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    why_not = "can not copy " + program[0] + " to the test's folder: " + error.message();
    return {};
  }
  chmod(f.path("bin").c_str(), 0755);
  chmod((f.path("bin/") + p.name).c_str(), 0755);
  chmod(f.dir.c_str(), 0755);
  program[0] = std::string("./bin/") + p.name;
  const std::vector<std::string> cmd =
      joined({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}, program);
  const e2e::RunResult probe = run(cmd, f, {});
  if (probe.status != 1 || probe.err.find("No input file") == std::string::npos) {
    why_not = "running as root, and setpriv can not run the program as the user nobody (status " +
              std::to_string(probe.status) + "): " + probe.err.substr(0, 200);
    return {};
  }
  return cmd;
}

TEST_P(FaultRuns, AnInputWithoutReadPermissionIsNotOpened) {
  if (e2e::on_wine()) GTEST_SKIP() << "POSIX permissions";
  const Program& p = GetParam();
  Folder f;
  std::string why_not;
  const std::vector<std::string> cmd = as_user_without_rights(p, f, why_not);
  if (cmd.empty()) E2E_NEEDS(why_not);
  const std::string table = p.table(3);
  e2e::write_file(f.path("in.txt"), table);
  ASSERT_EQ(chmod(f.path("in.txt").c_str(), 0), 0);
  const e2e::RunResult r = run(cmd, f, joined({"if=in.txt", "of=out.txt"}, p.options));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, error_text(p, "Input file in.txt does not exist\nPermission denied"));
  EXPECT_FALSE(e2e::file_exists(f.path("out.txt")));
  chmod(f.path("in.txt").c_str(), 0644);
  EXPECT_EQ(e2e::read_file(f.path("in.txt")), table);
}

TEST_P(FaultRuns, AnOutputInAReadOnlyFolderIsNotCreated) {
  if (e2e::on_wine()) GTEST_SKIP() << "POSIX permissions";
  const Program& p = GetParam();
  Folder f;
  std::string why_not;
  const std::vector<std::string> cmd = as_user_without_rights(p, f, why_not);
  if (cmd.empty()) E2E_NEEDS(why_not);
  e2e::write_file(f.path("in.txt"), p.table(3));
  chmod(f.path("in.txt").c_str(), 0644);
  ASSERT_EQ(mkdir(f.path("locked").c_str(), 0555), 0);
  ASSERT_EQ(chmod(f.path("locked").c_str(), 0555), 0);
  const e2e::RunResult r = run(cmd, f, joined({"if=in.txt", "of=locked/out.txt"}, p.options));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, error_text(p, "Can not create output file locked/out.txt\nPermission denied"));
  EXPECT_FALSE(e2e::file_exists(f.path("locked/out.txt")));
}

// The table is removed while the program has it open: the output is a named
// pipe, whose opening holds the program until the shell reads it, and the
// shell removes the table before it reads. On Linux a file removed while it
// is open stays readable through the open descriptor, so the run reads the
// whole table and the output is complete.
TEST_P(FaultRuns, ATableRemovedWhileOpenIsReadWhole) {
  if (e2e::on_wine()) GTEST_SKIP() << "a POSIX named pipe and shell";
  const Program& p = GetParam();
  const std::string table = p.table(200000);
  Folder f;
  e2e::write_file(f.path("in.txt"), table);
  ASSERT_EQ(mkfifo(f.path("out.fifo").c_str(), 0644), 0);
  const e2e::RunResult r =
      run(shell("\"$@\" & exec 3<out.fifo; rm in.txt; cat <&3 >out.txt; wait $!", command(p)), f,
          joined({"if=in.txt", "of=out.fifo"}, p.options));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, p.closing);
  EXPECT_FALSE(e2e::file_exists(f.path("in.txt")));
  EXPECT_EQ(e2e::mask_time(e2e::read_text_file(f.path("out.txt"))),
            plain_output(p, table, p.options));
}

// Opening the output for writing would empty the table before it is read,
// whichever name leads to it.
TEST_P(FaultRuns, TheOutputMayNotBeTheInputThroughALink) {
  if (e2e::on_wine()) GTEST_SKIP() << "POSIX links";
  const Program& p = GetParam();
  const std::string table = p.table(3);
  const struct {
    const char* input;
    const char* output;
  } cases[] = {
      {"in.txt", "symlink.txt"},   // a symbolic link to the table
      {"in.txt", "hardlink.txt"},  // another name of the same file
      {"symlink.txt", "in.txt"},   // the table read through the link
      {"in.txt", "here/in.txt"},   // through a link to the folder
  };
  for (const auto& c : cases) {
    Folder f;
    e2e::write_file(f.path("in.txt"), table);
    ASSERT_EQ(symlink("in.txt", f.path("symlink.txt").c_str()), 0);
    ASSERT_EQ(link(f.path("in.txt").c_str(), f.path("hardlink.txt").c_str()), 0);
    ASSERT_EQ(symlink(".", f.path("here").c_str()), 0);
    const e2e::RunResult r =
        run(command(p), f,
            joined({std::string("if=") + c.input, std::string("of=") + c.output}, p.options));
    EXPECT_EQ(r.status, 1) << c.output;
    EXPECT_EQ(r.out, "") << c.output;
    EXPECT_EQ(r.err, error_text(p, std::string("Output file ") + c.output + " is the input file"))
        << c.output;
    EXPECT_EQ(e2e::read_file(f.path("in.txt")), table) << c.output;
  }
}

// Standard output that the shell opened on the table itself would read back
// what the program writes (with >>) or write over what it has not read yet.
// Whatever name or redirection leads there, the run ends before it writes;
// any other standard output is fine.
TEST_P(FaultRuns, StandardOutputMayNotBeTheInput) {
  const Program& p = GetParam();
  const std::string table = p.table(3);
  const std::string refused = error_text(p, "Output file stdout is the input file");
  const struct {
    const char* name;
    const char* redirection;  // the program's arguments follow "$@" before it
    bool links;               // needs symbolic and hard links
    bool fails;
    bool emptied;  // the shell empties the table before the program starts
  } cases[] = {
      {"appended", "if=in.txt >>in.txt", false, true, false},
      {"read_and_write", "if=in.txt 1<>in.txt", false, true, false},
      {"emptied_by_the_shell", "if=in.txt >in.txt", false, true, true},
      {"standard_input", "if=stdin <in.txt >>in.txt", false, true, false},
      {"standard_input_any_case", "if=StdIn <in.txt 1<>in.txt", false, true, false},
      {"through_a_hard_link", "if=in.txt >>hardlink.txt", true, true, false},
      {"read_through_a_symbolic_link", "if=symlink.txt >>in.txt", true, true, false},
      {"another_file", "if=in.txt >other.txt", false, false, false},
      {"the_null_device", "if=in.txt >/dev/null", false, false, false},
      {"a_pipe", "if=in.txt | cat >other.txt", false, false, false},
      {"standard_input_to_another_file", "if=stdin <in.txt >>other.txt", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Wine hands a redirection of the shell to the program as a handle that
    // tells no file identity; the redirections of cmd are tested on their own.
    if ((c.links || c.fails) && e2e::on_wine()) continue;
    Folder f;
    e2e::write_file(f.path("in.txt"), table);
    ASSERT_EQ(symlink("in.txt", f.path("symlink.txt").c_str()), 0);
    ASSERT_EQ(link(f.path("in.txt").c_str(), f.path("hardlink.txt").c_str()), 0);
    std::string options;
    for (const std::string& o : p.options) options += " " + o;
    const e2e::RunResult r =
        run(shell(std::string("\"$@\"") + options + " " + c.redirection, command(p)), f, {});
    EXPECT_EQ(r.out, "");
    if (c.fails) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, refused);
      EXPECT_EQ(e2e::read_file(f.path("in.txt")), c.emptied ? "" : table);
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(e2e::read_file(f.path("in.txt")), table);
      if (e2e::file_exists(f.path("other.txt"))) {
        EXPECT_EQ(e2e::mask_time(e2e::read_text_file(f.path("other.txt"))),
                  plain_output(p, table, p.options));
      }
    }
  }
}

// A standard stream closed when the program starts keeps its number: no file
// the program opens takes it, so the error text never lands in the script and
// the closing message never in the table. Reading a closed standard input and
// writing a closed standard output fail as reads and writes do.
TEST(ClosedStandardStreams, TakeNoFileTheProgramOpens) {
  if (e2e::on_wine()) GTEST_SKIP() << "POSIX descriptors closed by the shell";
  const struct {
    const char* name;
    const Program* program;
    const char* script;  // the program's arguments follow "$@"
    int status;
    const char* out_txt;  // what out.txt holds: "TABLE" for the plain output, "" for empty
    const char* message;  // the error text's message on standard error; empty: none
    bool closing;         // the closing message reaches standard output
  } cases[] = {
      // The table comes from standard input, so the output is the first file opened.
      {"error_text_with_standard_error_closed", &plotwright, "if=stdin of=out.txt <empty.txt 2>&-",
       1, "", "", false},
      {"read_error_with_standard_error_closed", &pairsift, "if=stdin of=out.txt <. 2>&-", 1, "", "",
       false},
      {"success_with_standard_error_closed", &plotwright, "if=stdin of=out.txt <in.txt 2>&-", 0,
       "TABLE", "", true},
      {"closing_message_with_standard_output_closed", &plotwright,
       "if=stdin of=out.txt <in.txt >&-", 1, "TABLE", "Can not write output file stdout", false},
      {"closing_message_with_standard_output_closed", &pairsift, "if=stdin of=out.txt <in.txt >&-",
       1, "TABLE", "Can not write output file stdout", false},
      {"table_read_from_a_closed_standard_input", &plotwright, "if=stdin of=out.txt <&-", 1, "",
       "Can not read input file stdin\nBad file descriptor", false},
      {"table_read_from_a_closed_standard_input", &pairsift, "if=stdin of=out.txt <&-", 1, "",
       "Can not read input file stdin\nBad file descriptor", false},
      {"named_table_with_standard_input_closed", &pairsift, "if=in.txt of=out.txt <&-", 0, "TABLE",
       "", true},
      {"all_three_closed", &plotwright, "if=in.txt of=out.txt <&- >&- 2>&-", 1, "TABLE", "", false},
      {"all_three_closed", &pairsift, "if=in.txt of=out.txt <&- >&- 2>&-", 1, "TABLE", "", false},
  };
  for (const auto& c : cases) {
    const Program& p = *c.program;
    SCOPED_TRACE(std::string(p.name) + " " + c.name);
    Folder f;
    const std::string table = p.table(3);
    e2e::write_file(f.path("in.txt"), table);
    e2e::write_file(f.path("empty.txt"), "");
    std::string options;
    for (const std::string& o : p.options) options += " " + o;
    const e2e::RunResult r =
        run(shell(std::string("\"$@\"") + options + " " + c.script, command(p)), f, {});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.closing ? p.closing : "");
    EXPECT_EQ(r.err, *c.message ? error_text(p, c.message) : "");
    const std::string expected =
        std::string(c.out_txt) == "TABLE" ? plain_output(p, table, p.options) : c.out_txt;
    EXPECT_EQ(e2e::mask_time(e2e::read_text_file(f.path("out.txt"))), expected);
  }
}

// A table too large for the memory the run may take, streamed from a
// generator on standard input. plotwright keeps every point; pairsift keeps a
// line, so its table is a single data line without end. head bounds the
// table in case the memory never runs out, so that the test ends either way.
TEST_P(FaultRuns, MemoryRunningOutEndsTheRunWithItsMessage) {
  if (e2e::on_wine()) GTEST_SKIP() << "a POSIX address space limit";
  if (under_address_sanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
  }
  const Program& p = GetParam();
  const std::string generator =
      p.name == std::string("plotwright")
          ? "yes '1 2' | head -c 800000000"
          : "{ printf 'h\\nh\\nh\\n1 '; head -c 800000000 /dev/zero | tr '\\0' 7; }";
  Folder f;
  e2e::RunRequest request;
  request.args = joined({"if=stdin", "of=out.txt"}, p.options);
  request.cwd = f.dir;
  request.limit_address_space = "204800";  // 200 MiB
  const e2e::RunResult r = e2e::run_program(shell(generator + " | \"$@\"", command(p)), request);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, error_text(p, "System memory is low"));
  EXPECT_TRUE(e2e::file_exists(f.path("out.txt")));
  EXPECT_EQ(e2e::read_file(f.path("out.txt")), "");
}

// Numbers are read and written with the decimal point whatever the user's
// locale: a run under a locale with a decimal comma gives the very bytes of a
// run under the C locale, successful or not.
TEST_P(FaultRuns, ADecimalCommaLocaleChangesNothing) {
  if (e2e::on_wine()) GTEST_SKIP() << "POSIX locales";
  const char* locale = "de_DE.UTF-8";
  if (std::setlocale(LC_ALL, locale) == nullptr) {
    E2E_NEEDS(std::string("the locale ") + locale +
              " (Debian: the package locales, then de_DE.UTF-8 in /etc/locale.gen and locale-gen)");
  }
  const std::string comma = std::localeconv()->decimal_point;
  std::setlocale(LC_ALL, "C");
  ASSERT_EQ(comma, ",") << "the test needs a locale with a decimal comma";

  const Program& p = GetParam();
  const bool plot = p.name == std::string("plotwright");
  const std::string table = plot ? "-1.25 0.5\n0.75 2.5\n2.5 -0.125\n"
                                 : "table\ny=f(x)\nx y\n-1.25*10^-1 0,5\n0.75 2.5*10^(2)\n";
  // What the run under the C locale gives: standard output holds `out`
  // (pairsift's whole point table, parts of plotwright's script with numbers
  // of both axes), standard error starts with `err`.
  const struct {
    const Program* program;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> out;
    std::string err;
  } cases[] = {
      {&plotwright,
       {"w=12.5", "h=7.5", "dx=0.25", "dy=0.5", "pn=y", "xl=x", "yl=y", "xmin=-1.5"},
       0,
       {"; Arg_min=-1.5, Arg_max=2.5\n; Fun_min=-0.5, Fun_max=2.5\n",
        "line 0.781250,1.250000 0.781250,1.100000  mtext 0.781250,1.025000 j tr w 0 -1.25\n\n",
        "line 4.687500,7.500000 4.437500,7.500000  mtext 4.312500,7.500000 j tr w 0 2.5\n\n"
        "pline 0.781250,2.500000 7.031250,7.500000 12.500000,0.937500 \nosnap int,end "},
       ""},
      {&plotwright,
       {"w=12.5", "h=-7.5"},
       1,
       {},
       "plotwright v0.09 error: Height of plot must be a positive value\n\nUsage: "},
      {&pairsift, {}, 0, {"-0.125  0\n0.75  250\n"}, ""},
      {&pairsift, {"w=12.5"}, 1, {}, "pairsift v0.01 error: Unknown option w=12.5\nUsage: "},
  };
  for (const auto& c : cases) {
    if (c.program->name != std::string(p.name)) continue;
    const std::vector<std::string> all = joined({"if=in.txt"}, c.args);
    SCOPED_TRACE(testing::PrintToString(all));
    Folder f;
    e2e::write_file(f.path("in.txt"), table);
    const e2e::RunResult in_c = run(joined({"env", "LC_ALL=C"}, command(p)), f, all);
    EXPECT_EQ(in_c.status, c.status);
    EXPECT_EQ(in_c.err.substr(0, c.err.size()), c.err);
    if (c.status == 0) {
      EXPECT_EQ(in_c.err, "");
      if (!plot) {
        EXPECT_EQ(in_c.out, c.out[0]);
      }
      for (const std::string& part : c.out)
        EXPECT_NE(in_c.out.find(part), std::string::npos) << part;
    } else {
      EXPECT_EQ(in_c.out, "");
    }
    const e2e::RunResult de = run(
        joined({"env", std::string("LC_ALL=") + locale, std::string("LANG=") + locale}, command(p)),
        f, all);
    EXPECT_EQ(e2e::mask_time(de.out), e2e::mask_time(in_c.out));
    EXPECT_EQ(de.err, in_c.err);
    EXPECT_EQ(de.status, in_c.status);
  }
}

TEST_P(FaultRuns, TenThousandArgumentsAreAllScanned) {
  if (e2e::on_wine()) GTEST_SKIP() << "Windows holds a command line of 32767 characters at most";
  const Program& p = GetParam();
  const std::string table = p.table(3);
  // Options given again and again: the leftmost of each is scanned last and
  // counts.
  std::vector<std::string> many{"if=in.txt"};
  while (many.size() < 10000) many.push_back(many.size() % 2 ? "if=missing.txt" : "of=");
  many = joined(many, p.options);
  Folder f;
  e2e::write_file(f.path("in.txt"), table);
  const e2e::RunResult ok = run(command(p), f, many);
  EXPECT_EQ(ok.status, 0) << ok.err.substr(0, 200);
  EXPECT_EQ(ok.err, "");
  EXPECT_EQ(e2e::mask_time(ok.out), plain_output(p, table, p.options));

  // An unknown option at the far left is reached after all the others.
  many.insert(many.begin(), "-v");
  const e2e::RunResult bad = run(command(p), f, many);
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, error_text(p, "Unknown option -v"));
}

// Linux passes no single argument longer than 128 KiB less one byte
// (MAX_ARG_STRLEN): where a 1 MiB argument can not be passed at all, the
// values here are as long as the system allows.
std::size_t longest_argument() {
  Folder f;
  const e2e::RunResult r = run({"sh", "-c", ":"}, f, {std::string(1 << 20, 'a')});
  return r.status == 0 ? std::size_t{1} << 20 : (std::size_t{128} << 10) - 1;
}

TEST_P(FaultRuns, AValueOfAMegabyteIsTakenWholeAndItsMessageCut) {
  if (e2e::on_wine()) GTEST_SKIP() << "the Linux limit on arguments";
  const Program& p = GetParam();
  const std::size_t size = longest_argument();
  const std::string name(size - 3, 'n');
  Folder f;
  e2e::write_file(f.path("in.txt"), p.table(3));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      // A file name is used whole: no file has a name this long.
      {{"if=" + name},
       cut("Input file " + name + " does not exist", p.stream_capacity) + "\nFile name too long"},
      {joined({"if=in.txt", "of=" + name}, p.options),
       cut("Can not create output file " + name, p.stream_capacity) + "\nFile name too long"},
      {{"-" + name}, cut("Unknown option -" + name, p.unknown_capacity)},
  };
  for (const auto& c : cases) {
    const e2e::RunResult r = run(command(p), f, c.args);
    EXPECT_EQ(r.status, 1) << c.message.substr(0, 30);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, error_text(p, c.message)) << c.message.substr(0, 30);
  }
}

// An axis name of a megabyte is cut to 1023 characters.
TEST(FaultsPlotwright, AnAxisNameOfAMegabyteIsCut) {
  if (e2e::on_wine()) GTEST_SKIP() << "Windows holds a command line of 32767 characters at most";
  const std::string table = point_table(3);
  const std::string name(longest_argument() - 3, 'x');
  const std::string expected = plain_output(plotwright, table, {"xl=" + name.substr(0, 1023)});
  ASSERT_NE(expected.find(" j ml w 0 " + std::string(1023, 'x') + "\n\n"), std::string::npos);
  EXPECT_EQ(plain_output(plotwright, table, {"xl=" + name}), expected);
}

// A data line of 100 MB is one line: its first token is x, and the suffix at
// its very end still scales y. The line after it is converted as usual.
TEST(FaultsPairsift, ALineOf100MegabytesIsOnePoint) {
  Folder f;
  std::string table = "Advanced Grapher table\ny=f(x)\nx y\n1.5 2";
  table.append(100u << 20, ' ');
  table += "*10^3\n7 8\n";
  e2e::write_file(f.path("in.txt"), table);
  table.clear();
  table.shrink_to_fit();
  const e2e::RunResult r = run(command(pairsift), f, {"if=in.txt", "of=out.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, pairsift.closing);
  EXPECT_EQ(e2e::read_text_file(f.path("out.txt")), "1.5  2000\n7  8\n");
}

// Every run ends, whatever the tick steps and the window: with its script, or
// with its message before the first byte of the script when the ticks could
// never reach the end of an axis; windows of the largest and the smallest
// ranges.
struct EndCase {
  const char* name;
  std::vector<std::string> args;
  std::string table;
  std::string out;  // from the line after the header's "; n=" line on
  std::string err;  // the message of the error text; empty: none
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EveryRunEnds : public testing::TestWithParam<EndCase> {};

std::string end_case_name(const testing::TestParamInfo<EndCase>& param) { return param.param.name; }

TEST_P(EveryRunEnds, WithItsScriptOrItsMessage) {
  const EndCase& c = GetParam();
  Folder f;
  e2e::write_file(f.path("in.txt"), c.table);
  const e2e::RunResult r = run(command(plotwright), f, joined({"if=in.txt"}, c.args));
  if (!c.err.empty()) {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, error_text(plotwright, c.err));
    return;
  }
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::size_t body = r.out.find('\n', r.out.find("\n; n=") + 1);
  ASSERT_NE(body, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(body + 1), c.out);
}

const char cannot_scale[] =
    "Plot window can not be drawn:\nthe range of an axis is zero or too large, or its scale is "
    "out of range";

const char dx_too_small[] = "dx value is too small for the plot window";
const char dy_too_small[] = "dy value is too small for the plot window";

INSTANTIATE_TEST_SUITE_P(
    Ticks, EveryRunEnds,
    testing::Values(
        // A step below the tolerance without numbers: the ticks run the whole
        // range.
        EndCase{"step_below_tolerance_numbers_off",
                {"dx=0.00001", "xmin=-0.00002", "xmax=0.00003", "ymin=0", "ymax=1"},
                "0 0\n0.00002 1\n",
                "; Arg_min=-2e-05, Arg_max=3e-05\n; Fun_min=0, Fun_max=1\n"
                "osnap off line 0,0.000000 150.000000,0.000000  line 60.000000,0 "
                "60.000000,100.000000  "
                "line 0.000000,0.000000 0.000000,-2.000000  "
                "line 30.000000,0.000000 30.000000,-2.000000  "
                "line 60.000000,0.000000 60.000000,-2.000000  "
                "line 90.000000,0.000000 90.000000,-2.000000  "
                "line 120.000000,0.000000 120.000000,-2.000000  "
                "line 150.000000,0.000000 150.000000,-2.000000  "
                "pline 60.000000,0.000000 120.000000,100.000000 \nosnap int,end ",
                ""},
        // Without axes no tick is written, whatever the step.
        EndCase{"step_lost_without_axes",
                {"dx=1e-300", "dy=1e-300", "pn=y", "da=n"},
                "0 0\n3 3\n",
                "; Arg_min=0, Arg_max=3\n; Fun_min=0, Fun_max=3\n"
                "osnap off pline 0.000000,0.000000 150.000000,100.000000 \nosnap int,end ",
                ""}),
    end_case_name);

// Tick loops that would never reach the end of their axis end the run before
// its first byte, on either axis: a step that adding no longer moves the value
// before the end (a subnormal step too), with tick numbers a step below the
// tolerance whose ticks snap back to zero, a first tick beyond a double.
INSTANTIATE_TEST_SUITE_P(
    TicksThatNeverEnd, EveryRunEnds,
    testing::Values(
        EndCase{"x_step_lost_long_before_the_end", {"dx=1e-300"}, "0 0\n3 3\n", "", dx_too_small},
        EndCase{"y_step_lost_long_before_the_end", {"dy=1e-300"}, "0 0\n3 3\n", "", dy_too_small},
        EndCase{"x_step_lost_with_numbers", {"dx=1e-300", "pn=y"}, "0 0\n3 3\n", "", dx_too_small},
        EndCase{"y_step_lost_with_forced_limits",
                {"dy=1e-300", "ymin=1", "ymax=2"},
                "0 0\n3 3\n",
                "",
                dy_too_small},
        // Without forced limits, a subnormal step widens the window beyond a double.
        EndCase{"x_subnormal_step",
                {"dx=4.9e-324", "xmin=0", "xmax=3"},
                "0 0\n3 3\n",
                "",
                dx_too_small},
        EndCase{"y_subnormal_step_with_numbers",
                {"dy=1e-310", "pn=y", "ymin=-1", "ymax=3"},
                "0 0\n3 3\n",
                "",
                dy_too_small},
        // Past 2^53 adding 1 rounds back to the same value.
        EndCase{"x_counting_past_two_to_the_53",
                {"dx=1", "pn=y", "xmin=9007199254740988", "xmax=9007199254740996"},
                "9007199254740988 1\n9007199254740996 2\n",
                "",
                dx_too_small},
        EndCase{"x_step_tiny_against_the_values",
                {"dx=1e-9", "xmin=1e9", "xmax=2e9"},
                "1e9 0\n2e9 1\n",
                "",
                dx_too_small},
        EndCase{"x_below_tolerance_with_numbers",
                {"dx=0.00001", "pn=y", "xmin=-0.00002", "xmax=0.00003", "ymin=0", "ymax=1"},
                "0 0\n0.00002 1\n",
                "",
                dx_too_small},
        EndCase{"y_below_tolerance_with_numbers",
                {"dy=0.00005", "pn=y"},
                "0 0\n1 0.001\n",
                "",
                dy_too_small},
        // xmin / dx overflows: the first tick would lie beyond a double.
        EndCase{"x_first_tick_below_a_double",
                {"dx=0.00001", "pn=y", "xmin=-1.01e307", "ymax=1"},
                "0 0\n0.00001 1\n",
                "",
                dx_too_small},
        EndCase{"x_first_tick_above_a_double",
                {"dx=0.00001", "xmin=1.01e307", "xmax=1.02e307"},
                "0 0\n1 1\n",
                "",
                dx_too_small},
        EndCase{"y_first_tick_below_a_double",
                {"dy=0.00001", "ymin=-1.01e307"},
                "0 0\n1 1\n",
                "",
                dy_too_small}),
    end_case_name);

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, EveryRunEnds,
    testing::Values(
        EndCase{"nearly_the_largest_range",
                {"dx=5e306", "pn=y"},
                "-1e307 -1\n1e307 1\n",
                "; Arg_min=-1e+307, Arg_max=1e+307\n; Fun_min=-1, Fun_max=1\n"
                "osnap off line 0,50.000000 150.000000,50.000000  line 75.000000,0 "
                "75.000000,100.000000  "
                "line 0.000000,50.000000 0.000000,48.000000  mtext 0.000000,47.000000 j tr w 0 "
                "-1e+307\n\n"
                "line 37.500000,50.000000 37.500000,48.000000  mtext 37.500000,47.000000 j tr w 0 "
                "-5e+306\n\n"
                "line 75.000000,50.000000 75.000000,48.000000  mtext 75.000000,47.000000 j tr w 0 "
                "0\n\n"
                "line 112.500000,50.000000 112.500000,48.000000  mtext 112.500000,47.000000 j tr "
                "w 0 5e+306\n\n"
                "line 150.000000,50.000000 150.000000,48.000000  mtext 150.000000,47.000000 j tr "
                "w 0 1e+307\n\n"
                "pline 0.000000,0.000000 150.000000,100.000000 \nosnap int,end ",
                ""},
        EndCase{
            "range_beyond_a_double", {"ymin=-1e308", "ymax=1e308"}, "0 0\n1 1\n", "", cannot_scale},
        // One step of a double wide: a scale of about 7e17 still draws.
        EndCase{"range_of_one_rounding_step",
                {"da=n"},
                "1 1\n1.0000000000000002 2\n",
                "; Arg_min=1, Arg_max=1\n; Fun_min=1, Fun_max=2\n"
                "osnap off pline 0.000000,0.000000 150.000000,100.000000 \nosnap int,end ",
                ""},
        // A range of 1e-310 gives a scale beyond a double.
        EndCase{"range_of_subnormal_numbers", {}, "1e-310 1\n2e-310 2\n", "", cannot_scale}),
    end_case_name);

// A drawing rectangle near the largest double: the offsets of names and tick
// numbers overflow, but they only count where the script writes them.
TEST(HugeRectangles, OnlyPositionsThatAreWrittenMustBeDoubles) {
  const struct {
    std::vector<std::string> args;
    bool draws;
  } cases[] = {
      {{"w=1e308", "h=1.79e308"}, true},
      {{"w=1e308", "h=1.79e308", "dx=1", "dy=1"}, true},
      {{"w=1e308", "h=1.79e308", "pn=y"}, true},
      {{"w=1e308", "h=1.79e308", "xl=x"}, false},
      {{"w=1.79e308", "h=1e308", "yl=y"}, false},
      {{"w=1e308", "h=1.79e308", "dx=1", "pn=y"}, false},
      {{"w=1.79e308", "h=1e308", "dy=1", "pn=y"}, false},
      {{"w=1e308", "h=1.79e308", "xl=x", "pn=y", "dx=1", "da=n"}, true},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    Folder f;
    e2e::write_file(f.path("in.txt"), "0 0\n3 3\n");
    const e2e::RunResult r = run(command(plotwright), f, joined({"if=in.txt"}, c.args));
    if (!c.draws) {
      // The usage text that follows shows the huge width and height.
      const std::string line =
          "plotwright v0.09 error: Plot window can not be drawn:\nthe axes would stand too far "
          "from the plot\n\nUsage: ";
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.substr(0, line.size()), line);
      continue;
    }
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("inf"), std::string::npos);
    const script_preview::ScriptReading reading = script_preview::read_script(r.out);
    EXPECT_TRUE(script_preview::reads_cleanly(reading)) << script_preview::summarize(reading);
  }
}

}  // namespace
