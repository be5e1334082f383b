#include "run.hpp"

#include <new>

#include "platform.hpp"

namespace common {

int run_program(const Program& program, int argc, char** argv, const std::string& input_name,
                const std::string& output_name, void (*work)(Input& in, Output& out)) {
  const platform::Arguments arguments = platform::start_program(argc, argv);
  scan_options(program, arguments.argc, arguments.argv);
  Streams streams = open_streams(program, input_name, output_name);
  Input in = make_input(streams.input, &program, streams.input_label);
  Output out = make_output(streams.output, &program, streams.output_label);
  try {
    work(in, out);
  } catch (const std::bad_alloc&) {
    // A table line or a number longer than the memory left; what it held is
    // given back by now, enough for the messages.
    abort_with_usage(program, "System memory is low");
  }
  flush_output(out);
  close_streams(program, streams);
  return 0;
}

}  // namespace common
