/*
 * Reads chunks independently and then stitches the results together in table order. A chunk cannot
 * know whether its first number is an x or a y, so its bounds are gathered for both cases, and the
 * join picks one by whether an x is open. For each chunk, start_of has to run before join, since
 * join moves the shared ReadingSoFar past it. The final check recomputes the pairing from the
 * counts of numbers alone.
 */
#include "chunk_facts.hpp"

#include <algorithm>
#include <iterator>

#include "check.hpp"
#include "points.hpp"

namespace plotwright {

namespace {

// `later`, the bounds of pairs that follow those of `bounds`, taken into it.
void widen_bounds(std::optional<PlotWindow>& bounds, const std::optional<PlotWindow>& later) {
  // Two opposite corners widen the bounds as far as all the pairs inside them would.
  if (!later) return;
  plotwright::widen_bounds(bounds, later->x.min, later->y.min);
  plotwright::widen_bounds(bounds, later->x.max, later->y.max);
}

// The pairs of the first pass: both ways of pairing at once.
class BothPairings {
 public:
  explicit BothPairings(ChunkFacts& facts) : f_(facts) {}

  void operator()(double x, double y) {
    if (pairs_ == 0) {
      f_.first_number = x;
    } else {
      // The shifted pairing joins the y before to this x: numbers 1 2 3 4 give (1,2) and (3,4)
      // from the first, and (2,3) from the second.
      plotwright::widen_bounds(f_.bounds_from_second, last_y_, x);
    }
    plotwright::widen_bounds(f_.bounds_from_first, x, y);
    last_y_ = y;
    ++pairs_;
    keep(x);
    keep(y);
  }

  // The reading of the chunk ended with `s`.
  void finish(const TableScan& s) {
    // An x left without its y never reached operator(), so it is taken here. It completes a
    // shifted pair only when a pair came before it.
    if (s.have_x) {
      if (pairs_ == 0) {
        f_.first_number = s.x;
      } else {
        plotwright::widen_bounds(f_.bounds_from_second, last_y_, s.x);
      }
      keep(s.x);
    }
    // Unrolls the ring, oldest first: after 7 numbers k runs from 2 to 6, through slots 2, 3, 4,
    // 0, 1.
    const std::uint64_t n = std::min<std::uint64_t>(kept_, ring_size);
    for (std::uint64_t k = kept_ - n; k < kept_; ++k) {
      f_.last_numbers[f_.last_count++] = ring_[k % ring_size];
    }
  }

 private:
  static constexpr std::size_t ring_size = kept_last_numbers;
  void keep(double v) { ring_[kept_++ % ring_size] = v; }

  ChunkFacts& f_;
  std::uint64_t pairs_ = 0;
  double last_y_ = 0.0;
  double ring_[ring_size] = {};  // the last numbers, the k-th at k % ring_size
  std::uint64_t kept_ = 0;
};

// Lines that begin and end after those of `s`, `lines` of them holding
// numbers, `per_line` each (0: not all the same).
void add_lines(TableScan& s, std::uint64_t lines, std::uint64_t per_line) {
  if (lines == 0) return;
  TableEnd& end = s.end;
  // Once lines differ the value stays 0: 2 and then 3 per line give 0, and a later 2 still differs
  // from 0.
  if (end.number_lines == 0) {
    end.numbers_per_line = per_line;
  } else if (end.numbers_per_line != per_line) {
    end.numbers_per_line = 0;
  }
  end.number_lines += lines;
}

}  // namespace

ChunkFacts read_facts(const TableSource& source, std::uint64_t chunk, std::size_t chunk_size,
                      HeldBytes& held, const std::function<bool()>& abandon) {
  ChunkFacts f;
  const std::uint64_t nominal = chunk * chunk_size;
  const std::uint64_t next = std::min<std::uint64_t>(nominal + chunk_size, source.size);
  std::uint64_t start = nominal;
  // A run of characters that crosses the edge belongs to the chunk before. With 12 before the edge
  // and 34 after it, this chunk begins behind the 34.
  if (chunk > 0) {
    read_range(source, held, nominal, next);
    while (start < next && !splits_chunks(*held.at(start))) ++start;
    if (start == next) {
      // Inside one run of characters: the chunk before reads it all.
      f.start = f.end = next;
      return f;
    }
  }
  TableScan s;
  s.line_start = start;
  // The first line may have begun in an earlier chunk, so its numbers are counted apart until join
  // adds the two parts.
  s.continued_line = true;
  s.max_points = UINT64_MAX;
  BothPairings pairs(f);
  f.start = start;
  f.end = scan_range(source, held, start, next, false, true, chunk_size, s, pairs, abandon);
  pairs.finish(s);
  f.numbers = s.end.numbers;
  f.line_ends = s.end.line - 1;
  f.stopped = s.stopped;
  // Without a line end the whole chunk lies on one line that goes on at both sides, so its numbers
  // are told only once, as continued ones.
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

ChunkStart start_of(const ReadingSoFar& so_far, const ChunkFacts& facts) {
  ChunkStart c;
  c.start = facts.start;
  c.end = facts.end;
  c.numbers = facts.numbers;
  c.stops = facts.stopped;
  c.has_open_x = so_far.scan.have_x;
  c.open_x = so_far.scan.x;
  PointsBefore& before = c.before;
  before.count = so_far.scan.points;
  before.last_count = static_cast<unsigned>(std::min<std::uint64_t>(2, so_far.scan.points));
  // The numbers of the last points end where the open x begins.
  const unsigned complete = so_far.last_count - (so_far.scan.have_x ? 1 : 0);
  PLOTWRIGHT_CHECK(complete >= 2 * before.last_count);
  for (unsigned k = 0; k < before.last_count; ++k) {
    // Counts back from the end in whole points. With 5 numbers kept and an open x, the points
    // begin at 0 and 2; without one they begin at 1 and 3, and the oldest number is a y whose x is
    // gone.
    const unsigned at = complete - 2 * (before.last_count - k);
    before.x[k] = so_far.last_numbers[at];
    before.y[k] = so_far.last_numbers[at + 1];
  }
  return c;
}

void join(ReadingSoFar& so_far, const ChunkFacts& facts) {
  TableScan& s = so_far.scan;
  // The last numbers kept are the chunk's own, as many as it holds up to the
  // room for them.
  PLOTWRIGHT_CHECK(facts.last_count == std::min<std::uint64_t>(facts.numbers, kept_last_numbers));
  if (facts.numbers > 0) {
    // Tests the open x of the chunks before, so it has to come ahead of the updates below, which
    // overwrite have_x and x.
    if (s.have_x) {
      plotwright::widen_bounds(so_far.bounds, s.x, facts.first_number);
      widen_bounds(so_far.bounds, facts.bounds_from_second);
    } else {
      widen_bounds(so_far.bounds, facts.bounds_from_first);
    }
    s.end.numbers += facts.numbers;
    s.points = s.end.numbers / 2;
    s.have_x = s.end.numbers % 2 == 1;
    // Meaningful only while have_x is set; a chunk without numbers leaves an earlier open x as it
    // was.
    s.x = facts.last_numbers[facts.last_count - 1];
    for (unsigned k = 0; k < facts.last_count; ++k) {
      // When full, the oldest number is dropped, so the latest stay in order even across several
      // short chunks.
      if (so_far.last_count == std::size(so_far.last_numbers)) {
        std::move(so_far.last_numbers + 1, so_far.last_numbers + so_far.last_count,
                  so_far.last_numbers);
        --so_far.last_count;
      }
      so_far.last_numbers[so_far.last_count++] = facts.last_numbers[k];
    }
  }
  // The line is closed only after both its parts are summed: 1 number before the edge and 1 behind
  // it make a line of 2. The chunk's inner lines follow, then its open one.
  s.on_line += facts.continued_numbers;
  if (facts.line_ends > 0) {
    close_line(s);
    add_lines(s, facts.number_lines, facts.numbers_per_line);
    s.on_line = facts.open_numbers;
    s.end.line += facts.line_ends;
    s.line_start = facts.line_start;
  }
}

bool chunks_joined(const ChunkedTable& table) {
  std::uint64_t numbers = 0;
  for (std::size_t k = 0; k < table.chunks.size(); ++k) {
    const ChunkStart& c = table.chunks[k];
    if (c.start > c.end || c.end > table.source.size) return false;
    if (k > 0 && c.start < table.chunks[k - 1].start) return false;
    if (c.stops && k + 1 != table.chunks.size()) return false;
    // After 5 numbers, for example, the next chunk must have an open x and 2 points before it.
    if (c.has_open_x != (numbers % 2 == 1) || c.before.count != numbers / 2 ||
        c.before.last_count != std::min<std::uint64_t>(c.before.count, 2)) {
      return false;
    }
    numbers += c.numbers;
  }
  return true;
}

}  // namespace plotwright
