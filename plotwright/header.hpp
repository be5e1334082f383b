// The comment lines at the top of a plot script: the program, the time of
// generation, the number of points and the plotted ranges.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "output.hpp"
#include "plot_window.hpp"

namespace plotwright {

// "Www Mmm DD hh:mm:ss YYYY\n" of `t`: the day of the month with a leading zero.
std::string time_text(const std::tm& t);

// The header for a table of `point_count` points plotted over `window`,
// made at `now`.
void write_header(common::Output& out, const PlotWindow& window, std::int32_t point_count,
                  const std::tm& now);

}  // namespace plotwright
