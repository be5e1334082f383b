// Buffered writing of an output stream. A failed write is noticed when the
// block is handed to the stream, and reported by the caller's error exit.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "front_end.hpp"
#include "number_format.hpp"

namespace common {

struct Output {
  std::FILE* file = nullptr;
  std::vector<char> buffer;  // text not yet handed to the stream
  char* next = nullptr;      // where the next text goes
  char* limit = nullptr;     // a number may still start before this
  bool failed = false;       // a write to the stream failed
  // When set, a failed write ends the run through this program's error exit,
  // naming `label` (the file name, or "stdout").
  const Program* program = nullptr;
  std::string label;
};

inline constexpr std::size_t output_block_size = 1 << 18;

// The room that make_room leaves at `next`: enough for a few numbers and the
// characters between them without another check.
inline constexpr std::size_t output_slack = 4 * number_text_room;

Output make_output(std::FILE* file, const Program* program, std::string label);

// Marks the output failed and, when it has a program, ends the run.
void report_write_failure(Output& out);

// Hands the buffered text to the stream; false (and `failed`) when that fails.
bool flush_output(Output& out);

inline void make_room(Output& out) {
  if (out.next >= out.limit) flush_output(out);
}

inline void put_text(Output& out, std::string_view text) {
  // A number may have ended past the limit, in the slack.
  if (out.next >= out.limit || text.size() > static_cast<std::size_t>(out.limit - out.next)) {
    flush_output(out);
    if (text.size() > static_cast<std::size_t>(out.limit - out.next)) {
      if (std::fwrite(text.data(), 1, text.size(), out.file) != text.size())
        report_write_failure(out);
      return;
    }
  }
  std::memcpy(out.next, text.data(), text.size());
  out.next += text.size();
}

inline void put_char(Output& out, char c) {
  make_room(out);
  *out.next++ = c;
}

// A number as "%f" writes it.
inline void put_fixed(Output& out, double v) {
  make_room(out);
  out.next = put_fixed6(out.next, v);
}

// A number as "%g" writes it.
inline void put_general(Output& out, double v) {
  make_room(out);
  out.next = put_general6(out.next, v);
}

}  // namespace common
