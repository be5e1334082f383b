#include "curve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "script_writer.hpp"
#include "test_streams.hpp"

namespace {

// The curve over the window x 0..4, y 0..5 with scale 10 and 20; y > 5 is out.
std::string curve(const std::vector<double>& ys) {
  plotwright::PointTable table;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    plotwright::append(table.points, static_cast<double>(i), ys[i]);
  }
  return test_streams::output_of([&](common::Output& out) {
    plotwright::ScriptSink script(out, false, false);
    script.curve_begin();
    plotwright::draw_curve({&table, {{0, 4}, {0, 5}}, {10, 20}}, script);
  });
}

TEST(WriteCurve, FollowsTheStatesOfThePolyline) {
  const struct {
    std::vector<double> ys;
    const char* text;
  } cases[] = {
      {{0, 1}, "pline 0.000000,0.000000 10.000000,20.000000 \n"},
      {{0, 9}, "pline 0.000000,0.000000 \n"},
      {{9, 1}, "pline 10.000000,20.000000 \n"},
      {{9, 9}, "pline_break(THIS_IS_NOT_ERROR)\n"},
      {{0, 9, 9, 1}, "pline 0.000000,0.000000 \npline 30.000000,20.000000 \n"},
      {{0, 1, 9, 9},
       "pline 0.000000,0.000000 10.000000,20.000000 \npline_break(THIS_IS_NOT_ERROR)\n"},
      {{5, 0, 5}, "pline 0.000000,100.000000 10.000000,0.000000 20.000000,100.000000 \n"},
      {{-0.1, 5.1}, "pline_break(THIS_IS_NOT_ERROR)\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(curve(c.ys), c.text);
}

TEST(WriteCurve, TreatsNonFinitePointsAsOutside) {
  EXPECT_EQ(curve({0, NAN, 1}), "pline 0.000000,0.000000 \npline 20.000000,20.000000 \n");
  EXPECT_EQ(curve({0, INFINITY}), "pline 0.000000,0.000000 \n");
  EXPECT_EQ(curve({-INFINITY, 1}), "pline 10.000000,20.000000 \n");
}

}  // namespace
