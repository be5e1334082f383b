// The whole plot: reads the table, fits the window, writes the script.
#pragma once

#include <string>
#include <vector>

#include "input.hpp"
#include "output.hpp"
#include "settings.hpp"

namespace plotwright {

// The script for the table of `in`, with `settings`, to `out`: header, object
// snap off, the axes and their ticks, the clipped curve, object snap back on.
// Every error is raised before the first byte is written; the caller flushes
// `out`. Returns the warnings of the table, for standard error.
std::vector<std::string> write_plot(const PlotSettings& settings, common::Input& in, common::Output& out);

}  // namespace plotwright
