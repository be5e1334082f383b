#include "plot.hpp"

#include "axes.hpp"
#include "curve.hpp"
#include "error.hpp"
#include "header.hpp"
#include "platform.hpp"
#include "plot_window.hpp"
#include "point_reader.hpp"

namespace plotwright {

namespace {

// One axis for the checks before the script starts, with the message for a
// tick step too small to reach the end of it.
struct AxisCheck {
  const AxisLayout& layout;
  const AxisSettings& settings;
  const char* too_small;
};

}  // namespace

std::vector<std::string> write_plot(const PlotSettings& s, common::Input& in, common::Output& out) {
  const PointTable table = read_points(in);
  const FittedWindow fitted = fit_window(s, table.bounds);
  const AxisOrigin origin = place_axes(fitted.window, fitted.scale);
  const AxisLayout x = x_axis(s, fitted, origin);
  const AxisLayout y = y_axis(s, fitted, origin);
  if (s.draw_axes) {
    const AxisCheck axes[] = {{x, s.x, "dx value is too small for the plot window"},
                              {y, s.y, "dy value is too small for the plot window"}};
    for (const AxisCheck& a : axes) {
      if (!axis_drawable(a.layout, a.settings, s.print_numbers)) {
        throw common::Error(
            "Plot window can not be drawn:\nthe axes would stand too far from the plot");
      }
    }
    for (const AxisCheck& a : axes) {
      if (!ticks_end(a.settings, a.layout.window, s.print_numbers)) {
        throw common::Error(a.too_small);
      }
    }
  }
  write_header(out, fitted.window, table.points.point_count, platform::local_time_now());
  out.put("osnap off ");
  if (s.draw_axes) {
    write_axis(out, x, s.x.name);
    write_axis(out, y, s.y.name);
    write_ticks(out, x, s.x, s.print_numbers);
    write_ticks(out, y, s.y, s.print_numbers);
  }
  write_curve(out, table.points.head, fitted.window, fitted.scale);
  out.put("osnap int,end ");
  return table_warnings(table.end, table.points.point_count);
}

}  // namespace plotwright
