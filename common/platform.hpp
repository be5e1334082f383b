// The few things the programs need from the operating system, behind one
// interface. Everything else is standard C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

// The arguments in the form the option scan reads them. `argv` points either
// to the arguments main was given or into `texts`; keep the record where it
// was returned (a copy would point into the original).
struct Arguments {
  int argc = 0;
  char** argv = nullptr;
  std::vector<std::string> texts;
  std::vector<char*> pointers;
};

// Process set-up at the start of main: a closed pipe and a file past the
// size limit of the process (ulimit -f) must give a write error the program
// can report, not a silent death by signal, and a standard stream that was
// closed when the program started is opened to the null device the wrong way
// round (standard input for writing, standard output and error for reading),
// so that no file the program opens can take its place and its use fails as
// it would have on the closed stream. Returns the arguments: on Windows the
// command line's own text in UTF-8, so that a file name of any letters opens
// the file the user named; elsewhere argc and argv as they came.
Arguments start_program(int argc, char** argv);

// Files by name (as start_program hands them over), in text mode: on Windows
// every "\n" written becomes CR LF and a CR LF read becomes "\n"; elsewhere
// bytes pass unchanged. nullptr on failure.
std::FILE* open_text_read(const char* name);
std::FILE* open_text_write(const char* name);

// True when `name` names an existing file that is not a folder.
bool is_file(const char* name);

// True when `name` is an absolute path: '/' first; on Windows also a drive
// letter and ":\" (or ":/"), or "\\" (a share).
bool is_absolute_path(const char* name);

// The characters that end a folder's name in a path, and whether the
// programs take the words of Windows' own programs (/? for help).
#ifdef _WIN32
inline constexpr const char path_separators[] = "\\/:";
inline constexpr bool windows_words = true;
#else
inline constexpr const char path_separators[] = "/";
inline constexpr bool windows_words = false;
#endif

// A named output on its way: `file` is open for writing on `temporary`, a new
// file beside `target` (".NAME.tmp-XXXXXX" in the target's folder), which
// replace_output moves over `target` once the output is complete; with an
// empty `temporary`, `file` is open on the named file itself, written in place.
struct OutputFile {
  std::FILE* file = nullptr;
  std::string temporary;
  std::string target;  // the file that the name leads to, symbolic links followed
};

// Opens the output `name` in text mode. A regular file of one link, or a name
// that leads to no file yet, in a folder where a new file can be created, is
// written beside itself, so that neither a second run writing the same name
// nor a run that ends half way leaves a file of mixed or half a content: the
// new file has the mode that creating the named file would give it, or the
// mode (and, where the system allows, the owner) of the file it replaces.
// Everything else (a device, a pipe, a link of /proc standing for an open
// file, a file of several links, a folder that takes no new file) is written
// in place as open_text_write does. An output that open_text_write would
// refuse (a read-only file, a folder) is refused here too: `file` nullptr.
OutputFile open_output(const char* name);

// What became of a complete output: `placed` when the target holds it;
// otherwise `error` tells why (an errno value, 0 where the system gives
// none) and `kept` says that the output is still whole in the temporary
// file, which the user is told of.
struct Placement {
  bool placed = false;
  int error = 0;
  bool kept = false;
};

// Moves the complete, closed `output.temporary` over `output.target`, as one
// step that no reader of the target sees half done. Where the system refuses
// that move for a cause that writing the file does not share (the target is
// a mount point of its own, as a file mounted into a container is: EBUSY;
// another file system: EXDEV; a file system that moves no file over
// another: EPERM), the output is copied into the target in place instead and
// the temporary file removed: the target's name, mode and links stay, and a
// reader may see it half written while the copy runs. Where neither works
// the temporary file, complete, is kept (`kept`).
Placement replace_output(const OutputFile& output);

// After an error: the closed `output.temporary` is emptied and moved over
// the target, so that the named output exists and is empty, as after an
// error with the file written in place (a target that refuses the move is
// emptied in place); where that fails it is removed.
void leave_output_empty(const OutputFile& output);

// After an error: the closed `output.temporary` is removed and the target
// left as it was.
void discard_output(const OutputFile& output);

// A scratch file that a writer fills and reads back while it writes an
// output: a new file open for writing and reading in binary, beside the
// output `output_name` (".NAME.spool-XXXXXX" in its folder), or in the
// system's folder for temporary files (TMPDIR, else /tmp; on Windows the
// folder GetTempPath names) when `output_name` is empty (standard output) or
// its folder takes no new file. It has no name while it is used, so that no
// run leaves it behind, whatever way the run ends: removed as soon as it is
// open, and on Windows, which removes no open file, removed by the system
// when it is closed, also when the process ends. nullptr when neither
// folder takes it.
std::FILE* open_scratch(const std::string& output_name);

// True when `name` leads to the very file, of whatever kind, that `stream` is
// open on (the same device and file number): a regular file, a pipe, a device
// (on Windows: a file on disk).
bool is_open_on(std::FILE* stream, const char* name);

// True when `name` is the very regular file that `opened` reads (same device
// and file number), so that opening `name` for writing would empty it.
bool same_file(std::FILE* opened, const char* name);

// True when the streams `a` and `b` are open on the very same regular file,
// as standard output is after `>>table` in the shell.
bool same_file(std::FILE* a, std::FILE* b);

// The size of the regular file that `in` reads, in the characters that
// reading it gives; none for a pipe or a device, and none on Windows, whose
// text mode gives fewer characters than the file holds (a CR LF becomes "\n").
std::optional<std::uint64_t> read_size(std::FILE* in);

// What tells a regular file's content apart from its content at another
// time, short of reading it: its size and its modification time.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file that `file` reads, nullopt for any other
// stream (and on Windows, where tables are read once).
std::optional<FileStamp> file_stamp(std::FILE* file);

// The position of the stream `file` in its file, and a move to `position`
// (false on failure).
std::optional<std::uint64_t> stream_position(std::FILE* file);
bool seek_to(std::FILE* file, std::uint64_t position);

// Reads up to `size` bytes of the file that `file` reads, from the byte
// `offset` on, into `to`, without moving the stream and from any thread:
// fewer only where the file ends. nullopt on failure (errno tells why), and
// on Windows, where tables are read once.
std::optional<std::size_t> read_at(std::FILE* file, std::uint64_t offset, char* to,
                                   std::size_t size);

// The current calendar time broken down as local time.
std::tm local_time_now();

// Where a person sits at the run, shows `prompt` on the console itself (not
// on standard error) and waits for one key press, without echo and without
// waiting for a line; the key, all the bytes it sends, is discarded and the
// console left as it was. On Windows that is wherever the process has a
// console. Elsewhere it is only where standard input, output and error are
// all the controlling terminal and the process is in its foreground: a pipe
// or a redirection on any of them, no terminal, or a job in the background
// returns at once without a word.
void wait_for_key(const std::string& prompt);

}  // namespace platform
