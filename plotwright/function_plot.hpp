// The plot of a curve given by expressions in place of a table: fx= (y as a
// function of x over xmin= to xmax=), xt= with yt= (a parametric curve) or rho=
// (a polar one, the radius at the angle t), t running from tmin= to tmax=
// (0 to 2*pi unless given).
//
// It is planned as a table's plot is, with the sampled vertices as the point
// source, because the tolerance is in drawing units: how far a chord may
// stray from the curve depends on the scale, which the window fitted to the
// curve gives. So the bounds are sampled first, the window fitted to them
// with the table's rules (a forced limit cuts the curve; xmin= and xmax= of
// fx= are forced and so neither pulled nor snapped), and the curve sampled
// then at that window's scale (sampler.hpp).
#pragma once

#include "point_source.hpp"
#include "sampler.hpp"
#include "settings.hpp"

namespace plotwright {

// True when `settings` give a curve by expressions: fx=, xt=, yt= or rho=.
bool draws_function(const PlotSettings& settings);

// Raises Error when `settings` give tmin=, tmax= or tol= without a curve of
// expressions, which they belong to.
void check_function_options(const PlotSettings& settings);

// The curve of the function options of `settings`, read and checked. Raises
// Error for a refused expression (with its caret), a curve given twice or
// half, an fx= without xmin= and xmax=, an if= beside it, a t range that is
// empty.
CurveFunction read_curve_function(const PlotSettings& settings);

// The tolerance of `settings` (tol=) on a plot `width` by `height` large,
// by default a thousandth of the smaller side; any tolerance is held at 1e-6
// or more, the least the six decimals of the drawings show.
double curve_tolerance(const PlotSettings& settings, double width, double height);

// The same on the plot of the settings' own size (w=, h=).
double curve_tolerance(const PlotSettings& settings);

// The sampled vertices of the curve of `settings` as a point source, held
// in memory. Raises Error as read_curve_function does, for a pole along an
// axis with no forced window, a curve with no point in the window, and as
// sample_curve does within `limits`.
PointSource function_source(const PlotSettings& settings, const SampleLimits& limits = {});

}  // namespace plotwright
