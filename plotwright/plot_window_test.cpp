/*
 * Checks the fitting of data bounds to a plot window and its scale, through fit_window alone.
 * Tables of cases cover the limits that are moved and the windows that are refused, and a separate
 * test pins plain scales exactly. Settings left at their defaults give a plot of 150 by 100 with
 * no forced limits.
 */
#include "plot_window.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "error.hpp"
#include "settings.hpp"

namespace {

using plotwright::AxisSettings;
using plotwright::PlotSettings;
using plotwright::PlotWindow;

struct WindowCase {
  const char* name;
  PlotSettings settings;
  PlotWindow data;
  PlotWindow expected;
  double scale_x;  // drawing units per data unit, for the default 150 by 100
  double scale_y;
};

// A step of 0 leaves that axis unsnapped, so a case can try one axis at a time.
PlotSettings steps(double dx, double dy) {
  PlotSettings s;
  s.x.step = dx;
  s.y.step = dy;
  return s;
}

// A limit passed as nullopt comes from the data and may still be pulled or snapped; the y axis has
// neither step nor forced limits.
PlotSettings forced_x(std::optional<double> min, std::optional<double> max, double dx) {
  PlotSettings s = steps(dx, 0);
  s.x.min = min;
  s.x.max = max;
  return s;
}

// The cases depend on the order pull, open, snap. With step 3, 2 to 10 is first pulled to 0
// because 2 is below half of 10, then 10 goes out to 12, so the scale is 150 / 12 = 12.5. With
// step 2, the empty range at 5 opens to 4.9999 and 5.0001 and then snaps to 4 and 6. A minimum of
// exactly half the maximum stays, as the comparison is strict.
TEST(FitWindow, PullsToZeroOpensEmptyRangesAndSnapsToSteps) {
  const WindowCase cases[] = {
      {"pulled_to_zero", {}, {{2, 10}, {3, 7}}, {{0, 10}, {0, 7}}, 15, 100.0 / 7},
      {"far_from_zero", {}, {{6, 10}, {6, 10}}, {{6, 10}, {6, 10}}, 37.5, 25},
      {"exactly_half_stays", {}, {{5, 10}, {5, 10}}, {{5, 10}, {5, 10}}, 30, 20},
      {"negative_pulled", {}, {{-10, -2}, {-10, -5}}, {{-10, 0}, {-10, -5}}, 15, 20},
      {"across_zero", {}, {{-3, 4}, {-3, 4}}, {{-3, 4}, {-3, 4}}, 150.0 / 7, 100.0 / 7},
      {"empty_ranges_opened",
       {},
       {{4, 4}, {0, 0}},
       {{3.9999, 4.0001}, {-0.0001, 0.0001}},
       750000,
       500000},
      {"empty_range_snapped", steps(2, 0), {{5, 5}, {0, 1}}, {{4, 6}, {0, 1}}, 75, 100},
      {"pulled_then_snapped", steps(3, 0), {{2, 10}, {0, 1}}, {{0, 12}, {0, 1}}, 12.5, 100},
      {"snapped_outwards", steps(1, 0), {{0.3, 9.7}, {0, 1}}, {{0, 10}, {0, 1}}, 15, 100},
      {"forced_min_not_moved",
       forced_x(1, std::nullopt, 3),
       {{2, 10}, {0, 1}},
       {{1, 12}, {0, 1}},
       150.0 / 11,
       100},
      {"pull_uses_forced_far_end",
       forced_x(std::nullopt, 10, 0),
       {{3, 8}, {0, 1}},
       {{0, 10}, {0, 1}},
       15,
       100},
      {"forced_equal_limits_opened",
       forced_x(2, 2, 1),
       {{0, 9}, {0, 1}},
       {{1.9999, 2.0001}, {0, 1}},
       750000,
       100},
  };
  for (const WindowCase& c : cases) {
    const plotwright::FittedWindow f = plotwright::fit_window(c.settings, c.data);
    const PlotWindow& w = f.window;
    EXPECT_DOUBLE_EQ(w.x.min, c.expected.x.min) << c.name;
    EXPECT_DOUBLE_EQ(w.x.max, c.expected.x.max) << c.name;
    EXPECT_DOUBLE_EQ(w.y.min, c.expected.y.min) << c.name;
    EXPECT_DOUBLE_EQ(w.y.max, c.expected.y.max) << c.name;
    // An opened range is 0.0002 wide only to the rounding of its ends.
    EXPECT_NEAR(f.scale.x, c.scale_x, c.scale_x * 1e-9) << c.name;
    // The bound is relative, since scales here run from 20 to 500000; at the largest it allows
    // 0.0005.
    EXPECT_NEAR(f.scale.y, c.scale_y, c.scale_y * 1e-9) << c.name;
  }
}

// Exact comparison works because the expected values come from the same divisions: 2 is pulled to
// 0, giving 150 / 10, while 6 to 10 stays 4 wide, giving 150 / 4.
TEST(FitWindow, GivesDrawingUnitsPerDataUnit) {
  plotwright::FittedWindow f = plotwright::fit_window({}, {{2, 10}, {3, 7}});
  EXPECT_EQ(f.scale.x, 15.0);
  EXPECT_EQ(f.scale.y, 100.0 / 7);
  f = plotwright::fit_window({}, {{6, 10}, {0, 1}});
  EXPECT_EQ(f.scale.x, 37.5);
}

// The first two cases cross a forced limit with the data, such as a minimum of 3 over a maximum of
// 2. At 3e12 neighbouring doubles lie further apart than the opening of 0.0001 can bridge, so the
// range stays zero; from -1e308 to 1e308 the width overflows to infinity.
TEST(FitWindow, RefusesCrossedAndUndrawableWindows) {
  PlotSettings low_ymax;
  low_ymax.y.max = -1;
  const struct {
    PlotSettings settings;
    PlotWindow data;
    const char* message_start;
  } cases[] = {
      {forced_x(3, std::nullopt, 0), {{0, 2}, {0, 1}}, "Wrong range parameters:\nxmax must be"},
      {low_ymax, {{0, 2}, {0, 1}}, "Wrong range parameters"},
      {{}, {{3e12, 3e12}, {0, 1}}, "Plot window can not be drawn"},
      {{}, {{0, 1}, {-1e308, 1e308}}, "Plot window can not be drawn"},
  };
  for (const auto& c : cases) {
    try {
      plotwright::fit_window(c.settings, c.data);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.message_start;
    } catch (const common::Error& e) {
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // prefix test.
      EXPECT_EQ(std::string(e.what()).rfind(c.message_start, 0), 0u) << e.what();
    }
  }
}

}  // namespace
