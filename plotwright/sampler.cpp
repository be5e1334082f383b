#include "sampler.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "drawing.hpp"
#include "error.hpp"
#include "messages.hpp"

namespace plotwright {

CurvePoint CurveEvaluator::operator()(double t) {
  switch (kind_) {
    case CurveKind::graph:
      return {t, first_(t)};
    case CurveKind::parametric:
      return {first_(t), second_(t)};
    case CurveKind::polar: {
      const double r = first_(t);
      return {r * std::cos(t), r * std::sin(t)};
    }
  }
  return {t, first_(t)};
}

namespace {

bool finite(const CurvePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The parameter of sample `i` of `cells` cells from `t_min` to `t_max`: the
// last is t_max itself, and none lies beyond it.
double grid_t(double t_min, double t_max, std::size_t i, std::size_t cells) {
  if (i == cells) return t_max;
  const double t =
      t_min + (t_max - t_min) * (static_cast<double>(i) / static_cast<double>(cells));
  return std::min(t, t_max);
}

// ---- The first pass: bounds and poles ----

constexpr std::size_t bound_cells = 4096;

double coordinate(const CurvePoint& p, char axis) { return axis == 'x' ? p.x : p.y; }

// `sign` times the coordinate `axis` at `t`; minus infinity where undefined.
double height(CurveEvaluator& at, double t, char axis, double sign) {
  const CurvePoint p = at(t);
  if (!finite(p)) return -std::numeric_limits<double>::infinity();
  return sign * coordinate(p, axis);
}

struct Extreme {
  double t;
  double value;  // sign times the coordinate
};

// The highest `sign` times coordinate found by a golden-section search from
// `a` to `b`, starting from the best of the samples `best`.
Extreme golden_search(CurveEvaluator& at, double a, double b, char axis, double sign,
                      Extreme best) {
  constexpr double g = 0.6180339887498949;
  double c = b - g * (b - a);
  double d = a + g * (b - a);
  double fc = height(at, c, axis, sign);
  double fd = height(at, d, axis, sign);
  for (int i = 0; i < 64 && c < d; ++i) {
    if (fc > best.value) best = {c, fc};
    if (fd > best.value) best = {d, fd};
    if (fc >= fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = height(at, c, axis, sign);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = height(at, d, axis, sign);
    }
  }
  if (fc > best.value) best = {c, fc};
  if (fd > best.value) best = {d, fd};
  return best;
}

// The largest distance from `reference` of the coordinate at `t` - `d` and
// `t` + `d`, of the finite ones; -1 when neither is.
double reach(CurveEvaluator& at, double t, double d, char axis, double reference) {
  double most = -1.0;
  for (const double u : {t - d, t + d}) {
    const CurvePoint p = at(u);
    if (finite(p)) most = std::max(most, std::fabs(coordinate(p, axis) - reference));
  }
  return most;
}

// True when the coordinate grows without end towards `t`: a thousand times
// farther from `reference` at 2^-40 of a cell `cell` than at 2^-8.
bool grows_without_end(CurveEvaluator& at, double t, double cell, char axis, double reference) {
  const double ulp = std::nextafter(std::fabs(t), std::numeric_limits<double>::infinity()) -
                     std::fabs(t);
  const double near_d = std::max(cell * 0x1p-40, 4 * ulp);
  const double far_d = near_d * 0x1p32;
  const double near_reach = reach(at, t, near_d, axis, reference);
  const double far_reach = reach(at, t, far_d, axis, reference);
  return far_reach >= 0 && near_reach > 1000 * far_reach && near_reach > 0;
}

}  // namespace

CurveBounds curve_bounds(const CurveFunction& curve, const FreeSides& free) {
  CurveEvaluator at(curve);
  const std::size_t n = bound_cells;
  std::vector<double> ts(n + 1);
  std::vector<CurvePoint> ps(n + 1);
  CurveBounds result;
  for (std::size_t i = 0; i <= n; ++i) {
    ts[i] = grid_t(curve.t_min, curve.t_max, i, n);
    ps[i] = at(ts[i]);
    widen_bounds(result.bounds, ps[i].x, ps[i].y);
  }
  if (!result.bounds) return result;
  const double cell = (curve.t_max - curve.t_min) / static_cast<double>(n);
  for (const char axis : {'x', 'y'}) {
    if (axis == 'x' && curve.kind == CurveKind::graph) continue;  // x is t itself
    for (const double sign : {1.0, -1.0}) {
      const bool side_free = axis == 'x' ? (sign > 0 ? free.x_max : free.x_min)
                                         : (sign > 0 ? free.y_max : free.y_min);
      if (!side_free) continue;
      const auto value = [&](std::size_t i) {
        return finite(ps[i]) ? sign * coordinate(ps[i], axis)
                             : -std::numeric_limits<double>::infinity();
      };
      for (std::size_t i = 0; i <= n; ++i) {
        if (!finite(ps[i])) continue;
        const double v = value(i);
        const double before = i > 0 ? value(i - 1) : -std::numeric_limits<double>::infinity();
        const double after = i < n ? value(i + 1) : -std::numeric_limits<double>::infinity();
        // A local extreme; on a plateau only its ends are looked at.
        if (v < before || v < after || (v == before && v == after)) continue;
        const double a = ts[i > 0 ? i - 1 : 0];
        const double b = ts[i < n ? i + 1 : n];
        const Extreme found = golden_search(at, a, b, axis, sign, {ts[i], v});
        const CurvePoint p = at(found.t);
        if (finite(p)) widen_bounds(result.bounds, p.x, p.y);
        // Measured from the lower neighbour, which a pole does not reach.
        double reference = v;
        if (std::isfinite(before) && std::isfinite(after)) {
          reference = std::min(before, after);
        } else if (std::isfinite(before)) {
          reference = before;
        } else if (std::isfinite(after)) {
          reference = after;
        }
        if (!result.pole && found.t != ts[i] &&
            grows_without_end(at, found.t, cell, axis, sign * reference)) {
          result.pole = Pole{axis, found.t};
        }
      }
    }
  }
  return result;
}

namespace {

// ---- The second pass: the polyline ----

constexpr std::size_t sample_cells = 1024;
constexpr int deepest_halving = 52;

enum class Where : std::uint8_t { inside, outside, undefined };

struct Sample {
  double t;
  CurvePoint p;        // data units
  drawing::Point d;    // drawing units, held within a large box
  Where where;
};

// Far outside points are held within this box, so that the geometry of a
// segment stays finite.
constexpr double far = 1e18;

double distance_to_segment(drawing::Point p, drawing::Point a, drawing::Point b) {
  const double ux = b.x - a.x;
  const double uy = b.y - a.y;
  const double wx = p.x - a.x;
  const double wy = p.y - a.y;
  const double uu = ux * ux + uy * uy;
  double s = uu > 0 ? (wx * ux + wy * uy) / uu : 0.0;
  s = std::clamp(s, 0.0, 1.0);
  return std::hypot(wx - s * ux, wy - s * uy);
}

// True when the segment from `a` to `b` meets the rectangle 0..`w` by
// 0..`h` (Liang and Barsky's clipping).
bool meets_rectangle(drawing::Point a, drawing::Point b, double w, double h) {
  double lo = 0.0;
  double hi = 1.0;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x, w - a.x, a.y, h - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0) {
      lo = std::max(lo, r);
    } else {
      hi = std::min(hi, r);
    }
    if (lo > hi) return false;
  }
  return true;
}

class Sampler {
 public:
  Sampler(const CurveFunction& curve, const FittedWindow& fitted, double tolerance,
          const SampleLimits& limits)
      : at_(curve),
        window_(fitted.window),
        scale_(fitted.scale),
        width_(fitted.scale.x * (fitted.window.x.max - fitted.window.x.min)),
        height_(fitted.scale.y * (fitted.window.y.max - fitted.window.y.min)),
        tolerance_(tolerance),
        limits_(limits) {}

  SampledCurve run(double t_min, double t_max) {
    const std::size_t n = sample_cells;
    Sample a = sample(grid_t(t_min, t_max, 0, n));
    if (a.where == Where::inside) start(a);
    for (std::size_t i = 1; i <= n; ++i) {
      const Sample b = sample(grid_t(t_min, t_max, i, n));
      const Sample m = sample(a.t + (b.t - a.t) / 2);
      refine(a, m, b, 0);
      a = b;
    }
    return std::move(out_);
  }

 private:
  Sample sample(double t) {
    if (++evaluations_ > limits_.evaluations) {
      throw common::Error(common::printed(
          "The curve changes too fast to be drawn to tol=%g:\ngive a larger tol= or a "
          "smaller range",
          tolerance_));
    }
    Sample s{t, at_(t), {}, Where::undefined};
    if (!finite(s.p)) return s;
    widen_bounds(out_.seen, s.p.x, s.p.y);
    s.where = inside(s.p.x, s.p.y, window_) ? Where::inside : Where::outside;
    s.d = {std::clamp(scale_.x * (s.p.x - window_.x.min), -far, far),
           std::clamp(scale_.y * (s.p.y - window_.y.min), -far, far)};
    return s;
  }

  void put(const Sample& s) {
    if (out_.vertices == limits_.vertices) {
      throw common::Error("The curve needs more than " + std::to_string(limits_.vertices) +
                          common::printed(" vertices at tol=%g:\ngive a larger tol=", tolerance_));
    }
    append(out_.points, s.p.x, s.p.y);
    ++out_.vertices;
  }

  // A new piece from `s`, parted from the one before.
  void start(const Sample& s) {
    if (out_.vertices > 0) {
      append(out_.points, std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::quiet_NaN());
      ++out_.breaks;
    }
    put(s);
  }

  bool near_chord(const Sample& s, const Sample& a, const Sample& b) const {
    return distance_to_segment(s.d, a.d, b.d) <= tolerance_ / 2;
  }

  // A chord longer than twice the tolerance is taken only where its middle
  // half is about half of it: a jump within the cell makes that half all or
  // nothing of it, and is then halved down to a break.
  bool even(const Sample& a, const Sample& q1, const Sample& q3, const Sample& b) const {
    const double whole = std::hypot(b.d.x - a.d.x, b.d.y - a.d.y);
    if (whole <= 2 * tolerance_) return true;
    const double middle = std::hypot(q3.d.x - q1.d.x, q3.d.y - q1.d.y);
    return middle >= 0.25 * whole && middle <= 0.75 * whole;
  }

  // A cell whose curve is smooth at its own size: the quarter points stray
  // from the chords of the halves by about a quarter of what the points
  // stray from the whole chord, as a smooth curve does; a curve that bends
  // between the points strays more, and is halved.
  bool resolved(const Sample& a, const Sample& q1, const Sample& m, const Sample& q3,
                const Sample& b) const {
    const double whole = std::max({distance_to_segment(q1.d, a.d, b.d),
                                   distance_to_segment(m.d, a.d, b.d),
                                   distance_to_segment(q3.d, a.d, b.d)});
    const double halves =
        std::max(distance_to_segment(q1.d, a.d, m.d), distance_to_segment(q3.d, m.d, b.d));
    return halves <= 0.5 * whole + tolerance_ / 16;
  }

  bool crosses(const Sample& a, const Sample& b) const {
    return meets_rectangle(a.d, b.d, width_, height_);
  }

  // The curve from `a` (drawn already when inside: the open piece ends
  // there) to `b`, with `m` the sample halfway.
  void refine(const Sample& a, const Sample& m, const Sample& b, int depth) {
    const double t1 = a.t + (m.t - a.t) / 2;
    const double t3 = m.t + (b.t - m.t) / 2;
    if (depth >= deepest_halving || !(a.t < t1 && t1 < m.t && m.t < t3 && t3 < b.t)) {
      leaf(a, b);
      return;
    }
    const Sample q1 = sample(t1);
    const Sample q3 = sample(t3);
    const Sample* five[] = {&a, &q1, &m, &q3, &b};
    const auto all = [&five](Where w) {
      return std::all_of(std::begin(five), std::end(five),
                         [w](const Sample* s) { return s->where == w; });
    };
    if (all(Where::inside) && near_chord(q1, a, b) && near_chord(m, a, b) &&
        near_chord(q3, a, b) && even(a, q1, q3, b) && resolved(a, q1, m, q3, b)) {
      put(b);
      return;
    }
    if (all(Where::undefined)) return;
    if (all(Where::outside) && !crosses(a, q1) && !crosses(q1, m) && !crosses(m, q3) &&
        !crosses(q3, b)) {
      return;
    }
    refine(a, q1, m, depth + 1);
    refine(m, q3, b, depth + 1);
  }

  // A cell too small to halve.
  void leaf(const Sample& a, const Sample& b) {
    const bool a_in = a.where == Where::inside;
    const bool b_in = b.where == Where::inside;
    if (a_in && b_in) {
      if (std::hypot(b.d.x - a.d.x, b.d.y - a.d.y) <= tolerance_) {
        put(b);
      } else {
        start(b);
      }
    } else if (b_in) {
      start(b);
    }
  }

  CurveEvaluator at_;
  PlotWindow window_;
  PlotScale scale_;
  double width_;
  double height_;
  double tolerance_;
  SampleLimits limits_;
  std::uint64_t evaluations_ = 0;
  SampledCurve out_;
};

}  // namespace

SampledCurve sample_curve(const CurveFunction& curve, const FittedWindow& fitted,
                          double tolerance, const SampleLimits& limits) {
  return Sampler(curve, fitted, tolerance, limits).run(curve.t_min, curve.t_max);
}

}  // namespace plotwright
