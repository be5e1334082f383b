// Buffered writing of an output stream. Text is gathered in a block and handed
// to the stream when the block is full and at the end; a failed write raises
// the output's Error there.
//
// Writers either put whole texts and numbers, or reserve room for a few
// numbers and the characters between them, write there directly and commit
// what they wrote: one room check for a whole vertex or table line.
//
// An output made without a stream gathers its text in memory, growing as
// needed, until it is taken with text() and clear(): a part of a file made
// apart from the rest and handed to the stream's output later.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "number_format.hpp"

namespace common {

class Output {
 public:
  // The text gathered before it is handed to the stream.
  static constexpr std::size_t block_size = 1 << 18;
  // The most that one reservation may ask for.
  static constexpr std::size_t most_reserved = 4 * number_text_room;

  // An output that writes to `file`; a failed write raises Error(`write_error`).
  explicit Output(std::FILE* file, std::string write_error = "Can not write output file");
  // An output that gathers its text in memory; it fails only where memory
  // runs out, with std::bad_alloc.
  Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Room for `size` bytes (at most most_reserved) at the place returned; the
  // text written there counts once `commit` is given its end.
  char* reserve(std::size_t size) {
    if (static_cast<std::size_t>(end_ - next_) < size) flush();
    return next_;
  }
  void commit(char* end) { next_ = end; }

  void put(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(end_ - next_)) {
      put_long(text);
      return;
    }
    std::memcpy(next_, text.data(), text.size());
    next_ += text.size();
  }
  void put(char c) {
    char* at = reserve(1);
    *at = c;
    commit(at + 1);
  }

  // A number as "%f" writes it.
  void put_fixed(double v) { commit(put_fixed6(reserve(number_text_room), v)); }
  // A number as "%g" writes it.
  void put_general(double v) { commit(put_general6(reserve(number_text_room), v)); }

  // Hands the text gathered so far to the stream (in memory: makes room).
  // Raises Error when that fails.
  void flush();

  // The text gathered, and its removal (for an output in memory).
  std::string_view text() const { return {buffer_.data(), buffered()}; }
  void clear() { next_ = buffer_.data(); }

  // The bytes gathered and not yet handed to the stream.
  std::size_t buffered() const { return static_cast<std::size_t>(next_ - buffer_.data()); }

  // True once a write to the stream failed and raised the output's Error.
  bool failed() const { return failed_; }

  // The message of the Error that a failed write raises.
  const std::string& write_error() const { return write_error_; }

 private:
  void put_long(std::string_view text);
  [[noreturn]] void fail();

  void grow(std::size_t more);

  std::FILE* file_;  // nullptr: the text stays in memory
  std::string write_error_;
  std::vector<char> buffer_;
  char* next_;       // where the next text goes
  const char* end_;  // the end of the block
  bool failed_ = false;
};

}  // namespace common
