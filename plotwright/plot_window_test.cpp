#include "plot_window.hpp"

#include <gtest/gtest.h>

namespace {

struct WindowCase {
  const char* name;
  plotwright::PlotSettings settings;
  plotwright::PlotWindow data;
  plotwright::PlotWindow expected;
};

plotwright::PlotSettings steps(double dx, double dy) {
  plotwright::PlotSettings s;
  s.step_x = dx;
  s.step_y = dy;
  return s;
}

plotwright::PlotSettings forced_x(int has_min, double min, int has_max, double max, double dx) {
  plotwright::PlotSettings s = steps(dx, 0);
  s.has_user_xmin = has_min;
  s.user_xmin = min;
  s.has_user_xmax = has_max;
  s.user_xmax = max;
  return s;
}

TEST(FitWindow, MovesTheLimitsAsTheRulesSay) {
  const WindowCase cases[] = {
      {"pulled_to_zero", {}, {2, 10, 3, 7}, {0, 10, 0, 7}},
      {"far_from_zero", {}, {6, 10, 6, 10}, {6, 10, 6, 10}},
      {"exactly_half_stays", {}, {5, 10, 5, 10}, {5, 10, 5, 10}},
      {"negative_pulled", {}, {-10, -2, -10, -5}, {-10, 0, -10, -5}},
      {"across_zero", {}, {-3, 4, -3, 4}, {-3, 4, -3, 4}},
      {"empty_ranges_opened", {}, {4, 4, 0, 0}, {3.9999, 4.0001, -0.0001, 0.0001}},
      {"empty_range_snapped", steps(2, 0), {5, 5, 0, 1}, {4, 6, 0, 1}},
      {"pulled_then_snapped", steps(3, 0), {2, 10, 0, 1}, {0, 12, 0, 1}},
      {"snapped_outwards", steps(1, 0), {0.3, 9.7, 0, 1}, {0, 10, 0, 1}},
      {"forced_min_not_moved", forced_x(1, 1, 0, 0, 3), {2, 10, 0, 1}, {1, 12, 0, 1}},
      {"pull_uses_forced_far_end", forced_x(0, 0, 1, 10, 0), {3, 8, 0, 1}, {0, 10, 0, 1}},
      {"forced_equal_limits_opened", forced_x(1, 2, 1, 2, 1), {0, 9, 0, 1}, {1.9999, 2.0001, 0, 1}},
  };
  for (const WindowCase& c : cases) {
    plotwright::PlotWindow w = c.data;
    plotwright::PlotScale scale;
    plotwright::fit_window(c.settings, w, scale);
    EXPECT_DOUBLE_EQ(w.xmin, c.expected.xmin) << c.name;
    EXPECT_DOUBLE_EQ(w.xmax, c.expected.xmax) << c.name;
    EXPECT_DOUBLE_EQ(w.ymin, c.expected.ymin) << c.name;
    EXPECT_DOUBLE_EQ(w.ymax, c.expected.ymax) << c.name;
    EXPECT_EQ(scale.scale_x, c.settings.width / (w.xmax - w.xmin)) << c.name;
    EXPECT_EQ(scale.scale_y, c.settings.height / (w.ymax - w.ymin)) << c.name;
  }
}

TEST(FitWindow, GivesTheScaleOfTheWorkedExamples) {
  plotwright::PlotWindow w{2, 10, 3, 7};
  plotwright::PlotScale scale;
  plotwright::fit_window({}, w, scale);
  EXPECT_EQ(scale.scale_x, 15.0);
  EXPECT_EQ(scale.scale_y, 100.0 / 7);
  w = {6, 10, 0, 1};
  plotwright::fit_window({}, w, scale);
  EXPECT_EQ(scale.scale_x, 37.5);
}

TEST(FitWindowDeath, RefusesCrossedAndUndrawableWindows) {
  plotwright::PlotScale scale;
  plotwright::PlotWindow w{0, 2, 0, 1};
  EXPECT_EXIT(plotwright::fit_window(forced_x(1, 3, 0, 0, 0), w, scale), testing::ExitedWithCode(1),
              "Wrong range parameters:\nxmax must be greater then");
  plotwright::PlotSettings low_ymax;
  low_ymax.has_user_ymax = 1;
  low_ymax.user_ymax = -1;
  w = {0, 2, 0, 1};
  EXPECT_EXIT(plotwright::fit_window(low_ymax, w, scale), testing::ExitedWithCode(1),
              "Wrong range parameters");
  w = {3e12, 3e12, 0, 1};
  EXPECT_EXIT(plotwright::fit_window({}, w, scale), testing::ExitedWithCode(1),
              "Plot window can not be drawn");
  w = {0, 1, -1e308, 1e308};
  EXPECT_EXIT(plotwright::fit_window({}, w, scale), testing::ExitedWithCode(1),
              "Plot window can not be drawn");
}

}  // namespace
