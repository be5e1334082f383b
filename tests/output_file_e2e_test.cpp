// What becomes of a named output, for both programs: standard output that is
// the output file itself gets no closing message, standard output that is the
// input is refused whatever of= says, a regular file is replaced whole by a
// new file written beside it (its mode, its links and what is left after an
// error), and two runs writing one name at once leave one whole output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.hpp"
#include "skips.hpp"

namespace {

struct Program {
  const char* name;
  const char* variable;  // the environment variable that holds its command
  const char* version;
  bool blank_line_after_error;
  const char* closing;
  const char* options;              // given with every run, before the file names
  std::string (*table)(int lines);  // a table the program converts, of about `lines` lines
  const char* error_table;          // a table the program refuses once the output is open
  const char* error_message;        // its message
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

std::string point_table(int lines) {
  std::string table;
  for (int i = 0; i < lines; ++i) table += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
  return table;
}

std::string grapher_table(int lines) {
  std::string table = "Advanced Grapher table\ny=f(x)\nx y\n";
  for (int i = 0; i < lines; ++i)
    table += std::to_string(i) + "*10^-3 " + std::to_string(i % 7) + "\n";
  return table;
}

const Program plotwright{"plotwright",
                         "PLOTWRIGHT",
                         "v0.09",
                         true,
                         "Script was created successfully\nThank you for using plotwright v0.09\n",
                         "da=n",
                         point_table,
                         "1 2\n",
                         "Amount of points must be two or greater\nthe input ends after one point"};
// pairsift refuses nothing in a table; a folder given as the table fails to read.
const Program pairsift{
    "pairsift",
    "PAIRSIFT",
    "v0.01",
    false,
    "Table file was converted successfully\nThank you for using pairsift v0.01\n",
    "",
    grapher_table,
    nullptr,
    nullptr};

using e2e::Folder;

// The names in folder `f` that begin with a dot: a new output left beside.
std::vector<std::string> hidden(const Folder& f) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(f.dir, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.') names.push_back(name);
  }
  return names;
}

// Where as_nobody keeps its copy of the program inside the folder `f`.
std::string nobody_copy(const Program& p, const Folder& f) {
  return f.path("nobody-bin/") + p.name;
}

// `script` run by sh in the folder, with the program's command as "$@" and
// its options in $OPTIONS.
// A `prefix` that begins with "setpriv" runs the copy of the program that
// as_nobody put into the folder, since the build's own may lie where that
// user can not reach it.
e2e::RunResult shell(const Program& p, const Folder& f, const std::string& script,
                     const std::vector<std::string>& prefix = {}) {
  std::vector<std::string> cmd = prefix;
  for (const std::string& word :
       {std::string("sh"), std::string("-c"), script, std::string("sh")}) {
    cmd.push_back(word);
  }
  std::vector<std::string> program = e2e::program_command(p.variable);
  if (!prefix.empty() && prefix.front() == "setpriv") program = {nobody_copy(p, f)};
  for (const std::string& word : program) cmd.push_back(word);
  e2e::RunRequest request;
  request.cwd = f.dir;
  request.env = {std::string("OPTIONS=") + p.options};
  return e2e::run_program(cmd, request);
}

std::string error_text(const Program& p, const std::string& message) {
  Folder f;
  const std::string none = shell(p, f, "\"$@\"").err;
  const std::string first = std::string(p.name) + " " + p.version + " error: No input file\n";
  EXPECT_EQ(none.compare(0, first.size(), first), 0) << none;
  return std::string(p.name) + " " + p.version + " error: " + message + "\n" +
         none.substr(first.size());
}

// What the program writes to a new file of.txt from in.txt holding `table`.
std::string plain_output(const Program& p, const std::string& table) {
  Folder f;
  e2e::write_file(f.path("in.txt"), table);
  const e2e::RunResult r = shell(p, f, "\"$@\" $OPTIONS if=in.txt of=of.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, p.closing);
  return e2e::mask_time(e2e::read_text_file(f.path("of.txt")));
}

ino_t inode(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Whether `got` is `expected`, and where they part when not: outputs of
// tens of kilobytes are not printed whole.
testing::AssertionResult same_bytes(const std::string& got, const std::string& expected) {
  if (got == expected) return testing::AssertionSuccess();
  const auto at = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
  return testing::AssertionFailure()
         << got.size() << " bytes for " << expected.size() << ", the first difference at byte "
         << (at.first - got.begin()) << ": \"" << got.substr(0, 80) << "\"...";
}

// `name` with its last six characters, the random letters of a temporary
// file, made XXXXXX.
std::string masked_temporary(const std::string& name) {
  return name.size() > 6 ? name.substr(0, name.size() - 6) + "XXXXXX" : name;
}

class OutputFile : public testing::TestWithParam<Program> {};

INSTANTIATE_TEST_SUITE_P(BothPrograms, OutputFile, testing::Values(plotwright, pairsift),
                         [](const testing::TestParamInfo<Program>& param) {
                           return std::string(param.param.name);
                         });

// Standard output that is the named output file, by whatever name or
// redirection, gets the output and nothing after it: the file is the same as
// with of= alone. Any other standard output gets the closing message.
TEST_P(OutputFile, StandardOutputThatIsTheOutputGetsNoClosingMessage) {
  if (e2e::on_wine()) GTEST_SKIP() << "POSIX names of standard output and shell redirections";
  const Program& p = GetParam();
  const std::string table = p.table(3);
  const std::string expected = plain_output(p, table);
  const struct {
    const char* name;
    const char* script;  // after "$@" $OPTIONS if=in.txt
    bool closing;        // the closing message goes to other.txt
  } cases[] = {
      {"dev_stdout_to_a_file", "of=/dev/stdout >out.txt", false},
      {"dev_stdout_appended", "of=/dev/stdout >>out.txt", false},
      {"dev_stdout_into_a_pipe", "of=/dev/stdout | cat >out.txt", false},
      {"proc_fd_1", "of=/proc/self/fd/1 >out.txt", false},
      {"dev_fd_1", "of=/dev/fd/1 >out.txt", false},
      {"the_same_name", "of=out.txt >out.txt", false},
      {"the_same_name_appended", "of=out.txt >>out.txt", false},
      {"the_same_name_read_and_written", "of=out.txt 1<>out.txt", false},
      {"a_symbolic_link_to_it", "of=symlink.txt >out.txt", false},
      {"a_hard_link_to_it", "of=hardlink.txt >out.txt", false},
      {"another_file", "of=out.txt >other.txt", true},
      {"a_pipe_to_another_file", "of=out.txt | cat >other.txt", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    e2e::write_file(f.path("in.txt"), table);
    e2e::write_file(f.path("out.txt"),
                    "an older output, longer than the new one " + std::string(2000, 'x') + "\n");
    ASSERT_EQ(symlink("out.txt", f.path("symlink.txt").c_str()), 0);
    ASSERT_EQ(link(f.path("out.txt").c_str(), f.path("hardlink.txt").c_str()), 0);
    const e2e::RunResult r = shell(p, f, std::string("\"$@\" $OPTIONS if=in.txt ") + c.script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(e2e::mask_time(e2e::read_text_file(f.path("out.txt"))), expected);
    if (c.closing) {
      EXPECT_EQ(e2e::read_text_file(f.path("other.txt")), p.closing);
    }
    EXPECT_EQ(hidden(f), std::vector<std::string>{});
  }
}

// Standard output on the table is refused as well when of= names another
// file, before that file is created: the closing message would land in the
// table.
TEST_P(OutputFile, StandardOutputThatIsTheInputIsRefusedWhateverOfSays) {
  if (e2e::on_wine()) GTEST_SKIP() << "shell redirections onto a file of known identity";
  const Program& p = GetParam();
  const std::string table = p.table(3);
  const std::string refused = error_text(p, "Output file stdout is the input file");
  const char* cases[] = {
      "if=in.txt of=x.txt >>in.txt",           "if=in.txt of=x.txt 1<>in.txt",
      "if=in.txt of=/dev/null >>in.txt",       "if=stdin of=x.txt <in.txt >>in.txt",
      "if=in.txt of=x.txt >>hardlink.txt",     "if=symlink.txt of=x.txt 1<>in.txt",
      "if=in.txt of=x.txt >>in.txt x=unknown",  // an option error on the right comes first
  };
  for (const char* script : cases) {
    SCOPED_TRACE(script);
    Folder f;
    e2e::write_file(f.path("in.txt"), table);
    ASSERT_EQ(symlink("in.txt", f.path("symlink.txt").c_str()), 0);
    ASSERT_EQ(link(f.path("in.txt").c_str(), f.path("hardlink.txt").c_str()), 0);
    const e2e::RunResult r = shell(p, f, std::string("\"$@\" $OPTIONS ") + script);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    if (std::string(script).find("unknown") != std::string::npos) {
      EXPECT_EQ(r.err, error_text(p, "Unknown option x=unknown"));
    } else {
      EXPECT_EQ(r.err, refused);
    }
    EXPECT_EQ(e2e::read_file(f.path("in.txt")), table);
    EXPECT_FALSE(e2e::file_exists(f.path("x.txt")));
  }
}

// Permissions: root writes every file, so as root the program is run as the
// user nobody (setpriv). That user runs a copy of the program in the test's
// folder, which it can reach wherever the build lies (a checkout in a folder
// of mode 0700, an unpacked package in a scratch folder).
std::vector<std::string> as_nobody(const Program& p, const Folder& f, std::string& why_not) {
  if (geteuid() != 0) return {};
  const std::vector<std::string> prefix{"setpriv", "--reuid=65534", "--regid=65534",
                                        "--clear-groups"};
  chmod(f.dir.c_str(), 0777);
  const std::vector<std::string> program = e2e::program_command(p.variable);
  std::error_code failed;
  std::filesystem::create_directory(f.path("nobody-bin"), failed);
  if (!failed) {
    std::filesystem::copy_file(program.front(), nobody_copy(p, f),
                               std::filesystem::copy_options::overwrite_existing, failed);
  }
  if (failed) {
    why_not = "can not copy " + program.front() + " for the user nobody: " + failed.message();
    return prefix;
  }
  chmod(f.path("nobody-bin").c_str(), 0755);
  chmod(nobody_copy(p, f).c_str(), 0755);
  const e2e::RunResult probe = shell(p, f, "\"$@\"", prefix);
  if (probe.status != 1 || probe.err.find("No input file") == std::string::npos) {
    why_not = "setpriv can not run the program as the user nobody: " + probe.err.substr(0, 200);
  }
  return prefix;
}

// Where the output is replaced by a new file and where it is written in
// place, what mode it gets, where a link leads afterwards, and what is
// refused. Nothing is left beside the output.
TEST_P(OutputFile, IsReplacedWholeOrWrittenInPlace) {
  if (e2e::on_wine()) GTEST_SKIP() << "POSIX modes, links and permissions";
  const Program& p = GetParam();
  const std::string table = p.table(3);
  const std::string expected = plain_output(p, table);
  enum Way { replaced, in_place, refused };
  const struct {
    const char* name;
    const char* setup;       // shell commands before the run
    const char* before_run;  // shell commands in the run's own shell, before it
    const char* output;
    Way way;
    const char* file;  // the file that holds the output afterwards
    mode_t mode;       // its mode; 0: not looked at
    bool as_nobody;    // run as a user without rights of its own
  } cases[] = {
      {"a_new_file_gets_the_mode_of_a_create", ":", "umask 027", "out.txt", replaced, "out.txt",
       0640, false},
      {"a_new_file_under_another_umask", ":", "umask 002", "out.txt", replaced, "out.txt", 0664,
       false},
      {"an_existing_file_keeps_its_mode", "echo old >out.txt; chmod 604 out.txt", ":", "out.txt",
       replaced, "out.txt", 0604, false},
      {"an_executable_file_keeps_its_mode", "echo old >out.txt; chmod 750 out.txt", ":", "out.txt",
       replaced, "out.txt", 0750, false},
      {"in_a_folder", "mkdir sub; echo old >sub/out.txt", ":", "sub/out.txt", replaced,
       "sub/out.txt", 0, false},
      {"a_symbolic_link_keeps_pointing_at_its_file",
       "mkdir sub; echo old >sub/real.txt; chmod 640 sub/real.txt; ln -s sub/real.txt out.txt", ":",
       "out.txt", replaced, "sub/real.txt", 0640, false},
      {"a_chain_of_links", "echo old >real.txt; ln -s real.txt one; ln -s one out.txt", ":",
       "out.txt", replaced, "real.txt", 0, false},
      {"a_link_to_no_file_creates_its_file", "mkdir sub; ln -s sub/new.txt out.txt", ":", "out.txt",
       replaced, "sub/new.txt", 0, false},
      {"a_file_of_two_links_is_written_in_place", "echo old >out.txt; ln out.txt other.txt", ":",
       "out.txt", in_place, "other.txt", 0, false},
      {"a_named_pipe_is_written_in_place", "mkfifo out.txt", "cat out.txt >copy.txt &", "out.txt",
       in_place, "copy.txt", 0, false},
      {"a_folder_without_rights_is_written_in_place",
       "mkdir sub; echo old >sub/out.txt; chmod 666 sub/out.txt; chmod 555 sub", ":", "sub/out.txt",
       in_place, "sub/out.txt", 0666, true},
      // The user's own read-only file: only the check before the rename refuses it.
      {"a_read_only_file_of_ones_own_is_refused",
       "echo old >out.txt; chmod 444 out.txt; chown 65534:65534 out.txt", ":", "out.txt", refused,
       "out.txt", 0444, true},
      {"a_read_only_file_of_another_user_is_refused", "echo old >out.txt; chmod 444 out.txt", ":",
       "out.txt", refused, "out.txt", 0444, true},
      {"a_new_file_in_a_folder_without_rights_is_refused", "mkdir sub; chmod 555 sub", ":",
       "sub/out.txt", refused, "", 0, true},
      {"a_folder_is_refused", "mkdir out.txt", ":", "out.txt", refused, "", 0, false},
  };
  // The cases as nobody that can not run make the test a skip, and a failure
  // under the test command, once the others have run.
  std::string why_not;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    std::vector<std::string> prefix;
    if (c.as_nobody) {
      std::string why_not_here;
      prefix = as_nobody(p, f, why_not_here);
      if (!why_not_here.empty()) {
        why_not = why_not_here;
        continue;
      }
    }
    e2e::write_file(f.path("in.txt"), table);
    chmod(f.path("in.txt").c_str(), 0644);
    ASSERT_EQ(shell(p, f, c.setup).status, 0);
    const ino_t before = inode(f.path(c.file));
    const e2e::RunResult r =
        shell(p, f,
              std::string(c.before_run) + "\n\"$@\" $OPTIONS if=in.txt of=" + c.output +
                  "; s=$?; wait; exit $s",
              prefix);
    if (c.way == refused) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      // The system's reason follows on a line of its own.
      const bool folder = std::string(c.setup) == "mkdir out.txt";
      EXPECT_EQ(r.err, error_text(p, std::string("Can not create output file ") + c.output + "\n" +
                                         (folder ? "Is a directory" : "Permission denied")));
      if (*c.file) {
        EXPECT_EQ(e2e::read_file(f.path(c.file)), "old\n");
      }
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, p.closing);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(e2e::mask_time(e2e::read_text_file(f.path(c.file))), expected);
      if (c.way == in_place && before != 0) {
        EXPECT_EQ(inode(f.path(c.file)), before);
      }
      if (c.way == replaced && before != 0) {
        EXPECT_NE(inode(f.path(c.file)), before);
      }
    }
    struct stat st {};
    if (c.mode != 0) {
      ASSERT_EQ(stat(f.path(c.file).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << (st.st_mode & 07777);
    }
    const bool is_link = lstat(f.path(c.output).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    EXPECT_EQ(is_link, std::string(c.setup).find("ln -s") != std::string::npos);
    EXPECT_EQ(hidden(f), std::vector<std::string>{});
  }
  if (!why_not.empty()) E2E_NEEDS(why_not);
}

// A rename that fails at the end (here the folder became read-only while the
// program ran) is a write error, never a success: the named file keeps what
// it held, and the new file, complete, stays beside it under the name that
// the message gives. The table comes through a named pipe, so that the
// folder is locked after the new file was made and before the output ends.
TEST_P(OutputFile, AFailedRenameIsAnErrorAndKeepsTheOutput) {
  if (e2e::on_wine()) GTEST_SKIP() << "POSIX permissions and named pipes";
  const Program& p = GetParam();
  const std::string table = p.table(3);
  const std::string expected = plain_output(p, table);
  Folder f;
  std::string why_not;
  const std::vector<std::string> prefix = as_nobody(p, f, why_not);
  if (!why_not.empty()) E2E_NEEDS(why_not);
  if (prefix.empty()) E2E_NEEDS("a user without rights: only root can run the test as nobody");
  e2e::write_file(f.path("in.txt"), table);
  chmod(f.path("in.txt").c_str(), 0644);
  ASSERT_EQ(shell(p, f, "mkdir sub; echo old >sub/out.txt; chown -R 65534:65534 sub").status, 0);
  const e2e::RunResult r =
      shell(p, f,
            "mkfifo table || exit 99\n"
            "\"$@\" $OPTIONS if=table of=sub/out.txt & exec 3>table\n"
            "while ! ls sub/.out.txt.tmp-* >/dev/null 2>&1; do sleep 0.01; done\n"
            "chmod 555 sub; cat in.txt >&3; exec 3>&-; wait $!",
            prefix);
  chmod(f.path("sub").c_str(), 0755);
  const std::vector<std::string> left = hidden(f);
  ASSERT_EQ(left.size(), 1u) << r.err;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  std::string err = r.err;
  const std::size_t at = err.find(left[0]);
  if (at != std::string::npos) err.replace(at, left[0].size(), masked_temporary(left[0]));
  EXPECT_EQ(err, error_text(p,
                            "Can not write output file sub/out.txt\nPermission denied\nthe "
                            "whole output is kept in sub/.out.txt.tmp-XXXXXX"));
  EXPECT_EQ(e2e::read_file(f.path("sub/out.txt")), "old\n");
  EXPECT_EQ(e2e::mask_time(e2e::read_text_file(f.path("sub/" + left[0]))), expected);
}

// An error once the output is open leaves the named output empty, whether it
// existed or not, and removes the file written beside it.
TEST_P(OutputFile, AnErrorLeavesTheOutputEmptyAndNothingBeside) {
  const Program& p = GetParam();
  struct Case {
    const char* name;
    const char* setup;
    const char* output;
    const char* file;
  };
  const Case cases[] = {
      {"a_new_file", ":", "out.txt", "out.txt"},
      {"an_existing_file", "echo an older output >out.txt", "out.txt", "out.txt"},
      {"through_a_link", "mkdir sub; echo old >sub/real.txt; ln -s sub/real.txt out.txt", "out.txt",
       "sub/real.txt"},
  };
  const struct {
    const char* input;
    const char* message;
  } errors[] = {
      {"folder", "Can not read input file folder\nIs a directory"},
      {p.error_table ? "bad.txt" : nullptr, p.error_message},
  };
  for (const auto& c : cases) {
    for (const auto& e : errors) {
      if (e.input == nullptr) continue;
      // Wine opens no folder as a file, and links are POSIX ones.
      if (e2e::on_wine() && (std::string(e.input) == "folder" || *c.setup != ':')) continue;
      SCOPED_TRACE(std::string(c.name) + " " + e.input);
      Folder f;
      ASSERT_EQ(shell(p, f, std::string("mkdir folder; ") + c.setup).status, 0);
      if (p.error_table) e2e::write_file(f.path("bad.txt"), p.error_table);
      const e2e::RunResult r =
          shell(p, f, std::string("\"$@\" $OPTIONS if=") + e.input + " of=" + c.output);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, error_text(p, e.message));
      EXPECT_TRUE(e2e::file_exists(f.path(c.file)));
      EXPECT_EQ(e2e::read_file(f.path(c.file)), "");
      EXPECT_EQ(hidden(f), std::vector<std::string>{});
    }
  }
}

// A run ended half way by a kill leaves the older output whole; only the new
// file beside it, under its documented name, shows that a run was cut short.
TEST_P(OutputFile, ARunKilledHalfWayLeavesTheOlderOutputWhole) {
  if (e2e::on_wine()) GTEST_SKIP() << "POSIX signals";
  const Program& p = GetParam();
  Folder f;
  e2e::write_file(f.path("in.txt"), p.table(200000));
  e2e::write_file(f.path("out.txt"), "an older output\n");
  // The table never ends, so the program is still reading when it is killed.
  const e2e::RunResult r =
      shell(p, f,
            "{ cat in.txt; sleep 3; } 2>/dev/null | \"$@\" $OPTIONS if=stdin of=out.txt & sleep 1; "
            "kill -9 $!; "
            "wait $!; echo $?; ls -A");
  EXPECT_EQ(r.out.substr(0, 4), "137\n");
  EXPECT_EQ(e2e::read_file(f.path("out.txt")), "an older output\n");
  const std::vector<std::string> left = hidden(f);
  ASSERT_EQ(left.size(), 1u) << r.out;
  EXPECT_EQ(left[0].substr(0, 13), ".out.txt.tmp-");
  EXPECT_EQ(left[0].size(), 19u);
}

// The words that run a command in a mount namespace of its own, where a test
// may mount files that go with it; empty, with `why_not` set, where that
// can not be (mounts need root).
std::vector<std::string> own_mounts(std::string& why_not) {
  if (geteuid() != 0) {
    why_not = "mounting a file needs root";
    return {};
  }
  const std::vector<std::string> prefix{"unshare", "-m"};
  const e2e::RunResult probe =
      e2e::run_program({"unshare", "-m", "mount", "--make-rprivate", "/"}, {});
  if (probe.status != 0) {
    why_not = "unshare -m can not make a mount namespace: " + probe.err.substr(0, 200);
    return {};
  }
  return prefix;
}

// A file that refuses to be renamed over, as a file mounted on its own does
// (a file mounted into a container), is written in place: the mounted file
// gets the output and keeps its name. Where even that fails (the mounted
// file lies on a full disk), the file mounted is left as it was and the
// whole output is kept beside it, under the name the message gives. An error
// in the table empties the mounted file as any output.
TEST_P(OutputFile, AFileThatRefusesTheRenameIsWrittenInPlace) {
  if (e2e::on_wine()) GTEST_SKIP() << "POSIX mounts";
  const Program& p = GetParam();
  std::string why_not;
  const std::vector<std::string> prefix = own_mounts(why_not);
  if (prefix.empty()) E2E_NEEDS(why_not);
  const std::string table = p.table(2000);
  const std::string expected = plain_output(p, table);
  ASSERT_GT(expected.size(), 16384u);
  enum Outcome { written, kept, emptied };
  const struct {
    const char* name;
    const char* mount;  // shell commands that mount a file on out.txt
    const char* input;
    Outcome outcome;
  } cases[] = {
      {"a_mounted_file", "echo old >src.txt; mount --bind src.txt out.txt", "in.txt", written},
      {"a_mounted_file_on_a_full_disk",
       "mkdir disk; mount -t tmpfs -o size=8k tmpfs disk; echo old >disk/src.txt; "
       "mount --bind disk/src.txt out.txt",
       "in.txt", kept},
      {"a_mounted_file_and_an_error", "echo old >src.txt; mount --bind src.txt out.txt", "folder",
       emptied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    e2e::write_file(f.path("in.txt"), table);
    e2e::write_file(f.path("out.txt"), "the mount point\n");
    ASSERT_EQ(shell(p, f, "mkdir folder").status, 0);
    // What the mounted file holds is copied out before the namespace, and a
    // disk mounted in it, go.
    const e2e::RunResult r =
        shell(p, f,
              std::string(c.mount) + " || exit 99\n\"$@\" $OPTIONS if=" + c.input +
                  " of=out.txt; s=$?; cat out.txt >seen.txt; exit $s",
              prefix);
    EXPECT_EQ(e2e::read_file(f.path("out.txt")), "the mount point\n");
    const std::vector<std::string> left = hidden(f);
    switch (c.outcome) {
      case written:
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, p.closing);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(same_bytes(e2e::mask_time(e2e::read_text_file(f.path("seen.txt"))), expected));
        EXPECT_TRUE(
            same_bytes(e2e::read_file(f.path("src.txt")), e2e::read_file(f.path("seen.txt"))));
        EXPECT_EQ(left, std::vector<std::string>{});
        break;
      case kept: {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(masked_temporary(left[0]), ".out.txt.tmp-XXXXXX");
        std::string err = r.err;
        const std::size_t at = err.find(left[0]);
        if (at != std::string::npos) err.replace(at, left[0].size(), masked_temporary(left[0]));
        EXPECT_EQ(err, error_text(p,
                                  "Can not write output file out.txt\nNo space left on "
                                  "device\nthe whole output is kept in .out.txt.tmp-XXXXXX"));
        EXPECT_TRUE(same_bytes(e2e::read_file(f.path("seen.txt")), "old\n"));
        EXPECT_TRUE(same_bytes(e2e::mask_time(e2e::read_text_file(f.path(left[0]))), expected));
        break;
      }
      case emptied:
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, error_text(p, "Can not read input file folder\nIs a directory"));
        EXPECT_TRUE(same_bytes(e2e::read_file(f.path("src.txt")), ""));
        EXPECT_EQ(left, std::vector<std::string>{});
        break;
    }
  }
}

// plotpreview's picture is replaced whole as the outputs of the programs
// are: a write that fails leaves the picture that stood there and nothing
// beside it; a picture that refuses the rename is written in place, or kept
// beside it under the name the message gives.
TEST(PlotpreviewPicture, IsReplacedWholeOrWrittenInPlace) {
  if (e2e::on_wine()) GTEST_SKIP() << "plotpreview is not run under wine";
  Folder f;
  e2e::write_file(f.path("in.txt"), point_table(2000));
  e2e::RunRequest request;
  request.cwd = f.dir;
  std::vector<std::string> cmd = e2e::program_command("PLOTWRIGHT");
  cmd.push_back("if=in.txt");
  cmd.push_back("of=plot.scr");
  ASSERT_EQ(e2e::run_program(cmd, request).status, 0);
  std::vector<std::string> preview = e2e::program_command("PLOTPREVIEW");
  preview.push_back("plot.scr");
  preview.push_back("plot.svg");
  ASSERT_EQ(e2e::run_program(preview, request).status, 0);
  const std::string picture = e2e::read_file(f.path("plot.svg"));
  ASSERT_GT(picture.size(), 16384u);
  std::string why_not;
  const std::vector<std::string> mounts = own_mounts(why_not);
  enum Outcome { written, refused, kept };
  const struct {
    const char* name;
    const char* before;  // shell commands before the run, in its shell
    bool mounted;
    Outcome outcome;
  } cases[] = {
      {"past_the_size_limit_of_files", "ulimit -f 16", false, refused},
      {"a_mounted_file", "echo old >src.svg; mount --bind src.svg pic.svg", true, written},
      {"a_mounted_file_on_a_full_disk",
       "mkdir disk; mount -t tmpfs -o size=8k tmpfs disk; echo old >disk/src.svg; "
       "mount --bind disk/src.svg pic.svg",
       true, kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The mounted cases come last: without them the test ends here.
    if (c.mounted && mounts.empty()) E2E_NEEDS(why_not);
    Folder g;
    std::filesystem::copy_file(f.path("plot.scr"), g.path("plot.scr"));
    e2e::write_file(g.path("pic.svg"), "an older picture\n");
    std::vector<std::string> run = c.mounted ? mounts : std::vector<std::string>{};
    for (const std::string& word :
         {std::string("sh"), std::string("-c"),
          std::string(c.before) + " || exit 99\n\"$@\" plot.scr pic.svg; s=$?; "
                                  "cat pic.svg >seen.svg; exit $s",
          std::string("sh")}) {
      run.push_back(word);
    }
    for (const std::string& word : e2e::program_command("PLOTPREVIEW")) run.push_back(word);
    e2e::RunRequest in_g;
    in_g.cwd = g.dir;
    const e2e::RunResult r = e2e::run_program(run, in_g);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> left = hidden(g);
    switch (c.outcome) {
      case written:
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(same_bytes(e2e::read_file(g.path("src.svg")), picture));
        EXPECT_EQ(left, std::vector<std::string>{});
        break;
      case refused:
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "plotpreview: can not write picture pic.svg\n");
        EXPECT_TRUE(same_bytes(e2e::read_file(g.path("pic.svg")), "an older picture\n"));
        EXPECT_EQ(left, std::vector<std::string>{});
        break;
      case kept: {
        EXPECT_EQ(r.status, 2);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(r.err,
                  "plotpreview: can not write picture pic.svg: No space left on device; "
                  "the picture is kept in " +
                      left[0] + "\n");
        EXPECT_TRUE(same_bytes(e2e::read_file(g.path("seen.svg")), "old\n"));
        EXPECT_TRUE(same_bytes(e2e::read_file(g.path(left[0])), picture));
        break;
      }
    }
  }
}

// tablesift is new, and a failed conversion should not cost the last good
// one: after an error once the output is open (a row that is not a number, a
// read error, a write error past the size limit of files), a named output
// that is replaced whole keeps what it held, a new name is not created, and
// nothing is left beside. A file written in place (here one of two links) is
// emptied when it is opened, as an ordinary open for writing does it.
TEST(TablesiftOutput, AFailedRunLeavesTheOutputAsItWas) {
  Folder probe;
  const std::vector<std::string> tablesift = e2e::program_command("TABLESIFT");
  e2e::RunRequest in_probe;
  in_probe.cwd = probe.dir;
  const std::string usage = e2e::run_program(tablesift, in_probe).err;
  const std::string first = "tablesift v0.01 error: No input file\n";
  ASSERT_EQ(usage.compare(0, first.size(), first), 0) << usage;
  std::string big;
  for (int i = 0; i < 4000; ++i) big += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
  std::string why_not;
  const std::vector<std::string> mounts =
      e2e::on_wine() ? std::vector<std::string>{} : own_mounts(why_not);
  const struct {
    const char* name;
    const char* setup;  // shell commands before the run, in its shell
    const char* input;
    const char* output;
    const char* message;
    const char* file;   // the file looked at afterwards; what it holds:
    const char* holds;  // nullptr: it does not exist
    bool posix_only;
    bool mounted;
  } cases[] = {
      {"a_row_that_is_not_a_number", "echo old >out.txt", "footer.txt", "out.txt",
       "Line 3, column 1: `--` is not a number", "out.txt", "old\n", false, false},
      {"a_new_name_is_not_created", ":", "footer.txt", "new.txt",
       "Line 3, column 1: `--` is not a number", "new.txt", nullptr, false, false},
      {"a_read_error", "echo old >out.txt", "folder", "out.txt",
       "Can not read input file folder\nIs a directory", "out.txt", "old\n", true, false},
      {"through_a_link", "mkdir sub; echo old >sub/real.txt; ln -s sub/real.txt out.txt",
       "footer.txt", "out.txt", "Line 3, column 1: `--` is not a number", "sub/real.txt", "old\n",
       true, false},
      {"past_the_size_limit_of_files", "echo old >out.txt; ulimit -f 8", "big.txt", "out.txt",
       "Can not write output file out.txt", "out.txt", "old\n", true, false},
      {"a_file_of_two_links_is_written_in_place", "echo old >out.txt; ln out.txt other.txt",
       "footer.txt", "out.txt", "Line 3, column 1: `--` is not a number", "other.txt", "", true,
       false},
      {"a_mounted_file", "echo old >src.txt; mount --bind src.txt out.txt || exit 99", "footer.txt",
       "out.txt", "Line 3, column 1: `--` is not a number", "src.txt", "old\n", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.posix_only && e2e::on_wine()) continue;
    // The mounted case comes last: without it the test ends here.
    if (c.mounted && mounts.empty()) E2E_NEEDS(why_not);
    Folder f;
    e2e::write_file(f.path("footer.txt"), "1 2\n3 4\n-- end --\n");
    e2e::write_file(f.path("big.txt"), big);
    e2e::write_file(f.path("out.txt"), "the mount point\n");
    std::filesystem::create_directory(f.path("folder"));
    std::vector<std::string> cmd = c.mounted ? mounts : std::vector<std::string>{};
    for (const std::string& word :
         {std::string("sh"), std::string("-c"),
          std::string("rm out.txt; ") + c.setup + "\n\"$@\" if=" + c.input + " of=" + c.output,
          std::string("sh")}) {
      cmd.push_back(word);
    }
    if (c.mounted) cmd[4] = std::string(c.setup) + "\n\"$@\" if=" + c.input + " of=" + c.output;
    for (const std::string& word : tablesift) cmd.push_back(word);
    e2e::RunRequest request;
    request.cwd = f.dir;
    const e2e::RunResult r = e2e::run_program(cmd, request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The report of the rows read comes before a write error found at the end.
    const std::size_t error_line = r.err.find("tablesift v0.01 error: ");
    EXPECT_EQ(
        r.err.substr(error_line == std::string::npos ? 0 : error_line),
        "tablesift v0.01 error: " + std::string(c.message) + "\n" + usage.substr(first.size()));
    if (c.holds == nullptr) {
      EXPECT_FALSE(e2e::file_exists(f.path(c.file)));
    } else {
      EXPECT_EQ(e2e::read_file(f.path(c.file)), c.holds);
    }
    EXPECT_EQ(hidden(f), std::vector<std::string>{});
  }
}

// Two runs writing one name at once, a large table and a small one, many
// times over: the output is always one of the two whole outputs.
TEST_P(OutputFile, TwoRunsAtOnceLeaveOneWholeOutput) {
  const Program& p = GetParam();
  const std::string big = p.table(100000);
  const std::string small = p.table(3);
  const std::string big_output = plain_output(p, big);
  const std::string small_output = plain_output(p, small);
  Folder f;
  e2e::write_file(f.path("big.txt"), big);
  e2e::write_file(f.path("small.txt"), small);
  const int rounds = e2e::on_wine() ? 4 : 24;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    const e2e::RunResult r = shell(p, f,
                                   "\"$@\" $OPTIONS if=big.txt of=s.txt >/dev/null & "
                                   "\"$@\" $OPTIONS if=small.txt of=s.txt >/dev/null; a=$?; "
                                   "wait $!; exit $((a * 10 + $?))");
    EXPECT_EQ(r.status, 0) << "the small run ends with " << r.status / 10 << ", the large one with "
                           << r.status % 10 << "\n"
                           << r.err;
    const std::string got = e2e::mask_time(e2e::read_text_file(f.path("s.txt")));
    EXPECT_EQ(got.find('\0'), std::string::npos);
    EXPECT_TRUE(got == big_output || got == small_output) << got.size();
    EXPECT_EQ(hidden(f), std::vector<std::string>{});
  }
}

}  // namespace
