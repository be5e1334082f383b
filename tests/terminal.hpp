// Runs a program on a pseudo-terminal of its own, as a person at a terminal
// runs it: the terminal is the run's controlling terminal and the run is in
// its foreground. Each standard stream is the terminal, or a pipe, a file or
// the null device, so that the key wait after an error can be driven and
// watched.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace terminal {

enum class Stream {
  terminal,        // the controlling terminal itself
  write_only_tty,  // the terminal, opened for writing only (standard input that cannot be read)
  pipe,            // a pipe to or from the test
  null_device,     // /dev/null
  file,            // a file in the working folder (standard output and error only)
};

struct Request {
  std::vector<std::string> command;  // the program and its arguments
  std::vector<std::string> env;      // extra NAME=value entries
  std::string cwd;                   // working folder; empty: the current one
  Stream in = Stream::terminal;
  Stream out = Stream::terminal;
  Stream err = Stream::terminal;
};

struct Run {
  int master = -1;   // the test's side of the terminal
  int slave = -1;    // the program's side, kept open to look at its modes
  int err = -1;      // the read end of standard error when it is a pipe
  int out = -1;      // the read end of standard output when it is a pipe
  int in = -1;       // the write end of standard input when it is a pipe
  termios before{};  // the terminal's modes before the program started
  pid_t pid = -1;
};

// Starts the run; pid stays -1 when that fails.
Run start(const Request& request);

// Waits until the program is at a key wait (the terminal no longer echoes
// and reads no line) or has ended, at most 20 s. True when it waits.
bool waits_for_key(const Run& run);

// Waits at most 20 s for the end of the run; its exit status, 128 + the
// signal that ended it, or -1 when it did not end (it is then killed).
int wait_end(Run& run);

// What `fd` gives until `ms` milliseconds pass without a byte.
std::string drain(int fd, int ms = 100);

// True when the terminal has the modes it had before the run.
bool restored(const Run& run);

// Closes what the run left open.
void close_all(Run& run);

// `text` as the terminal shows it: every "\n" as "\r\n".
std::string as_shown(const std::string& text);

}  // namespace terminal
