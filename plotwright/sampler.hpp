// A curve given by expressions, sampled into the vertices of a polyline that
// stays within a tolerance of it in drawing units.
//
// How it works. A curve is a function of its parameter t from t_min to t_max:
// y = f(x) is the point (t, f(t)), a parametric curve (x(t), y(t)), a polar
// one r(t) at the angle t. Sampling takes two passes.
//
// The first (curve_bounds) finds the bounds the window is fitted to, before
// there is a scale: a grid of 4096 cells, and at every local extreme of a
// coordinate a golden-section search for the extreme itself, so that a peak
// wider than a cell is taken at its height. Where that search runs into a
// value that grows without end as it closes in (by a factor of 1000 or more
// between 2^-8 and 2^-40 of a cell), the curve has a pole there.
//
// The second (sample_curve) works in drawing units, with the fitted window
// and scale. It starts from a grid of 1024 cells and halves a cell until the
// curve at a quarter, a half and three quarters of it lies within half the
// tolerance of the chord; so a feature that spans three cells is always seen
// at five points or more. A cell whose five points all lie outside the
// window, with none of the four segments between them crossing it, or all
// undefined, is left out. Halving stops 52 levels down (or where the
// midpoint can no longer be told from an end): there a cell that goes from
// inside to outside or undefined ends the piece at its inside end, which is
// then the point where the curve leaves the window, or where it stops being
// defined, found by bisection; a cell between two inside points joins them
// when they lie within the tolerance and breaks the curve otherwise (a jump
// of floor, a pole inside the window). Points outside the window are never
// drawn, so the two ends at a pole are never joined.
//
// The vertices are held as the points of a table, all inside the window,
// the pieces parted by one point that is not a number, which no window
// holds: the walk of a table's curve draws them as they are.
#pragma once

#include <cstdint>
#include <optional>

#include "expression.hpp"
#include "plot_window.hpp"
#include "points.hpp"

namespace plotwright {

enum class CurveKind { graph, parametric, polar };

struct CurveFunction {
  CurveKind kind = CurveKind::graph;
  Expression first;   // f(x), x(t) or r(t)
  Expression second;  // y(t) of a parametric curve
  double t_min = 0.0;
  double t_max = 1.0;
};

// Where the first pass found a pole: the axis of the coordinate that grows
// without end ('x' or 'y') and the parameter there.
struct Pole {
  char axis = 'y';
  double t = 0.0;
};

struct CurveBounds {
  std::optional<PlotWindow> bounds;  // of the finite points found; nullopt: none
  std::optional<Pole> pole;
};

// The sides of the window that no forced limit holds.
struct FreeSides {
  bool x_min = true;
  bool x_max = true;
  bool y_min = true;
  bool y_max = true;
};

// The bounds of `curve` for fitting the window; the extremes are searched
// for, and poles looked for, only towards the sides that are `free` (a
// coordinate that grows without end towards a forced limit is cut by it).
CurveBounds curve_bounds(const CurveFunction& curve, const FreeSides& free);

struct SampleLimits {
  std::uint64_t vertices = 1'000'000;
  std::uint64_t evaluations = 20'000'000;
};

struct SampledCurve {
  Points points;                   // the vertices, pieces parted by a NaN point
  std::uint64_t vertices = 0;      // points.count less the parting points
  std::uint64_t breaks = 0;        // the parting points
  std::optional<PlotWindow> seen;  // the bounds of every finite point evaluated
};

// The polyline of `curve` within `tolerance` (drawing units) of it, clipped
// to `fitted`'s window and measured with its scale. Raises Error when it
// would take more than `limits.vertices` vertices or `limits.evaluations`
// evaluations.
SampledCurve sample_curve(const CurveFunction& curve, const FittedWindow& fitted,
                          double tolerance, const SampleLimits& limits = {});

// The point of `curve` at `t`, in data units; not finite where undefined.
// An evaluator borrows the expressions of the curve it is made from.
struct CurvePoint {
  double x;
  double y;
};
class CurveEvaluator {
 public:
  explicit CurveEvaluator(const CurveFunction& curve)
      : kind_(curve.kind), first_(curve.first), second_(curve.second) {}
  CurvePoint operator()(double t);

 private:
  CurveKind kind_;
  Evaluator first_;
  Evaluator second_;
};

}  // namespace plotwright
