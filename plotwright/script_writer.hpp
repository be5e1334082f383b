// Writing the plot script: header, object snap off, axes and ticks, the
// clipped curve, object snap back on.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "input.hpp"
#include "output.hpp"
#include "plot_window.hpp"
#include "point_reader.hpp"

namespace plotwright {

// "Www Mmm DD hh:mm:ss YYYY\n": the day of the month with a leading zero.
std::string time_text(const std::tm& t);

void write_header(common::Output& out, const PlotWindow& window, std::int32_t point_count,
                  const std::tm& now);
void write_osnap_off(common::Output& out);
void write_osnap_int_end(common::Output& out);

// The curve as polylines, broken where points leave the window; always ends
// with a line end.
void write_curve(common::Output& out, const Point* first, const PlotWindow& window,
                 const PlotScale& scale);

// The whole run's work: reads the table, fits the window, writes the script.
// Every error is found before the first byte is written; the caller flushes
// the output.
void write_plot(common::Input& in, common::Output& out, const PlotSettings& s);

}  // namespace plotwright
