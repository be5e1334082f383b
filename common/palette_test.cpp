#include "palette.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace drawing {
namespace {

// The relative luminance of a colour written "#rrggbb" (WCAG 2).
double luminance(std::string_view hex) {
  const auto channel = [&](std::size_t at) {
    const double c = std::stoi(std::string(hex.substr(at, 2)), nullptr, 16) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

double contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A curve after the first is drawn in a colour that reads on paper and on a
// dark screen; the first keeps the colour a curve alone has. The colours of
// the picture are the RGB values of their AutoCAD colour numbers.
TEST(Palette, EveryLaterCurveReadsOnWhiteAndOnBlack) {
  std::set<int> seen;
  for (std::size_t i = 1; i < std::size(curve_colours); ++i) {
    const int colour = curve_colour(i);
    SCOPED_TRACE(colour);
    EXPECT_TRUE(seen.insert(colour).second);
    EXPECT_NE(colour, 2);  // yellow
    EXPECT_NE(colour, 7);  // the axes' and texts'
    EXPECT_NE(colour, 8);  // the ticks'
    const std::string_view rgb = picture_colour(colour);
    ASSERT_EQ(rgb.size(), 7u);
    const double l = luminance(rgb);
    EXPECT_GE(contrast(l, 1.0), 3.8);
    EXPECT_GE(contrast(l, 0.0), 3.8);
  }
  EXPECT_EQ(curve_colour(0), 1);
  EXPECT_EQ(picture_colour(1), picture_curve_colour);
  EXPECT_EQ(curve_colour(std::size(curve_colours)), 1);
}

}  // namespace
}  // namespace drawing
