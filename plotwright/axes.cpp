#include "axes.hpp"

#include <cmath>
#include <string_view>

#include "script_pieces.hpp"
#include "tick_loop.hpp"

namespace plotwright {

namespace {

// Sizes are shares of the drawing rectangle, always formed as written here.
double tick_length(double dimension) { return 0.02 * dimension; }
double text_offset(double dimension) { return 1.5 * dimension * 0.02; }

// The drawing point at `along` the axis and `across` it.
DrawingPoint at(const AxisLayout& axis, double along, double across) {
  return axis.vertical ? DrawingPoint{across, along} : DrawingPoint{along, across};
}

// The tick value as "%g" prints it.
void put_tick_number(common::Output& out, DrawingPoint p, double value) {
  char text[common::number_text_room];
  char* end = common::put_general6(text, value);
  put_mtext(out, p, "tr", std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace

void snap_to_zero(double& value) {
  if (std::fabs(value) < tolerance) value = 0.0;
}

AxisOrigin place_axes(const PlotWindow& w, const PlotScale& scale) {
  AxisOrigin origin;
  origin.x = w.x.min >= 0 ? 0 : -w.x.min * scale.x;
  origin.y = w.y.min >= 0 ? 0 : -w.y.min * scale.y;
  return origin;
}

AxisLayout x_axis(const PlotSettings& s, const FittedWindow& fitted, const AxisOrigin& origin) {
  return {.vertical = false,
          .length = s.width,
          .across = s.height,
          .crossing = origin.y,
          .window = fitted.window.x,
          .scale = fitted.scale.x,
          .name_justification = "ml"};
}

AxisLayout y_axis(const PlotSettings& s, const FittedWindow& fitted, const AxisOrigin& origin) {
  return {.vertical = true,
          .length = s.height,
          .across = s.width,
          .crossing = origin.x,
          .window = fitted.window.y,
          .scale = fitted.scale.y,
          .name_justification = "bc"};
}

bool axis_drawable(const AxisLayout& axis, const AxisSettings& settings, bool numbers) {
  // An offset that only a name or a tick number would use does not count
  // without them.
  const bool ticks = settings.step > 0;
  const struct {
    bool written;
    double position;
  } positions[] = {
      {true, axis.crossing},
      {!settings.name.empty(), axis.length + text_offset(axis.across)},
      {ticks, axis.crossing - tick_length(axis.across)},
      {ticks && numbers, axis.crossing - text_offset(axis.across)},
  };
  for (const auto& p : positions) {
    if (p.written && !std::isfinite(p.position)) return false;
  }
  return true;
}

bool ticks_end(const AxisSettings& settings, Range window, bool numbers) {
  if (!(settings.step > 0)) return true;
  return count_ticks(tick_run(settings, window, numbers)).has_value();
}

void write_axis(common::Output& out, const AxisLayout& axis, const std::string& name) {
  // The line starts at the edge of the rectangle, written as a bare 0.
  out.put("line ");
  if (axis.vertical) {
    out.put_fixed(axis.crossing);
    out.put(",0 ");
  } else {
    out.put("0,");
    out.put_fixed(axis.crossing);
    out.put(' ');
  }
  put_point(out, at(axis, axis.length, axis.crossing));
  out.put("  ");
  if (!name.empty()) {
    put_mtext(out, at(axis, axis.length + text_offset(axis.across), axis.crossing),
              axis.name_justification, name);
  }
}

void write_ticks(common::Output& out, const AxisLayout& axis, const AxisSettings& settings,
                 bool numbers) {
  if (!(settings.step > 0)) return;
  const double mark_end = axis.crossing - tick_length(axis.across);
  const double number_at = axis.crossing - text_offset(axis.across);
  const double low = axis.window.min;
  const TickRun run = tick_run(settings, axis.window, numbers);
  for (double t = run.first; t < run.bound; t = t + run.step) {
    const double along = (t - low) * axis.scale;
    put_line(out, at(axis, along, axis.crossing), at(axis, along, mark_end));
    if (numbers) {
      snap_to_zero(t);
      put_tick_number(out, at(axis, (t - low) * axis.scale, number_at), t);
    }
  }
}

}  // namespace plotwright
