// plotwright: writes an AutoCAD script that draws the curve of a point table.
#include "run.hpp"
#include "script_writer.hpp"
#include "settings.hpp"

int main(int argc, char** argv) {
  const plotwright::PlotSettings& s = plotwright::settings();
  return common::run_program(plotwright::program(), argc, argv, s.input_name, s.output_name,
                             [](common::Input& in, common::Output& out) {
                               plotwright::write_plot(in, out, plotwright::settings());
                             });
}
