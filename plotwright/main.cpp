// plotwright: writes an AutoCAD script that draws the curve of a point table.
#include "front_end.hpp"
#include "input.hpp"
#include "output.hpp"
#include "platform.hpp"
#include "script_writer.hpp"
#include "settings.hpp"

int main(int argc, char** argv) {
  platform::start_program();
  const common::Program& program = plotwright::program();
  common::scan_options(program, argc, argv);
  const plotwright::PlotSettings& s = plotwright::settings();
  common::Streams streams = common::open_streams(program, s.input_name, s.output_name);
  common::Input in = common::make_input(streams.input, &program, streams.input_label);
  common::Output out = common::make_output(streams.output, &program, streams.output_label);
  plotwright::write_plot(in, out, s);
  common::close_streams(program, streams);
  return 0;
}
