// The input and output streams of a run: chosen and opened from the names the
// user gave, and closed with the output checked.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace common {

struct Streams {
  std::FILE* input = nullptr;
  std::FILE* output = nullptr;
  bool input_is_stdin = false;
  bool output_is_stdout = false;
  std::string input_label;   // the file name, or "stdin"
  std::string output_label;  // the file name, or "stdout"
};

// Opens the input `input_name` (standard input for "stdin" in any case; an
// empty name is "No input file") and then the output `output_name` (standard
// output when empty), refusing an output that is the input itself. Messages
// naming a file are cut to `message_capacity` - 1 characters. Raises Error.
Streams open_streams(const std::string& input_name, const std::string& output_name,
                     std::size_t message_capacity);

// Closes what `open_streams` opened, checking that the output was written
// whole, and prints `closing_message` on standard output when the output went
// to a named file. Raises Error ("Can not write output file ...").
void close_streams(Streams& streams, const std::string& closing_message,
                   std::size_t message_capacity);

}  // namespace common
