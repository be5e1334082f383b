#include "run_program.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

std::vector<std::string> program_command(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == 0) throw std::runtime_error(std::string(name) + " is not set");
  std::vector<std::string> words;
  std::istringstream split(value);
  for (std::string word; split >> word;) words.push_back(word);
  return words;
}

bool on_wine() {
  const char* flag = std::getenv("E2E_WINE");
  const bool wine = flag != nullptr && std::string(flag) == "1";
  for (const char* name : {"PLOTWRIGHT", "PAIRSIFT"}) {
    const char* value = std::getenv(name);
    if (value == nullptr) continue;
    std::istringstream split(value);
    std::string launcher;
    split >> launcher;
    const std::size_t slash = launcher.rfind('/');
    const bool launched_by_wine =
        launcher.compare(slash == std::string::npos ? 0 : slash + 1, 4, "wine") == 0;
    if (launched_by_wine != wine) {
      ADD_FAILURE() << name << "=" << value << " with E2E_WINE=" << (flag ? flag : "")
                    << ": set E2E_WINE=1 exactly when the programs are run by wine";
    }
  }
  return wine;
}

bool crlf_line_ends() {
  const char* value = std::getenv("E2E_CRLF");
  return value != nullptr && std::string(value) == "1";
}

namespace {

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Text written through a CR LF text stream, with each CR LF made "\n". A "\n"
// without its CR is a fault of the program's stream: it fails the test.
std::string from_crlf(const std::string& text, const std::string& what) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      const std::size_t from = i < 40 ? 0 : i - 40;
      ADD_FAILURE() << what << ": a line end without CR at byte " << i << ", after \""
                    << text.substr(from, i - from) << "\"";
    }
    lines += text[i];
  }
  return lines;
}

}  // namespace

unsigned long long session_cpu_ticks(int session) {
  unsigned long long ticks = 0;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    std::getline(in, stat);
    // After the name in parentheses: state, ppid, pgrp, session, then
    // utime, stime, cutime and cstime at fields 14 to 17.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 1));
    std::vector<std::string> f;
    for (std::string word; fields >> word && f.size() < 15;) f.push_back(word);
    if (f.size() < 15 || std::stol(f[3]) != session) continue;
    for (int i = 11; i <= 14; ++i) ticks += std::stoull(f[static_cast<std::size_t>(i)]);
  }
  return ticks;
}

bool wait_while_busy(int pid, int& status, int stall_seconds) {
  unsigned long long ticks = session_cpu_ticks(pid);
  auto last_progress = std::chrono::steady_clock::now();
  for (;;) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const unsigned long long now_ticks = session_cpu_ticks(pid);
    const auto now = std::chrono::steady_clock::now();
    if (now_ticks != ticks) {
      ticks = now_ticks;
      last_progress = now;
    } else if (now - last_progress > std::chrono::seconds(stall_seconds)) {
      return false;
    }
  }
}

namespace {

RunResult run_once(const std::vector<std::string>& command, const RunRequest& request) {
  // A program that stops reading its input early must not end the test run.
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> words = command;
  words.insert(words.end(), request.args.begin(), request.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_words;
  for (char** e = environ; *e; ++e) env_words.emplace_back(*e);
  env_words.insert(env_words.end(), request.env.begin(), request.env.end());
  std::vector<char*> envp;
  for (std::string& e : env_words) envp.push_back(e.data());
  envp.push_back(nullptr);

  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) || pipe2(out_pipe, O_CLOEXEC) || pipe2(err_pipe, O_CLOEXEC)) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();
    signal(SIGPIPE, SIG_DFL);
    dup2(in_pipe[0], 0);
    if (request.close_stdout) {
      close(1);
    } else if (!request.stdout_path.empty()) {
      const int fd = open(request.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(126);
      dup2(fd, 1);
      close(fd);
    } else {
      dup2(out_pipe[1], 1);
    }
    dup2(err_pipe[1], 2);
    if (!request.cwd.empty() && chdir(request.cwd.c_str()) != 0) _exit(126);
    if (!request.limit_address_space.empty()) {
      const rlim_t kib = std::strtoull(request.limit_address_space.c_str(), nullptr, 10);
      const rlimit limit{kib * 1024, kib * 1024};
      setrlimit(RLIMIT_AS, &limit);
    }
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  set_nonblocking(in_pipe[1]);
  set_nonblocking(out_pipe[0]);
  set_nonblocking(err_pipe[0]);

  RunResult result;
  std::size_t written = 0;
  int in_fd = in_pipe[1];
  if (request.stdin_data.empty()) {
    close(in_fd);
    in_fd = -1;
  }
  int out_fd = out_pipe[0];
  int err_fd = err_pipe[0];
  char chunk[65536];
  // Progress: bytes through the streams, or CPU time of the session, looked
  // at once a second while no byte moves.
  const auto stall = std::chrono::seconds(request.stall_seconds);
  auto last_progress = std::chrono::steady_clock::now();
  auto last_look = last_progress;
  unsigned long long ticks = 0;
  bool timed_out = false;
  bool exited = false;
  int status = 0;
  while (out_fd >= 0 || err_fd >= 0) {
    const auto now = std::chrono::steady_clock::now();
    if (!exited && now - last_look >= std::chrono::seconds(1)) {
      last_look = now;
      const unsigned long long now_ticks = session_cpu_ticks(pid);
      if (now_ticks != ticks) {
        ticks = now_ticks;
        last_progress = now;
      }
    }
    if (now - last_progress > stall) {
      // The run started a session of its own: end it and whatever it started.
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      timed_out = true;
      break;
    }
    // A process that the program started may hold its output open after the
    // program has ended (wine's services do): the run is over when the
    // program is and what it wrote has been read.
    if (!exited && waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      if (in_fd >= 0) close(in_fd);
      in_fd = -1;
    }
    pollfd fds[3] = {{in_fd, POLLOUT, 0}, {out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    const int ready = poll(fds, 3, exited ? 0 : 20);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) {
      if (exited) break;
      continue;
    }
    if (in_fd >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n =
          write(in_fd, request.stdin_data.data() + written, request.stdin_data.size() - written);
      if (n > 0) {
        written += static_cast<std::size_t>(n);
        last_progress = std::chrono::steady_clock::now();
      }
      if (n < 0 && errno != EAGAIN) written = request.stdin_data.size();
      if (written == request.stdin_data.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
    for (int i = 1; i < 3; ++i) {
      int& fd = i == 1 ? out_fd : err_fd;
      std::string& sink = i == 1 ? result.out : result.err;
      if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fd, chunk, sizeof chunk);
      if (n > 0) {
        sink.append(chunk, static_cast<std::size_t>(n));
        last_progress = std::chrono::steady_clock::now();
      } else if (n == 0 || errno != EAGAIN) {
        close(fd);
        fd = -1;
      }
    }
  }
  for (const int fd : {in_fd, out_fd, err_fd}) {
    if (fd >= 0) close(fd);
  }
  while (!exited && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (timed_out) result.status = 124;
  if (crlf_line_ends()) {
    result.out = from_crlf(result.out, "standard output");
    result.err = from_crlf(result.err, "standard error");
  }
  return result;
}

// The line "LABEL Suite.Test: tried again: WHY" in E2E_SKIP_LOG, which the
// test command lists at its end with the skips.
void log_retry(const std::string& why) {
  const char* log = std::getenv("E2E_SKIP_LOG");
  if (log == nullptr || *log == 0) return;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const char* label = std::getenv("E2E_SKIP_LABEL");
  std::string line = label != nullptr && *label != 0 ? std::string(label) + " " : std::string();
  if (test != nullptr) line += std::string(test->test_suite_name()) + "." + test->name();
  line += ": tried again: " + why + "\n";
  const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const bool written =
      fd >= 0 && write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  if (fd >= 0) close(fd);
  if (!written) ADD_FAILURE() << "can not write to " << log << ": " << line;
}

}  // namespace

// Under wine a program now and then does not start at all when the machine
// is loaded: wine ends with status 1 and neither stream carries a byte. No
// run of these programs gives that (each of their errors is a message on
// standard error), so such a run is tried once more, and the retry is
// listed at the end of the test command. Natively nothing is tried again.
RunResult run_program(const std::vector<std::string>& command, const RunRequest& request) {
  RunResult r = run_once(command, request);
  if (on_wine() && r.status == 1 && r.out.empty() && r.err.empty()) {
    log_retry("under wine the run ended with status 1 and wrote nothing");
    r = run_once(command, request);
  }
  return r;
}

namespace {

// One folder per test process holds the folders of its tests, and goes with
// the process: a test run leaves nothing behind.
struct TempRoot {
  std::string path;
  ~TempRoot() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

std::string make_dir(const std::string& parent, const char* name) {
  std::string pattern = parent + "/" + name + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("can not make a folder " + pattern + ": " + std::strerror(errno));
  }
  return pattern;
}

const std::string& temp_root() {
  static TempRoot root;
  if (root.path.empty()) {
    const char* base = std::getenv("TMPDIR");
    root.path = make_dir(base && *base ? base : "/tmp", "plotwright-tests");
    // Tests that run a program as another user need to reach their folders.
    chmod(root.path.c_str(), 0755);
  }
  return root.path;
}

}  // namespace

std::string make_temp_dir() { return make_dir(temp_root(), "test"); }

Folder::~Folder() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ignored)) {
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(dir, ignored);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string read_text_file(const std::string& path) {
  const std::string text = read_file(path);
  return crlf_line_ends() ? from_crlf(text, path) : text;
}

void write_file(const std::string& path, const std::string& data) {
  errno = 0;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  bool written = out != nullptr && std::fwrite(data.data(), 1, data.size(), out) == data.size();
  int error = errno;
  if (out != nullptr && std::fclose(out) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    throw std::runtime_error("can not write the test's file " + path + ": " +
                             (error != 0 ? std::strerror(error) : "a short write"));
  }
}

std::string mask_time(const std::string& text) {
  static const std::regex stamp(
      "(; Machine generated by plotwright v0\\.09 at )"
      "(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
      "(0[1-9]|[12][0-9]|3[01]) ([01][0-9]|2[0-3]):[0-5][0-9]:[0-6][0-9] [0-9]{4}(?![0-9])");
  return std::regex_replace(text, stamp, "$1TIME");
}

std::string golden(const std::string& name) {
  const std::string text = read_file(std::string(GOLDEN_DIR) + "/" + name);
  if (text.empty()) throw std::runtime_error("the golden file " + name + " is missing or empty");
  return text;
}

bool file_exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace e2e
