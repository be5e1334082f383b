// The characters of UTF-8 text, for the writers of formats that need each
// character on its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace common {

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts `text`, or 0 (also for an ASCII byte): no overlong form, no
// surrogate, nothing beyond U+10FFFF.
inline std::size_t utf8_length(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong form
    if (lead == 0xed) high = 0x9f;  // no surrogate
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

// The code point of the well-formed sequence of `length` bytes (from
// utf8_length) that starts `text`.
inline char32_t utf8_code(std::string_view text, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  char32_t code = byte(0) & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (byte(i) & 0x3f);
  return code;
}

// The length of `text` cut to at most `most` bytes where an incomplete
// UTF-8 sequence would end it: a lead byte with fewer of its continuation
// bytes than it asks for is left out with them, so that a cut UTF-8 text
// ends on a whole character. Other bytes, of a text that is not UTF-8, are
// cut where they stand; only the one incomplete sequence at the end goes.
inline std::size_t utf8_cut(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text.size();
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t back = 1; back <= 3 && back <= most; ++back) {
    const std::size_t start = most - back;
    const unsigned char lead = byte(start);
    if (lead >= 0x80 && lead <= 0xbf) continue;   // a continuation byte: its lead is further back
    if (lead < 0xc2 || lead > 0xf4) return most;  // ASCII, or no lead byte of UTF-8
    const std::size_t wants = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    if (wants <= back) return most;  // whole
    // A second byte outside what the lead allows makes no sequence at all.
    if (back >= 2) {
      const unsigned char second = byte(start + 1);
      const unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
      const unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
      if (second < low || second > high) return most;
    }
    return start;
  }
  return most;
}

}  // namespace common
