// The run of a program from start to end, shared by both programs.
#pragma once

#include <string>

#include "front_end.hpp"
#include "input.hpp"
#include "output.hpp"

namespace common {

// Scans the arguments into the program's settings, opens the streams named
// by `input_name` and `output_name` (fields of those settings, read after the
// scan), runs `work` on them, closes them and returns exit status 0. Every
// error ends the process through the program's error exit instead.
int run_program(const Program& program, int argc, char** argv, const std::string& input_name,
                const std::string& output_name, void (*work)(Input& in, Output& out));

}  // namespace common
