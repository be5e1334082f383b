// The end of a table read in chunks, read once more as one pass reads it.
//
// The joined facts of the first pass tell the table's numbers, bounds and
// lines, but not its end: where it stops, the text there, a lone number. So
// the last chunks, from the last that holds a number to the one where the
// table ends, are read once more on the calling thread, from the reading as
// the chunks before left it, by the same grammar: the table's end (its
// place, text, a lone number) is exactly that of one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "chunked_table.hpp"
#include "table_end.hpp"
#include "table_scan.hpp"

namespace plotwright {

// The end of the table of `source`, cut into `chunks` of `chunk_size`, read
// from chunk number `from_chunk` on, where the chunks before it leave the
// reading `before`; `numbers` is the count of numbers of the whole table
// that the first pass found. The stop text is as read, not yet made
// printable. Raises Error "Input file changed while it was read" when the
// count of numbers read differs from `numbers`, and what the reading raises.
TableEnd read_end_again(const TableSource& source, const std::vector<ChunkStart>& chunks,
                        std::size_t chunk_size, std::uint64_t from_chunk, TableScan before,
                        std::uint64_t numbers);

}  // namespace plotwright
