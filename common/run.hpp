// The run of a program from start to end, shared by both programs: the one
// place where an error is handled.
#pragma once

#include <cstdio>
#include <new>
#include <string>

#include "error.hpp"
#include "input.hpp"
#include "messages.hpp"
#include "option_scan.hpp"
#include "output.hpp"
#include "platform.hpp"
#include "streams.hpp"

namespace common {

// The error line, the empty line where the program has one, and `usage`, on
// standard error.
void write_error(const char* name, const char* version, const std::string& message, bool blank_line,
                 const std::string& usage);

// Scans the arguments into the program's settings, opens the streams those
// settings name, runs `work(settings, in, out)` on them, flushes and closes
// them and gives exit status 0. Any Error on the way ends the run instead:
// the error line and the usage text on standard error, the key wait where the
// program has one, exit status 1. Nothing else of the run is undone.
template <class Settings, class Work>
int run_program(const Program<Settings>& program, int argc, char** argv, Work work) {
  const platform::Arguments arguments = platform::start_program(argc, argv);
  Settings settings{};
  try {
    try {
      settings = scan_options(program, arguments.argc, arguments.argv);
      Streams streams =
          open_streams(settings.input_name, settings.output_name, program.stream_message_capacity);
      Input in =
          make_input(streams.input, cut_message(program.stream_message_capacity,
                                                "Can not read input file %s", streams.input_label));
      Output out(streams.output, cut_message(program.stream_message_capacity,
                                             "Can not write output file %s", streams.output_label));
      work(static_cast<const Settings&>(settings), in, out);
      out.flush();
      close_streams(streams, printed(program.closing_message, program.name, program.version),
                    program.stream_message_capacity);
      return 0;
    } catch (const std::bad_alloc&) {
      // A table line or a number longer than the memory left; what it held is
      // given back by now, enough for the messages.
      throw Error("System memory is low");
    }
  } catch (const Error& error) {
    write_error(program.name, program.version, error.what(), program.blank_line_after_error,
                error.usage ? *error.usage : program.usage(settings));
    if (program.waits_for_key) platform::wait_for_key();
    return 1;
  }
}

}  // namespace common
