// Running the built programs as a user does, for the end-to-end tests: each
// run starts in a new session, without a controlling terminal, so that the
// key wait of an error can never hold up a test.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct RunRequest {
  std::vector<std::string> args;    // the arguments after the program's name
  std::string stdin_data;           // what standard input gives
  std::string cwd;                  // working folder; empty: the current one
  bool close_stdout = false;        // start with standard output closed
  std::string stdout_path;          // when set, standard output goes to this file
  std::vector<std::string> env;     // extra NAME=value entries
  std::string limit_address_space;  // when set, `ulimit -v` in KiB for the run
  // The run is killed, with status 124, once it has made no progress for
  // this long: none of the processes of its session used CPU time and no
  // byte went through its standard streams. A slow or busy machine only
  // makes a run take longer; a run that waits for what never comes ends.
  int stall_seconds = 30;
};

struct RunResult {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = -1;  // exit status, 128 + signal number, or 124 for a stalled run
};

// True when the programs under test are Windows programs run by wine, as
// tests/windows/run says with E2E_WINE=1: what depends on POSIX files,
// devices and permissions cannot be shown there. A launch command that
// starts with wine while E2E_WINE is not 1 is a mistake of the caller: the
// test that asks fails.
bool on_wine();

// True when E2E_CRLF=1 is set, for programs whose text streams end lines with
// CR LF. Then run_program and read_text_file check that every "\n" is part of
// a CR LF, record a test failure for each one that is not, and hand back the
// text with CR LF made "\n", so that the expected texts hold on every system.
bool crlf_line_ends();

// The program's path or launch command from the environment variable `name`
// (set by the test runner), e.g. PLOTWRIGHT. Words are split on blanks, so a
// launcher such as "wine64 plotwright.exe" works too.
std::vector<std::string> program_command(const char* name);

// The CPU time, in clock ticks, that the processes of the session `session`
// have used so far, with that of their ended children: it grows while the
// session makes progress.
unsigned long long session_cpu_ticks(int session);

// Waits for the child `pid`, the leader of its own session, to end, as long
// as that session makes progress (session_cpu_ticks) at least every
// `stall_seconds`. True with its wait status in `status` when it ended;
// false when it stalled.
bool wait_while_busy(int pid, int& status, int stall_seconds);

RunResult run_program(const std::vector<std::string>& command, const RunRequest& request);

// A fresh, empty folder for one test.
std::string make_temp_dir();

// A fresh folder for one test, removed with everything in it when the test
// ends (some tables are 100 MB); folders a test made unreadable or
// unwritable are opened up first.
struct Folder {
  std::string dir = make_temp_dir();
  Folder() = default;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder();
  std::string path(const std::string& name) const { return dir + "/" + name; }
};
// The bytes of a file, as they are.
std::string read_file(const std::string& path);
// A text file that a program wrote, with the platform's line ends made "\n"
// (see crlf_line_ends).
std::string read_text_file(const std::string& path);
// Writes `data` to the file `path`; a failure throws std::runtime_error with
// the system's reason, which ends the test with it.
void write_file(const std::string& path, const std::string& data);
// `text` with the time of generation in each script header as TIME, where it
// has the form of a time ("Tue Dec 22 04:11:25 2026"); what follows it (a LF,
// a CR LF) stays. Other texts are left as they are.
std::string mask_time(const std::string& text);

// A text the tests expect, kept in tests/golden/ under `name`.
std::string golden(const std::string& name);
bool file_exists(const std::string& path);

}  // namespace e2e
