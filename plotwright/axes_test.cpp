#include "axes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_streams.hpp"

namespace {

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
  double negative_zero = -0.0;
  plotwright::snap_to_zero(negative_zero);
  EXPECT_FALSE(std::signbit(negative_zero));
}

TEST(PlaceAxes, StandsAtDataZeroOrOnTheEdges) {
  const plotwright::PlotScale scale{15, 20};
  const plotwright::AxisOrigin inside = plotwright::place_axes({-2, 8, -1, 4}, scale);
  EXPECT_EQ(inside.axis_x, 30);
  EXPECT_EQ(inside.axis_y, 20);
  const plotwright::AxisOrigin edges = plotwright::place_axes({0, 10, 3, 8}, scale);
  EXPECT_EQ(edges.axis_x, 0);
  EXPECT_EQ(edges.axis_y, 0);
  // A window wholly below zero puts the axis right of the rectangle.
  EXPECT_EQ(plotwright::place_axes({-10, -6, 0, 1}, {37.5, 1}).axis_x, 375);
}

std::string ticks(const plotwright::PlotSettings& s, const plotwright::PlotWindow& w) {
  const plotwright::PlotScale scale{s.width / (w.xmax - w.xmin), s.height / (w.ymax - w.ymin)};
  const plotwright::AxisOrigin o = plotwright::place_axes(w, scale);
  return test_streams::output_of(
      [&](common::Output& out) { plotwright::write_ticks(out, s, w, scale, o); });
}

TEST(WriteTicks, StartAtTheFirstMultipleOfAForcedMinimum) {
  plotwright::PlotSettings s;
  s.step_x = 1;
  s.print_numbers = 1;
  s.has_user_xmin = 1;
  s.user_xmin = -0.3;
  // ceil(-0.3) is a negative zero; snapped, it prints as 0.
  EXPECT_EQ(ticks(s, {-0.3, 1.2, 0, 1}),
            "line 30.000000,0.000000 30.000000,-2.000000  mtext 30.000000,-3.000000 j tr w 0 "
            "0\n\n"
            "line 130.000000,0.000000 130.000000,-2.000000  mtext 130.000000,-3.000000 j tr w 0 "
            "1\n\n");
}

TEST(WriteTicks, WritesNothingForAStepOfZero) {
  plotwright::PlotSettings s;
  s.print_numbers = 1;
  EXPECT_EQ(ticks(s, {-2, 8, -1, 4}), "");
}

TEST(WriteTicks, WithoutNumbersKeepTheRoundingOfTheRunningValue) {
  plotwright::PlotSettings s;
  s.step_y = 0.1;
  const std::string text = ticks(s, {0, 1, -0.30000000000000004, 0.30000000000000004});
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
  plotwright::PlotSettings s;
  const plotwright::AxisOrigin o{30, 20};
  EXPECT_EQ(
      test_streams::output_of([&](common::Output& out) { plotwright::write_axes(out, s, o); }),
      "line 0,20.000000 150.000000,20.000000  line 30.000000,0 30.000000,100.000000  ");
  s.x_label = "time, s";
  s.y_label = "U";
  EXPECT_EQ(
      test_streams::output_of([&](common::Output& out) { plotwright::write_axes(out, s, o); }),
      "line 0,20.000000 150.000000,20.000000  mtext 153.000000,20.000000 j ml w 0 time, "
      "s\n\nline 30.000000,0 30.000000,100.000000  mtext 30.000000,104.500000 j bc w 0 "
      "U\n\n");
}

}  // namespace
