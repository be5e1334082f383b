// tablesift: turns the tables of other programs into point tables for plotwright.
#include "command_line.hpp"
#include "run.hpp"
#include "sift.hpp"

int main(int argc, char** argv) {
  return common::run_program(tablesift::program(), argc, argv,
                             [](const tablesift::SiftSettings& settings, common::Input& in,
                                common::Output& out) {
                               return common::Report{tablesift::sift_table(settings, in, out)};
                             });
}
