// pairsift's settings: what the command line asks for.
#pragma once

#include <string>

namespace pairsift {

struct ConvertSettings {
  std::string input_name;   // if=: Advanced Grapher table, or "stdin"; empty: none given
  std::string output_name;  // of=: point table; empty: standard output
};

}  // namespace pairsift
