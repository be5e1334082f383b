// pairsift's settings, its option table and its usage text.
#pragma once

#include <cstdio>
#include <string>

#include "front_end.hpp"

namespace pairsift {

struct ConvertSettings {
  std::string input_name;   // if=: Advanced Grapher table, or "stdin"; empty: none given
  std::string output_name;  // of=: point table; empty: standard output
};

// The program's one settings record: written by the option scan only.
ConvertSettings& settings();

// The front end's description of pairsift.
const common::Program& program();

// Ends the run through the error exit with `message`.
[[noreturn]] void fail(const std::string& message);

// The usage text.
void write_usage(std::FILE* to);

}  // namespace pairsift
