#include "chunk_draw.hpp"

#include <algorithm>
#include <vector>

#include "check.hpp"
#include "chunk_bytes.hpp"
#include "chunk_facts.hpp"
#include "error.hpp"
#include "parallel.hpp"
#include "table_scan.hpp"

namespace plotwright {

namespace {

// The pairs of a second reading, handed on a span at a time.
class SpanBatch {
 public:
  explicit SpanBatch(const PointVisit& visit) : visit_(visit) {}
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

// Hands `visit` the pairs of chunk `c`, read into `held`, as the second pass
// reads them.
void read_pairs(const ChunkedTable& table, const ChunkStart& c, HeldBytes& held,
                const PointVisit& visit) {
  TableScan s;
  s.have_x = c.has_open_x;
  s.x = c.open_x;
  s.max_points = UINT64_MAX;
  SpanBatch batch(visit);
  scan_range(table.source, held, c.start, c.end, !c.stops, false, table.options.chunk_size, s,
             batch, always_needed);
  batch.flush();
  if (s.end.numbers != c.numbers) throw common::Error(table_changed);
}

// True when the last points before `c` do not tell whether a piece came
// before: the walk's state then hangs on the points before them.
bool piece_before_unknown(const ChunkStart& c, const PlotWindow& window) {
  const PointsBefore& b = c.before;
  return b.count > 2 && !inside(b.x[0], b.y[0], window) && !inside(b.x[1], b.y[1], window);
}

}  // namespace

void visit_chunks(const ChunkedTable& table, const PointVisit& visit) {
  PLOTWRIGHT_CHECK(chunks_joined(table));
  table.source.check();
  HeldBytes held;
  for (const ChunkStart& c : table.chunks) read_pairs(table, c, held, visit);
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

  struct ChunkDrawing {
    common::Output text;
    std::uint64_t pieces = 0;
    bool assumed_piece = false;  // drawn as if a piece came before
    bool long_chunk = false;     // left to be drawn into `out` on the calling thread
    std::uint64_t chunk = 0;     // the chunk drawn
  };
  std::vector<ChunkDrawing> drawings(ahead);
  std::vector<HeldBytes> held(threads + 1);  // the last for the calling thread
  const auto draw_chunk = [&](std::uint64_t chunk, bool piece_earlier, HeldBytes& b,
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
  HeldBytes own;            // the calling thread's
  common::work_in_order(
      last, threads, ahead,
      [&](std::uint64_t chunk, unsigned worker) {
        ChunkDrawing& d = drawings[chunk % ahead];
        d.chunk = chunk;
        d.text.clear();
        d.long_chunk = is_long(chunks[chunk]);
        if (d.long_chunk) return;
        d.assumed_piece = piece_before_unknown(chunks[chunk], window);
        d.pieces = draw_chunk(chunk, d.assumed_piece, held[worker], d.text, false);
      },
      [&](std::uint64_t chunk) {
        ChunkDrawing& d = drawings[chunk % ahead];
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
