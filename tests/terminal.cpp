/*
 * Runs a command in a child process on a new pseudo-terminal and lets the caller watch its modes,
 * collect its output and take its exit status. A Run carries the state between calls: start fills
 * in the descriptors, the saved modes and the pid, and wait_end sets the pid back to -1 once the
 * child is reaped. The mode checks read the slave descriptor, so close_all has to come after them.
 */
#include "terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace terminal {

namespace {

// The descriptor that the program gets for `stream`; `pipe_end` is the
// program's end of the pipe.
int opened(Stream stream, int slave_number_fd, const std::string& tty_name, int pipe_end,
           const char* file_name, bool for_input) {
  switch (stream) {
    case Stream::terminal:
      return slave_number_fd;
    case Stream::write_only_tty:
      return open(tty_name.c_str(), O_WRONLY);
    case Stream::pipe:
      return pipe_end;
    case Stream::null_device:
      return open("/dev/null", for_input ? O_RDONLY : O_WRONLY);
    case Stream::file:
      return open(file_name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  return -1;
}

// Both flags must be off: a password prompt that only clears ECHO still reads whole lines and does
// not count.
bool raw(const termios& modes) { return !(modes.c_lflag & ECHO) && !(modes.c_lflag & ICANON); }

}  // namespace

Run start(const Request& request) {
  Run run;
  if (openpty(&run.master, &run.slave, nullptr, nullptr, nullptr) != 0) return run;
  // Saved before the fork, while the child can not have changed anything; restored compares
  // against this.
  tcgetattr(run.slave, &run.before);
  const std::string tty_name = ttyname(run.slave);
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  if (request.in == Stream::pipe && pipe(in) != 0) return run;
  if (request.out == Stream::pipe && pipe(out) != 0) return run;
  if (request.err == Stream::pipe && pipe(err) != 0) return run;

  std::vector<std::string> words = request.command;
  std::vector<char*> argv;
  // These pointers lead into `words`, which must not change or go away before execvpe.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_words;
  for (char** e = environ; *e; ++e) env_words.emplace_back(*e);
  env_words.insert(env_words.end(), request.env.begin(), request.env.end());
  std::vector<char*> envp;
  for (std::string& e : env_words) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    // Only a session leader without a controlling terminal can take one with TIOCSCTTY, so setsid
    // comes first.
    setsid();
    ioctl(run.slave, TIOCSCTTY, 0);
    close(run.master);
    // Done before the streams are opened, so that stdout.txt and stderr.txt land in the requested
    // folder.
    if (!request.cwd.empty() && chdir(request.cwd.c_str()) != 0) _exit(126);
    const int fds[3] = {
        opened(request.in, run.slave, tty_name, in[0], nullptr, true),
        opened(request.out, run.slave, tty_name, out[1], "stdout.txt", false),
        opened(request.err, run.slave, tty_name, err[1], "stderr.txt", false),
    };
    // Moved above the standard numbers first, so that no dup2 overwrites one
    // that is still to be placed.
    int high[3];
    for (int i = 0; i < 3; ++i) high[i] = fcntl(fds[i], F_DUPFD, 10);
    for (int i = 0; i < 3; ++i) dup2(high[i], i);
    // Drops the inherited pipe ends too: a program still holding in[1] would never see the end of
    // its own input.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    signal(SIGPIPE, SIG_DFL);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  run.pid = pid;
  // With the parent's copies of the child's ends closed, a read can report end of file once the
  // program is gone.
  if (in[0] >= 0) close(in[0]);
  if (out[1] >= 0) close(out[1]);
  if (err[1] >= 0) close(err[1]);
  run.in = in[1];
  run.out = out[0];
  run.err = err[0];
  return run;
}

bool waits_for_key(const Run& run) {
  for (int i = 0; i < 2000; ++i) {
    termios now{};
    if (tcgetattr(run.slave, &now) == 0 && raw(now)) return true;
    // Looked at, not reaped: wait_end takes the status.
    siginfo_t info{};
    // With WNOHANG a child still running also gives 0, but leaves si_pid at 0.
    if (waitid(P_PID, static_cast<id_t>(run.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == run.pid) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int wait_end(Run& run) {
  int status = 0;
  for (int i = 0; i < 2000; ++i) {
    const pid_t done = waitpid(run.pid, &status, WNOHANG);
    if (done == run.pid) {
      run.pid = -1;
      // Exit status 3 gives 3; an end by SIGTERM (15) gives 143.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(run.pid, SIGKILL);
  waitpid(run.pid, &status, 0);
  run.pid = -1;
  return -1;
}

std::string drain(int fd, int ms) {
  std::string text;
  char chunk[4096];
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, ms) > 0) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    // A closed pipe keeps poll returning at once, so without this break the loop would spin.
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  return text;
}

bool restored(const Run& run) {
  termios after{};
  if (tcgetattr(run.slave, &after) != 0) return false;
  const termios& b = run.before;
  return b.c_iflag == after.c_iflag && b.c_oflag == after.c_oflag && b.c_cflag == after.c_cflag &&
         b.c_lflag == after.c_lflag && b.c_cc[VMIN] == after.c_cc[VMIN] &&
         b.c_cc[VTIME] == after.c_cc[VTIME];
}

void close_all(Run& run) {
  // Reaps a run still going, which can take 20 s; after a failed start the pid is -1 and this is
  // skipped.
  if (run.pid > 0) wait_end(run);
  for (int* fd : {&run.master, &run.slave, &run.err, &run.out, &run.in}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

std::string as_shown(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\n') shown += '\r';
    shown += c;
  }
  return shown;
}

}  // namespace terminal
