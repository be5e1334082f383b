// The input and output streams of a run: chosen and opened from the names the
// user gave, and closed with the output checked.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "platform.hpp"

namespace common {

struct Streams {
  std::FILE* input = nullptr;
  std::FILE* output = nullptr;
  bool input_is_stdin = false;
  bool output_is_stdout = false;
  std::string input_label;   // the file name, or "stdin"
  // The tables read besides the input (plotwright's add=), in their order,
  // each opened as the input is; their labels as `input_label`.
  std::vector<std::FILE*> more_inputs;
  std::vector<std::string> more_labels;
  std::string output_label;  // the file name, or "stdout"
  // Standard output is the named output file itself (of=/dev/stdout, or the
  // shell's `>NAME` with of=NAME): the closing message would land in it.
  bool stdout_is_output = false;
  // The new file that replaces the named output when the run completes; its
  // `temporary` is empty when the output is written in place.
  platform::OutputFile replacement;
  // The outputs written besides the output (tablesift's several point
  // tables), in their order: each replaced whole as the output is.
  std::vector<platform::OutputFile> more_outputs;
  std::vector<std::string> more_output_labels;
};

// Opens the input `input_name` (standard input for "stdin" in any case; an
// empty name is "No input file") and then the output `output_name` (standard
// output when empty), refusing an output that is the input itself and a
// standard output that is the input, whatever `output_name` says, before any
// file is created. A named output is written beside itself and moved into
// place when complete wherever the system allows (platform::open_output);
// when standard output is that very file, in place. Messages naming a file
// are cut to `message_capacity` - 1 characters. Without `reads_input` no
// input is opened (`input_name` is not looked at). The inputs
// `more_input_names` are opened after the input and before the output, each
// as the input is, and refused as the output as it is; of all inputs at most
// one is standard input ("Standard input can be read only once"). The
// outputs `more_output_names` are opened after the output, each written
// beside itself and refused as the output is. Raises Error.
Streams open_streams(const std::string& input_name, const std::string& output_name,
                     std::size_t message_capacity, bool reads_input = true,
                     const std::vector<std::string>& more_input_names = {},
                     const std::vector<std::string>& more_output_names = {});

// Closes what `open_streams` opened, checking that the output was written
// whole, moves a new output file into place (platform::replace_output), and
// prints `closing_message` on standard output when the output went to a
// named file that is not standard output itself. Raises Error ("Can not
// write output file ..."; where the new file could not be put in place, the
// system's reason and the name of the new file, which keeps the output).
void close_streams(Streams& streams, const std::string& closing_message,
                   std::size_t message_capacity);

// After an error anywhere in the run: a named output written beside itself
// is closed and removed when `keep_output`, so that the named file keeps
// what it held (and a new name is not created); otherwise it is emptied and
// moved into place, so that the named file exists and is empty as one
// written in place is after an error before its first byte. Nothing else is
// undone. Never fails; harmless when nothing was opened.
void abandon_streams(Streams& streams, bool keep_output) noexcept;

}  // namespace common
