// plotwright's command line: its option table, its usage text and the
// description of the program that the shared front end runs.
#pragma once

#include <string>

#include "option_scan.hpp"
#include "settings.hpp"

namespace plotwright {

const common::Program<PlotSettings>& program();

// The usage text, with the width and height of `settings`.
std::string usage(const PlotSettings& settings);

}  // namespace plotwright
