// The few things the programs need from the operating system, behind one
// interface. Everything else is standard C++.
#pragma once

#include <cstdio>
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

// Process set-up at the start of main: a closed pipe must give a write error
// the program can report, not a silent death by signal, and a standard stream
// that was closed when the program started is opened to the null device the
// wrong way round (standard input for writing, standard output and error for
// reading), so that no file the program opens can take its place and its use
// fails as it would have on the closed stream. Returns the arguments: on
// Windows the command line's own text in UTF-8, so that a file name of any
// letters opens the file the user named; elsewhere argc and argv as they came.
Arguments start_program(int argc, char** argv);

// Files by name (as start_program hands them over), in text mode: on Windows
// every "\n" written becomes CR LF and a CR LF read becomes "\n"; elsewhere
// bytes pass unchanged. nullptr on failure.
std::FILE* open_text_read(const char* name);
std::FILE* open_text_write(const char* name);

// True when `name` names an existing file that is not a folder.
bool is_file(const char* name);

// The characters that end a folder's name in a path, and whether the
// programs take the words of Windows' own programs (/? for help).
#ifdef _WIN32
inline constexpr const char path_separators[] = "\\/:";
inline constexpr bool windows_words = true;
#else
inline constexpr const char path_separators[] = "/";
inline constexpr bool windows_words = false;
#endif

// True when `name` is the very regular file that `opened` reads (same device
// and file number), so that opening `name` for writing would empty it.
bool same_file(std::FILE* opened, const char* name);

// True when the streams `a` and `b` are open on the very same regular file,
// as standard output is after `>>table` in the shell.
bool same_file(std::FILE* a, std::FILE* b);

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
