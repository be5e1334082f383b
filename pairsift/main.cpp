// pairsift: turns an Advanced Grapher table into a point table for plotwright.
#include "command_line.hpp"
#include "run.hpp"
#include "table_converter.hpp"

int main(int argc, char** argv) {
  return common::run_program(pairsift::program(), argc, argv,
                             [](const pairsift::ConvertSettings&, common::Input& in,
                                common::Output& out) { return pairsift::convert_table(in, out); });
}
