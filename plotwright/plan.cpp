#include "plan.hpp"

#include <algorithm>
#include <cmath>

#include "auto_steps.hpp"
#include "error.hpp"
#include "log_axis.hpp"
#include "point_source.hpp"
#include "settings.hpp"

namespace plotwright {

namespace {

// One axis for the checks, with the message for a tick step too small to
// reach the end of it.
struct AxisCheck {
  const AxisPlan& plan;
  const AxisSettings& settings;
  const char* too_small;
};

// A point beyond a double (a text estimated wider than one) is left out.
void include(Extent& e, drawing::Point p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y)};
  e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y)};
}

// A text at a rough width of 0.6 of its height per character.
void include(Extent& e, const drawing::Text& t) {
  const double width = 0.6 * t.height * static_cast<double>(t.text.size());
  const double left = t.at.x - width * static_cast<int>(drawing::across(t.justification)) / 2;
  const double bottom =
      t.at.y - t.height * (2 - static_cast<int>(drawing::down(t.justification))) / 2;
  include(e, {left, bottom});
  include(e, {left + width, bottom + t.height});
}

// Every point where the axes draw a line's end or place a text: rounding can
// put the last tick of a huge axis a little past its end.
struct DrawnPoints {
  Extent& extent;
  void line(const drawing::Line& l) {
    include(extent, l.from);
    include(extent, l.to);
  }
  void text(const drawing::Text& t) { include(extent, t.at); }
};

// The rectangle, the axes with their names, and the reach of their ticks and
// numbers across them; tick numbers are taken at the width of "-0.000001".
Extent extent_of(const PlotPlan& plan) {
  Extent e{{0, 0}, {plan.width, plan.height}};
  // A point at the window's far corner is drawn at the scale times the
  // window's size, which rounding can put a little beyond the rectangle.
  for (const CurvePlan& curve : plan.curves) {
    const PlotWindow& w = curve.window;
    include(e, drawing_point(w.x.max, w.y.max, w, curve.scale));
  }
  if (!plan.axes) return e;
  DrawnPoints drawn{e};
  for (const AxisPlan* axis : {&plan.x, &plan.y}) {
    draw_axis(*axis, drawn);
    draw_ticks(*axis, drawn);
    include(e, axis->line.from);
    include(e, axis->line.to);
    if (axis->name) include(e, *axis->name);
    if (!axis->ticks) continue;
    include(e, at(*axis, 0, axis->mark_end));
    if (!axis->numbers) continue;
    for (const double along : {0.0, axis->length}) {
      include(e, drawing::Text{drawing::Layer::tick_numbers, at(*axis, along, axis->number_at),
                               drawing::Justification::tr, "-0.000001", plan.text_height});
    }
  }
  return e;
}

// The bounds of the points of `source` that a logarithmic axis of `s` can
// show (positive values there), and how many points it leaves out.
struct LogBounds {
  PlotWindow bounds;
  std::uint64_t left_out = 0;
};

LogBounds log_bounds(const PlotSettings& s, const PointSource& source) {
  std::optional<PlotWindow> bounds;
  LogBounds b;
  visit_source(source, [&](PointSpan span) {
    for (std::size_t i = 0; i < span.count; ++i) {
      const double x = span.x[i];
      const double y = span.y[i];
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      if ((s.x.log && !(x > 0)) || (s.y.log && !(y > 0))) {
        ++b.left_out;
        continue;
      }
      widen_bounds(bounds, x, y);
    }
  });
  if (!bounds) {
    throw common::Error(
        "Input file has no point with positive values for the logarithmic axis");
  }
  b.bounds = *bounds;
  return b;
}

}  // namespace

double default_text_height(double width, double height) {
  return 0.025 * std::min(width, height);
}

PlotPlan plan_plot(const PlotSettings& s, const PointSource& source) {
  PlotPlan plan;
  plan.point_count = static_cast<std::int32_t>(source.count - source.breaks);
  plan.width = s.width;
  plan.height = s.height;
  plan.text_height_given = s.text_height.has_value();
  plan.text_height = s.text_height.value_or(default_text_height(s.width, s.height));
  plan.axes = s.draw_axes;
  if (!s.x.auto_step && !s.y.auto_step && !s.x.log && !s.y.log && s.decimal_mark == '.') {
    plan.fitted = fit_window(s, source.bounds);
    const AxisOrigin origin = place_axes(plan.fitted.window, plan.fitted.scale);
    plan.x = x_axis(s, plan.fitted, origin, plan.text_height);
    plan.y = y_axis(s, plan.fitted, origin, plan.text_height);
    plan.curves = {{&source, plan.fitted.window, plan.fitted.scale}};
    if (s.draw_axes) {
      // Given steps that do not read are told, the plot stays as asked.
      plan.warnings = choose_ticks(s, source.bounds, plan.text_height).warnings;
    }
  } else {
    // Automatic steps, logarithmic axes or another decimal mark.
    PlotWindow bounds = source.bounds;
    std::uint64_t left_out = 0;
    if (s.x.log || s.y.log) {
      const LogBounds b = log_bounds(s, source);
      bounds = b.bounds;
      left_out = b.left_out;
    }
    ChosenTicks chosen = choose_ticks(s, bounds, plan.text_height);
    const PlannedAxes axes = plan_axes(s, bounds, plan.text_height, chosen.x, chosen.y);
    plan.fitted = axes.shown;
    plan.x = axes.x;
    plan.y = axes.y;
    plan.x.numbers_left_out = chosen.x_left_out;
    plan.y.numbers_left_out = chosen.y_left_out;
    CurvePlan curve{&source, axes.drawn.window, axes.drawn.scale};
    curve.log_x = s.x.log;
    curve.log_y = s.y.log;
    plan.curves = {curve};
    plan.notes = std::move(chosen.notes);
    plan.warnings = std::move(chosen.warnings);
    if (left_out > 0) {
      plan.notes.push_back(std::to_string(left_out) + (left_out == 1 ? " point" : " points") +
                           " at or below zero on a logarithmic axis left out of the curve");
    }
  }
  if (plan.axes) {
    const AxisCheck axes[] = {{plan.x, s.x, "dx value is too small for the plot window"},
                              {plan.y, s.y, "dy value is too small for the plot window"}};
    for (const AxisCheck& a : axes) {
      if (!axis_drawable(a.plan, a.settings, s.print_numbers)) {
        throw common::Error(
            "Plot window can not be drawn:\nthe axes would stand too far from the plot");
      }
    }
    for (const AxisCheck& a : axes) {
      if (a.plan.ticks && !count_ticks(*a.plan.ticks)) throw common::Error(a.too_small);
    }
  }
  plan.extent = extent_of(plan);
  return plan;
}

}  // namespace plotwright
