#include "table_chunks.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

#include "chunk_bytes.hpp"
#include "chunk_end.hpp"
#include "check.hpp"
#include "chunk_facts.hpp"
#include "error.hpp"
#include "parallel.hpp"
#include "table_scan.hpp"

namespace plotwright {

ChunkReading read_in_chunks(TableSource source, const ChunkOptions& options, TableEnd end) {
  const std::size_t chunk_size = std::max<std::size_t>(options.chunk_size, 1);
  const std::uint64_t count = std::max<std::uint64_t>(1, (source.size + chunk_size - 1) / chunk_size);
  const unsigned threads = std::max(options.threads, 1u);
  const std::uint64_t ahead = 4 * std::uint64_t{threads};

  std::vector<ChunkFacts> facts(ahead);
  std::vector<HeldBytes> held(threads + 1);  // the last for the calling thread
  ChunkReading reading;
  reading.table.options = options;
  reading.table.options.chunk_size = chunk_size;
  ReadingSoFar so_far;
  so_far.scan.end = std::move(end);
  // The reading before the last chunk that holds a number (before the last
  // chunk taken while none does), from which the end is read again.
  TableScan end_from_scan = so_far.scan;
  std::uint64_t end_from_chunk = 0;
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
        facts[chunk % ahead] = read_facts(source, chunk, chunk_size, held[worker], abandon);
      },
      [&](std::uint64_t chunk) {
        const ChunkFacts& f = facts[chunk % ahead];
        if (f.numbers > 0 || !any_number) {
          end_from_scan = so_far.scan;
          end_from_chunk = chunk;
        }
        any_number = any_number || f.numbers > 0;
        reading.table.chunks.push_back(start_of(so_far, f));
        join(so_far, f);
        if (so_far.scan.points > options.max_points) {
          throw common::Error("Amount of points is too large");
        }
        if (f.stopped) table_end.store(chunk, std::memory_order_relaxed);
        return !f.stopped;
      });

  reading.end = read_end_again(source, reading.table.chunks, chunk_size, end_from_chunk,
                               std::move(end_from_scan), so_far.scan.end.numbers);
  source.check();

  reading.point_count = so_far.scan.points;
  reading.bounds = so_far.bounds;
  reading.table.source = std::move(source);
  PLOTWRIGHT_CHECK(chunks_joined(reading.table));
  return reading;
}

}  // namespace plotwright
