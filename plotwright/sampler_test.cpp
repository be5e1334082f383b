// The sampled polyline of a curve against the curve itself: a million points
// of the curve, evenly spaced in its parameter, each within the tolerance of
// the polyline wherever it lies in the window; every vertex inside the
// window and on the curve; the pieces where the curve breaks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "curve.hpp"
#include "error.hpp"
#include "function_plot.hpp"
#include "plot_window.hpp"
#include "point_source.hpp"
#include "sampler.hpp"
#include "settings.hpp"

namespace plotwright {
namespace {

// Both ends are in drawing units, the unit of the tolerance, so a distance to a segment compares
// with it directly.
struct Segment {
  drawing::Point a;
  drawing::Point b;
};

// Projects `p` on the line through `a` and `b` as the fraction k of the way from a to b, then
// holds k within 0 to 1 so that a point beyond an end is measured to that end. From (0,0) to
// (10,0), the point (13,4) has k = 1.3, held to 1, and the distance is hypot(3,4) = 5. A segment
// of no length has uu = 0 and takes k = 0, which avoids the division and measures to its one
// point.
double distance(drawing::Point p, const Segment& s) {
  const double ux = s.b.x - s.a.x;
  const double uy = s.b.y - s.a.y;
  const double uu = ux * ux + uy * uy;
  double k = uu > 0 ? ((p.x - s.a.x) * ux + (p.y - s.a.y) * uy) / uu : 0.0;
  k = std::fmax(0.0, std::fmin(1.0, k));
  return std::hypot(p.x - s.a.x - k * ux, p.y - s.a.y - k * uy);
}

// The drawn polyline: its segments (a piece of one vertex is a segment of
// no length), in order, and a grid of cells no smaller than the tolerance
// that finds the segments near a point.
class Drawn {
 public:
  // A cell is at least 0.1 units wide, even for a tolerance of 1e-6, so that a long segment is not
  // entered in a huge number of cells. It must not be smaller than the tolerance, or the search in
  // `near` would miss segments that are close enough.
  Drawn(const PointSource& source, const FittedWindow& fitted, double tolerance)
      : cell_(std::fmax(tolerance, 200.0 / 2000)) {
    std::vector<drawing::Point> piece;
    // An empty piece adds nothing to `pieces`, so the count covers only pieces with a vertex.
    const auto end_piece = [&] {
      if (piece.size() == 1) add({piece[0], piece[0]});
      for (std::size_t i = 1; i < piece.size(); ++i) add({piece[i - 1], piece[i]});
      if (!piece.empty()) ++pieces;
      piece.clear();
    };
    // `piece` lives outside the callback because a piece may run on from one span into the next;
    // only a NaN point ends it.
    visit_source(source, [&](PointSpan span) {
      for (std::size_t i = 0; i < span.count; ++i) {
        if (std::isnan(span.x[i])) {
          end_piece();
          continue;
        }
        EXPECT_TRUE(inside(span.x[i], span.y[i], fitted.window))
            << span.x[i] << "," << span.y[i];
        piece.push_back(drawing_point(span.x[i], span.y[i], fitted.window, fitted.scale));
      }
    });
    // No parting point follows the last piece, so it is closed here.
    end_piece();
  }

  // The distance from `p` to the polyline, where it is within `within`;
  // otherwise some larger distance.
  double near(drawing::Point p, double within) {
    // The curve's points come in order: the segment that held the last
    // point is tried first.
    for (std::size_t k = hint_ > 2 ? hint_ - 2 : 0; k < segments_.size() && k <= hint_ + 2; ++k) {
      // Returns the first segment close enough, not the nearest, so the result may exceed the true
      // distance but never `within`. That suffices for a check against the tolerance.
      if (distance(p, segments_[k]) <= within) {
        hint_ = k;
        return distance(p, segments_[k]);
      }
    }
    // Stays infinite when none of the nine cells holds a segment, which the caller then sees as a
    // failure.
    double best = std::numeric_limits<double>::infinity();
    // floor, not a plain cast, keeps cells equally wide on both sides of zero: -0.05 with cells of
    // 0.1 belongs to cell -1, not 0.
    const auto cx = static_cast<std::int64_t>(std::floor(p.x / cell_));
    const auto cy = static_cast<std::int64_t>(std::floor(p.y / cell_));
    // One neighbour on each side is enough while `within` is no more than a cell. With cells of
    // 0.1, a point at 0.25 is in cell 2, and anything within 0.1 of it lies between 0.15 and 0.35,
    // in cells 1 to 3.
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto found = cells_.find(key(cx + dx, cy + dy));
        if (found == cells_.end()) continue;
        for (const std::size_t k : found->second) {
          const double d = distance(p, segments_[k]);
          if (d < best) {
            best = d;
            // A miss leaves the hint where it was, so the next point still starts from the last
            // segment that matched.
            if (d <= within) hint_ = k;
          }
        }
      }
    }
    return best;
  }

  int pieces = 0;

 private:
  // Packs x into the upper 32 bits and y into the lower. Narrowing y first drops its sign
  // extension, which would otherwise flip the bits of x: (1, -1) gives 0x1FFFFFFFF. Keys are
  // distinct while both numbers fit in 32 bits.
  static std::uint64_t key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
  }

  // Enters the segment in every cell of its bounding box, more than it crosses but including each
  // one that holds a point of it, as the search needs. The cost grows with the area: a diagonal of
  // 10 by 10 units takes about 10,000 cells of 0.1.
  void add(const Segment& s) {
    const std::size_t k = segments_.size();
    segments_.push_back(s);
    const auto x0 = static_cast<std::int64_t>(std::floor(std::fmin(s.a.x, s.b.x) / cell_));
    const auto x1 = static_cast<std::int64_t>(std::floor(std::fmax(s.a.x, s.b.x) / cell_));
    const auto y0 = static_cast<std::int64_t>(std::floor(std::fmin(s.a.y, s.b.y) / cell_));
    const auto y1 = static_cast<std::int64_t>(std::floor(std::fmax(s.a.y, s.b.y) / cell_));
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t y = y0; y <= y1; ++y) cells_[key(x, y)].push_back(k);
    }
  }

  double cell_;
  std::vector<Segment> segments_;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
  // Index of the segment that last matched.
  std::size_t hint_ = 0;
};

struct Case {
  const char* what;
  PlotSettings settings;
  int pieces;  // the pieces the curve is drawn in
};

// Sets no y limits, so the height of the window is fitted to the curve unless `with_y` is applied.
PlotSettings graph(const char* fx, double xmin, double xmax) {
  PlotSettings s;
  s.function.fx = fx;
  s.x.min = xmin;
  s.x.max = xmax;
  return s;
}

// Takes the settings by value, so these helpers can be nested around one another in a table of
// cases.
PlotSettings with_y(PlotSettings s, double ymin, double ymax) {
  s.y.min = ymin;
  s.y.max = ymax;
  return s;
}

PlotSettings with_tolerance(PlotSettings s, double tolerance) {
  s.function.tolerance = tolerance;
  return s;
}

PlotSettings parametric(const char* xt, const char* yt) {
  PlotSettings s;
  s.function.xt = xt;
  s.function.yt = yt;
  return s;
}

PlotSettings polar(const char* rho) {
  PlotSettings s;
  s.function.rho = rho;
  return s;
}

TEST(Sampler, EveryPointOfTheCurveInTheWindowLiesWithinTheToleranceOfThePolyline) {
  // The piece counts follow from the curves. The quintic turns at x = -3.76 and 3.76 with y near 3
  // and -3, outside -2 to 2, so it crosses the window three times. tan has poles at 1.57, 4.71 and
  // 7.85 below 10, hence four pieces; floor takes the values 0 to 5, hence six.
  const Case cases[] = {
      {"a cubic", graph("x^3 - 2*x^2 + x - 1", -2, 3), 1},
      {"a quintic cut by the window", with_y(graph("0.001*x^5 - x", -10, 10), -2, 2), 3},
      {"sin(1/x) near 0, the tolerance at its floor",
       with_tolerance(graph("sin(1/x)", 0.05, 1), 1e-9), 1},
      {"exp", graph("exp(x)", 0, 10), 1},
      {"tan with three poles", with_y(graph("tan(x)", 0, 10), -10, 10), 4},
      {"1/x with a pole at a sample", with_y(graph("1/x", -1, 1), -50, 50), 2},
      {"sqrt(1-x^2) to its domain's ends", graph("sqrt(1-x^2)", -1.5, 1.5), 1},
      {"abs with a kink", graph("abs(x-0.3)", -1, 1), 1},
      {"floor with jumps", graph("floor(x)", 0, 5.5), 6},
      {"a fast sine, a fine tolerance", with_tolerance(graph("sin(50*x)", 0, 10), 0.01), 1},
      {"a sum of a dozen sines",
       graph("sin(x) + sin(2*x)/2 + sin(3*x)/3 + sin(4*x)/4 + sin(5*x)/5 + sin(6*x)/6 + "
             "sin(7*x)/7 + sin(8*x)/8 + sin(9*x)/9 + sin(10*x)/10 + sin(11*x)/11 + sin(12*x)/12",
             0, 100),
       1},
      {"a chirp", graph("sin(x^2)", 0, 10), 1},
      {"a narrow peak", graph("1/(1 + 400*(x-1)^2)", -3, 3), 1},
      {"a parametric circle", parametric("cos(t)", "sin(t)"), 1},
      {"a polar rose", polar("cos(4*t)"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Window, scale and tolerance are derived from the same settings as the source, so the dense
    // points are placed in the drawing just as the vertices are.
    const PointSource source = function_source(c.settings);
    const FittedWindow fitted = fit_window(c.settings, source.bounds);
    const double tolerance = curve_tolerance(c.settings);
    Drawn drawn(source, fitted, tolerance);
    EXPECT_EQ(drawn.pieces, c.pieces);
    const CurveFunction curve = read_curve_function(c.settings);
    CurveEvaluator at(curve);
    // About 977 points for each of the sampler's 1024 starting cells, so most of them fall between
    // the parameters it evaluated itself.
    constexpr int dense = 1'000'000;
    double worst = 0.0;
    double worst_t = 0.0;
    for (int i = 0; i <= dense; ++i) {
      const double t = curve.t_min + (curve.t_max - curve.t_min) * i / dense;
      const CurvePoint p = at(t);
      // The polyline owes nothing to points that are undefined or outside the window; they are
      // passed over, not counted as errors.
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !inside(p.x, p.y, fitted.window)) continue;
      const double d = drawn.near(drawing_point(p.x, p.y, fitted.window, fitted.scale), tolerance);
      // Only the worst distance is kept and checked once, so a bad curve gives one message with
      // its parameter instead of up to a million.
      if (d > worst) {
        worst = d;
        worst_t = t;
      }
    }
    EXPECT_LE(worst, tolerance) << "at t=" << worst_t;
  }
}

TEST(Sampler, EveryVertexIsAPointOfTheCurve) {
  // Poles and jumps together, so the vertices include piece ends found by bisection as well as
  // ordinary samples.
  const PlotSettings s = with_y(graph("tan(x) + floor(x)", 0, 10), -8, 8);
  const PointSource source = function_source(s);
  const CurveFunction curve = read_curve_function(s);
  CurveEvaluator at(curve);
  std::uint64_t vertices = 0;
  visit_source(source, [&](PointSpan span) {
    for (std::size_t i = 0; i < span.count; ++i) {
      if (std::isnan(span.x[i])) continue;
      ++vertices;
      // Exact equality, with no rounding allowed: a vertex must be the evaluated value itself, not
      // one interpolated or moved to the window's edge.
      EXPECT_EQ(at(span.x[i]).y, span.y[i]) << span.x[i];
    }
  });
  EXPECT_EQ(vertices, source.count - source.breaks);
}

// The ends of the pieces, in drawing units: where the curve leaves the
// window or stops being defined, the vertex stands on the edge.
std::vector<drawing::Point> piece_ends(const PlotSettings& s) {
  const PointSource source = function_source(s);
  const FittedWindow fitted = fit_window(s, source.bounds);
  std::vector<drawing::Point> ends;
  // Empty means that the next point opens a piece.
  std::optional<drawing::Point> last;
  visit_source(source, [&](PointSpan span) {
    for (std::size_t i = 0; i < span.count; ++i) {
      if (std::isnan(span.x[i])) {
        // Relies on a vertex standing before every parting point. A piece of one vertex is entered
        // twice, so each piece gives exactly two ends.
        ends.push_back(*last);
        last.reset();
        continue;
      }
      const drawing::Point p = drawing_point(span.x[i], span.y[i], fitted.window, fitted.scale);
      if (!last) ends.push_back(p);
      last = p;
    }
  });
  ends.push_back(*last);
  return ends;
}

TEST(Sampler, APieceThatLeavesTheWindowEndsOnItsEdge) {
  // tan: from (0, 50) up to the top, then from the bottom to the top twice,
  // then from the bottom to x = 10.
  const std::vector<drawing::Point> tan_ends =
      piece_ends(with_y(graph("tan(x)", 0, 10), -5, 5));
  // Four pieces with two ends each; the indexing below needs this, so the test stops here if it
  // fails.
  ASSERT_EQ(tan_ends.size(), 8u);
  for (std::size_t i = 1; i + 1 < tan_ends.size(); ++i) {
    SCOPED_TRACE(i);
    // Odd entries end a piece at the top, y = 100, and even ones start the next at the bottom, y =
    // 0. The first and last entries are left out because there the range of x ends inside the
    // window.
    EXPECT_NEAR(tan_ends[i].y, i % 2 == 1 ? 100.0 : 0.0, 1e-6);
  }
  EXPECT_EQ(tan_ends.front().x, 0.0);
  EXPECT_DOUBLE_EQ(tan_ends.back().x, 150.0);
  // sqrt(1-x^2) from -1.5 to 1.5 is defined from -1 to 1 only.
  const std::vector<drawing::Point> root_ends = piece_ends(graph("sqrt(1-x^2)", -1.5, 1.5));
  ASSERT_EQ(root_ends.size(), 2u);
  // The root is vertical at its ends: an offset d in x gives about sqrt(2d) in y, so 1e-16 becomes
  // 1.4e-8 even before scaling. Hence the wider margin than for x.
  for (const drawing::Point& p : root_ends) EXPECT_NEAR(p.y, 0.0, 1e-5);
  // The 3 units of x span 150 drawing units, so x = -1 stands at 0.5 / 3 * 150 = 25 and x = 1 at
  // 125.
  EXPECT_NEAR(root_ends[0].x, 25.0, 1e-6);
  EXPECT_NEAR(root_ends[1].x, 125.0, 1e-6);
}

TEST(Sampler, TheToleranceIsAThousandthOfTheSmallerSideAndNeverBelowTheFloor) {
  PlotSettings s = graph("x", 0, 1);
  EXPECT_DOUBLE_EQ(curve_tolerance(s), 0.1);
  // The width is now the smaller side: 20 / 1000 = 0.02.
  s.width = 20;
  EXPECT_DOUBLE_EQ(curve_tolerance(s), 0.02);
  s.function.tolerance = 0.5;
  EXPECT_DOUBLE_EQ(curve_tolerance(s), 0.5);
  s.function.tolerance = 1e-12;
  EXPECT_DOUBLE_EQ(curve_tolerance(s), 1e-6);
}

TEST(Sampler, AWindowGivenOnlyAtTheSideAPoleGoesToCutsIt) {
  // 1/x^2 grows to +inf only: ymax= holds it, the bottom is fitted.
  const PlotSettings s = graph("1/x^2", -1, 1);
  PlotSettings top = s;
  top.y.max = 100;
  const PointSource source = function_source(top);
  // The curve leaves through the top at x = -0.1 and returns at x = 0.1, where 1/x^2 is 100: two
  // pieces, one break.
  EXPECT_EQ(source.breaks, 1u);
  const FittedWindow fitted = fit_window(top, source.bounds);
  EXPECT_EQ(fitted.window.y.min, 0);  // 1 pulled to 0
  EXPECT_EQ(fitted.window.y.max, 100);
}

// The errors of a curve, each with its whole message.
TEST(Sampler, ACurveThatCanNotBeDrawnIsRefusedBeforeAnythingIsWritten) {
  PlotSettings in_table = graph("x", 0, 1);
  in_table.input_name = "t.txt";
  PlotSettings two = graph("x", 0, 1);
  two.function.rho = "1";
  PlotSettings half;
  half.function.xt = "t";
  PlotSettings no_xmax;
  no_xmax.function.fx = "x";
  no_xmax.x.min = 0;
  PlotSettings t_for_fx = graph("x", 0, 1);
  t_for_fx.function.tmin = "1";
  // Grows towards -inf, while only the top is given; the bottom is still free, so the pole must be
  // reported.
  PlotSettings down_with_top = graph("-1/x^2", -1, 1);
  down_with_top.y.max = 5;
  PlotSettings t_empty = polar("1");
  t_empty.function.tmin = "2*pi";
  const struct {
    const char* what;
    PlotSettings settings;
    std::string message;
  } cases[] = {
      {"a pole with no y window", graph("tan(x)", 0, 3),
       "The curve has a pole near x=1.5708:\ngive it a window with ymin= and ymax="},
      {"a pole at 0", graph("1/x", -1, 1),
       "The curve has a pole near x=0:\ngive it a window with ymin= and ymax="},
      {"a pole towards the side not given", down_with_top,
       "The curve has a pole near x=0:\ngive it a window with ymin= and ymax="},
      {"a parametric pole in x", parametric("1/(t-1)", "t"),
       "The curve has a pole near t=1:\ngive it a window with xmin= and xmax="},
      {"undefined everywhere", graph("sqrt(-1-x^2)", 0, 1),
       "The curve is not defined anywhere in its range"},
      {"nowhere in the window", with_y(graph("x+10", 0, 1), 0, 1),
       "The curve has no point inside the plot window"},
      {"a table beside it", in_table,
       "A curve of fx=, xt= and yt=, or rho= is drawn without a table:\nleave out if="},
      {"two curves", two, "Give one curve: fx=, xt= and yt=, or rho="},
      {"xt= alone", half, "xt= and yt= go together"},
      {"fx= without xmax=", no_xmax, "fx= needs xmin= and xmax="},
      {"tmin= with fx=", t_for_fx,
       "tmin= and tmax= go with xt= and yt=, or rho=:\nfx= runs from xmin= to xmax="},
      {"an empty range of t", t_empty, "tmax must be greater than tmin, and both finite"},
      {"xmin= at xmax=", graph("x", 1, 1),
       "Wrong range parameters:\nxmax must be greater then xmin and\nymax must be greater then "
       "ymin"},
      {"too many vertices", with_tolerance(graph("sin(1/x)", 0, 1), 1e-6),
       "The curve needs more than 1000000 vertices at tol=1e-06:\ngive a larger tol="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // Only the source is made, with no output at hand, so the error has to come from this step.
      function_source(c.settings);
      ADD_FAILURE() << "no error";
    } catch (const common::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(Sampler, ACurveTooWildForTheEvaluationsLeftIsAnErrorNotAHang) {
  // Every sample outside, every segment across the window.
  CurveFunction curve;
  // Built directly, since `function_source` has no parameter for the limits.
  curve.first = read_expression("fx", "1e300*sin(1e15*x)", "x");
  curve.t_min = 0;
  curve.t_max = 1;
  const FittedWindow fitted{{{0, 1}, {-1, 1}}, {150, 50}};
  try {
    // The vertex limit stays at its default and the evaluations are cut from 20 million to
    // 100,000, so the latter run out first and the test stays quick.
    sample_curve(curve, fitted, 0.1, {.vertices = 1'000'000, .evaluations = 100'000});
    ADD_FAILURE() << "no error";
  } catch (const common::Error& e) {
    // Without the std::string, two character pointers would be compared instead of their texts.
    EXPECT_EQ(std::string(e.what()),
              "The curve changes too fast to be drawn to tol=0.1:\ngive a larger tol= or a "
              "smaller range");
  }
}

}  // namespace
}  // namespace plotwright
