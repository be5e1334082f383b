#include "plot.hpp"

#include "formats.hpp"
#include "plan.hpp"
#include "platform.hpp"
#include "point_reader.hpp"

namespace plotwright {

std::vector<std::string> write_plot(const PlotSettings& s, common::Input& in, common::Output& out) {
  const PointTable table = read_points(in, {}, s.input_name);
  const PlotPlan plan = plan_plot(s, table);
  std::vector<std::string> warnings = table_warnings(table.end, table.point_count);
  const FormatRow& format = output_format(s);
  if (format.warnings != nullptr) {
    const std::vector<std::string> more = format.warnings(plan);
    warnings.insert(warnings.end(), more.begin(), more.end());
  }
  format.write(out, plan, {.now = platform::local_time_now(), .english_names = s.english_names});
  return warnings;
}

}  // namespace plotwright
