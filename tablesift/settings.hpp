// tablesift's settings: what the command line asks for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tablesift {

// How the cells of a line are separated.
enum class Separator { found, blank, tab, comma, semicolon };

// The character between the whole and the fractional digits of a number.
enum class DecimalMark { found, point, comma };

struct SiftSettings {
  std::string input_name;   // if=: the table, or "stdin"; empty: none given
  std::string output_name;  // of=: the point table; empty: standard output
  // x= and y=: a column number from 1 (digits only), or a title of the header line.
  std::string x_column = "1";
  std::string y_column = "2";
  Separator separator = Separator::found;      // sep=
  DecimalMark decimal_mark = DecimalMark::found;  // dec=
  std::uint64_t block = 1;                     // block=: the block written, from 1
  bool block_given = false;
  // block= and y= with several, separated by +: a point table is written for
  // each block and column (`block` and `y_column` hold the first).
  std::vector<std::uint64_t> blocks;
  std::vector<std::string> y_columns;
};

}  // namespace tablesift
