// The whole plot: reads the table, plans the drawing, writes it in the format
// asked for.
#pragma once

#include <string>
#include <vector>

#include "formats.hpp"
#include "input.hpp"
#include "output.hpp"
#include "run.hpp"
#include "settings.hpp"

namespace plotwright {

// The plot of the table of `in`, with `settings`, to `out`; the caller
// flushes `out`. Returns the notes of the plan (the steps it chose) and the
// warnings of the table and the plan, for standard error.
// Every error of the table, the window and the plan is raised before the
// first byte is written, but for those of a table read twice (a big table in
// a regular file, read again for the curve): "Input file changed while it was
// read" and a read error of that second reading come while the curve is
// written, and `out` then holds the plot up to there. So do the errors of
// `out` itself.
common::Remarks write_plot(const PlotSettings& settings, common::Input& in, common::Output& out);

// The plot of the table of `in` and the tables of `more` (those of add=, in
// their order), a curve each in one window, as above; with a function to
// draw (fx=, ...) its curve comes first and `in` is not read. With two or
// more curves every error and warning of a table begins with its name.
common::Remarks write_plot(const PlotSettings& settings, common::Input& in,
                           std::vector<common::Input>& more, common::Output& out);

// `plan` in `format` to `out`, with `run`; checks the plan's promise that
// the writer raises only what `out` raised, and with `read_again` (a table
// read a second time while the curve is written) what that reading raised.
void write_format(const FormatRow& format, common::Output& out, const PlotPlan& plan,
                  const RunContext& run, bool read_again);

}  // namespace plotwright
