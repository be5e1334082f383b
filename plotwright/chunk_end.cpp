/*
 * Carries the scan the earlier chunks left on through the remaining ones, then closes the table
 * and hands back its end.
 */
#include "chunk_end.hpp"

#include <utility>

#include "chunk_bytes.hpp"
#include "error.hpp"

namespace plotwright {

TableEnd read_end_again(const TableSource& source, const std::vector<ChunkStart>& chunks,
                        std::size_t chunk_size, std::uint64_t from_chunk, TableScan before,
                        std::uint64_t numbers) {
  TableScan s = std::move(before);
  // No limit on points applies, so the scan ends at a text or after the last chunk.
  s.max_points = UINT64_MAX;
  HeldBytes held;
  auto no_pairs = [](double, double) {};
  for (std::uint64_t chunk = from_chunk; chunk < chunks.size(); ++chunk) {
    const ChunkStart& c = chunks[chunk];
    // An empty chunk holds nothing to read, unless the table stops right at its start.
    if (c.start == c.end && !c.stops) continue;
    const std::uint64_t stop = scan_range(source, held, c.start, c.end, !c.stops, false,
                                          chunk_size, s, no_pairs, always_needed);
    if (s.stopped) {
      s.end.text = text_from(held.at(stop), held.at(held.end()), false);
      break;
    }
  }
  finish_table(s);
  // The count goes on from that in `before`, so it covers the whole table.
  if (s.end.numbers != numbers) throw common::Error(table_changed);
  return std::move(s.end);
}

}  // namespace plotwright
