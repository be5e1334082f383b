// The plot as an SVG picture: the picture that plotpreview draws from the
// plot's script, by the same picture writer (svg_picture.hpp), with the text
// height of the plan.
#pragma once

#include "output.hpp"
#include "plan.hpp"

namespace plotwright {

// The whole picture of `plan` to `out`; it takes nothing of `run`. The
// drawing is walked once to find its extent; then the axes for the lines,
// the curves for the polylines and the axes again for the texts, so that
// the points are read twice in all; nothing of the drawing is kept.
void write_svg(common::Output& out, const PlotPlan& plan, const RunContext& run);

}  // namespace plotwright
