// The whole plot: reads the table, plans the drawing, writes it in the format
// asked for.
#pragma once

#include <string>
#include <vector>

#include "input.hpp"
#include "output.hpp"
#include "settings.hpp"

namespace plotwright {

// The format that `settings` ask for: fmt= when given, else by the ending of
// the output's name (".dxf", ".svg" in any case), else the script.
OutputFormat output_format(const PlotSettings& settings);

// The plot of the table of `in`, with `settings`, to `out`. Every error is
// raised before the first byte is written; the caller flushes `out`.
// Returns the warnings of the table, for standard error.
std::vector<std::string> write_plot(const PlotSettings& settings, common::Input& in, common::Output& out);

}  // namespace plotwright
