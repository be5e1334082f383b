// Tick number forms, the steps chosen for the reader and logarithmic ticks,
// on planned axes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "auto_steps.hpp"
#include "error.hpp"
#include "log_axis.hpp"
#include "settings.hpp"
#include "text_width.hpp"
#include "tick_numbers.hpp"

namespace {

using plotwright::LadderStep;
using plotwright::NumberForm;

std::string text_of(double v, const NumberForm& form) {
  char text[common::number_text_room];
  char* end = plotwright::put_tick_number(text, v, form);
  return std::string(text, end);
}

// One form per axis: the decimals a step needs, an exponent form from 1e6 up
// and below 1e-3, and "%g" for the given steps; the decimal mark in each.
TEST(TickNumbers, OneFormPerAxisWithItsDecimalMark) {
  const struct {
    LadderStep step;
    double largest;
    char mark;
    std::vector<double> values;
    const char* texts;
  } cases[] = {
      {{5, -1}, 1.0, '.', {0, 0.5, 1}, "0.0 0.5 1.0"},
      {{2.5, -1}, 1.0, '.', {0, 0.25, 1}, "0.00 0.25 1.00"},
      {{2.5, 0}, 20.0, '.', {0, 2.5, 20}, "0.0 2.5 20.0"},
      {{5, 2}, 2000.0, '.', {0, 500, 2000}, "0 500 2000"},
      {{5, 5}, 2e6, '.', {0, 5e5, 1e6}, "0.0e+00 5.0e+05 1.0e+06"},
      {{2, -10}, 1e-9, '.', {0, 2e-10, 1e-9}, "0.0e+00 2.0e-10 1.0e-09"},
      {{1, -3}, 0.009, '.', {0, 0.001, 0.009}, "0.000 0.001 0.009"},
      {{2.5, 3}, 1.2e5, ',', {1e5, 1.025e5}, "100000 102500"},
      {{5, -1}, 1.0, ',', {-1, -0.5, 0}, "-1,0 -0,5 0,0"},
  };
  for (const auto& c : cases) {
    const NumberForm form = plotwright::form_for_step(c.step, c.largest, c.mark);
    std::string texts;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      if (i < 3 || c.values.size() == 2) texts += (texts.empty() ? "" : " ") + text_of(c.values[i], form);
    }
    EXPECT_EQ(texts, c.texts) << c.step.ladder << "e" << c.step.power;
  }
  NumberForm general;
  EXPECT_EQ(text_of(500000, general) + " " + text_of(1e6, general), "500000 1e+06");
  general.mark = ',';
  EXPECT_EQ(text_of(0.25, general), "0,25");
}

TEST(TickNumbers, LadderStepsAreExactDecimals) {
  EXPECT_EQ((LadderStep{2.5, -3}).value(), 0.0025);
  EXPECT_EQ((LadderStep{5, -1}).value(), 0.5);
  EXPECT_EQ((LadderStep{2, 3}).value(), 2000.0);
  EXPECT_TRUE(plotwright::ladder_steps(0).empty());
  EXPECT_TRUE(plotwright::ladder_steps(INFINITY).empty());
  EXPECT_EQ(plotwright::ladder_steps(2000).size(), 16u);
}

plotwright::PlotWindow window(double x0, double x1, double y0, double y1) {
  return {{x0, x1}, {y0, y1}};
}

// The steps chosen fit the axis; with a text height so large that the
// numbers at the corner collide whatever the step, the colliding ones are
// left out and the note says so.
TEST(AutoSteps, ChooseReadableStepsAndLeaveOutWhatCollides) {
  plotwright::PlotSettings s;
  s.print_numbers = true;
  s.x.auto_step = s.y.auto_step = true;
  const plotwright::ChosenTicks sine = plotwright::choose_ticks(s, window(0, 12.57, -1, 1), 2.5);
  EXPECT_EQ(sine.x.step, 2.0);
  EXPECT_EQ(sine.y.step, 0.5);
  ASSERT_EQ(sine.notes.size(), 1u);
  EXPECT_EQ(sine.notes[0], "automatic steps dx=2, dy=0.5");
  EXPECT_TRUE(sine.warnings.empty());

  const plotwright::ChosenTicks big = plotwright::choose_ticks(s, window(0, 20, 0, 2000), 12);
  EXPECT_EQ(big.y_left_out, (std::vector<std::uint64_t>{0}));
  EXPECT_EQ(big.notes.at(0),
            "automatic steps dx=10, dy=1000; y tick numbers left out, they collide at th=12: 0");

  // A given step of a billion ticks beside an automatic one: counted, not
  // walked, and warned of.
  plotwright::PlotSettings dense = s;
  dense.y.auto_step = false;
  dense.y.step = 0.001;
  dense.y.step_given = true;
  const plotwright::ChosenTicks warned =
      plotwright::choose_ticks(dense, window(0, 1, 0, 1e6), 2.5);
  EXPECT_EQ(warned.x.step, 0.2);
  ASSERT_EQ(warned.warnings.size(), 1u);
  // (The running sum loses a few ticks to rounding on the way.)
  EXPECT_EQ(warned.warnings[0],
            "y axis would get 999999982 ticks at dy=0.001: dy=50000 fits, or auto=y chooses a step");

  // Numbers off: by density alone, no legibility to keep.
  s.print_numbers = false;
  const plotwright::ChosenTicks bare = plotwright::choose_ticks(s, window(0, 20, 0, 2000), 12);
  EXPECT_TRUE(bare.y_left_out.empty());
  EXPECT_GE(bare.y.step, 250.0);
}

// Decades as the length allows: every integer, then 1, 2, 5, then the
// decades, then every n-th; numbers at the decades that keep apart.
TEST(LogAxes, TicksThinOutAsTheDecadesShorten) {
  const struct {
    double length;
    double decades;
    int per_decade;
    int decade_every;
  } cases[] = {
      {150, 2, 9, 1}, {150, 6, 3, 1}, {150, 60, 1, 1}, {20, 100, 1, 7},
  };
  for (const auto& c : cases) {
    const plotwright::LogTicks t = plotwright::log_ticks({0, c.decades}, c.length, false, true, 2.5,
                                                         NumberForm{});
    EXPECT_EQ(t.per_decade, c.per_decade) << c.length << " " << c.decades;
    EXPECT_EQ(t.decade_every, c.decade_every) << c.length << " " << c.decades;
    // The widest number, "1e+99" as its form has it, fits between numbered decades.
    EXPECT_GE(t.number_every * c.length / c.decades, plotwright::text_gap * 2.5) << c.length;
  }
  plotwright::AxisSettings axis;
  EXPECT_EQ(plotwright::log_window(axis, {2, 800}, "x").min, 0.0);
  EXPECT_EQ(plotwright::log_window(axis, {2, 800}, "x").max, 3.0);
  EXPECT_EQ(plotwright::log_window(axis, {10, 10}, "x").max, 2.0);
  axis.min = 0.0;
  EXPECT_THROW(plotwright::log_window(axis, {2, 800}, "x"), common::Error);
}

}  // namespace
