// Texts made as printf makes them, for messages and usage texts.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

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

// The printf-style `format` with `value` in place of its %s, cut to
// `capacity` - 1 characters.
inline std::string cut_message(std::size_t capacity, const char* format, const std::string& value) {
  std::string text = printed(format, value.c_str());
  if (text.size() > capacity - 1) text.resize(capacity - 1);
  return text;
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

// `text` for a message on a terminal: the bytes that would garble it
// (control characters and DEL) shown as \xHH, every other byte as it is.
inline std::string printable(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      shown += "\\x";
      shown += digits[u >> 4];
      shown += digits[u & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace common
