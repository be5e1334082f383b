// Streams in memory for the unit tests.
#pragma once

#include <cstdio>
#include <string>

#include "input.hpp"
#include "output.hpp"

namespace test_streams {

// A stream that reads `text` (a temporary file, so that any text works,
// including an empty one).
inline std::FILE* reading(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

// Everything written so far to a stream made by `writing`.
inline std::string written(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
  return text;
}

inline std::FILE* writing() { return std::tmpfile(); }

// The text that `write` puts into an Output.
template <class Write>
std::string output_of(Write write) {
  std::FILE* f = writing();
  std::string text;
  {
    common::Output out(f);
    write(out);
    out.flush();
  }
  text = written(f);
  std::fclose(f);
  return text;
}

}  // namespace test_streams
