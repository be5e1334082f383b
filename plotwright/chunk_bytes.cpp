/*
 * Keeps one contiguous stretch of a table in a reusable buffer, extended at its end or cut at its
 * front, with zeroed padding behind the last byte once a call succeeds.
 */
#include "chunk_bytes.hpp"

#include <cstring>

#include "error.hpp"
#include "input.hpp"

namespace plotwright {

void read_to(const TableSource& source, HeldBytes& held, std::uint64_t to) {
  to = std::min(to, source.size);
  if (to <= held.end()) return;
  const auto more = static_cast<std::size_t>(to - held.end());
  if (held.buffer.size() < held.size + more + common::input_padding) {
    held.buffer.resize(held.size + more + common::input_padding);
  }
  if (source.read(held.end(), held.buffer.data() + held.size, more) != more) {
    throw common::Error(table_changed);
  }
  held.size += more;
  std::fill_n(held.buffer.data() + held.size, common::input_padding, '\0');
}

void read_range(const TableSource& source, HeldBytes& held, std::uint64_t from,
                std::uint64_t to) {
  held.offset = from;
  held.size = 0;
  if (held.buffer.size() < common::input_padding) held.buffer.resize(common::input_padding);
  // Needed for `from` equal to `to`, where read_to returns before it writes any padding.
  std::fill_n(held.buffer.data(), common::input_padding, '\0');
  read_to(source, held, to);
}

void keep_from(HeldBytes& held, std::uint64_t from) {
  const auto drop = static_cast<std::size_t>(from - held.offset);
  // With offset 100, size 50 and `from` 130, 20 bytes and the padding move to the front; end()
  // stays 150.
  std::memmove(held.buffer.data(), held.buffer.data() + drop,
               held.size - drop + common::input_padding);
  held.offset = from;
  held.size -= drop;
}

}  // namespace plotwright
