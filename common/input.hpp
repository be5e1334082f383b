// Buffered reading of an input stream, one character at a time, one line at
// a time or one block at a time, telling a read error apart from the end of
// the input. The bytes come from a FILE* stream or from memory: an input made
// of a text holds all of it in its buffer and is at its end from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace common {

struct Input {
  std::FILE* file = nullptr;  // nullptr for an input made of a text
  std::vector<char> buffer;    // the last block read, and room for the stop mark
  const char* next = nullptr;  // the first character not yet taken
  // One past the last character read. A zero byte, the stop mark, always stands
  // here, and a few readable bytes follow it: a scan over digits or blanks stops
  // at the mark without comparing pointers, and may load a few bytes at a time.
  const char* end = nullptr;
  // How many characters of the stream came before the buffer's first one.
  std::uint64_t before_buffer = 0;
  bool at_end = false;  // the stream has no more characters
  bool failed = false;  // reading stopped on an error, not at the end
  // The message of the Error raised when reading fails.
  std::string read_error;
};

inline constexpr std::size_t input_block_size = 1 << 18;

// The bytes behind the last character read: the stop mark and what follows it.
inline constexpr std::size_t input_padding = 16;

// An input that reads `file`; a failed read raises Error(`read_error`).
Input make_input(std::FILE* file, std::string read_error = "Can not read input file");

// An input whose bytes are `text`.
Input make_text_input(std::string_view text);

// Reads the next block; false at the end of the input. Raises Error when the
// stream fails.
bool refill(Input& in);

// Moves the characters not yet taken to the front of the buffer and reads
// more behind them, so that a number can be looked at in one piece.
void top_up(Input& in);

// Keeps the characters not yet taken and reads behind them as much as the
// buffer holds, doubling it when they fill half of it; sets at_end when the
// stream has no more.
// Raises Error when the stream fails.
void read_on(Input& in);

// How many characters of the stream were taken before `in.next`.
inline std::uint64_t taken(const Input& in) {
  return in.before_buffer + static_cast<std::uint64_t>(in.next - in.buffer.data());
}

// The next character as an unsigned char value, or -1 at the end.
inline int peek(Input& in) {
  if (in.next == in.end && !refill(in)) return -1;
  return static_cast<unsigned char>(*in.next);
}

// Takes the character that peek showed.
inline void advance(Input& in) { ++in.next; }

// Reads one whole line, its line end included when it has one, into `line`.
// False when the input had no character left.
bool read_line(Input& in, std::string& line);

// Takes one whole line as read_line does, and gives its characters where they
// lie: in the buffer, valid until the next read, or in `spill` when the line is
// longer than the buffer holds.
bool take_line(Input& in, std::string& spill, std::string_view& line);

}  // namespace common
