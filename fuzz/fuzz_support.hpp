// What the fuzz harnesses share: a command line made from the fuzz input,
// streams in memory, the error exit's text caught from standard error, and
// the checks, which end the run with a report the fuzzer keeps.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "front_end.hpp"
#include "input.hpp"
#include "output.hpp"

namespace fuzz_support {

// Reports a property that does not hold and stops the fuzzer on this input.
// Written straight to the error descriptor: the stream stderr may be caught.
inline void check(bool holds, const char* what, std::string_view detail = {}) {
  if (holds) return;
  const std::string text =
      std::string("property broken: ") + what + "\n" + std::string(detail.substr(0, 4000)) + "\n";
  [[maybe_unused]] const ssize_t n = write(2, text.data(), text.size());
  std::abort();
}

// The arguments of a command line: the program's name, then the pieces of
// `text` between zero bytes (an empty piece is an empty argument), at most
// `most` of them.
inline std::vector<std::string> arguments(const char* name, std::string_view text,
                                          std::size_t most) {
  std::vector<std::string> words{name};
  if (text.empty()) return words;
  for (std::size_t start = 0; words.size() <= most;) {
    const std::size_t stop = text.find('\0', start);
    words.emplace_back(text.substr(start, stop - start));
    if (stop == std::string_view::npos) break;
    start = stop + 1;
  }
  return words;
}

// argv for `words`, ended by a null pointer; valid while `words` stays as it is.
inline std::vector<char*> argv_of(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

// A stream that reads `text`, any bytes, also none.
inline std::FILE* reading(std::string& text) { return fmemopen(text.data(), text.size(), "r"); }

// A stream in memory that collects what is written to it. The stream keeps
// the addresses of `data` and `size`: a Sink stays where it was opened.
struct Sink {
  std::FILE* file = nullptr;
  char* data = nullptr;
  std::size_t size = 0;
};

inline void open_sink(Sink& sink) {
  sink.file = open_memstream(&sink.data, &sink.size);
  check(sink.file != nullptr, "open_memstream failed");
}

// Closes the sink and gives what was written to it.
inline std::string close_sink(Sink& sink) {
  std::fclose(sink.file);
  std::string text(sink.data, sink.size);
  std::free(sink.data);
  sink = Sink{};
  return text;
}

// Standard error goes into `sink` from catch_stderr to release_stderr.
struct CaughtStderr {
  std::FILE* saved = nullptr;
  Sink sink;
};

inline void catch_stderr(CaughtStderr& caught) {
  caught.saved = stderr;
  open_sink(caught.sink);
  stderr = caught.sink.file;
}

inline std::string release_stderr(CaughtStderr& caught) {
  stderr = caught.saved;
  return close_sink(caught.sink);
}

// What one run of a program's work in memory gave.
struct MemoryRun {
  bool failed = false;   // the error exit was taken
  bool pending = false;  // text was still buffered, unwritten, when it was
  std::string out;       // what reached the output stream
  std::string err;       // what reached standard error
};

// Runs `work(in, out)` with the input reading `table` and the output and
// standard error collected in memory, as the program's run sequence would.
template <class Work>
MemoryRun run_in_memory(const common::Program& program, std::string& table, Work work) {
  MemoryRun run;
  CaughtStderr caught;
  catch_stderr(caught);
  std::FILE* file = reading(table);
  Sink sink;
  open_sink(sink);
  {
    common::Input in = common::make_input(file, &program, "stdin");
    common::Output out = common::make_output(sink.file, &program, "stdout");
    try {
      work(in, out);
      common::flush_output(out);
    } catch (const common::ErrorExit&) {
      run.failed = true;
      run.pending = out.next != out.buffer.data();
    }
  }
  std::fclose(file);
  run.out = close_sink(sink);
  run.err = release_stderr(caught);
  return run;
}

// The usage text as the program writes it with its settings as they stand.
inline std::string usage_of(const common::Program& program) {
  Sink sink;
  open_sink(sink);
  program.write_usage(sink.file);
  return close_sink(sink);
}

// Checks what the error exit wrote: the error line with a message of at most
// the program's largest message capacity less one, the empty line where the
// program has one, and the usage text. Gives the message.
inline std::string check_error_text(const common::Program& program, const std::string& err) {
  const std::string prefix = std::string(program.name) + " " + program.version + " error: ";
  const std::string tail =
      std::string("\n") + (program.blank_line_after_error ? "\n" : "") + usage_of(program);
  check(err.size() >= prefix.size() + tail.size(), "error text too short", err);
  check(err.compare(0, prefix.size(), prefix) == 0, "error line without its prefix", err);
  check(err.compare(err.size() - tail.size(), tail.size(), tail) == 0,
        "error line not followed by the usage text", err);
  const std::string message = err.substr(prefix.size(), err.size() - prefix.size() - tail.size());
  const std::size_t capacity =
      std::max(program.unknown_message_capacity, program.stream_message_capacity);
  check(!message.empty() && message.size() <= capacity - 1, "message empty or not cut", message);
  return message;
}

}  // namespace fuzz_support
