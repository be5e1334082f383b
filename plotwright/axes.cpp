#include "axes.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "script_pieces.hpp"
#include "tick_loop.hpp"

namespace plotwright {

namespace {

// Sizes are shares of the drawing rectangle, always formed as written here.
double tick_length(double dimension) { return 0.02 * dimension; }
double text_offset(double dimension) { return 1.5 * dimension * 0.02; }

// The tick value as "%g" prints it.
void put_tick_number(common::Output& out, double x, double y, double value) {
  char text[common::number_text_room];
  char* end = common::put_general6(text, value);
  put_mtext(out, x, y, "tr", std::string_view(text, static_cast<std::size_t>(end - text)));
}

// The ticks of one axis, which must end (count_ticks): their values run from
// the first tick by repeated addition of the step while below the bound.
// `mark` writes the tick at a drawing position along the axis, `number` its
// value there.
template <class Mark, class Number>
void write_axis_ticks(const PlotSettings& s, double step, int low_forced, int high_forced,
                      double low, double high, double scale, Mark mark, Number number) {
  if (!(step > 0)) return;
  const TickRun run = tick_run(step, low_forced, high_forced, low, high, s.print_numbers);
  for (double t = run.first; t < run.bound; t = t + step) {
    mark((t - low) * scale);
    if (s.print_numbers) {
      snap_to_zero(t);
      number((t - low) * scale, t);
    }
  }
}

}  // namespace

void snap_to_zero(double& value) {
  if (std::fabs(value) < tolerance) value = 0.0;
}

AxisOrigin place_axes(const PlotWindow& w, const PlotScale& scale) {
  AxisOrigin origin;
  origin.axis_x = w.xmin >= 0 ? 0 : -w.xmin * scale.scale_x;
  origin.axis_y = w.ymin >= 0 ? 0 : -w.ymin * scale.scale_y;
  return origin;
}

bool axes_drawable(const PlotSettings& s, const AxisOrigin& o) {
  // The positions that the script will hold; an offset that only a name or a
  // tick number would use does not count without them.
  const bool x_ticks = s.step_x > 0;
  const bool y_ticks = s.step_y > 0;
  const struct {
    bool written;
    double position;
  } positions[] = {
      {true, o.axis_x},
      {true, o.axis_y},
      {!s.x_label.empty(), s.width + text_offset(s.height)},
      {!s.y_label.empty(), s.height + text_offset(s.width)},
      {x_ticks, o.axis_y - tick_length(s.height)},
      {y_ticks, o.axis_x - tick_length(s.width)},
      {x_ticks && s.print_numbers, o.axis_y - text_offset(s.height)},
      {y_ticks && s.print_numbers, o.axis_x - text_offset(s.width)},
  };
  for (const auto& p : positions) {
    if (p.written && !std::isfinite(p.position)) return false;
  }
  return true;
}

bool ticks_end(double step, int low_forced, int high_forced, double low, double high, int numbers) {
  if (!(step > 0)) return true;
  return count_ticks(tick_run(step, low_forced, high_forced, low, high, numbers)).has_value();
}

void write_axes(common::Output& out, const PlotSettings& s, const AxisOrigin& o) {
  common::put_text(out, "line 0,");
  common::put_fixed(out, o.axis_y);
  common::put_char(out, ' ');
  put_point(out, s.width, o.axis_y);
  common::put_text(out, "  ");
  if (!s.x_label.empty())
    put_mtext(out, s.width + text_offset(s.height), o.axis_y, "ml", s.x_label);
  common::put_text(out, "line ");
  common::put_fixed(out, o.axis_x);
  common::put_text(out, ",0 ");
  put_point(out, o.axis_x, s.height);
  common::put_text(out, "  ");
  if (!s.y_label.empty())
    put_mtext(out, o.axis_x, s.height + text_offset(s.width), "bc", s.y_label);
}

void write_ticks(common::Output& out, const PlotSettings& s, const PlotWindow& w,
                 const PlotScale& scale, const AxisOrigin& o) {
  const double x_mark_end = o.axis_y - tick_length(s.height);
  const double x_number_at = o.axis_y - text_offset(s.height);
  write_axis_ticks(
      s, s.step_x, s.has_user_xmin, s.has_user_xmax, w.xmin, w.xmax, scale.scale_x,
      [&](double x) { put_line(out, x, o.axis_y, x, x_mark_end); },
      [&](double x, double value) { put_tick_number(out, x, x_number_at, value); });
  const double y_mark_end = o.axis_x - tick_length(s.width);
  const double y_number_at = o.axis_x - text_offset(s.width);
  write_axis_ticks(
      s, s.step_y, s.has_user_ymin, s.has_user_ymax, w.ymin, w.ymax, scale.scale_y,
      [&](double y) { put_line(out, o.axis_x, y, y_mark_end, y); },
      [&](double y, double value) { put_tick_number(out, y_number_at, y, value); });
}

}  // namespace plotwright
