// The key wait after an error, driven through a pseudo-terminal. plotwright
// waits only where a person sits at the run: standard input, output and
// error all on the controlling terminal, in its foreground, and the
// environment not switching the wait off. Then it shows the error line once
// more and what it waits for on the terminal itself, waits for exactly one
// key, read from the terminal, shows nothing of it, leaves nothing of it
// behind, and puts the terminal back as it was, also when a signal ends the
// wait. pairsift never waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "run_program.hpp"
#include "terminal.hpp"

namespace {

using terminal::Stream;

const char width_message[] = "Width of plot must be a positive value";

// The usage text with the width `width` as it shows it.
std::string usage_with(const char* width) {
  std::string usage = e2e::golden("plotwright_usage.txt");
  usage.replace(usage.find("w=150.0"), 7, width);
  return usage;
}

// What plotwright w=-1 writes to standard error.
std::string width_error() {
  return std::string("plotwright v0.09 error: ") + width_message + "\n\n" + usage_with("w= -1.0");
}

// What the wait shows on the terminal for the error `message`.
std::string prompt(const std::string& message) {
  return "\nplotwright v0.09 error: " + message +
         "\nPress any key to end plotwright (no wait with PLOTWRIGHT_NO_WAIT=1)\n";
}

terminal::Request plotwright(std::vector<std::string> args) {
  terminal::Request request;
  request.command = e2e::program_command("PLOTWRIGHT");
  request.command.insert(request.command.end(), args.begin(), args.end());
  request.cwd = e2e::make_temp_dir();
  return request;
}

// Every stream on the terminal: the run waits, shows the error on standard
// error and then, on the terminal itself, the error line once more and the
// prompt; one key ends it with status 1 and shows nothing of the key.
TEST(KeyWait, AtATerminalShowsTheErrorAgainAndWaitsForOneKey) {
  const struct {
    std::vector<std::string> args;
    const char* message;
    const char* width;  // as the usage text shows it
  } cases[] = {
      {{"w=-1"}, width_message, "w= -1.0"},
      // A message of three lines is repeated whole.
      {{"if=t.txt", "xmin=5", "xmax=1"},
       "Wrong range parameters:\nxmax must be greater then xmin and\n"
       "ymax must be greater then ymin",
       "w=150.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    terminal::Request request = plotwright(c.args);
    e2e::write_file(request.cwd + "/t.txt", "0 0\n1 1\n");
    terminal::Run run = terminal::start(request);
    ASSERT_GT(run.pid, 0);
    ASSERT_TRUE(terminal::waits_for_key(run));
    const std::string shown = terminal::drain(run.master);
    ASSERT_EQ(write(run.master, "k", 1), 1);
    EXPECT_EQ(terminal::wait_end(run), 1);
    const std::string error = std::string("plotwright v0.09 error: ") + c.message + "\n\n" +
                              usage_with(c.width);
    EXPECT_EQ(shown, terminal::as_shown(error + prompt(c.message)));
    EXPECT_EQ(terminal::drain(run.master), "") << "the key was echoed";
    EXPECT_TRUE(terminal::restored(run));
    terminal::close_all(run);
  }
}

// Nobody reads what a run writes into a pipe, a file or the null device, and
// a run whose input comes from one was started by a program, not a person:
// no wait, and nothing on the terminal. Standard error keeps its bytes.
TEST(KeyWait, NoWaitWithAnyStreamElsewhereOrWithTheSwitchSet) {
  const struct {
    const char* what;
    Stream in, out, err;
    std::vector<std::string> env;
  } cases[] = {
      {"a pipe into standard input", Stream::pipe, Stream::terminal, Stream::terminal, {}},
      {"a pipe from standard output", Stream::terminal, Stream::pipe, Stream::terminal, {}},
      {"a pipe from standard error", Stream::terminal, Stream::terminal, Stream::pipe, {}},
      {"standard input from /dev/null", Stream::null_device, Stream::terminal, Stream::terminal,
       {}},
      {"standard output to a file", Stream::terminal, Stream::file, Stream::terminal, {}},
      {"standard output to /dev/null", Stream::terminal, Stream::null_device, Stream::terminal, {}},
      {"standard error to a file", Stream::terminal, Stream::terminal, Stream::file, {}},
      {"standard error to /dev/null", Stream::terminal, Stream::terminal, Stream::null_device, {}},
      {"the switch set to 1", Stream::terminal, Stream::terminal, Stream::terminal,
       {"PLOTWRIGHT_NO_WAIT=1"}},
      {"the switch set to yes", Stream::terminal, Stream::terminal, Stream::terminal,
       {"PLOTWRIGHT_NO_WAIT=yes"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    terminal::Request request = plotwright({"w=-1"});
    request.in = c.in;
    request.out = c.out;
    request.err = c.err;
    request.env = c.env;
    terminal::Run run = terminal::start(request);
    ASSERT_GT(run.pid, 0);
    EXPECT_FALSE(terminal::waits_for_key(run));
    const std::string err = c.err == Stream::pipe ? terminal::drain(run.err) : "";
    EXPECT_EQ(terminal::wait_end(run), 1);
    const std::string shown = terminal::drain(run.master);
    if (c.err == Stream::terminal) {
      EXPECT_EQ(shown, terminal::as_shown(width_error()));
    } else {
      EXPECT_EQ(shown, "");
    }
    if (c.err == Stream::pipe) {
      EXPECT_EQ(err, width_error());
    } else if (c.err == Stream::file) {
      EXPECT_EQ(e2e::read_file(request.cwd + "/stderr.txt"), width_error());
    }
    EXPECT_TRUE(terminal::restored(run));
    terminal::close_all(run);
  }
}

// An empty value or 0 does not switch the wait off.
TEST(KeyWait, TheSwitchEmptyOrZeroLeavesTheWait) {
  for (const char* setting : {"PLOTWRIGHT_NO_WAIT=", "PLOTWRIGHT_NO_WAIT=0"}) {
    SCOPED_TRACE(setting);
    terminal::Request request = plotwright({"w=-1"});
    request.env = {setting};
    terminal::Run run = terminal::start(request);
    ASSERT_GT(run.pid, 0);
    EXPECT_TRUE(terminal::waits_for_key(run));
    ASSERT_EQ(write(run.master, "k", 1), 1);
    EXPECT_EQ(terminal::wait_end(run), 1);
    terminal::close_all(run);
  }
}

// Standard input is the terminal, but opened for writing only: a program
// that read its key from standard input would fail at once. plotwright
// waits all the same and takes the key from the terminal.
TEST(KeyWait, TheKeyComesFromTheTerminalNotFromStandardInput) {
  terminal::Request request = plotwright({"w=-1"});
  request.in = Stream::write_only_tty;
  terminal::Run run = terminal::start(request);
  ASSERT_GT(run.pid, 0);
  ASSERT_TRUE(terminal::waits_for_key(run));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int status = 0;
  EXPECT_EQ(waitpid(run.pid, &status, WNOHANG), 0) << "the wait ended without a key";
  terminal::drain(run.master);
  ASSERT_EQ(write(run.master, "k", 1), 1);
  EXPECT_EQ(terminal::wait_end(run), 1);
  EXPECT_TRUE(terminal::restored(run));
  terminal::close_all(run);
}

// A key that sends several bytes ends the wait once, and none of its bytes
// is left for the shell to read after the run.
TEST(KeyWait, AKeyOfSeveralBytesEndsTheWaitAndLeavesNothing) {
  for (const char* key : {"\x1b[A", "\x1b[1;5C", "\xc3\xa4", "ab"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(key)));
    terminal::Run run = terminal::start(plotwright({"w=-1"}));
    ASSERT_GT(run.pid, 0);
    ASSERT_TRUE(terminal::waits_for_key(run));
    terminal::drain(run.master);
    const std::string bytes = key;
    ASSERT_EQ(write(run.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(terminal::wait_end(run), 1);
    EXPECT_TRUE(terminal::restored(run));
    // What the shell would read next: nothing.
    termios raw = run.before;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ASSERT_EQ(tcsetattr(run.slave, TCSANOW, &raw), 0);
    EXPECT_EQ(terminal::drain(run.slave, 200), "");
    terminal::close_all(run);
  }
}

TEST(KeyWait, ASignalDuringTheWaitLeavesTheTerminalAsItWas) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    terminal::Run run = terminal::start(plotwright({"w=-1"}));
    ASSERT_GT(run.pid, 0);
    ASSERT_TRUE(terminal::waits_for_key(run));
    kill(run.pid, signal_number);
    EXPECT_EQ(terminal::wait_end(run), 128 + signal_number);
    EXPECT_TRUE(terminal::restored(run));
    terminal::close_all(run);
  }
}

// pairsift ends with its error at once, at a terminal too.
TEST(KeyWait, PairsiftNeverWaits) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"if=missing.txt"}, {"-hx"}}) {
    terminal::Request request;
    request.command = e2e::program_command("PAIRSIFT");
    request.command.insert(request.command.end(), args.begin(), args.end());
    terminal::Run run = terminal::start(request);
    ASSERT_GT(run.pid, 0);
    EXPECT_FALSE(terminal::waits_for_key(run));
    EXPECT_EQ(terminal::wait_end(run), 1);
    EXPECT_EQ(terminal::drain(run.master).find("Press any key"), std::string::npos);
    terminal::close_all(run);
  }
}

// A shell's background job: the terminal's session leader stays in the
// foreground, and plotwright runs in a process group of its own. A program
// that touched the terminal from there would be stopped ("Stopped (tty
// output)") until brought to the foreground.
TEST(KeyWait, AJobInTheBackgroundEndsAtOnce) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  std::vector<std::string> command = e2e::program_command("PLOTWRIGHT");
  command.push_back("w=-1");
  const pid_t leader = fork();
  ASSERT_GE(leader, 0);
  if (leader == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    close(master);
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      std::vector<char*> argv;
      for (std::string& w : command) argv.push_back(w.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    // The job's status, or 128 + the signal that stopped or ended it.
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) != job) _exit(126);
    if (WIFSTOPPED(status)) {
      kill(job, SIGKILL);
      _exit(128 + WSTOPSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 1000 && done == 0; ++i) {
    done = waitpid(leader, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (done == 0) {
    kill(leader, SIGKILL);
    waitpid(leader, &status, 0);
    FAIL() << "the job did not end by itself";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "128 + the signal that stopped the job, or its status";
  EXPECT_EQ(terminal::drain(master), terminal::as_shown(width_error()));
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  close(master);
  close(slave);
}

TEST(KeyWait, WithoutATerminalThereIsNoWait) {
  // run_program starts every run in a new session without a terminal.
  const e2e::RunResult r = e2e::run_program(e2e::program_command("PLOTWRIGHT"), {});
  EXPECT_EQ(r.status, 1);
}

}  // namespace
