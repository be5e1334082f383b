// The key wait after an error, driven through a pseudo-terminal: the program
// waits for exactly one key, shows nothing of it, and leaves the terminal's
// modes as they were, also when a signal ends the wait; a job in the
// background of the terminal does not wait at all.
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

namespace {

struct Terminal {
  int master = -1;
  int slave = -1;
};

Terminal open_terminal() {
  Terminal t;
  if (openpty(&t.master, &t.slave, nullptr, nullptr, nullptr) != 0) return t;
  return t;
}

// Starts plotwright with no arguments on the terminal as its controlling
// terminal; standard error goes to a pipe of its own.
pid_t start_on(const Terminal& t, int err_pipe) {
  std::vector<std::string> command = e2e::program_command("PLOTWRIGHT");
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(t.slave, TIOCSCTTY, 0);
    dup2(t.slave, 0);
    dup2(t.slave, 1);
    dup2(err_pipe, 2);
    close(t.master);
    std::vector<char*> argv;
    for (std::string& w : command) argv.push_back(w.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits until the terminal no longer echoes: the program is at its key wait.
bool wait_for_raw_mode(int fd) {
  for (int i = 0; i < 1000; ++i) {
    termios now{};
    if (tcgetattr(fd, &now) == 0 && !(now.c_lflag & ECHO) && !(now.c_lflag & ICANON)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string drain(int fd) {
  std::string text;
  char chunk[4096];
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, 100) > 0) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  return text;
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// plotwright started on a fresh terminal and found waiting at its key wait.
struct Waiting {
  Terminal terminal;
  termios before{};  // the terminal's modes before the program started
  int err = -1;      // the read end of the program's standard error
  pid_t pid = -1;
};

void start_waiting(Waiting& w) {
  w.terminal = open_terminal();
  ASSERT_GE(w.terminal.master, 0);
  ASSERT_EQ(tcgetattr(w.terminal.slave, &w.before), 0);
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  w.pid = start_on(w.terminal, err[1]);
  close(err[1]);
  w.err = err[0];
  ASSERT_TRUE(wait_for_raw_mode(w.terminal.slave));
}

// After the program has ended: its terminal has the modes it had before.
void expect_restored(const Waiting& w) {
  termios after{};
  ASSERT_EQ(tcgetattr(w.terminal.slave, &after), 0);
  EXPECT_TRUE(same_modes(w.before, after));
}

void finish(Waiting& w) {
  close(w.err);
  close(w.terminal.master);
  close(w.terminal.slave);
}

TEST(KeyWait, WaitsForOneKeyWithoutEchoAndRestoresTheTerminal) {
  Waiting w;
  ASSERT_NO_FATAL_FAILURE(start_waiting(w));
  int status = 0;
  EXPECT_EQ(waitpid(w.pid, &status, WNOHANG), 0) << "the program did not wait";
  ASSERT_EQ(write(w.terminal.master, "k", 1), 1);
  ASSERT_EQ(waitpid(w.pid, &status, 0), w.pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(drain(w.terminal.master).find('k'), std::string::npos) << "the key was echoed";
  EXPECT_NE(drain(w.err).find("error: No input file\n\nUsage: plotwright"), std::string::npos);
  expect_restored(w);
  finish(w);
}

TEST(KeyWait, ASignalDuringTheWaitLeavesTheTerminalAsItWas) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    Waiting w;
    ASSERT_NO_FATAL_FAILURE(start_waiting(w));
    kill(w.pid, signal_number);
    int status = 0;
    ASSERT_EQ(waitpid(w.pid, &status, 0), w.pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    expect_restored(w);
    finish(w);
  }
}

// A shell's background job: the terminal's session leader stays in the
// foreground, and plotwright runs in a process group of its own. A program
// that touched the terminal from there would be stopped ("Stopped (tty
// output)") until brought to the foreground.
TEST(KeyWait, AJobInTheBackgroundEndsAtOnce) {
  const Terminal t = open_terminal();
  ASSERT_GE(t.master, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(t.slave, &before), 0);
  std::vector<std::string> command = e2e::program_command("PLOTWRIGHT");
  command.push_back("w=-1");
  const pid_t leader = fork();
  ASSERT_GE(leader, 0);
  if (leader == 0) {
    setsid();
    ioctl(t.slave, TIOCSCTTY, 0);
    close(t.master);
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      dup2(t.slave, 0);
      dup2(t.slave, 1);
      dup2(t.slave, 2);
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
  EXPECT_NE(drain(t.master).find("error: Width of plot must be a positive value"),
            std::string::npos);
  termios after{};
  ASSERT_EQ(tcgetattr(t.slave, &after), 0);
  EXPECT_TRUE(same_modes(before, after));
  close(t.master);
  close(t.slave);
}

TEST(KeyWait, WithoutATerminalThereIsNoWait) {
  // run_program starts every run in a new session without a terminal.
  const e2e::RunResult r = e2e::run_program(e2e::program_command("PLOTWRIGHT"), {});
  EXPECT_EQ(r.status, 1);
}

}  // namespace
