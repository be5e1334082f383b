// The POSIX side of the platform layer.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#if defined(__linux__)
#include <sys/vfs.h>
#endif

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
  // A reader that went away, and a file past the size limit of the process
  // (ulimit -f), must show up as a failed write, which the programs report,
  // and not end the process without a word.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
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

bool is_absolute_path(const char* name) { return name[0] == '/'; }

std::FILE* open_text_write(const char* name) { return std::fopen(name, "w"); }

// Writing an output beside its target.
//
// The name is followed through its symbolic links to the file it leads to,
// the target: that is the file an open for writing would write, and a link
// keeps pointing where it did. The target is replaced only when it is a
// regular file of one link or does not exist yet; the new file is created
// with O_EXCL under a name no other run picks, so two runs never write into
// one file, and the rename that ends a run puts a whole file in place. A
// link in /proc (/dev/stdout leads there) stands for an open file, not for a
// name, and is written in place like the devices and pipes.
namespace {

enum class Way { in_place, create, replace };

struct Target {
  Way way = Way::in_place;
  std::string path;
  struct stat st {};
};

// The folder part of `path` with its last '/', or "" for a bare name.
std::string folder_part(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool in_proc(const std::string& folder) {
#if defined(__linux__)
  constexpr long proc_magic = 0x9fa0;
  struct statfs fs {};
  return statfs(folder.empty() ? "." : folder.c_str(), &fs) == 0 &&
         static_cast<long>(fs.f_type) == proc_magic;
#else
  return folder.rfind("/proc/", 0) == 0;
#endif
}

bool read_link(const std::string& path, std::string& text) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t size = readlink(path.c_str(), buffer.data(), buffer.size());
    if (size < 0) return false;
    if (static_cast<std::size_t>(size) < buffer.size()) {
      text.assign(buffer.data(), static_cast<std::size_t>(size));
      return !text.empty();
    }
    if (buffer.size() > (1u << 20)) return false;
    buffer.resize(buffer.size() * 2);
  }
}

Target find_target(const char* name) {
  Target target;
  std::string path = name;
  // As many links as the system itself follows.
  for (int hop = 0; hop < 40; ++hop) {
    if (path.empty() || path.back() == '/') return target;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) target = {Way::create, path, st};
      return target;
    }
    if (S_ISREG(st.st_mode)) {
      if (st.st_nlink == 1) target = {Way::replace, path, st};
      return target;
    }
    const std::string folder = folder_part(path);
    std::string link;
    if (!S_ISLNK(st.st_mode) || in_proc(folder) || !read_link(path, link)) return target;
    path = link.front() == '/' ? link : folder + link;
  }
  return target;
}

// A new file ".NAME.tmp-XXXXXX" beside `path`, created with the mode a plain
// create gives; -1 when the folder takes none.
int create_beside(const std::string& path, std::string& temporary) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::mt19937_64 random(
      static_cast<std::uint64_t>(getpid()) * 0x9e3779b97f4a7c15u ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + "." + base + ".tmp-";
    for (int i = 0; i < 6; ++i) temporary += letters[random() % (sizeof letters - 1)];
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The existing file's mode, and its owner where the system lets us give it.
bool keep_mode_and_owner(int fd, const struct stat& old) {
  struct stat now {};
  if (fchmod(fd, old.st_mode & 07777) != 0 || fstat(fd, &now) != 0) return false;
  if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
  // A changed owner takes the set-user and set-group bits away again.
  return fchown(fd, old.st_uid, old.st_gid) == 0 && fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

OutputFile open_output(const char* name) {
  OutputFile output;
  const Target target = find_target(name);
  if (target.way != Way::in_place) {
    // An existing file that may not be written stays an error, although a
    // rename could replace it.
    bool writable = true;
    if (target.way == Way::replace) {
      const int probe = open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      writable = probe >= 0;
      if (writable) close(probe);
    }
    std::string temporary;
    const int fd = writable ? create_beside(target.path, temporary) : -1;
    if (fd >= 0) {
      const bool kept = target.way == Way::create || keep_mode_and_owner(fd, target.st);
      std::FILE* file = kept ? fdopen(fd, "w") : nullptr;
      if (file != nullptr) {
        output.file = file;
        output.temporary = temporary;
        output.target = target.path;
        return output;
      }
      close(fd);
      unlink(temporary.c_str());
    }
  }
  output.file = open_text_write(name);
  return output;
}

namespace {

// True when a refused rename of a file over `target` may still be done by
// writing the target in place: the system refuses the move itself, not the
// writing.
bool writable_in_place(int rename_error) {
  switch (rename_error) {
    case EBUSY:  // the target is a mount point: a file mounted on its own
    case EXDEV:  // the target lies on another file system
    case EPERM:  // a file system that moves no file over another
    case ENOSYS:
#if defined(ENOTSUP)
    case ENOTSUP:
#endif
#if defined(EOPNOTSUPP) && EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP:
#endif
      return true;
    default:
      return false;
  }
}

// Writes `size` bytes of `bytes` at `offset` of `fd`. False with errno on failure.
bool write_all_at(int fd, const char* bytes, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, bytes, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// Copies the file `from` into the file `to` in place, from its first byte,
// and cuts `to` to the length of `from`. Room for the whole copy is asked for
// first where the system can give it, so that a full disk or a size limit
// leaves `to` as it was. The errno value of a failure, or 0.
int copy_in_place(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  int error = 0;
  struct stat st {};
  int out = -1;
  if (fstat(in, &st) != 0 ||
      (out = open(to.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666)) < 0) {
    error = errno;
  }
#if defined(__linux__)
  // A file system that can not reserve room is written all the same.
  if (error == 0 && st.st_size > 0 && fallocate(out, 0, 0, st.st_size) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) {
    error = errno;
  }
#endif
  std::vector<char> block(1 << 16);
  off_t at = 0;
  while (error == 0) {
    const ssize_t n = read(in, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    if (!write_all_at(out, block.data(), static_cast<std::size_t>(n), at)) error = errno;
    at += n;
  }
  if (error == 0 && ftruncate(out, at) != 0) error = errno;
  if (out >= 0 && close(out) != 0 && error == 0) error = errno;
  close(in);
  return error;
}

}  // namespace

Placement replace_output(const OutputFile& output) {
  Placement placement;
  if (std::rename(output.temporary.c_str(), output.target.c_str()) == 0) {
    placement.placed = true;
    return placement;
  }
  placement.error = errno;
  if (writable_in_place(placement.error)) {
    placement.error = copy_in_place(output.temporary, output.target);
    if (placement.error == 0) {
      unlink(output.temporary.c_str());
      placement.placed = true;
      return placement;
    }
  }
  // The output is whole in the temporary file: it stays, and the message
  // names it.
  struct stat st {};
  placement.kept = stat(output.temporary.c_str(), &st) == 0;
  return placement;
}

void leave_output_empty(const OutputFile& output) {
  if (truncate(output.temporary.c_str(), 0) == 0 &&
      std::rename(output.temporary.c_str(), output.target.c_str()) == 0) {
    return;
  }
  if (writable_in_place(errno)) {
    const int emptied = open(output.target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (emptied >= 0) close(emptied);
  }
  unlink(output.temporary.c_str());
}

void discard_output(const OutputFile& output) { unlink(output.temporary.c_str()); }

namespace {

// A new file `prefix` and six letters, for reading and writing, that no one
// else may open; -1 when the folder takes none.
int create_scratch(const std::string& prefix) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::mt19937_64 random(
      static_cast<std::uint64_t>(getpid()) * 0x9e3779b97f4a7c15u ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
    const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      unlink(name.c_str());
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

std::FILE* open_scratch(const std::string& output_name) {
  int fd = -1;
  if (!output_name.empty()) {
    const std::size_t slash = output_name.rfind('/');
    const std::string folder = folder_part(output_name);
    const std::string base =
        slash == std::string::npos ? output_name : output_name.substr(slash + 1);
    fd = create_scratch(folder + "." + base + ".spool-");
  }
  if (fd < 0) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string folder = tmpdir != nullptr && tmpdir[0] != '\0' ? tmpdir : "/tmp";
    if (folder.back() != '/') folder += '/';
    fd = create_scratch(folder + "plotwright.spool-");
  }
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "w+b");
  if (file == nullptr) close(fd);
  return file;
}

bool is_open_on(std::FILE* stream, const char* name) {
  struct stat open_file {};
  struct stat named {};
  return fstat(fileno(stream), &open_file) == 0 && stat(name, &named) == 0 &&
         same_identity(open_file, named);
}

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

std::optional<std::uint64_t> read_size(std::FILE* in) {
  struct stat st {};
  if (!identity(fileno(in), st) || st.st_size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<FileStamp> file_stamp(std::FILE* file) {
  struct stat st {};
  if (!identity(fileno(file), st) || st.st_size < 0) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::optional<std::uint64_t> stream_position(std::FILE* file) {
  const off_t at = ftello(file);
  if (at < 0) return std::nullopt;
  return static_cast<std::uint64_t>(at);
}

bool seek_to(std::FILE* file, std::uint64_t position) {
  return fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
}

std::optional<std::size_t> read_at(std::FILE* file, std::uint64_t offset, char* to,
                                   std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = pread(fileno(file), to + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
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
