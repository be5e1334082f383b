/*
 * Turns the curve options into a list of sampled points that can be plotted like a table. The
 * options are first checked against each other and read into a curve with its parameter range.
 * Sides of the window that are not forced are then found from the curve, after which fitting the
 * window and sampling the curve alternate until the samples stay inside or the refits run out.
 * Input that cannot be drawn is refused with common::Error.
 */
#include "function_plot.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "error.hpp"
#include "expression.hpp"
#include "messages.hpp"

namespace plotwright {

namespace {

// How often the window is fitted anew when the samples of the curve reach
// past a side of it that no forced limit holds.
constexpr int refits = 3;

// The empty variable name makes this a constant expression: `2*pi` is accepted, while a limit that
// uses t is refused by read_expression.
double t_limit(const std::optional<std::string>& text, const char* option, double otherwise) {
  if (!text) return otherwise;
  return constant_value(read_expression(option, *text, ""));
}

// Widens `bounds` on the sides of `axis` that `settings` do not force, where
// `seen` reaches past `window`; true when it did.
bool widen_free_sides(const AxisSettings& axis, Range& bounds, const Range& window,
                      const Range& seen) {
  bool widened = false;
  // The comparison is with the fitted window, not with the bounds: if the bounds end at 9.7 and
  // the window at 10, a sample at 9.9 already fits and calls for no new round.
  if (!axis.min && seen.min < window.min) {
    bounds.min = std::min(bounds.min, seen.min);
    widened = true;
  }
  if (!axis.max && seen.max > window.max) {
    bounds.max = std::max(bounds.max, seen.max);
    widened = true;
  }
  return widened;
}

}  // namespace

bool draws_function(const PlotSettings& s) {
  const FunctionSettings& f = s.function;
  // Either of xt= and yt= alone counts as a curve, so that read_curve_function gets to say that
  // the other one is lacking.
  return f.fx || f.xt || f.yt || f.rho;
}

void check_function_options(const PlotSettings& s) {
  const FunctionSettings& f = s.function;
  if (!draws_function(s) && (f.tmin || f.tmax || f.tolerance)) {
    throw common::Error("tmin=, tmax= and tol= go with a curve: fx=, xt= and yt=, or rho=");
  }
}

CurveFunction read_curve_function(const PlotSettings& s) {
  const FunctionSettings& f = s.function;
  // xt= and yt= count as one curve together, and also when only one is given; the missing half is
  // refused further down.
  const int curves = (f.fx ? 1 : 0) + (f.xt || f.yt ? 1 : 0) + (f.rho ? 1 : 0);
  if (curves > 1) throw common::Error("Give one curve: fx=, xt= and yt=, or rho=");
  if (!s.input_name.empty()) {
    throw common::Error("A curve of fx=, xt= and yt=, or rho= is drawn without a table:\nleave out if=");
  }
  CurveFunction curve;
  if (f.fx) {
    if (f.tmin || f.tmax) {
      throw common::Error("tmin= and tmax= go with xt= and yt=, or rho=:\nfx= runs from xmin= to xmax=");
    }
    if (!s.x.min || !s.x.max) throw common::Error("fx= needs xmin= and xmax=");
    // Written as a negated comparison so that equal limits and limits that are not a number are
    // refused too.
    if (!(*s.x.min < *s.x.max)) {
      throw common::Error(
          "Wrong range parameters:\nxmax must be greater then xmin and\nymax must be greater then "
          "ymin");
    }
    curve.kind = CurveKind::graph;
    curve.first = read_expression("fx", *f.fx, "x");
    // A graph has x itself as its parameter, so the limits of the window serve as the parameter
    // range.
    curve.t_min = *s.x.min;
    curve.t_max = *s.x.max;
    return curve;
  }
  if (f.rho) {
    curve.kind = CurveKind::polar;
    curve.first = read_expression("rho", *f.rho, "t");
  } else {
    if (!f.xt || !f.yt) throw common::Error("xt= and yt= go together");
    curve.kind = CurveKind::parametric;
    curve.first = read_expression("xt", *f.xt, "t");
    curve.second = read_expression("yt", *f.yt, "t");
  }
  curve.t_min = t_limit(f.tmin, "tmin", 0.0);
  curve.t_max = t_limit(f.tmax, "tmax", 2 * std::numbers::pi);
  // An expression such as `1/0` reads without a fault, and infinity would pass the comparison,
  // hence the separate tests. The defaults take part as well: tmin=7 alone is refused, since tmax
  // is then about 6.28.
  if (!std::isfinite(curve.t_min) || !std::isfinite(curve.t_max) ||
      !(curve.t_min < curve.t_max)) {
    throw common::Error("tmax must be greater than tmin, and both finite");
  }
  return curve;
}

double curve_tolerance(const PlotSettings& s, double width, double height) {
  // By default a thousandth of the shorter side: 0.1 for a plot of 200 by 100. The floor below
  // applies to a given tolerance as well, so 0 becomes 1e-6.
  const double given = s.function.tolerance.value_or(0.001 * std::min(width, height));
  return std::max(given, 1e-6);
}

double curve_tolerance(const PlotSettings& s) { return curve_tolerance(s, s.width, s.height); }

PointSource function_source(const PlotSettings& s, const SampleLimits& limits) {
  const CurveFunction curve = read_curve_function(s);
  const bool x_free = !(s.x.min && s.x.max);
  const bool y_free = !(s.y.min && s.y.max);
  // The zeros are placeholders only: an axis that lacks a limit is free, and its range is replaced
  // below before it is used.
  PlotWindow bounds{{s.x.min.value_or(0.0), s.x.max.value_or(0.0)},
                    {s.y.min.value_or(0.0), s.y.max.value_or(0.0)}};
  if (x_free || y_free) {
    const CurveBounds found =
        curve_bounds(curve, {!s.x.min, !s.x.max, !s.y.min, !s.y.max});
    if (found.pole) {
      const char* window = found.pole->axis == 'x' ? "xmin= and xmax=" : "ymin= and ymax=";
      // Told to a millionth of the range: a pole at 0 is not found at 1e-17.
      const double unit = std::pow(10.0, std::floor(std::log10((curve.t_max - curve.t_min) * 1e-6)));
      // For a range of 2 pi the unit is 1e-6, so a pole found at -1e-17 rounds to minus zero;
      // adding 0.0 makes that a plain 0, which %g would otherwise print as `-0`.
      throw common::Error(common::printed(
          "The curve has a pole near %s=%g:\ngive it a window with %s",
          curve.kind == CurveKind::graph ? "x" : "t", std::round(found.pole->t / unit) * unit + 0.0,
          window));
    }
    if (!found.bounds) throw common::Error("The curve is not defined anywhere in its range");
    if (x_free) bounds.x = found.bounds->x;
    if (y_free) bounds.y = found.bounds->y;
  }
  // Rounds 0 to 2 may ask for another fit, so the curve is sampled at most four times; the samples
  // of round 3 are taken even if they reach past the window.
  for (int round = 0;; ++round) {
    const FittedWindow fitted = fit_window(s, bounds);
    // A scale (sx=, sy=) makes the plot as large as its window.
    const double within =
        curve_tolerance(s, s.x.log ? s.width : plot_size(s.x, fitted.window.x, s.width),
                        s.y.log ? s.height : plot_size(s.y, fitted.window.y, s.height));
    SampledCurve sampled = sample_curve(curve, fitted, within, limits);
    if (round < refits && sampled.seen) {
      // Both axes are widened before the results are combined; calling the second inside the `||`
      // would skip it whenever the first had widened.
      const bool wider_x =
          widen_free_sides(s.x, bounds.x, fitted.window.x, sampled.seen->x);
      const bool wider_y =
          widen_free_sides(s.y, bounds.y, fitted.window.y, sampled.seen->y);
      if (wider_x || wider_y) continue;
    }
    // Judged only once no further refit follows, since a wider window may bring points in.
    if (sampled.vertices == 0) {
      throw common::Error("The curve has no point inside the plot window");
    }
    PointSource source;
    source.count = sampled.points.count;
    source.breaks = sampled.breaks;
    // These are the widened bounds, the ones the accepted samples were fitted to.
    source.bounds = bounds;
    source.held = std::move(sampled.points);
    return source;
  }
}

}  // namespace plotwright
