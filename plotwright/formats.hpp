// The formats that plotwright writes, a row each: what picks a format, what
// the program says of it, and its writer. Everything the command line, the
// help text, the drops and the run know of a format comes from these rows.
//
// A new format is a writer with the entry point of `FormatRow::write`, a row
// in formats.cpp and its pages; the tests that cover every format walk the
// rows and ask for what they know of each one by its name.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output.hpp"
#include "settings.hpp"

namespace plotwright {

struct PlotPlan;
struct RunContext;

struct FormatRow {
  const char* name;                      // fmt=, in lower case
  std::span<const char* const> endings;  // of= names ending so (any case) pick it
  const char* drop_extension;            // of the output beside a dropped table
  const char* help;                      // in the help text, after its name
  const char* closing_message;           // printf format with name and version
  // The writer draws a curve read in chunks chunk by chunk on the threads;
  // else it walks the table on the calling thread.
  bool chunked_curve;
  // Warnings of `plan` in this format, for standard error; nullptr: none.
  std::vector<std::string> (*warnings)(const PlotPlan& plan);
  // The whole output of `plan` to `out`; raises only what `out` raises (a
  // scratch file of the writer's fails with the output's message) and what
  // a second reading of the table raises (see write_plot).
  void (*write)(common::Output& out, const PlotPlan& plan, const RunContext& run);
};

// The rows; the first one is the format of an output that neither fmt= nor
// the ending of its name picks.
std::span<const FormatRow> format_rows();

// The row named `name` in any case, or nullptr.
const FormatRow* format_named(std::string_view name);

// The format that `settings` ask for: fmt= when given, else the first row
// with an ending of the output's name, else the first row.
const FormatRow& output_format(const PlotSettings& settings);

// The lines of --help for fmt= and for a table named alone or dropped, from
// the rows.
std::string format_option_help();
std::string drop_help();

}  // namespace plotwright
