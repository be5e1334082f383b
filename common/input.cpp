/*
 * Serves characters from one buffer, those not yet taken lying between next and end. Three
 * functions fetch more: refill replaces the whole buffer, while top_up and read_on first move the
 * untaken rest to its front. Each adds what it drops to before_buffer, reads, lets mark_end reset
 * the pointers, and calls note_end only when fread gave nothing, so a short read is not taken for
 * the end.
 */
#include "input.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include "error.hpp"
#include "messages.hpp"

namespace common {

Input make_input(std::FILE* file, std::string read_error) {
  Input in;
  in.file = file;
  in.read_error = std::move(read_error);
  in.buffer.resize(input_block_size + input_padding);
  in.next = in.end = in.buffer.data();
  return in;
}

Input make_text_input(std::string_view text) {
  Input in;
  // The new bytes are zero, so the stop mark already stands behind the text.
  in.buffer.resize(text.size() + input_padding);
  std::memcpy(in.buffer.data(), text.data(), text.size());
  in.next = in.buffer.data();
  in.end = in.next + text.size();
  in.at_end = true;
  return in;
}

namespace {

// The buffer holds `size` characters not yet taken; the stop mark goes behind them.
void mark_end(Input& in, std::size_t size) {
  in.buffer[size] = 0;
  in.next = in.buffer.data();
  in.end = in.next + size;
}

// The stream gave nothing more: its end, or a read error.
void note_end(Input& in) {
  in.at_end = true;
  in.failed = std::ferror(in.file) != 0;
  // errno was cleared before the read, so what it holds now is the read's.
  if (in.failed) throw Error(with_reason(in.read_error, errno));
}

}  // namespace

bool refill(Input& in) {
  if (in.at_end) return false;
  // The whole buffer is counted as taken, so callers must have used it up: characters still
  // between next and end would be lost.
  in.before_buffer += static_cast<std::uint64_t>(in.end - in.buffer.data());
  errno = 0;
  const std::size_t got = std::fread(in.buffer.data(), 1, input_block_size, in.file);
  mark_end(in, got);
  if (got > 0) return true;
  note_end(in);
  return false;
}

void top_up(Input& in) {
  if (in.at_end) return;
  const std::size_t left = static_cast<std::size_t>(in.end - in.next);
  in.before_buffer += static_cast<std::uint64_t>(in.next - in.buffer.data());
  std::memmove(in.buffer.data(), in.next, left);
  errno = 0;
  // Needs left below input_block_size: with no room fread returns 0, which note_end would record
  // as the end.
  const std::size_t got = std::fread(in.buffer.data() + left, 1, input_block_size - left, in.file);
  mark_end(in, left + got);
  if (got == 0) note_end(in);
}

void read_on(Input& in) {
  if (in.at_end) return;
  const std::size_t left = static_cast<std::size_t>(in.end - in.next);
  in.before_buffer += static_cast<std::uint64_t>(in.next - in.buffer.data());
  // From the first size, 131073 characters left give a buffer of 524320 bytes with room for 393231
  // more.
  if (left > (in.buffer.size() - input_padding) / 2) {
    // A run of characters that fills half the buffer: twice the room, so that
    // a run of any length is moved a few times only.
    std::vector<char> wider(2 * in.buffer.size());
    std::memcpy(wider.data(), in.next, left);
    // in.next now points into storage that is freed with wider; mark_end sets it anew.
    in.buffer.swap(wider);
  } else if (in.next != in.buffer.data()) {
    std::memmove(in.buffer.data(), in.next, left);
  }
  errno = 0;
  const std::size_t room = in.buffer.size() - input_padding - left;
  const std::size_t got = std::fread(in.buffer.data() + left, 1, room, in.file);
  mark_end(in, left + got);
  if (got == 0) note_end(in);
}

bool read_line(Input& in, std::string& line) {
  line.clear();
  while (in.next != in.end || refill(in)) {
    const std::size_t left = static_cast<std::size_t>(in.end - in.next);
    const void* newline = std::memchr(in.next, '\n', left);
    if (newline != nullptr) {
      const char* stop = static_cast<const char*>(newline) + 1;
      line.append(in.next, stop);
      in.next = stop;
      return true;
    }
    line.append(in.next, in.end);
    in.next = in.end;
  }
  // A last line without a line end still counts: "ab\ncd" gives "ab\n", then "cd", then false.
  return !line.empty();
}

bool take_line(Input& in, std::string& spill, std::string_view& line) {
  for (;;) {
    const auto left = static_cast<std::size_t>(in.end - in.next);
    if (const void* newline = std::memchr(in.next, '\n', left)) {
      const char* const stop = static_cast<const char*>(newline) + 1;
      line = std::string_view(in.next, static_cast<std::size_t>(stop - in.next));
      in.next = stop;
      return true;
    }
    if (in.at_end) {
      line = std::string_view(in.next, left);
      in.next = in.end;
      return left > 0;
    }
    // A full block without a line end leaves top_up no room, so read_line gathers the line in
    // spill across blocks.
    if (left == input_block_size) {
      if (!read_line(in, spill)) return false;
      line = spill;
      return true;
    }
    top_up(in);
  }
}

}  // namespace common
