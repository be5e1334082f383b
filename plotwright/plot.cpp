/*
 * Turns tables of points, or a function with further tables, into one written plot: read, plan,
 * write, in that order. Tables and function become point sources that the plan borrows, so the
 * locals holding them have to live until the writer returns. Warnings gather along the way and go
 * back to the caller together with the plan's notes.
 */
#include "plot.hpp"

#include <optional>

#include "check.hpp"
#include "error.hpp"
#include "formats.hpp"
#include "function_plot.hpp"
#include "messages.hpp"
#include "plan.hpp"
#include "platform.hpp"
#include "point_reader.hpp"

namespace plotwright {

common::Remarks write_plot(const PlotSettings& s, common::Input& in, common::Output& out) {
  // The other overload takes a non-const reference, which can't bind to a temporary, hence a named
  // empty vector.
  std::vector<common::Input> none;
  return write_plot(s, in, none, out);
}

common::Remarks write_plot(const PlotSettings& s, common::Input& in,
                           std::vector<common::Input>& others, common::Output& out) {
  check_function_options(s);
  // A function's curve comes first, in place of the table of if=.
  std::optional<PointSource> function;
  if (draws_function(s)) function = function_source(s);
  std::vector<common::Input*> inputs;
  std::vector<const std::string*> names;
  if (!function) {
    inputs.push_back(&in);
    names.push_back(&s.input_name);
  }
  for (std::size_t i = 0; i < others.size(); ++i) {
    // `others` and `s.more_tables` run in parallel, so the settings need a name for each further
    // input.
    inputs.push_back(&others[i]);
    names.push_back(&s.more_tables[i]);
  }
  // With several curves every message of a table says which one it is about.
  const bool several = inputs.size() + (function ? 1 : 0) >= 2;
  // A function counts towards `several` but has no entry in `names`: with a function and one
  // further table, that table is index 0 and its messages carry its name.
  const auto named = [&](std::size_t i, const std::string& text) {
    return several ? common::printable(*names[i]) + ": " + text : text;
  };
  std::vector<PointTable> tables;
  tables.reserve(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    try {
      tables.push_back(read_points(*inputs[i], {}, *names[i]));
    } catch (const common::Error& error) {
      if (!several) throw;
      throw common::Error(named(i, error.what()));
    }
  }
  std::vector<const PointSource*> sources;
  if (function) sources.push_back(&*function);
  std::vector<std::string> warnings;
  bool read_again = false;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    // Pointers into `tables` are taken only once it is complete; growing it afterwards could leave
    // them dangling.
    sources.push_back(&tables[i].points);
    for (const std::string& w : table_warnings(tables[i].end, tables[i].points.count)) {
      warnings.push_back(named(i, w));
    }
    read_again = read_again || tables[i].points.chunked.has_value();
  }
  const PlotPlan plan = plan_plot(s, sources);
  warnings.insert(warnings.end(), plan.warnings.begin(), plan.warnings.end());
  const FormatRow& format = output_format(s);
  if (format.warnings != nullptr) {
    const std::vector<std::string> more = format.warnings(plan);
    warnings.insert(warnings.end(), more.begin(), more.end());
  }
  write_format(format, out, plan,
               {.now = platform::local_time_now(),
                .english_names = s.english_names,
                .output_name = s.output_name},
               read_again);
  return {.notes = plan.notes, .warnings = warnings};
}

void write_format(const FormatRow& format, common::Output& out, const PlotPlan& plan,
                  const RunContext& run, bool read_again) {
  try {
    format.write(out, plan, run);
  } catch (const common::Error&) {
    // A writer's Error has to be explained by a failed output or by a second reading of a table;
    // it then goes on to the caller unchanged.
    PLOTWRIGHT_CHECK(out.failed() || read_again);
    throw;
  }
}

}  // namespace plotwright
