#include "tick_loop.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>

#include "settings.hpp"

namespace {

using plotwright::TickRun;

// The loop itself, tick by tick, for at most `most` ticks: the count, nothing
// when a step gives back the value it started from, or `most` + 1 when it was
// stopped there.
std::optional<std::uint64_t> loop_count(const TickRun& r, std::uint64_t most) {
  std::uint64_t n = 0;
  for (double t = r.first; t < r.bound;) {
    if (++n > most) return n;
    const double start = t;
    if (r.snaps && std::fabs(t) < plotwright::tolerance) t = 0.0;
    t = t + r.step;
    if (t == start) return std::nullopt;
  }
  return n;
}

TEST(CountTicks, RecognisesLoopsThatNeverEnd) {
  const struct {
    const char* name;
    TickRun run;
  } cases[] = {
      // 1e-300 stops moving the value near 9e-285, far below 3.
      {"step_lost_long_before_the_end", {0, 3 + 0.5e-300, 1e-300, false}},
      {"step_lost_with_numbers", {0, 3 + 0.5e-300, 1e-300, true}},
      {"subnormal_step", {0, 1, 5e-324, false}},
      {"step_lost_at_once", {1e9, 2e9, 1e-9, false}},
      // Past 2^53 adding 1 rounds back to the same value.
      {"counting_past_two_to_the_53", {9007199254740988.0, 9007199254740996.0, 1, true}},
      {"negative_values_that_do_not_move", {-1e20, 1, 1, false}},
      // With numbers, a step below the tolerance snaps back to zero.
      {"snapped_back_to_zero", {-0.00002, 0.000035, 0.00001, true}},
      {"snapped_from_the_start", {0, 1.5, 0.00005, true}},
      {"first_tick_below_a_double", {-INFINITY, 1, 1e-5, true}},
      {"first_tick_above_a_double", {INFINITY, INFINITY, 1e-5, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plotwright::count_ticks(c.run), std::nullopt) << c.name;
  }
}

TEST(CountTicks, CountsLoopsThatEnd) {
  const struct {
    const char* name;
    TickRun run;
    std::uint64_t ticks;
  } cases[] = {
      {"no_tick_inside", {1, 0.5, 1, false}, 0},
      {"whole_steps", {0, 10.5, 1, true}, 11},
      {"tenths_with_rounding", {-0.30000000000000004, 0.35000000000000003, 0.1, false}, 7},
      // Without numbers a step below the tolerance runs the whole range.
      {"below_the_tolerance_without_numbers", {-0.00002, 0.000035, 0.00001, false}, 6},
      // Snapped to zero, the next value is the step itself, which is past the
      // bound here.
      {"snapped_at_the_last_tick", {-0.00002, 0.000005, 0.00001, true}, 1},
      {"step_of_the_tolerance_with_numbers", {-0.0003, 0.00035, 0.0001, true}, 6},
      // The running value drifts a little below the exact multiples.
      {"a_billion", {0, 1 + 0.5e-9, 1e-9, false}, 1000000008},
      {"just_below_two_to_the_53", {9007199254740980.0, 9007199254740991.5, 1, false}, 12},
      {"the_largest_range", {-1e307, 1e307 + 2.5e306, 5e306, true}, 5},
      {"ticks_that_overflow_at_the_end", {1.6e308, INFINITY, 0.8e308, false}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plotwright::count_ticks(c.run), c.ticks) << c.name;
  }
}

// Random loops of every size of value and step, ties included (steps that are
// powers of two), both signs, with and without snapping: the count is the
// loop's own wherever the loop can be run to its end or to its repeat.
TEST(CountTicks, AgreesWithTheLoopItself) {
  std::mt19937_64 random(20261222);
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  constexpr std::uint64_t most = 20000;
  int compared = 0;
  int endless = 0;
  for (int i = 0; i < 40000; ++i) {
    const int step_exponent = static_cast<int>(uniform(-1074, 1000));
    const bool power = random() % 4 == 0;
    const double step = std::ldexp(power ? 1.0 : uniform(0.5, 1.0), step_exponent);
    if (!(step > 0) || !std::isfinite(step)) continue;
    // Values up to 2^62 steps away from zero: far enough to lose the step.
    const double offset = std::ldexp(uniform(-1, 1), static_cast<int>(uniform(0, 62)));
    double first = offset * step;
    if (random() % 8 == 0) first = std::nextafter(first, INFINITY);
    const double ticks = random() % 3 == 0 ? uniform(0, 30) : uniform(0, most);
    double bound = first + (ticks + uniform(-0.6, 0.6)) * step;
    if (random() % 10 == 0) bound = first + std::fabs(first) * uniform(0, 1e-15);
    const TickRun run{first, bound, step, random() % 2 == 0};
    if (!std::isfinite(run.first) || !std::isfinite(run.bound)) continue;
    const std::optional<std::uint64_t> expected = loop_count(run, most);
    const std::optional<std::uint64_t> got = plotwright::count_ticks(run);
    if (expected && *expected > most) {
      // Too long to run here: the count, if there is one, is at least as long.
      if (got) {
        EXPECT_GT(*got, most) << first << " " << bound << " " << step;
      }
      continue;
    }
    ++compared;
    endless += !expected;
    ASSERT_EQ(got, expected) << std::hexfloat << "first " << first << " bound " << bound << " step "
                             << step << " snaps " << run.snaps;
  }
  // The cases reach both outcomes in numbers.
  EXPECT_GT(compared, 20000);
  EXPECT_GT(endless, 2000);
}

plotwright::AxisSettings axis(double step, std::optional<double> min = std::nullopt,
                              std::optional<double> max = std::nullopt) {
  plotwright::AxisSettings a;
  a.step = step;
  a.min = min;
  a.max = max;
  return a;
}

TEST(TickRun, StartsAndEndsOnTheMultiplesInsideAForcedWindow) {
  const TickRun inside = plotwright::tick_run(axis(1, -0.3, 2.7), {-0.3, 2.7}, true);
  EXPECT_EQ(inside.first, 0.0);
  EXPECT_EQ(inside.bound, 2.5);
  const TickRun fitted = plotwright::tick_run(axis(0.5), {-1, 2}, false);
  EXPECT_EQ(fitted.first, -1.0);
  EXPECT_EQ(fitted.bound, 2.25);
  // A limit so far from zero that limit / step overflows.
  EXPECT_EQ(plotwright::tick_run(axis(1e-5, -1.01e307), {-1.01e307, 1}, true).first, -INFINITY);
}

}  // namespace
