// tablesift's command line: its option table, its usage text and the
// description of the program that the shared front end runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "option_scan.hpp"
#include "settings.hpp"

namespace tablesift {

const common::Program<SiftSettings>& program();

// The usage text.
std::string usage(const SiftSettings& settings);

// One point table to write: the block and the y column, and its file.
struct Target {
  std::uint64_t block = 1;
  std::string y_column;
  std::string output_name;
};

// The point tables that `settings` ask for, when block= or y= name several
// (separated by +): one for each block and column, blocks first, each named
// from the output's name with "-BLOCK", "-COLUMN" or both before its
// extension (".points.txt" counts as one): of=c.txt block=1+2 gives c-1.txt
// and c-2.txt; a column's title with a character that no file name holds
// has _ in its place. None when one table is asked for. Raises Error
// "Several point tables need of= for their names" without an output name.
std::vector<Target> targets(const SiftSettings& settings);

}  // namespace tablesift
