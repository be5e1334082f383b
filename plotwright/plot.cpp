#include "plot.hpp"

#include "check.hpp"
#include "error.hpp"
#include "formats.hpp"
#include "plan.hpp"
#include "platform.hpp"
#include "point_reader.hpp"

namespace plotwright {

std::vector<std::string> write_plot(const PlotSettings& s, common::Input& in, common::Output& out) {
  const PointTable table = read_points(in, {}, s.input_name);
  const PlotPlan plan = plan_plot(s, table.points);
  std::vector<std::string> warnings = table_warnings(table.end, table.points.count);
  const FormatRow& format = output_format(s);
  if (format.warnings != nullptr) {
    const std::vector<std::string> more = format.warnings(plan);
    warnings.insert(warnings.end(), more.begin(), more.end());
  }
  write_format(format, out, plan,
               {.now = platform::local_time_now(),
                .english_names = s.english_names,
                .output_name = s.output_name},
               table.points.chunked.has_value());
  return warnings;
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
