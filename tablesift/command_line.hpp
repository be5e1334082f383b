// tablesift's command line: its option table, its usage text and the
// description of the program that the shared front end runs.
#pragma once

#include <string>

#include "option_scan.hpp"
#include "settings.hpp"

namespace tablesift {

const common::Program<SiftSettings>& program();

// The usage text.
std::string usage(const SiftSettings& settings);

}  // namespace tablesift
