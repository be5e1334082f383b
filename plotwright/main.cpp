// plotwright: writes an AutoCAD script that draws the curve of a point table.
#include "command_line.hpp"
#include "plot.hpp"
#include "run.hpp"

int main(int argc, char** argv) {
  return common::run_program(plotwright::program(), argc, argv, plotwright::write_plot);
}
