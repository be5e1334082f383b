// The bytes of a table read in chunks, as every reading of a chunk holds
// them (the first pass, the reading again of the table's end, the drawing).
//
// The table is cut into chunks of about the chunk size. A chunk's nominal
// start is a multiple of the chunk size; it really begins at the first white
// space at or after that (the first chunk at the table's start), so that no
// number and no text lies in two chunks and the grammar reads each chunk as
// it would read it inside the whole table.
//
// Every reading of a chunk goes through the bytes in blocks of the chunk
// size and holds only a block and the run of characters across its end while
// that may still begin a number: a chunk that reaches past its nominal end
// (up to the next white space) costs no more memory than any other, and a
// reading that stops at a text reads no further than the text a message shows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "number_scan.hpp"
#include "chunked_table.hpp"
#include "table_scan.hpp"

namespace plotwright {

inline constexpr const char* table_changed = "Input file changed while it was read";

// The bytes behind a stop text that are read with it: room for the text a
// message shows.
inline constexpr std::size_t stop_text_room = 64;

// True for the white space at which a chunk may begin.
inline bool splits_chunks(char c) { return common::is_scan_space(static_cast<unsigned char>(c)); }

// Some bytes of the table in memory, a zero byte and the grammar's padding
// behind them.
struct HeldBytes {
  std::vector<char> buffer;
  std::uint64_t offset = 0;  // the table offset of the first byte
  std::size_t size = 0;

  std::uint64_t end() const { return offset + size; }
  const char* at(std::uint64_t table_offset) const {
    return buffer.data() + static_cast<std::size_t>(table_offset - offset);
  }
};

// Reads the table's bytes from `held.end()` up to `to` (or the table's end)
// behind those `held` holds. Raises Error "Input file changed while it was
// read" where the table ends early, and what `source` raises.
void read_to(const TableSource& source, HeldBytes& held, std::uint64_t to);

// `held` holds the table's bytes from `from` up to `to` (or the table's end).
// Raises as read_to.
void read_range(const TableSource& source, HeldBytes& held, std::uint64_t from,
                std::uint64_t to);

// `held` holds the bytes it held from `from` on: those before are let go.
void keep_from(HeldBytes& held, std::uint64_t from);

// The table's bytes from `at` up to `limit`, read into `held` a block at a
// time: a character source for a long number (take_long_number).
struct BlockSource {
  const TableSource& source;
  HeldBytes& held;
  std::uint64_t at;
  std::uint64_t limit;
  std::size_t block;
};
inline int peek(BlockSource& s) {
  if (s.at == s.held.end()) {
    if (s.at >= s.limit) return -1;
    read_range(s.source, s.held, s.at, std::min<std::uint64_t>(s.limit, s.at + s.block));
  }
  return static_cast<unsigned char>(*s.held.at(s.at));
}
inline void advance(BlockSource& s) { ++s.at; }

// Reads the table from `from` on by the grammar into `s`, handing its pairs
// to `on_pair`, through `held` in blocks of `block` bytes, so that no more is
// held than a block and the run of characters that crosses its end (a number
// or the start of one): up to `to` where `to_known` (white space or the
// table's end stands there), else up to the first white space at or after
// `to` or the table's end. With `reuse`, the bytes that `held` holds from
// `from` on are taken as read. Returns where the range ends; where the
// reading stopped at a text (s.stopped), the offset of that text, with
// stop_text_room bytes behind it in `held` where the table has them. Returns
// early, with nothing read to its end, where `abandon()` tells that the range
// is not needed. Raises what the grammar, `on_pair` and read_to raise.
template <class OnPair, class Abandon>
std::uint64_t scan_range(const TableSource& source, HeldBytes& held, std::uint64_t from,
                         std::uint64_t to, bool to_known, bool reuse, std::size_t block,
                         TableScan& s, OnPair& on_pair, const Abandon& abandon) {
  if (!(reuse && !held.buffer.empty() && held.offset <= from && from <= held.end())) {
    read_range(source, held, from, from);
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
        end == unknown && held.end() >= to
            ? std::clamp<std::uint64_t>(held.end() - to, 4 * stop_text_room, block)
            : std::max<std::uint64_t>(block, held.size);
    read_to(source, held, std::min({end, source.size, held.end() + more}));
    if (end == unknown) {
      for (std::uint64_t k = std::max(searched, held.offset); k < held.end(); ++k) {
        if (splits_chunks(*held.at(k))) {
          end = k;
          break;
        }
      }
      searched = held.end();
      if (end == unknown && held.end() == source.size) end = source.size;
    }
    const std::uint64_t range_end = std::min(end, held.end());
    const bool final = range_end == end;
    s.first_offset = at;
    const char* const stop = scan_table(held.at(at), held.at(range_end), final, s, on_pair);
    at = held.offset + static_cast<std::uint64_t>(stop - held.at(held.offset));
    if (s.stopped) {
      read_to(source, held, at + stop_text_room);
      return at;
    }
    if (final) return range_end;
    if (abandon()) return at;
    keep_from(held, at);
    if (held.size > long_run) {
      // One number, longer than a run is held: read on a block at a time.
      BlockSource src{source, held, at, std::min(end, source.size), block};
      take_long_number(src, at, held.at(at), held.at(held.end()), s, on_pair);
      at = src.at;
      searched = std::max(searched, at);
    }
  }
}

// The `abandon` of a range that is always needed.
inline constexpr auto always_needed = [] { return false; };

}  // namespace plotwright
