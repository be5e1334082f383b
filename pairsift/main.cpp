// pairsift: turns an Advanced Grapher table into a point table for plotwright.
#include "run.hpp"
#include "settings.hpp"
#include "table_converter.hpp"

int main(int argc, char** argv) {
  const pairsift::ConvertSettings& s = pairsift::settings();
  return common::run_program(pairsift::program(), argc, argv, s.input_name, s.output_name,
                             pairsift::convert_table);
}
