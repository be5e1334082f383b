#include "plot.hpp"

#include <cctype>
#include <string_view>

#include "dxf_writer.hpp"
#include "plan.hpp"
#include "platform.hpp"
#include "point_reader.hpp"
#include "script_writer.hpp"
#include "svg_output.hpp"

namespace plotwright {

namespace {

bool ends_with_any_case(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  name.remove_prefix(name.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != ending[i]) return false;
  }
  return true;
}

}  // namespace

OutputFormat output_format(const PlotSettings& s) {
  if (s.format) return *s.format;
  if (ends_with_any_case(s.output_name, ".dxf")) return OutputFormat::dxf;
  if (ends_with_any_case(s.output_name, ".svg")) return OutputFormat::svg;
  return OutputFormat::script;
}

std::vector<std::string> write_plot(const PlotSettings& s, common::Input& in, common::Output& out) {
  const PointTable table = read_points(in, {}, s.input_name);
  const PlotPlan plan = plan_plot(s, table);
  std::vector<std::string> warnings = table_warnings(table.end, table.point_count);
  switch (output_format(s)) {
    case OutputFormat::script:
      write_script(out, plan, platform::local_time_now(), s.english_names);
      break;
    case OutputFormat::svg:
      write_svg(out, plan);
      break;
    case OutputFormat::dxf: {
      std::vector<std::string> cuts = dxf_warnings(plan);
      warnings.insert(warnings.end(), cuts.begin(), cuts.end());
      write_dxf(out, plan);
      break;
    }
  }
  return warnings;
}

}  // namespace plotwright
