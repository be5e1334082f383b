/*
 * Checks the edge cases of axis drawing: values near zero, where the axes stand, which tick marks
 * appear and when names are written. The output tests share one path: a window gives a scale,
 * place_axes finds the crossing from both, and the x and then the y axis go through a script sink
 * into a string. Expected coordinates rest on the default plot size, 150 by 100.
 */
#include "axes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "script_writer.hpp"
#include "settings.hpp"
#include "test_streams.hpp"

namespace {

using plotwright::PlotSettings;
using plotwright::PlotWindow;

TEST(SnapToZero, SnapsStrictlyInsideTheTolerance) {
  const struct {
    double in;
    double out;
  } cases[] = {
      {1e-4, 1e-4},     {-1e-4, -1e-4},    {9.99999e-5, 0},
      {-9.99999e-5, 0}, {-2.77556e-17, 0}, {0.5, 0.5},
  };
  for (const auto& c : cases) {
    double v = c.in;
    plotwright::snap_to_zero(v);
    EXPECT_EQ(v, c.out) << c.in;
  }
  // Since -0.0 == 0 holds, the comparisons above would accept a negative zero; only the sign bit
  // shows that it became a positive one.
  double negative_zero = -0.0;
  plotwright::snap_to_zero(negative_zero);
  EXPECT_FALSE(std::signbit(negative_zero));
}

TEST(PlaceAxes, StandsAtDataZeroOrOnTheEdges) {
  const plotwright::PlotScale scale{15, 20};
  // Zero lies 2 units into x at scale 15 and 1 unit into y at scale 20, hence 30 and 20.
  const plotwright::AxisOrigin inside = plotwright::place_axes({{-2, 8}, {-1, 4}}, scale);
  EXPECT_EQ(inside.x, 30);
  EXPECT_EQ(inside.y, 20);
  // Zero is the lower edge of x, and y from 3 to 8 lies wholly above it, so both coordinates are
  // 0.
  const plotwright::AxisOrigin edges = plotwright::place_axes({{0, 10}, {3, 8}}, scale);
  EXPECT_EQ(edges.x, 0);
  EXPECT_EQ(edges.y, 0);
  // A window wholly below zero puts the axis right of the rectangle.
  EXPECT_EQ(plotwright::place_axes({{-10, -6}, {0, 1}}, {37.5, 1}).x, 375);
}

plotwright::FittedWindow fitted(const PlotSettings& s, const PlotWindow& w) {
  // Output units per data unit, 150 / 10 = 15 for instance; a window's min and max must differ.
  return {w, {s.width / (w.x.max - w.x.min), s.height / (w.y.max - w.y.min)}};
}

// The ticks of both axes, x first, for the window `w` as it stands.
std::string ticks(const PlotSettings& s, const PlotWindow& w) {
  const plotwright::FittedWindow f = fitted(s, w);
  const plotwright::AxisOrigin o = plotwright::place_axes(f.window, f.scale);
  return test_streams::output_of([&](common::Output& out) {
    plotwright::ScriptSink script(out, false, false);
    plotwright::draw_ticks(plotwright::x_axis(s, f, o), script);
    plotwright::draw_ticks(plotwright::y_axis(s, f, o), script);
  });
}

TEST(WriteTicks, StartAtTheFirstMultipleOfAForcedMinimum) {
  PlotSettings s;
  // The y step stays at its default of zero, so all the expected text comes from the x axis. The
  // scale is 150 / 1.5 = 100, which puts 0 at 30 and 1 at 130.
  s.x.step = 1;
  s.print_numbers = true;
  s.x.min = -0.3;
  // ceil(-0.3) is a negative zero; snapped, it prints as 0.
  EXPECT_EQ(ticks(s, {{-0.3, 1.2}, {0, 1}}),
            "line 30.000000,0.000000 30.000000,-2.000000  mtext 30.000000,-3.000000 j tr w 0 "
            "0\n\n"
            "line 130.000000,0.000000 130.000000,-2.000000  mtext 130.000000,-3.000000 j tr w 0 "
            "1\n\n");
}

TEST(WriteTicks, WritesNothingForAStepOfZero) {
  PlotSettings s;
  s.print_numbers = true;
  EXPECT_EQ(ticks(s, {{-2, 8}, {-1, 4}}), "");
}

TEST(WriteTicks, WithoutNumbersKeepTheRoundingOfTheRunningValue) {
  PlotSettings s;
  s.y.step = 0.1;
  const std::string text = ticks(s, {{0, 1}, {-0.30000000000000004, 0.30000000000000004}});
  // Seven marks, the fourth about -2.8e-17 away from zero: still drawn at 50.
  std::size_t marks = 0;
  for (std::size_t at = text.find("line "); at != std::string::npos;
       at = text.find("line ", at + 1)) {
    ++marks;
  }
  EXPECT_EQ(marks, 7u);
  EXPECT_EQ(text.find("mtext"), std::string::npos);
  EXPECT_NE(text.find("line 0.000000,50.000000 -3.000000,50.000000  "), std::string::npos);
}

TEST(WriteAxes, WritesNamesOnlyWhenGiven) {
  PlotSettings s;
  // The window -2..8 by -1..4 puts the axes' crossing at (30, 20).
  const plotwright::FittedWindow f = fitted(s, {{-2, 8}, {-1, 4}});
  const plotwright::AxisOrigin o = plotwright::place_axes(f.window, f.scale);
  // Only the names differ between calls; the window and crossing are reused, so the line
  // coordinates must come out the same in both.
  const auto axes = [&](const PlotSettings& named) {
    return test_streams::output_of([&](common::Output& out) {
      plotwright::ScriptSink script(out, false, false);
      plotwright::draw_axis(plotwright::x_axis(named, f, o), script);
      plotwright::draw_axis(plotwright::y_axis(named, f, o), script);
    });
  };
  EXPECT_EQ(axes(s),
            "line 0,20.000000 150.000000,20.000000  line 30.000000,0 30.000000,100.000000  ");
  s.x.name = "time, s";
  s.y.name = "U";
  EXPECT_EQ(axes(s),
            "line 0,20.000000 150.000000,20.000000  mtext 153.000000,20.000000 j ml w 0 time, "
            "s\n\nline 30.000000,0 30.000000,100.000000  mtext 30.000000,104.500000 j bc w 0 "
            "U\n\n");
}

}  // namespace
