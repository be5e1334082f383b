// Texts made as printf makes them, for messages and usage texts.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "utf8.hpp"

namespace common {

// The text that printf writes for `format` and `args`, whatever its length.
template <class... Args>
std::string printed(const char* format, Args... args) {
  const int size = std::snprintf(nullptr, 0, format, args...);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

// `text` for a message on a terminal: the bytes that would garble it shown
// as \xHH, every other byte as it is. Those are the control characters of
// ASCII and DEL, the C1 controls U+0080 to U+009F (both bytes of their UTF-8
// form), and a byte 0x80 to 0x9F that is no part of a UTF-8 character, which
// a terminal of 8-bit characters would take as a C1 control.
inline std::string printable(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  const auto escape = [&shown](char c) {
    const auto u = static_cast<unsigned char>(c);
    shown += "\\x";
    shown += digits[u >> 4];
    shown += digits[u & 15];
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = utf8_length(text.substr(i));
    if (length >= 2) {
      const char32_t code = utf8_code(text.substr(i), length);
      for (std::size_t k = 0; k < length; ++k) {
        if (code <= 0x9f) {
          escape(text[i + k]);
        } else {
          shown += text[i + k];
        }
      }
      i += length;
      continue;
    }
    const auto u = static_cast<unsigned char>(text[i]);
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F)) {
      escape(text[i]);
    } else {
      shown += text[i];
    }
    ++i;
  }
  return shown;
}

// The printf-style `format` with `value` in place of its %s, cut to
// `capacity` - 1 bytes on a whole character (utf8_cut), then made printable:
// what the user gave, safe on a terminal. `format` holds no control bytes.
inline std::string cut_message(std::size_t capacity, const char* format, const std::string& value) {
  std::string text = printed(format, value.c_str());
  text.resize(utf8_cut(text, capacity - 1));
  return printable(text);
}

// `message`, and on a line of its own after it the system's reason for the
// failure `error` (an errno value), where that says more than that the file
// is missing: for ENOENT and 0 the message stands alone.
inline std::string with_reason(std::string message, int error) {
  if (error != 0 && error != ENOENT) {
    message += '\n';
    message += std::strerror(error);
  }
  return message;
}

}  // namespace common
