// How a table is read. A table in a large regular file is read in chunks on
// every core (table_chunks.hpp), for its bounds first and again when the
// curve is written; the table's point source (point_source.hpp) then holds
// the chunks, else the points. Any other table is read here on one thread: the grammar
// (table_scan.hpp) reads the bytes of the input's buffer up to the last white
// space in it; what follows is moved to the front and read on with the next
// block, so that no number is cut (a number longer than long_run is read on
// by itself, a block at a time), and the pairs go into blocks of points.
#include "point_reader.hpp"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "error.hpp"
#include "messages.hpp"
#include "platform.hpp"
#include "table_chunks.hpp"
#include "table_hint.hpp"
#include "table_scan.hpp"

namespace plotwright {

namespace {

// The look-ahead that keeps a stop text in the buffer while it is shown.
constexpr std::ptrdiff_t look_ahead = 64;

// Reads the whole table of `in` into `s`, handing each pair to `on_pair`.
template <class OnPair>
void scan_input(common::Input& in, TableScan& s, OnPair& on_pair) {
  for (;;) {
    s.first_offset = common::taken(in);
    const char* const stop = scan_table(in.next, in.end, in.at_end, s, on_pair);
    in.next = stop;
    if (s.stopped) {
      if (in.end - in.next < look_ahead) common::read_on(in);
      s.end.text = text_from(in.next, in.end, false);
      break;
    }
    if (in.at_end) break;
    if (static_cast<std::size_t>(in.end - in.next) > long_run) {
      // One number of any length: read a block at a time, not held whole.
      take_long_number(in, common::taken(in), in.next, in.end, s, on_pair);
      continue;
    }
    common::read_on(in);
  }
  finish_table(s);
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

// The table that `in` reads from its beginning on, when it lies in a regular
// file of at least `reread_size` bytes that can be read at any place.
std::optional<TableSource> chunk_source(const common::Input& in, std::uint64_t reread_size) {
  if (in.file == nullptr) return std::nullopt;
  const std::optional<platform::FileStamp> stamp = platform::file_stamp(in.file);
  const std::optional<std::uint64_t> at = platform::stream_position(in.file);
  if (!stamp || !at) return std::nullopt;
  // The bytes the input has read from the stream so far.
  const auto read = in.before_buffer + static_cast<std::uint64_t>(in.end - in.buffer.data());
  if (read > *at || stamp->size < *at - read || stamp->size - (*at - read) < reread_size) {
    return std::nullopt;
  }
  const std::uint64_t start = *at - read;
  std::FILE* const file = in.file;
  TableSource source;
  source.size = stamp->size - start;
  source.read = [file, start, error = in.read_error](std::uint64_t offset, char* to,
                                                     std::size_t size) {
    errno = 0;
    const std::optional<std::size_t> got = platform::read_at(file, start + offset, to, size);
    if (!got) throw common::Error(common::with_reason(error, errno));
    return *got;
  };
  source.check = [file, stamp = *stamp] {
    if (platform::file_stamp(file) != stamp) {
      throw common::Error("Input file changed while it was read");
    }
  };
  return source;
}

// The size of the input that `in` reads, from where its reading began: for a
// regular file its size less the bytes before that place (standard input in
// a file of which the shell's `read` took a line first); none for a pipe.
std::optional<std::uint64_t> input_size(const common::Input& in) {
  const auto read = in.before_buffer + static_cast<std::uint64_t>(in.end - in.buffer.data());
  if (in.file == nullptr) return read;
  const std::optional<std::uint64_t> size = platform::read_size(in.file);
  const std::optional<std::uint64_t> at = platform::stream_position(in.file);
  if (!size || !at || read > *at || *at - read > *size) return std::nullopt;
  return *size - (*at - read);
}

}  // namespace

PointTable read_points(common::Input& in, const ReadOptions& options,
                       const std::string& table_name) {
  PointTable table;
  TableEnd& end = table.end;
  TableScan s;
  s.max_points = options.max_points;
  s.end.input_size = input_size(in);
  s.end.any_character = in.next != in.end || common::refill(in);
  std::optional<PlotWindow> bounds;
  std::optional<TableSource> source = chunk_source(in, options.reread_size);
  if (source) {
    ChunkReading reading = read_in_chunks(
        std::move(*source), {options.chunk_size, options.threads, options.max_points},
        std::move(s.end));
    s.end = std::move(reading.end);
    s.points = reading.point_count;
    bounds = reading.bounds;
    table.points.chunked = std::move(reading.table);
  } else {
    auto on_pair = [&table](double x, double y) { append(table.points.held, x, y); };
    scan_input(in, s, on_pair);
    visit_points(table.points.held, [&bounds](PointSpan span) { widen_bounds(bounds, span); });
  }
  end = std::move(s.end);
  end.text = common::printable(end.text);
  table.points.count = s.points;
  if (table.points.count == 0) {
    throw common::Error(
        with_conversion_hint("Input file is empty\n" + stop_reason(end, 0), end, table_name));
  }
  if (table.points.count < 2) {
    throw common::Error(with_conversion_hint(
        "Amount of points must be two or greater\n" + stop_reason(end, 1), end, table_name));
  }
  if (!bounds) throw common::Error("Input file has no point with finite x and y");
  table.points.bounds = *bounds;
  return table;
}

std::string stop_reason(const TableEnd& end, std::uint64_t point_count) {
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

std::vector<std::string> table_warnings(const TableEnd& end, std::uint64_t point_count) {
  std::vector<std::string> warnings;
  if (end.stop != TableEnd::Stop::input_end) {
    std::string text = "the table ends at " + place_text(end) + "; " +
                       counted(point_count, "point was", "points were") +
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
