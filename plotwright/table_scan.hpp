// The grammar of a point table over a range of bytes: white space (counting
// the lines), numbers read as "%lf" reads them and taken two at a time as x
// and y, up to the first text that is not a number.
//
// A reading is a TableScan carried from one range to the next, so that a
// table may be given in pieces: the blocks of a stream, or the chunks of a
// file. Every place is an offset into the whole input, so the line, the
// column and the counts of numbers per line come out as one pass over all
// of it gives them. A range that is not the input's last must not end inside
// a number: scan_table stops before a run of characters that reaches the end
// of such a range and may begin a number, and leaves it for the next, longer
// one; a text that can be no number ends the table where it begins, whatever
// follows it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "error.hpp"
#include "number_scan.hpp"
#include "table_end.hpp"

namespace plotwright {

struct TableScan {
  // The facts of the table so far; `end.line` is the line being read until
  // the table ends.
  TableEnd end;
  std::uint64_t first_offset = 0;  // the input offset of the range's first byte
  std::uint64_t line_start = 0;    // the input offset of the current line
  std::uint64_t on_line = 0;       // numbers on the current line
  std::uint64_t points = 0;        // pairs handed on
  // The most pairs a table may have: the header counts them in 32 bits;
  // tests give a smaller limit.
  std::uint64_t max_points = INT32_MAX;
  bool stopped = false;            // at a text that is not a number
  // The range begins inside a line whose numbers before it are not known
  // (a chunk of a file read apart from the rest): the count of that line is
  // kept in `continued_numbers` when its end is met, not in the table's facts.
  bool continued_line = false;
  std::uint64_t continued_numbers = 0;
  // The x read last, while its y is looked for: its value, its place, and its
  // text for a message (while it lies in the current range, `x_at` points
  // to it).
  bool have_x = false;
  double x = 0.0;
  const char* x_at = nullptr;
  std::uint64_t x_line = 0;
  std::uint64_t x_line_start = 0;
  std::uint64_t x_offset = 0;
  std::string x_text;
  std::string token;  // scratch for the number reader
};

// The bytes of a stop text that a message shows.
inline constexpr std::size_t shown_bytes = 40;

// The text from `p` up to its line end (or, for a `number`, up to the white
// space after it), at most shown_bytes (cut at a whole UTF-8 character and
// marked "..."), not beyond `last`.
std::string text_from(const char* p, const char* last, bool number);

// True when the characters from `p` up to `last` may be the beginning of a
// number text as "%lf" takes it, so that the bytes behind `last` may make a
// number of them: a sign, then a beginning of "nan" or "infinity", or of
// digits, points, exponents and hexadecimal digits, with a digit before the
// exponent. False as soon as one character can be no part of a number there
// (white space among them) or the text can be no number whatever follows it
// (`.e5`): then the reading of the text does not hang on what follows `last`.
bool may_begin_number(const char* p, const char* last);

// A line has ended: its count of numbers goes into the table's facts.
inline void close_line(TableScan& s) {
  if (s.continued_line) [[unlikely]] {
    s.continued_line = false;
    s.continued_numbers = s.on_line;
    s.on_line = 0;
    return;
  }
  if (s.on_line == 0) return;
  TableEnd& end = s.end;
  if (end.number_lines == 0) {
    end.numbers_per_line = s.on_line;
  } else if (end.numbers_per_line != s.on_line) {
    end.numbers_per_line = 0;
  }
  ++end.number_lines;
  s.on_line = 0;
}

// A number of the table read into `s`: an x, or the y that goes with the x
// before it, handed to `on_pair(x, y)`. True when it is an x. Raises Error
// "Amount of points is too large" past `s.max_points` points, and what
// `on_pair` raises.
template <class OnPair>
[[gnu::always_inline]] inline bool take_number(TableScan& s, double value, OnPair& on_pair) {
  ++s.on_line;
  ++s.end.numbers;
  if (!s.have_x) {
    s.have_x = true;
    s.x = value;
    s.x_line = s.end.line;
    s.x_line_start = s.line_start;
    return true;
  }
  if (s.points >= s.max_points) throw common::Error("Amount of points is too large");
  ++s.points;
  s.have_x = false;
  on_pair(s.x, value);
  return false;
}

// Reads the table in [`first`, `last`) on from `s`, handing each pair to
// `on_pair(x, y)`; `final`: the input ends at `last`. `*last` must be white
// space or a zero byte with input_padding readable bytes behind it. Returns
// where the reading stopped: `last`, the start of a run left for a longer
// range (not `final`), or the text that is not a number (`s.stopped`; its
// text is the caller's to take). Raises Error "Amount of points is too
// large" past `s.max_points` points, and what `on_pair` raises.
template <class OnPair>
const char* scan_table(const char* first, const char* last, bool final, TableScan& s,
                       OnPair& on_pair) {
  const char* p = first;
  for (;;) {
    for (;; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      if (c > ' ') break;  // the most common case first: a number begins
      if (p == last) goto range_end;
      if (c == '\n') {
        close_line(s);
        ++s.end.line;
        s.line_start = s.first_offset + static_cast<std::uint64_t>(p + 1 - first);
      } else if (!common::is_scan_space(c)) {
        break;
      }
    }
    {
      double value = 0.0;
      const char* const stop = common::scan_number(p, last, value, s.token);
      if (!final && (stop == nullptr ? may_begin_number(p, last) : stop == last)) {
        last = p;  // the run may go on behind the range
        goto range_end;
      }
      if (stop == nullptr) {
        s.stopped = true;
        TableEnd& end = s.end;
        end.stop = TableEnd::Stop::not_a_number;
        end.offset = s.first_offset + static_cast<std::uint64_t>(p - first);
        end.column = end.offset - s.line_start + 1;
        return p;
      }
      s.x_at = take_number(s, value, on_pair) ? p : nullptr;
      p = stop;
    }
  }
range_end:
  if (s.x_at != nullptr) {
    s.x_offset = s.first_offset + static_cast<std::uint64_t>(s.x_at - first);
    s.x_text = text_from(s.x_at, last, true);
    s.x_at = nullptr;
  }
  return last;
}

// A run that scan_table leaves for a longer range and that holds more bytes
// than this is read by take_long_number instead, so that a number of any
// length costs bounded memory.
inline constexpr std::size_t long_run = std::size_t{1} << 16;

// Reads the number at input offset `offset`, where `src` (a character source
// as for common::scan_lf) stands, in bounded memory, and takes it into `s` as
// scan_table would; `head` holds its first bytes, at least shown_bytes + 1 of
// them or all. `src` is left on the first byte after the number. For a run
// that scan_table left, which is always a number: may_begin_number holds no
// run that can be none. Raises what take_number raises.
template <class Source, class OnPair>
void take_long_number(Source& src, std::uint64_t offset, const char* head, const char* head_end,
                      TableScan& s, OnPair& on_pair) {
  std::string shown = text_from(head, head_end, true);
  double value = 0.0;
  common::LongToken token;
  if (!common::scan_long_lf(src, value, token)) {
    throw common::Error("A run of characters that may begin a number is none");
  }
  if (take_number(s, value, on_pair)) {
    s.x_offset = offset;
    s.x_text = std::move(shown);
  }
  s.x_at = nullptr;
}

// The table has ended after all ranges were read: the last line is closed,
// and a last x without its y ends it as a lone number.
void finish_table(TableScan& s);

}  // namespace plotwright
