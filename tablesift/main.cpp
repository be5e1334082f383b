// tablesift: turns the tables of other programs into point tables for plotwright.
#include "command_line.hpp"
#include "run.hpp"
#include "sift.hpp"

int main(int argc, char** argv) {
  return common::run_program(tablesift::program(), argc, argv,
                             [](const tablesift::SiftSettings& settings, common::Input& in,
                                common::Output& out, std::deque<common::Output>& more) {
                               return common::Report{
                                   tablesift::sift_tables(settings, in, out, more)};
                             });
}
