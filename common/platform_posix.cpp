// The POSIX side of the platform layer.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform.hpp"

namespace platform {

namespace {

// Opens the null device on the standard descriptor `fd` when that is closed.
// The device is opened the other way round, so that reading a closed standard
// input or writing a closed standard output still fails as it did.
void fill_if_closed(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return;
  const int null = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
  // Every lower descriptor is open by now, so the device takes `fd` itself.
  if (null >= 0 && null != fd) {
    dup2(null, fd);
    close(null);
  }
}

bool identity(int fd, struct stat& st) { return fstat(fd, &st) == 0 && S_ISREG(st.st_mode); }

bool same_identity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

Arguments start_program(int argc, char** argv) {
  // Without this a file opened later could take the number of a closed
  // standard stream, and the error text meant for standard error would end up
  // in the script.
  for (const int fd : {0, 1, 2}) fill_if_closed(fd);
  // A reader that went away must show up as a failed write, which the
  // programs report, and not end the process without a word.
  signal(SIGPIPE, SIG_IGN);
  Arguments arguments;
  arguments.argc = argc;
  arguments.argv = argv;
  return arguments;
}

std::FILE* open_text_read(const char* name) { return std::fopen(name, "r"); }

bool is_file(const char* name) {
  struct stat st {};
  return stat(name, &st) == 0 && !S_ISDIR(st.st_mode);
}

std::FILE* open_text_write(const char* name) { return std::fopen(name, "w"); }

bool same_file(std::FILE* opened, const char* name) {
  struct stat in {};
  struct stat out {};
  return identity(fileno(opened), in) && stat(name, &out) == 0 && same_identity(in, out);
}

bool same_file(std::FILE* a, std::FILE* b) {
  struct stat first {};
  struct stat second {};
  return identity(fileno(a), first) && identity(fileno(b), second) && same_identity(first, second);
}

std::tm local_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm broken{};
  localtime_r(&now, &broken);
  return broken;
}

namespace {

// The signals that end a program waiting at a terminal.
sigset_t ending_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGQUIT);
  return set;
}

bool any_pending(const sigset_t& watched) {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if (sigismember(&watched, s) == 1 && sigismember(&pending, s) == 1) return true;
  }
  return false;
}

// Waits until the terminal has a character to read or one of the `held`
// signals is pending. The signals stay blocked, so their effect waits until
// the terminal is put back; the wait looks for them every tenth of a second.
bool wait_readable(int tty, const sigset_t& held) {
  for (;;) {
    pollfd watched{tty, POLLIN, 0};
    const int ready = poll(&watched, 1, 100);
    if (ready > 0) return (watched.revents & POLLIN) != 0;
    if (ready < 0 && errno != EINTR) return false;
    if (any_pending(held)) return false;
  }
}

// True when the descriptors 0, 1 and 2 are all the controlling terminal of
// the process: somebody sits at it and reads what the program wrote. A pipe,
// a file, the null device or another terminal on any of them means nobody
// does.
bool streams_on_terminal() {
  const pid_t session = getsid(0);
  for (const int fd : {0, 1, 2}) {
    if (!isatty(fd) || tcgetsid(fd) != session) return false;
  }
  return true;
}

void write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Takes the key that woke the wait, and the rest of its bytes: a key such as
// an arrow sends a few at once, and what the program leaves unread reaches
// the shell as typing. Bytes that follow within a short while belong to it.
void take_key(int tty) {
  char bytes[64];
  for (;;) {
    const ssize_t n = read(tty, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pollfd more{tty, POLLIN, 0};
    if (poll(&more, 1, 50) <= 0 || (more.revents & POLLIN) == 0) break;
  }
  tcflush(tty, TCIFLUSH);
}

}  // namespace

void wait_for_key(const std::string& prompt) {
  // The key comes from the controlling terminal, not from standard input,
  // which may be the table. Without a terminal there is nobody to wait for.
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return;
  // Only the terminal's foreground may read it: a job in the background that
  // tried would be stopped by the terminal until brought back, instead of
  // ending with its error.
  termios saved{};
  if (!streams_on_terminal() || tcgetpgrp(tty) != getpgrp() || tcgetattr(tty, &saved) != 0) {
    close(tty);
    return;
  }
  // The ending signals are held while the terminal is changed, so that the
  // terminal is put back before any of them takes effect.
  const sigset_t held = ending_signals();
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &held, &previous);

  write_all(tty, prompt);
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(tty, TCSANOW, &raw) == 0) {
    if (wait_readable(tty, held)) take_key(tty);
    tcsetattr(tty, TCSANOW, &saved);
  }
  close(tty);
  // A signal that came during the wait takes effect now, with the terminal
  // already as it was.
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace platform
