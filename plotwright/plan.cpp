#include "plan.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "auto_steps.hpp"
#include "check.hpp"
#include "error.hpp"
#include "log_axis.hpp"
#include "parallel.hpp"
#include "placement.hpp"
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
  bool finite = true;  // every point is a number
  void line(const drawing::Line& l) {
    include(extent, l.from);
    include(extent, l.to);
    finite = finite && written(l.from) && written(l.to);
  }
  void text(const drawing::Text& t) {
    include(extent, t.at);
    finite = finite && written(t.at);
  }
  static bool written(drawing::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
};

// The rectangle, the axes with their names, and the reach of their ticks and
// numbers across them; tick numbers are taken at the width of "-0.000001".
// Raises Error when a point of the drawing, moved by ox= and oy= to where
// the plot lands, is beyond a double.
Extent extent_of(const PlotPlan& plan) {
  const drawing::Point low = plan.origin;
  const drawing::Point high = moved(drawing::Point{plan.width, plan.height}, plan.origin);
  bool finite = DrawnPoints::written(low) && DrawnPoints::written(high);
  Extent e{low, high};
  // A point at the window's far corner is drawn at the scale times the
  // window's size, which rounding can put a little beyond the rectangle.
  for (const CurvePlan& curve : plan.curves) {
    const PlotWindow& w = curve.window;
    const drawing::Point corner = drawing_point(w.x.max, w.y.max, w, curve.scale, curve.origin);
    include(e, corner);
    finite = finite && DrawnPoints::written(corner);
  }
  // A plot not moved has its points checked where they are planned.
  const auto check = [&](bool holds) {
    if (!holds && plan.placed) {
      throw common::Error("Plot window can not be drawn:\nox or oy moves it too far");
    }
  };
  for (const PlotPlan::LegendRow& row : plan.legend) {
    include(e, row.line.from);
    include(e, row.line.to);
    include(e, row.name);
  }
  if (!plan.axes) {
    check(finite);
    return e;
  }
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
  check(finite && drawn.finite);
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

// A rectangle of the drawing, its edges included, and `margin` around it.
struct Box {
  drawing::Point min;
  drawing::Point max;
  double margin = 0.0;
  bool holds(drawing::Point p) const {
    return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin &&
           p.y <= max.y + margin;
  }
};

// The legend's rows with their lower-left corner at `at`.
std::vector<PlotPlan::LegendRow> legend_rows(const PlotPlan& plan, drawing::Point at,
                                             double box_height) {
  const double th = plan.text_height;
  std::vector<PlotPlan::LegendRow> rows;
  for (std::size_t i = 0; i < plan.curves.size(); ++i) {
    const double y = at.y + box_height - (static_cast<double>(i) + 0.5) * 1.5 * th;
    rows.push_back({drawing::Line{drawing::Layer::legend, {at.x, y}, {at.x + 3 * th, y},
                                  static_cast<int>(i)},
                    drawing::Text{drawing::Layer::legend, {at.x + 4 * th, y},
                                  drawing::Justification::ml, plan.curves[i].name, th}});
  }
  return rows;
}

// The legend of `plan`'s curves: a row of 1.5 text heights per curve, a
// line of 3 and a gap of 1 before the name, a text height inside the
// window's corner whose box (and a text height around it, to the window's
// edges) holds the fewest drawn vertices, in the order
// top right, top left, bottom right, bottom left on a tie; past the drawing
// on the right, its top at the plot's, when every corner holds vertices.
std::vector<PlotPlan::LegendRow> place_legend(const PlotPlan& plan) {
  const double th = plan.text_height;
  std::size_t longest = 0;
  for (const CurvePlan& curve : plan.curves) longest = std::max(longest, curve.name.size());
  const double box_width = 4 * th + 0.6 * th * static_cast<double>(longest);
  const double box_height = 1.5 * th * static_cast<double>(plan.curves.size());
  const double left = th;
  const double right = plan.width - th - box_width;
  const double bottom = th;
  const double top = plan.height - th - box_height;
  const drawing::Point corners[] = {{right, top}, {left, top}, {right, bottom}, {left, bottom}};
  std::array<std::uint64_t, 4> held{};
  Box boxes[4];
  for (std::size_t c = 0; c < 4; ++c) {
    boxes[c] = {corners[c], {corners[c].x + box_width, corners[c].y + box_height}, th};
  }
  // Each curve is counted on a thread of its own; the counts add up.
  std::vector<std::array<std::uint64_t, 4>> counted(plan.curves.size());
  common::work_in_order(
      plan.curves.size(), common::hardware_threads(), plan.curves.size(),
      [&](std::uint64_t task, unsigned) {
        const CurvePlan& curve = plan.curves[task];
        std::array<std::uint64_t, 4> in_box{};
        visit_source(*curve.source, [&](PointSpan span) {
          for (std::size_t i = 0; i < span.count; ++i) {
            // As the curve's walk places a point (CurveWalk).
            const double x = curve.log_x ? log_place(span.x[i]) : span.x[i];
            const double y = curve.log_y ? log_place(span.y[i]) : span.y[i];
            if (!inside(x, y, curve.window)) continue;
            const drawing::Point p = drawing_point(x, y, curve.window, curve.scale);
            for (std::size_t c = 0; c < 4; ++c) in_box[c] += boxes[c].holds(p) ? 1 : 0;
          }
        });
        counted[task] = in_box;
      },
      [&](std::uint64_t task) {
        for (std::size_t c = 0; c < 4; ++c) held[c] += counted[task][c];
        return true;
      });
  std::size_t best = 0;
  for (std::size_t c = 1; c < 4; ++c) {
    if (held[c] < held[best]) best = c;
  }
  if (held[best] == 0) return legend_rows(plan, corners[best], box_height);
  // The extent is where the plot lands; the rows are placed as if at the
  // origin and moved with the rest.
  return legend_rows(plan, {moved(plan.extent.max.x, -plan.origin.x) + 2 * th, plan.height - box_height},
                     box_height);
}

}  // namespace

double default_text_height(double width, double height) {
  return 0.025 * std::min(width, height);
}

PlotPlan plan_plot(const PlotSettings& s, const PointSource& source) {
  const PointSource* const sources[] = {&source};
  return plan_plot(s, sources);
}

PlotPlan plan_plot(const PlotSettings& s, std::span<const PointSource* const> sources) {
  PLOTWRIGHT_CHECK(!sources.empty());
  if (!s.curve_names.empty() && s.curve_names.size() != sources.size()) {
    throw common::Error("cn= must name every curve: " + std::to_string(s.curve_names.size()) +
                        (s.curve_names.size() == 1 ? " name" : " names") + " for " +
                        std::to_string(sources.size()) + " curves");
  }
  PlotPlan plan;
  std::uint64_t count = 0;
  PlotWindow all = sources.front()->bounds;
  for (const PointSource* source : sources) {
    count += source->count - source->breaks;
    all.x.min = std::min(all.x.min, source->bounds.x.min);
    all.x.max = std::max(all.x.max, source->bounds.x.max);
    all.y.min = std::min(all.y.min, source->bounds.y.min);
    all.y.max = std::max(all.y.max, source->bounds.y.max);
  }
  // The header counts the points of all tables in 32 bits.
  if (count > INT32_MAX) throw common::Error("Amount of points is too large");
  plan.point_count = static_cast<std::int32_t>(count);
  plan.width = s.width;
  plan.height = s.height;
  plan.text_height_given = s.text_height.has_value();
  plan.text_height = s.text_height.value_or(default_text_height(plan.width, plan.height));
  plan.axes = s.draw_axes;
  plan.origin = drawing_origin(s);
  plan.placed = placed(s);
  plan.units = s.units;
  plan.frame = s.frame;
  plan.grid = s.grid;
  const auto name_of = [&s](std::size_t i) {
    return s.curve_names.empty() ? std::string_view() : std::string_view(s.curve_names[i]);
  };
  if (!s.x.auto_step && !s.y.auto_step && !s.x.log && !s.y.log && s.decimal_mark == '.') {
    plan.fitted = fit_window(s, all);
    // With a scale the plot is as large as the window makes it, and so are
    // the texts that are shares of it.
    plan.width = plot_size(s.x, plan.fitted.window.x, s.width);
    plan.height = plot_size(s.y, plan.fitted.window.y, s.height);
    plan.text_height = s.text_height.value_or(default_text_height(plan.width, plan.height));
    const AxisOrigin origin = place_axes(plan.fitted.window, plan.fitted.scale);
    plan.x = x_axis(s, plan.fitted, origin, plan.text_height);
    plan.y = y_axis(s, plan.fitted, origin, plan.text_height);
    for (std::size_t i = 0; i < sources.size(); ++i) {
      CurvePlan curve{sources[i], plan.fitted.window, plan.fitted.scale};
      curve.name = name_of(i);
      plan.curves.push_back(curve);
    }
    if (s.draw_axes) {
      // Given steps that do not read are told, the plot stays as asked; a
      // step that fits is sought on the plot as large as a scale makes it.
      PlotSettings sized = s;
      sized.width = plan.width;
      sized.height = plan.height;
      plan.warnings = choose_ticks(sized, all, plan.text_height).warnings;
    }
  } else {
    // Automatic steps, logarithmic axes or another decimal mark.
    PlotWindow bounds = all;
    std::uint64_t left_out = 0;
    if (s.x.log || s.y.log) {
      for (std::size_t i = 0; i < sources.size(); ++i) {
        const LogBounds b = log_bounds(s, *sources[i]);
        if (i == 0) bounds = b.bounds;
        bounds.x.min = std::min(bounds.x.min, b.bounds.x.min);
        bounds.x.max = std::max(bounds.x.max, b.bounds.x.max);
        bounds.y.min = std::min(bounds.y.min, b.bounds.y.min);
        bounds.y.max = std::max(bounds.y.max, b.bounds.y.max);
        left_out += b.left_out;
      }
    }
    // With a scale the plot is as large as the window the steps snap to
    // makes it, and the default text height is a share of that size: the
    // steps are chosen again for the size the last choice gave, until the
    // steps and the text height hold still (twice as a rule, at most four
    // times; the last choice is kept with the text height it was made for).
    // The axes are planned on `s` itself, whose names they borrow; `sized`
    // only tells the choice how long the axes are.
    PlotSettings sized = s;
    double th = plan.text_height;
    ChosenTicks chosen = choose_ticks(sized, bounds, th);
    PlannedAxes axes = plan_axes(s, bounds, th, chosen.x, chosen.y);
    for (int round = 1; round < 4 && (s.x.scale || s.y.scale); ++round) {
      sized.width = plot_size(s.x, axes.drawn.window.x, s.width);
      sized.height = plot_size(s.y, axes.drawn.window.y, s.height);
      const double next_th = s.text_height.value_or(default_text_height(sized.width, sized.height));
      ChosenTicks next = choose_ticks(sized, bounds, next_th);
      const bool still = next_th == th && next.x.step == chosen.x.step &&
                         next.y.step == chosen.y.step;
      th = next_th;
      chosen = std::move(next);
      axes = plan_axes(s, bounds, th, chosen.x, chosen.y);
      if (still) break;
    }
    plan.text_height = th;
    plan.fitted = axes.shown;
    plan.x = axes.x;
    plan.y = axes.y;
    plan.width = plot_size(s.x, axes.drawn.window.x, s.width);
    plan.height = plot_size(s.y, axes.drawn.window.y, s.height);
    plan.x.numbers_left_out = chosen.x_left_out;
    plan.y.numbers_left_out = chosen.y_left_out;
    for (std::size_t i = 0; i < sources.size(); ++i) {
      CurvePlan curve{sources[i], axes.drawn.window, axes.drawn.scale};
      curve.log_x = s.x.log;
      curve.log_y = s.y.log;
      curve.name = name_of(i);
      plan.curves.push_back(curve);
    }
    plan.notes = std::move(chosen.notes);
    plan.warnings = std::move(chosen.warnings);
    if (left_out > 0) {
      plan.notes.push_back(std::to_string(left_out) + (left_out == 1 ? " point" : " points") +
                           " at or below zero on a logarithmic axis left out of the curve");
    }
  }
  // Every curve lands where the plot does, however it was planned.
  for (CurvePlan& curve : plan.curves) curve.origin = plan.origin;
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
  if (!s.curve_names.empty()) {
    plan.legend = place_legend(plan);
    for (PlotPlan::LegendRow& row : plan.legend) {
      row.line.from = moved(row.line.from, plan.origin);
      row.line.to = moved(row.line.to, plan.origin);
      row.name.at = moved(row.name.at, plan.origin);
    }
    plan.extent = extent_of(plan);
  }
  return plan;
}

}  // namespace plotwright
