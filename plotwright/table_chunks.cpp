#include "table_chunks.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>

#include "check.hpp"
#include "error.hpp"
#include "parallel.hpp"
#include "table_scan.hpp"

namespace plotwright {

namespace {

constexpr const char* changed = "Input file changed while it was read";

// The bytes behind a stop text that are read with it: room for the text a
// message shows.
constexpr std::size_t look_ahead = 64;

bool splits(char c) { return common::is_scan_space(static_cast<unsigned char>(c)); }

// Some bytes of the table in memory, a zero byte and the grammar's padding
// behind them.
struct Bytes {
  std::vector<char> buffer;
  std::uint64_t offset = 0;  // the table offset of the first byte
  std::size_t size = 0;

  std::uint64_t end() const { return offset + size; }
  const char* at(std::uint64_t table_offset) const {
    return buffer.data() + static_cast<std::size_t>(table_offset - offset);
  }
};

// Reads the table's bytes from `b.end()` up to `to` (or the table's end) behind
// those `b` holds. A table that ends early has changed.
void read_to(const TableSource& source, Bytes& b, std::uint64_t to) {
  to = std::min(to, source.size);
  if (to <= b.end()) return;
  const auto more = static_cast<std::size_t>(to - b.end());
  if (b.buffer.size() < b.size + more + common::input_padding) {
    b.buffer.resize(b.size + more + common::input_padding);
  }
  if (source.read(b.end(), b.buffer.data() + b.size, more) != more) throw common::Error(changed);
  b.size += more;
  std::fill_n(b.buffer.data() + b.size, common::input_padding, '\0');
}

// `b` holds the table's bytes from `from` up to `to` (or the table's end).
void read_range(const TableSource& source, Bytes& b, std::uint64_t from, std::uint64_t to) {
  b.offset = from;
  b.size = 0;
  if (b.buffer.size() < common::input_padding) b.buffer.resize(common::input_padding);
  std::fill_n(b.buffer.data(), common::input_padding, '\0');
  read_to(source, b, to);
}

// `b` holds the bytes it held from `from` on: those before are let go.
void keep_from(Bytes& b, std::uint64_t from) {
  const auto drop = static_cast<std::size_t>(from - b.offset);
  std::memmove(b.buffer.data(), b.buffer.data() + drop, b.size - drop + common::input_padding);
  b.offset = from;
  b.size -= drop;
}

// The table's bytes from `at` up to `limit`, read into `b` a block at a time:
// a character source for a long number.
struct BlockSource {
  const TableSource& source;
  Bytes& b;
  std::uint64_t at;
  std::uint64_t limit;
  std::size_t block;
};
int peek(BlockSource& s) {
  if (s.at == s.b.end()) {
    if (s.at >= s.limit) return -1;
    read_range(s.source, s.b, s.at, std::min<std::uint64_t>(s.limit, s.at + s.block));
  }
  return static_cast<unsigned char>(*s.b.at(s.at));
}
void advance(BlockSource& s) { ++s.at; }

// Reads the table from `from` on by the grammar into `s`, handing its pairs
// to `on_pair`, through `b` in blocks of `block` bytes, so that no more is
// held than a block and the run of characters that crosses its end (a number
// or the start of one): up to `to` where `to_known` (white space or the
// table's end stands there), else up to the first white space at or after
// `to` or the table's end. With `reuse`, the bytes that `b` holds from `from`
// on are taken as read. Returns where the range ends; where the reading
// stopped at a text (s.stopped), the offset of that text, with look_ahead
// bytes behind it in `b` where the table has them. Returns early, with
// nothing read to its end, where `abandon()` tells that the range is not
// needed.
template <class OnPair, class Abandon>
std::uint64_t scan_range(const TableSource& source, Bytes& b, std::uint64_t from,
                         std::uint64_t to, bool to_known, bool reuse, std::size_t block,
                         TableScan& s, OnPair& on_pair, const Abandon& abandon) {
  if (!(reuse && !b.buffer.empty() && b.offset <= from && from <= b.end())) {
    read_range(source, b, from, from);
  }
  constexpr std::uint64_t unknown = UINT64_MAX;
  std::uint64_t end = to_known ? to : unknown;
  std::uint64_t searched = to;  // for white space, from `to` up to here
  for (std::uint64_t at = from;;) {
    // Past `to`, where the white space that ends the range is looked for, a
    // few bytes first and then more, up to a block; a run held across blocks
    // is read on with as many bytes again, so that reading it anew from its
    // start costs no more than its length in all.
    const std::uint64_t more =
        end == unknown && b.end() >= to
            ? std::clamp<std::uint64_t>(b.end() - to, 4 * look_ahead, block)
            : std::max<std::uint64_t>(block, b.size);
    read_to(source, b, std::min({end, source.size, b.end() + more}));
    if (end == unknown) {
      for (std::uint64_t k = std::max(searched, b.offset); k < b.end(); ++k) {
        if (splits(*b.at(k))) {
          end = k;
          break;
        }
      }
      searched = b.end();
      if (end == unknown && b.end() == source.size) end = source.size;
    }
    const std::uint64_t range_end = std::min(end, b.end());
    const bool final = range_end == end;
    s.first_offset = at;
    const char* const stop = scan_table(b.at(at), b.at(range_end), final, s, on_pair);
    at = b.offset + static_cast<std::uint64_t>(stop - b.at(b.offset));
    if (s.stopped) {
      read_to(source, b, at + look_ahead);
      return at;
    }
    if (final) return range_end;
    if (abandon()) return at;
    keep_from(b, at);
    if (b.size > long_run) {
      // One number, longer than a run is held: read on a block at a time.
      BlockSource src{source, b, at, std::min(end, source.size), block};
      take_long_number(src, at, b.at(at), b.at(b.end()), s, on_pair);
      at = src.at;
      searched = std::max(searched, at);
    }
  }
}

constexpr auto needed = [] { return false; };

// `later`, the bounds of pairs that follow those of `bounds`, taken into it.
void widen_bounds(std::optional<PlotWindow>& bounds, const std::optional<PlotWindow>& later) {
  if (!later) return;
  widen_bounds(bounds, later->x.min, later->y.min);
  widen_bounds(bounds, later->x.max, later->y.max);
}

// How many of a chunk's last numbers the first pass keeps: the two points
// before the x that a chunk ending mid-pair leaves owed, and that x.
constexpr std::size_t tail_numbers = 5;

// What the first pass finds in a chunk read on its own.
struct ChunkFacts {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t numbers = 0;
  std::uint64_t line_ends = 0;
  bool stopped = false;
  // Numbers before the first line end (all of them when there is none), on
  // the lines begun and ended inside the chunk, and after the last line end,
  // and where that last line begins.
  std::uint64_t continued_numbers = 0;
  std::uint64_t number_lines = 0;
  std::uint64_t numbers_per_line = 0;
  std::uint64_t open_numbers = 0;
  std::uint64_t line_start = 0;
  // The pairs from the first number on, and from the second.
  std::optional<PlotWindow> from_first;
  std::optional<PlotWindow> from_second;
  double first = 0.0;
  // The chunk's last numbers, the latest last, whatever their pairing.
  double tail[tail_numbers] = {};
  unsigned tail_count = 0;
};

// The pairs of the first pass: both ways of pairing at once.
class FactPairs {
 public:
  explicit FactPairs(ChunkFacts& facts) : f_(facts) {}

  void operator()(double x, double y) {
    if (pairs_ == 0) {
      f_.first = x;
    } else {
      widen_bounds(f_.from_second, last_y_, x);
    }
    widen_bounds(f_.from_first, x, y);
    last_y_ = y;
    ++pairs_;
    keep(x);
    keep(y);
  }

  // The reading of the chunk ended with `s`.
  void finish(const TableScan& s) {
    if (s.have_x) {
      if (pairs_ == 0) {
        f_.first = s.x;
      } else {
        widen_bounds(f_.from_second, last_y_, s.x);
      }
      keep(s.x);
    }
    const std::uint64_t n = std::min<std::uint64_t>(kept_, tail_size);
    for (std::uint64_t k = kept_ - n; k < kept_; ++k) {
      f_.tail[f_.tail_count++] = ring_[k % tail_size];
    }
  }

 private:
  static constexpr std::size_t tail_size = tail_numbers;
  void keep(double v) { ring_[kept_++ % tail_size] = v; }

  ChunkFacts& f_;
  std::uint64_t pairs_ = 0;
  double last_y_ = 0.0;
  double ring_[tail_size] = {};  // the last numbers, the k-th at k % tail_size
  std::uint64_t kept_ = 0;
};

// The first pass over chunk `chunk`, read through `b`; `abandon()` tells
// that the chunk is no longer needed.
template <class Abandon>
ChunkFacts read_facts(const TableSource& source, std::uint64_t chunk, std::size_t chunk_size,
                      Bytes& b, const Abandon& abandon) {
  ChunkFacts f;
  const std::uint64_t nominal = chunk * chunk_size;
  const std::uint64_t next = std::min<std::uint64_t>(nominal + chunk_size, source.size);
  std::uint64_t start = nominal;
  if (chunk > 0) {
    read_range(source, b, nominal, next);
    while (start < next && !splits(*b.at(start))) ++start;
    if (start == next) {
      // Inside one run of characters: the chunk before reads it all.
      f.start = f.end = next;
      return f;
    }
  }
  TableScan s;
  s.line_start = start;
  s.continued_line = true;
  s.max_points = UINT64_MAX;
  FactPairs pairs(f);
  f.start = start;
  f.end = scan_range(source, b, start, next, false, true, chunk_size, s, pairs, abandon);
  pairs.finish(s);
  f.numbers = s.end.numbers;
  f.line_ends = s.end.line - 1;
  f.stopped = s.stopped;
  if (f.line_ends == 0) {
    f.continued_numbers = s.on_line;
  } else {
    f.continued_numbers = s.continued_numbers;
    f.number_lines = s.end.number_lines;
    f.numbers_per_line = s.end.numbers_per_line;
    f.open_numbers = s.on_line;
    f.line_start = s.line_start;
  }
  return f;
}

// The reading of the chunks so far, as one pass over them would have left
// it, and the last numbers read.
struct Joined {
  TableScan scan;
  std::optional<PlotWindow> bounds;
  double last[tail_numbers] = {};
  unsigned last_count = 0;
};

// The start of the chunk of `f` after the chunks of `j`.
ChunkStart start_of(const Joined& j, const ChunkFacts& f) {
  ChunkStart c;
  c.start = f.start;
  c.end = f.end;
  c.numbers = f.numbers;
  c.stops = f.stopped;
  c.owes_y = j.scan.have_x;
  c.x = j.scan.x;
  PointsBefore& before = c.before;
  before.count = j.scan.points;
  before.last_count = static_cast<unsigned>(std::min<std::uint64_t>(2, j.scan.points));
  // The numbers of the last points end where the owed x begins.
  const unsigned complete = j.last_count - (j.scan.have_x ? 1 : 0);
  PLOTWRIGHT_CHECK(complete >= 2 * before.last_count);
  for (unsigned k = 0; k < before.last_count; ++k) {
    const unsigned at = complete - 2 * (before.last_count - k);
    before.x[k] = j.last[at];
    before.y[k] = j.last[at + 1];
  }
  return c;
}

// Lines that begin and end after those of `s`, `lines` of them holding
// numbers, `per_line` each (0: not all the same).
void add_lines(TableScan& s, std::uint64_t lines, std::uint64_t per_line) {
  if (lines == 0) return;
  TableEnd& end = s.end;
  if (end.number_lines == 0) {
    end.numbers_per_line = per_line;
  } else if (end.numbers_per_line != per_line) {
    end.numbers_per_line = 0;
  }
  end.number_lines += lines;
}

// The chunk of `f` read behind those of `j`.
void join(Joined& j, const ChunkFacts& f) {
  TableScan& s = j.scan;
  // The last numbers kept are the chunk's own, as many as it holds up to the
  // room for them.
  PLOTWRIGHT_CHECK(f.tail_count == std::min<std::uint64_t>(f.numbers, tail_numbers));
  if (f.numbers > 0) {
    if (s.have_x) {
      widen_bounds(j.bounds, s.x, f.first);
      widen_bounds(j.bounds, f.from_second);
    } else {
      widen_bounds(j.bounds, f.from_first);
    }
    s.end.numbers += f.numbers;
    s.points = s.end.numbers / 2;
    s.have_x = s.end.numbers % 2 == 1;
    s.x = f.tail[f.tail_count - 1];
    for (unsigned k = 0; k < f.tail_count; ++k) {
      if (j.last_count == std::size(j.last)) {
        std::move(j.last + 1, j.last + j.last_count, j.last);
        --j.last_count;
      }
      j.last[j.last_count++] = f.tail[k];
    }
  }
  s.on_line += f.continued_numbers;
  if (f.line_ends > 0) {
    close_line(s);
    add_lines(s, f.number_lines, f.numbers_per_line);
    s.on_line = f.open_numbers;
    s.end.line += f.line_ends;
    s.line_start = f.line_start;
  }
}

// The pairs of a second reading, handed on a span at a time.
class Batches {
 public:
  explicit Batches(const PointVisit& visit) : visit_(visit) {}
  void operator()(double x, double y) {
    x_[filled_] = x;
    y_[filled_] = y;
    if (++filled_ == size) flush();
  }
  void flush() {
    if (filled_ > 0) visit_({x_, y_, filled_});
    filled_ = 0;
  }

 private:
  // Small enough for the stack of any thread: 8 KiB.
  static constexpr std::size_t size = 512;
  const PointVisit& visit_;
  double x_[size];
  double y_[size];
  std::size_t filled_ = 0;
};

// Hands `visit` the pairs of chunk `c`, read into `b`, as the second pass
// reads them.
void read_pairs(const ChunkedTable& table, const ChunkStart& c, Bytes& b,
                const PointVisit& visit) {
  TableScan s;
  s.have_x = c.owes_y;
  s.x = c.x;
  s.max_points = UINT64_MAX;
  Batches batches(visit);
  scan_range(table.source, b, c.start, c.end, !c.stops, false, table.options.chunk_size, s,
             batches, needed);
  batches.flush();
  if (s.end.numbers != c.numbers) throw common::Error(changed);
}

// True when the last points before `c` do not tell whether a piece came
// before: the walk's state then hangs on the points before them.
bool piece_before_unknown(const ChunkStart& c, const PlotWindow& window) {
  const PointsBefore& b = c.before;
  return b.count > 2 && !inside(b.x[0], b.y[0], window) && !inside(b.x[1], b.y[1], window);
}

}  // namespace

ChunkReading read_in_chunks(TableSource source, const ChunkOptions& options, TableEnd end) {
  const std::size_t chunk_size = std::max<std::size_t>(options.chunk_size, 1);
  const std::uint64_t count = std::max<std::uint64_t>(1, (source.size + chunk_size - 1) / chunk_size);
  const unsigned threads = std::max(options.threads, 1u);
  const std::uint64_t ahead = 4 * std::uint64_t{threads};

  std::vector<ChunkFacts> facts(ahead);
  std::vector<Bytes> bytes(threads + 1);  // the last for the calling thread
  ChunkReading reading;
  reading.table.options = options;
  reading.table.options.chunk_size = chunk_size;
  Joined joined;
  joined.scan.end = std::move(end);
  // The reading before the last chunk that holds a number (before the last
  // chunk taken while none does), from which the end is read again.
  TableScan from_scan = joined.scan;
  std::uint64_t from_chunk = 0;
  bool any_number = false;
  // The chunk where the table ends, once it is taken: the chunks begun
  // behind it stop reading.
  std::atomic<std::uint64_t> table_end{UINT64_MAX};
  common::work_in_order(
      count, threads, ahead,
      [&](std::uint64_t chunk, unsigned worker) {
        const auto abandon = [&table_end, chunk] {
          return chunk > table_end.load(std::memory_order_relaxed);
        };
        facts[chunk % ahead] = read_facts(source, chunk, chunk_size, bytes[worker], abandon);
      },
      [&](std::uint64_t chunk) {
        const ChunkFacts& f = facts[chunk % ahead];
        if (f.numbers > 0 || !any_number) {
          from_scan = joined.scan;
          from_chunk = chunk;
        }
        any_number = any_number || f.numbers > 0;
        reading.table.chunks.push_back(start_of(joined, f));
        join(joined, f);
        if (joined.scan.points > options.max_points) {
          throw common::Error("Amount of points is too large");
        }
        if (f.stopped) table_end.store(chunk, std::memory_order_relaxed);
        return !f.stopped;
      });

  // The end of the table read again from the last chunk with a number on,
  // exactly as one pass reads it.
  TableScan s = std::move(from_scan);
  s.max_points = UINT64_MAX;
  Bytes b;
  auto no_pairs = [](double, double) {};
  for (std::uint64_t chunk = from_chunk; chunk < reading.table.chunks.size(); ++chunk) {
    const ChunkStart& c = reading.table.chunks[chunk];
    if (c.start == c.end && !c.stops) continue;
    const std::uint64_t stop =
        scan_range(source, b, c.start, c.end, !c.stops, false, chunk_size, s, no_pairs, needed);
    if (s.stopped) {
      s.end.text = text_from(b.at(stop), b.at(b.end()), false);
      break;
    }
  }
  finish_table(s);
  if (s.end.numbers != joined.scan.end.numbers) throw common::Error(changed);
  source.check();

  reading.point_count = joined.scan.points;
  reading.bounds = joined.bounds;
  reading.end = std::move(s.end);
  reading.table.source = std::move(source);
  PLOTWRIGHT_CHECK(chunks_joined(reading.table));
  return reading;
}

bool chunks_joined(const ChunkedTable& table) {
  std::uint64_t numbers = 0;
  for (std::size_t k = 0; k < table.chunks.size(); ++k) {
    const ChunkStart& c = table.chunks[k];
    if (c.start > c.end || c.end > table.source.size) return false;
    if (k > 0 && c.start < table.chunks[k - 1].start) return false;
    if (c.stops && k + 1 != table.chunks.size()) return false;
    if (c.owes_y != (numbers % 2 == 1) || c.before.count != numbers / 2 ||
        c.before.last_count != std::min<std::uint64_t>(c.before.count, 2)) {
      return false;
    }
    numbers += c.numbers;
  }
  return true;
}

void visit_chunks(const ChunkedTable& table, const PointVisit& visit) {
  PLOTWRIGHT_CHECK(chunks_joined(table));
  table.source.check();
  Bytes b;
  for (const ChunkStart& c : table.chunks) read_pairs(table, c, b, visit);
  table.source.check();
}

void draw_in_chunks(const ChunkedTable& table, const PlotWindow& window, const DrawChunk& draw,
                    common::Output& out) {
  PLOTWRIGHT_CHECK(chunks_joined(table));
  table.source.check();
  const unsigned threads = std::max(table.options.threads, 1u);
  // A chunk for each thread and two more, so that the threads rarely wait
  // for the output while memory holds few chunks' texts.
  const std::uint64_t ahead = std::uint64_t{threads} + 2;
  const std::vector<ChunkStart>& chunks = table.chunks;
  const std::uint64_t last = chunks.size() - 1;

  struct Drawn {
    common::Output text;
    std::uint64_t pieces = 0;
    bool assumed_piece = false;  // drawn as if a piece came before
    bool long_chunk = false;     // left to be drawn into `out` on the calling thread
    std::uint64_t chunk = 0;     // the chunk drawn
  };
  std::vector<Drawn> drawn(ahead);
  std::vector<Bytes> bytes(threads + 1);  // the last for the calling thread
  const auto draw_chunk = [&](std::uint64_t chunk, bool piece_earlier, Bytes& b,
                              common::Output& into, bool is_last) {
    const ChunkStart& c = chunks[chunk];
    return draw(
        c.before, piece_earlier, [&](const PointVisit& visit) { read_pairs(table, c, b, visit); },
        into, is_last);
  };
  // A chunk that runs far past its nominal end (a run of numbers glued by
  // their signs) would hold a text of any size: it is drawn at its turn
  // straight into the output.
  const auto is_long = [&](const ChunkStart& c) {
    return c.end - c.start > 2 * std::uint64_t{table.options.chunk_size};
  };

  bool any_piece = false;  // in the chunks taken so far
  Bytes own;               // the calling thread's
  common::work_in_order(
      last, threads, ahead,
      [&](std::uint64_t chunk, unsigned worker) {
        Drawn& d = drawn[chunk % ahead];
        d.chunk = chunk;
        d.text.clear();
        d.long_chunk = is_long(chunks[chunk]);
        if (d.long_chunk) return;
        d.assumed_piece = piece_before_unknown(chunks[chunk], window);
        d.pieces = draw_chunk(chunk, d.assumed_piece, bytes[worker], d.text, false);
      },
      [&](std::uint64_t chunk) {
        Drawn& d = drawn[chunk % ahead];
        // The texts go to the output in the table's order.
        PLOTWRIGHT_CHECK(d.chunk == chunk);
        if (d.long_chunk) {
          any_piece = draw_chunk(chunk, any_piece, own, out, false) > 0 || any_piece;
          return true;
        }
        if (d.assumed_piece && !any_piece && d.pieces > 0) {
          d.text.clear();
          d.pieces = draw_chunk(chunk, false, own, d.text, false);
        }
        any_piece = any_piece || d.pieces > 0;
        out.put(d.text.text());
        return true;
      });
  draw_chunk(last, any_piece, own, out, true);
  table.source.check();
}

}  // namespace plotwright
