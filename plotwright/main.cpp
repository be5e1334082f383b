// plotwright: writes an AutoCAD script that draws the curve of a point table.
#include "command_line.hpp"
#include "plot.hpp"
#include "run.hpp"

int main(int argc, char** argv) {
  return common::run_program(
      plotwright::program(), argc, argv,
      [](const plotwright::PlotSettings& settings, common::Input& in,
         std::vector<common::Input>& more, common::Output& out) {
        return plotwright::write_plot(settings, in, more, out);
      });
}
