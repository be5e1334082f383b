#include "number_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Put = char* (*)(char*, double);

std::string printed(const char* format, double v) {
  char text[common::number_text_room];
  const int length = std::snprintf(text, sizeof text, format, v);
  return std::string(text, static_cast<std::size_t>(length));
}

std::string put(Put function, double v) {
  // A filled buffer shows a write past the returned end and the scratch bytes
  // allowed behind it.
  char text[common::number_text_room + 64];
  std::memset(text, '#', sizeof text);
  const char* end = function(text, v);
  EXPECT_LE(end + common::number_scratch, text + common::number_text_room);
  const std::string behind(end + common::number_scratch,
                           static_cast<const char*>(text) + sizeof text);
  EXPECT_EQ(behind, std::string(behind.size(), '#'))
      << "wrote past the end for " << printed("%a", v);
  return std::string(static_cast<const char*>(text), end);
}

// Compares every value with printf and reports the first few differences.
void expect_as_printf(Put function, const char* format, const std::vector<double>& values) {
  int differences = 0;
  for (const double v : values) {
    const std::string expected = printed(format, v);
    const std::string got = put(function, v);
    if (got != expected) {
      ADD_FAILURE() << printed("%a", v) << ": expected \"" << expected << "\", got \"" << got
                    << "\"";
      if (++differences == 10) return;
    }
  }
}

double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// The value and its neighbours a few steps either way.
void add_around(std::vector<double>& values, double v, int steps = 3) {
  double below = v;
  double above = v;
  values.push_back(v);
  for (int i = 0; i < steps; ++i) {
    below = std::nextafter(below, -INFINITY);
    above = std::nextafter(above, INFINITY);
    values.push_back(below);
    values.push_back(above);
  }
}

void add_negatives(std::vector<double>& values) {
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
}

// Bit patterns of every kind: all exponents, subnormals, inf and nan included.
std::vector<double> random_bit_patterns(std::size_t count) {
  std::mt19937_64 random(1);
  std::vector<double> values;
  for (std::size_t i = 0; i < count; ++i) values.push_back(from_bits(random()));
  return values;
}

// Drawing coordinates: full-precision values and values with few binary places.
std::vector<double> random_coordinates(std::size_t count) {
  std::mt19937_64 random(2);
  std::uniform_real_distribution<double> coordinate(0.0, 10000.0);
  std::uniform_int_distribution<int> places(0, 40);
  std::vector<double> values;
  for (std::size_t i = 0; i < count; ++i) {
    const double v = coordinate(random);
    values.push_back(v);
    values.push_back(std::ldexp(std::round(std::ldexp(v, places(random))), -places(random)));
  }
  add_negatives(values);
  return values;
}

// Values lying exactly halfway between two texts of six decimals: odd multiples
// of 2^-7 (v * 10^6 = odd * 15625 / 2), and near misses of the nearest doubles
// to k + 0.5e-6 for which the tie is not exact.
std::vector<double> fixed_ties() {
  std::mt19937_64 random(3);
  std::uniform_int_distribution<std::int64_t> odd(0, std::int64_t{1} << 40);
  std::uniform_int_distribution<int> whole(0, 100000);
  std::vector<double> values;
  for (std::int64_t k = 1; k < 4000; k += 2)
    values.push_back(std::ldexp(static_cast<double>(k), -7));
  for (int i = 0; i < 20000; ++i) {
    values.push_back(std::ldexp(static_cast<double>(2 * odd(random) + 1), -7));
  }
  for (int i = 0; i < 2000; ++i) {
    const double k = static_cast<double>(whole(random));
    const double micro = static_cast<double>(whole(random) % 1000000);
    add_around(values, k + (micro + 0.5) / 1e6, 2);
  }
  for (int k = 0; k < 200; ++k) add_around(values, (k + 0.5) / 1e6);
  add_around(values, 0.0000005, 20);
  add_around(values, 0.0000015, 20);
  add_negatives(values);
  return values;
}

// Texts of the general form change shape at powers of ten and where a value
// rounds up to one: 9.999995, 99999.95, 999999.5, 0.0000999995.
std::vector<double> general_boundaries() {
  std::vector<double> values;
  for (int x = -310; x <= 310; ++x) {
    const double power = std::pow(10.0, x);
    add_around(values, power, 4);
    add_around(values, 0.9999995 * power, 4);
    add_around(values, 1.000005 * power, 4);
    add_around(values, 1.000015 * power, 4);
  }
  std::mt19937_64 random(4);
  std::uniform_int_distribution<std::int64_t> odd(0, std::int64_t{1} << 30);
  for (int x = -60; x <= 30; ++x) {
    for (int i = 0; i < 40; ++i) {
      values.push_back(std::ldexp(static_cast<double>(2 * odd(random) + 1), x));
    }
  }
  add_negatives(values);
  return values;
}

// Values lying exactly halfway between two texts of six significant digits:
// N * 10^(X - 6) for a seven-digit N ending in 5, exact in binary when
// 5^(6 - X) divides N, so that the value is t * 2^(X - 6) for t = N / 5^(6 - X).
std::vector<double> general_ties() {
  std::mt19937_64 random(6);
  std::vector<double> values;
  std::int64_t five_power = 5;
  for (int x = 5; x >= -4; --x, five_power *= 5) {
    const std::int64_t lowest = (1000000 + five_power - 1) / five_power;
    const std::int64_t highest = 9999999 / five_power;
    std::uniform_int_distribution<std::int64_t> pick(lowest, highest);
    for (int i = 0; i < 300 && lowest <= highest; ++i) {
      const std::int64_t t = pick(random) | 1;  // odd: N ends in 5
      if (t > highest) continue;
      add_around(values, std::ldexp(static_cast<double>(t), x - 6), 1);
    }
  }
  add_negatives(values);
  return values;
}

std::vector<double> edge_values() {
  std::vector<double> values = {0.0,
                                DBL_MAX,
                                DBL_MIN,
                                DBL_TRUE_MIN,
                                std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                from_bits(0x7ff0000000000001),
                                from_bits(0x000fffffffffffff)};
  std::mt19937_64 random(5);
  for (int i = 0; i < 1000; ++i) values.push_back(from_bits(random() & 0x000fffffffffffff));
  for (const int power :
       {-50, -19, -18, -17, -14, 20, 30, 40, 43, 44, 45, 50, 52, 53, 54, 63, 64, 65, 100}) {
    add_around(values, std::ldexp(1.0, power), 8);
  }
  // The largest millionths that fit in 64 bits.
  add_around(values, 18446744073709.551615, 8);
  add_around(values, 1e13, 4);
  add_around(values, 1e16, 4);
  add_negatives(values);
  return values;
}

TEST(PutFixed6, MatchesPrintfOnRandomBitPatterns) {
  expect_as_printf(common::put_fixed6, "%f", random_bit_patterns(30000));
}

TEST(PutFixed6, MatchesPrintfOnCoordinates) {
  expect_as_printf(common::put_fixed6, "%f", random_coordinates(100000));
}

TEST(PutFixed6, MatchesPrintfOnTies) { expect_as_printf(common::put_fixed6, "%f", fixed_ties()); }

TEST(PutFixed6, MatchesPrintfOnEdges) {
  expect_as_printf(common::put_fixed6, "%f", edge_values());
  expect_as_printf(common::put_fixed6, "%f", general_boundaries());
}

TEST(PutGeneral6, MatchesPrintfOnRandomBitPatterns) {
  expect_as_printf(common::put_general6, "%g", random_bit_patterns(100000));
}

TEST(PutGeneral6, MatchesPrintfOnCoordinates) {
  expect_as_printf(common::put_general6, "%g", random_coordinates(100000));
}

TEST(PutGeneral6, MatchesPrintfOnBoundariesAndTies) {
  expect_as_printf(common::put_general6, "%g", general_boundaries());
  expect_as_printf(common::put_general6, "%g", fixed_ties());
  expect_as_printf(common::put_general6, "%g", general_ties());
}

TEST(PutGeneral6, MatchesPrintfOnEdges) {
  expect_as_printf(common::put_general6, "%g", edge_values());
}

struct Case {
  double value;
  const char* fixed;
  const char* general;
};

TEST(NumberFormat, WritesTheExpectedTexts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.0, "0.000000", "0"},
      {-0.0, "-0.000000", "-0"},
      {1.0, "1.000000", "1"},
      {-2.5, "-2.500000", "-2.5"},
      {1234.5678, "1234.567800", "1234.57"},
      {0.1, "0.100000", "0.1"},
      {-1e-9, "-0.000000", "-1e-09"},
      // Exact ties go to the even neighbour.
      {0.0078125, "0.007812", "0.0078125"},
      {0.0234375, "0.023438", "0.0234375"},
      {2.5, "2.500000", "2.5"},
      {0.00000762939453125, "0.000008", "7.62939e-06"},
      // The nearest double to 0.0000005 lies below it; to 0.0000015 above it.
      {0.0000005, "0.000000", "5e-07"},
      {0.0000015, "0.000002", "1.5e-06"},
      {999999.5, "999999.500000", "1e+06"},
      {123456.5, "123456.500000", "123456"},
      {123457.5, "123457.500000", "123458"},
      {0.0001, "0.000100", "0.0001"},
      {0.00009999995, "0.000100", "0.0001"},
      {0.0000999999, "0.000100", "9.99999e-05"},
      {100000.0, "100000.000000", "100000"},
      {9007199254740993.0, "9007199254740992.000000", "9.0072e+15"},
      {18446744073709551616.0, "18446744073709551616.000000", "1.84467e+19"},
      {DBL_TRUE_MIN, "0.000000", "4.94066e-324"},
      {inf, "inf", "inf"},
      {-inf, "-inf", "-inf"},
      {nan, "nan", "nan"},
      {-nan, "-nan", "-nan"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(put(common::put_fixed6, c.value), c.fixed) << printed("%a", c.value);
    EXPECT_EQ(put(common::put_general6, c.value), c.general) << printed("%a", c.value);
  }
}

TEST(NumberFormat, FitsTheLongestTextsInTheRoom) {
  EXPECT_EQ(put(common::put_fixed6, -DBL_MAX).size(), 317u);
  EXPECT_LT(put(common::put_fixed6, -DBL_MAX).size(), common::number_text_room);
}

}  // namespace
