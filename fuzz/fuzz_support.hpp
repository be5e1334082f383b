// What the fuzz harnesses share: a command line made from the fuzz input,
// streams in memory, and the checks, which end the run with a report the
// fuzzer keeps.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "error.hpp"
#include "input.hpp"
#include "output.hpp"

namespace fuzz_support {

// Reports a property that does not hold and stops the fuzzer on this input.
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

// What one run of a program's work in memory gave.
struct MemoryRun {
  bool failed = false;   // an Error was raised
  bool pending = false;  // text was still gathered, unwritten, when it was
  std::string message;   // the Error's message
  std::string out;       // what reached the output stream
};

// Runs `work(in, out)` with the input reading `table` and the output collected
// in memory, as the program's run sequence would.
template <class Work>
MemoryRun run_in_memory(std::string& table, Work work) {
  MemoryRun run;
  std::FILE* file = reading(table);
  Sink sink;
  open_sink(sink);
  {
    common::Input in = common::make_input(file, "Can not read input file stdin");
    common::Output out(sink.file, "Can not write output file stdout");
    try {
      work(in, out);
      out.flush();
    } catch (const common::Error& e) {
      run.failed = true;
      run.message = e.what();
      run.pending = out.buffered() != 0;
    }
  }
  std::fclose(file);
  run.out = close_sink(sink);
  return run;
}

// Checks an error's message: one text, at most `capacity` - 1 bytes before
// its control bytes were written as \xHH (an escape counts one byte), and no
// control byte left raw but the line ends between its lines.
inline void check_message(const std::string& message, std::size_t capacity) {
  check(!message.empty(), "an empty message", message);
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < message.size(); ++i, ++bytes) {
    const auto b = static_cast<unsigned char>(message[i]);
    check((b >= 0x20 || b == '\n') && b != 0x7f, "a raw control byte in a message", message);
    if (message.compare(i, 2, "\\x") == 0 && i + 3 < message.size()) i += 3;
  }
  check(bytes <= capacity - 1, "a message not cut", message);
}

}  // namespace fuzz_support
