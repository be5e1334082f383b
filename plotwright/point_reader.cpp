#include "point_reader.hpp"

#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "error.hpp"
#include "number_scan.hpp"
#include "platform.hpp"

namespace plotwright {

namespace {

// The free part of the newest block.
struct PointPool {
  Point* next = nullptr;
  Point* end = nullptr;
};

Point* new_point(PointPool& pool, PointList& list) {
  if (pool.next == pool.end) {
    std::unique_ptr<PointBlock> block(new (std::nothrow) PointBlock);
    if (block == nullptr) throw common::Error("System memory is low");
    block->previous = std::move(list.blocks);
    list.blocks = std::move(block);
    pool.next = list.blocks->points;
    pool.end = pool.next + points_per_block;
  }
  return pool.next++;
}

// The bytes of a stop text that a message shows, and the look-ahead that
// keeps them in the buffer while a number is tried there.
constexpr std::size_t shown_bytes = 40;
constexpr std::ptrdiff_t look_ahead = 64;

struct Place {
  std::uint64_t line;
  std::uint64_t column;
  std::uint64_t offset;
};

// The line count of a reading: where the current line starts, and how many
// numbers it has given.
struct Lines {
  TableEnd& end;
  std::uint64_t line_start = 0;
  std::uint64_t on_line = 0;
  // The x read last while its y is looked for, and its text, kept when the
  // buffer moves on before the y is found.
  const Place* pending = nullptr;
  std::string pending_text;
};

void close_line(Lines& lines) {
  if (lines.on_line == 0) return;
  TableEnd& end = lines.end;
  if (end.number_lines == 0) {
    end.numbers_per_line = lines.on_line;
  } else if (end.numbers_per_line != lines.on_line) {
    end.numbers_per_line = 0;
  }
  ++end.number_lines;
  lines.on_line = 0;
}

// The text of the input at `offset`, up to its line end (or, for a
// `number`, up to the white space after it), at most shown_bytes (cut at a
// whole UTF-8 character and marked "..."); empty when that part of the input
// has left the buffer.
std::string text_at(const common::Input& in, std::uint64_t offset, bool number = false) {
  if (offset < in.before_buffer) return {};
  const char* p = in.buffer.data() + (offset - in.before_buffer);
  if (p > in.end) return {};
  const char* stop = p;
  while (stop != in.end && *stop != '\n' && *stop != '\r' &&
         !(number && common::is_scan_space(static_cast<unsigned char>(*stop)))) {
    ++stop;
  }
  std::string text(p, stop);
  if (text.size() > shown_bytes) {
    std::size_t cut = shown_bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
  }
  return text;
}

// Passes white space, counting the lines, and keeps enough of what follows in
// the buffer to show it. False at the end of the input.
bool skip_space(common::Input& in, Lines& lines) {
  for (;;) {
    const char* p = in.next;
    for (;; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      if (c > ' ') break;  // the most common case first: a number begins
      if (c == '\n') {
        close_line(lines);
        ++lines.end.line;
        lines.line_start = in.before_buffer + static_cast<std::uint64_t>(p + 1 - in.buffer.data());
      } else if (!common::is_scan_space(c)) {
        break;
      }
    }
    in.next = p;
    if (p != in.end) break;
    if (lines.pending != nullptr && lines.pending_text.empty()) {
      lines.pending_text = text_at(in, lines.pending->offset, true);
    }
    if (!common::refill(in)) return false;
  }
  if (in.end - in.next < look_ahead && !in.at_end) common::top_up(in);
  return in.next != in.end;
}

enum class Found { number, text, input_end };

// The next number of the table, and the place where it, or what stands there
// instead, begins.
Found next_number(common::Input& in, Lines& lines, std::string& token, double& value,
                  Place& place) {
  const bool more = skip_space(in, lines);
  place.offset = common::taken(in);
  place.line = lines.end.line;
  place.column = place.offset - lines.line_start + 1;
  if (!more) return Found::input_end;
  if (!common::scan_lf(in, value, token)) return Found::text;
  ++lines.on_line;
  ++lines.end.numbers;
  return Found::number;
}

void stop_at(TableEnd& end, TableEnd::Stop stop, const Place& place) {
  end.stop = stop;
  end.line = place.line;
  end.column = place.column;
  end.offset = place.offset;
}

std::string counted(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "line 4, column 22: `i` is not a number", or the same of a lone number.
std::string place_text(const TableEnd& end) {
  std::string text =
      "line " + std::to_string(end.line) + ", column " + std::to_string(end.column) + ": ";
  const std::string shown = end.text.empty() ? "" : "`" + end.text + "` ";
  if (end.stop == TableEnd::Stop::lone_number) {
    return text + (shown.empty() ? "a number " : shown + "is a number ") + "without a partner";
  }
  return text + (shown.empty() ? "the text there " : shown) + "is not a number";
}

// Bytes that would garble the terminal are shown as \xHH.
std::string printable(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      static const char digits[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += digits[u >> 4];
      shown += digits[u & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

void widen(PlotWindow& bounds, double x, double y) {
  if (x > bounds.x.max) bounds.x.max = x;
  if (x < bounds.x.min) bounds.x.min = x;
  if (y > bounds.y.max) bounds.y.max = y;
  if (y < bounds.y.min) bounds.y.min = y;
}

PlotWindow bounds_of(double x, double y) { return {{x, x}, {y, y}}; }

}  // namespace

PointTable read_points(common::Input& in, std::int32_t max_points) {
  PointTable table;
  PointList& list = table.points;
  PlotWindow& bounds = table.bounds;
  TableEnd& end = table.end;
  end.input_size = platform::read_size(in.file);
  end.any_character = common::peek(in) != -1;
  Lines lines{.end = end, .line_start = 0, .on_line = 0, .pending = nullptr, .pending_text = {}};
  PointPool pool;
  std::string token;
  Point* tail = nullptr;
  bool bounded = false;
  for (;;) {
    double x = 0.0;
    double y = 0.0;
    Place at_x{};
    Place at_y{};
    const Found fx = next_number(in, lines, token, x, at_x);
    if (fx != Found::number) {
      if (fx == Found::text) stop_at(end, TableEnd::Stop::not_a_number, at_x);
      break;
    }
    lines.pending = &at_x;
    lines.pending_text.clear();
    const Found fy = next_number(in, lines, token, y, at_y);
    lines.pending = nullptr;
    if (fy == Found::input_end) {
      stop_at(end, TableEnd::Stop::lone_number, at_x);
      end.text = lines.pending_text.empty() ? text_at(in, at_x.offset, true) : lines.pending_text;
      break;
    }
    if (fy == Found::text) {
      stop_at(end, TableEnd::Stop::not_a_number, at_y);
      break;
    }
    // The header counts points in 32 bits; tests give a smaller limit.
    if (list.point_count >= max_points) throw common::Error("Amount of points is too large");
    Point* point = new_point(pool, list);
    *point = {x, y, nullptr};
    if (tail == nullptr) {
      list.head = point;
    } else {
      tail->next = point;
    }
    tail = point;
    ++list.point_count;
    if (std::isfinite(x) && std::isfinite(y)) {
      if (bounded) {
        widen(bounds, x, y);
      } else {
        bounds = bounds_of(x, y);
        bounded = true;
      }
    }
  }
  close_line(lines);
  if (end.stop == TableEnd::Stop::not_a_number) end.text = text_at(in, end.offset);
  end.text = printable(end.text);
  if (list.point_count == 0) {
    throw common::Error("Input file is empty\n" + stop_reason(end, 0));
  }
  if (list.point_count < 2) {
    throw common::Error("Amount of points must be two or greater\n" + stop_reason(end, 1));
  }
  if (!bounded) throw common::Error("Input file has no point with finite x and y");
  return table;
}

std::string stop_reason(const TableEnd& end, std::int32_t point_count) {
  switch (end.stop) {
    case TableEnd::Stop::input_end:
      if (!end.any_character) return "the input holds no characters";
      if (end.numbers == 0) return "the input holds only white space";
      return point_count == 1 ? "the input ends after one point" : "the input ends early";
    case TableEnd::Stop::lone_number:
      if (point_count == 0) return "the input ends after a single number";
      break;
    case TableEnd::Stop::not_a_number:
      if (end.offset == 0 && end.text.starts_with("\xEF\xBB\xBF")) {
        return "the table begins with a UTF-8 byte order mark";
      }
      if (end.offset == 0 &&
          (end.text.starts_with("\xFF\xFE") || end.text.starts_with("\xFE\xFF"))) {
        return "the table begins with a UTF-16 byte order mark";
      }
      break;
  }
  return place_text(end);
}

std::vector<std::string> table_warnings(const TableEnd& end, std::int32_t point_count) {
  std::vector<std::string> warnings;
  if (end.stop != TableEnd::Stop::input_end) {
    std::string text = "the table ends at " + place_text(end) + "; " +
                       counted(static_cast<std::uint64_t>(point_count), "point was", "points were") +
                       " read";
    if (end.input_size && *end.input_size >= end.offset) {
      text += "; " + std::to_string(*end.input_size - end.offset) + " of " +
              counted(*end.input_size, "byte", "bytes") + " of the input were left unread";
    }
    warnings.push_back(std::move(text));
  }
  if (end.number_lines >= 2 && end.numbers_per_line >= 3) {
    warnings.push_back(
        "each of the " + std::to_string(end.number_lines) + " lines holds " +
        std::to_string(end.numbers_per_line) +
        " numbers, and numbers are paired in the order they stand, not by column: take two "
        "columns with tablesift (tablesift if=TABLE of=POINTS x=1 y=2)");
  }
  return warnings;
}

}  // namespace plotwright
