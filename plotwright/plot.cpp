#include "plot.hpp"

#include "check.hpp"
#include "error.hpp"
#include "formats.hpp"
#include "function_plot.hpp"
#include "plan.hpp"
#include "platform.hpp"
#include "point_reader.hpp"

namespace plotwright {

namespace {

// The plot of `source` with `settings` to `out`, the plan's and the format's
// warnings put behind `warnings`; `read_again` as write_format takes it.
common::Remarks plot_source(const PlotSettings& s, const PointSource& source,
                            std::vector<std::string> warnings, common::Output& out,
                            bool read_again) {
  const PlotPlan plan = plan_plot(s, source);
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

}  // namespace

common::Remarks write_plot(const PlotSettings& s, common::Input& in, common::Output& out) {
  check_function_options(s);
  if (draws_function(s)) return plot_source(s, function_source(s), {}, out, false);
  const PointTable table = read_points(in, {}, s.input_name);
  return plot_source(s, table.points, table_warnings(table.end, table.points.count), out,
                     table.points.chunked.has_value());
}

void write_format(const FormatRow& format, common::Output& out, const PlotPlan& plan,
                  const RunContext& run, bool read_again) {
  try {
    format.write(out, plan, run);
  } catch (const common::Error&) {
    PLOTWRIGHT_CHECK(out.failed() || read_again);
    throw;
  }
}

}  // namespace plotwright
