/*
 * Runs argument lists through the real option table and take_option and compares the settings that
 * come out. The cases go through scanned, which resets the shared settings first, so they do not
 * depend on the order in which they run. The results for repeated options fit a scan from the last
 * argument to the first, in which an earlier argument overwrites a later one.
 */
#include "settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

plotwright::PlotSettings scanned(std::vector<std::string> args) {
  plotwright::settings() = plotwright::PlotSettings{};
  std::vector<char*> argv{const_cast<char*>("plotwright")};
  // The pointers lead into the strings of `args`, a copy owned by this function, which stay in
  // place until the scan is over.
  for (std::string& a : args) argv.push_back(a.data());
  common::scan_options(plotwright::program(), static_cast<int>(argv.size()), argv.data());
  return plotwright::settings();
}

TEST(PlotOptions, StartAtTheirDefaults) {
  const plotwright::PlotSettings s = scanned({});
  EXPECT_EQ(s.width, 150.0);
  EXPECT_EQ(s.height, 100.0);
  EXPECT_EQ(s.step_x, 0.0);
  EXPECT_EQ(s.draw_axes, 1);
  EXPECT_EQ(s.print_numbers, 0);
  EXPECT_EQ(s.has_user_xmin + s.has_user_xmax + s.has_user_ymin + s.has_user_ymax, 0);
}

TEST(PlotOptions, FirstOccurrenceWins) {
  EXPECT_EQ(scanned({"if=a.txt", "if=b.txt"}).input_name, "a.txt");
  EXPECT_EQ(scanned({"w=20", "w=30"}).width, 20.0);
  // A longer word still reaches the w row, and a number ends at the first character that cannot
  // belong to it: 5cm and 5=6 both give 5.
  EXPECT_EQ(scanned({"width=20"}).width, 20.0);
  EXPECT_EQ(scanned({"w=5cm"}).width, 5.0);
  EXPECT_EQ(scanned({"w=5=6"}).width, 5.0);
}

TEST(PlotOptions, FlagsOnlyLeaveTheirDefaults) {
  EXPECT_EQ(scanned({"da=n", "da=y"}).draw_axes, 0);
  EXPECT_EQ(scanned({"da=y", "da=n"}).draw_axes, 0);
  for (const char* value : {"da=N", "da=0", "da=off", "da=yes", "da=", "da=maybe"}) {
    EXPECT_EQ(scanned({value}).draw_axes, 1) << value;
  }
  // The first letter decides, in lower case only: "nothing" counts as n, while "N" and "off"
  // change nothing.
  EXPECT_EQ(scanned({"da=nothing"}).draw_axes, 0);
  EXPECT_EQ(scanned({"pn=y", "pn=n"}).print_numbers, 1);
  for (const char* value : {"pn=Y", "pn=1", "pn=on", "pn="}) {
    EXPECT_EQ(scanned({value}).print_numbers, 0) << value;
  }
}

TEST(PlotOptions, AFlagsValueReachesTheRowsAfterIt) {
  // The flag sees "dx=5", which does not begin with n, so the axes stay; the same text then sets
  // dx to 5. In pn=yl=Y the value begins with y, so both options take effect.
  const plotwright::PlotSettings a = scanned({"da=dx=5"});
  EXPECT_EQ(a.draw_axes, 1);
  EXPECT_EQ(a.step_x, 5.0);
  const plotwright::PlotSettings b = scanned({"pn=yl=Y"});
  EXPECT_EQ(b.print_numbers, 1);
  EXPECT_EQ(b.y_label, "Y");
}

TEST(PlotOptions, LimitsAreTakenUnchecked) {
  const plotwright::PlotSettings s = scanned({"xmin=abc", "xmax=-3", "ymin=5", "ymax=1"});
  EXPECT_EQ(s.has_user_xmin, 1);
  EXPECT_EQ(s.user_xmin, 0.0);
  EXPECT_EQ(s.user_xmax, -3.0);
  EXPECT_EQ(s.user_ymin, 5.0);
  EXPECT_EQ(s.user_ymax, 1.0);
  EXPECT_EQ(scanned({"dx=0"}).step_x, 0.0);
  EXPECT_EQ(scanned({"dx=abc"}).step_x, 0.0);
  // Negative zero passes the check for a non negative step and keeps its sign.
  EXPECT_TRUE(std::signbit(scanned({"dy=-0"}).step_y));
}

TEST(PlotOptions, FileNamesAreKeptWholeAndAxisNamesCut) {
  const std::string long_name(2000, 'n');
  const plotwright::PlotSettings s =
      scanned({"if=" + long_name, "of=" + long_name, "xl=" + long_name, "yl=x \"y\" z"});
  EXPECT_EQ(s.input_name, long_name);
  EXPECT_EQ(s.output_name, long_name);
  EXPECT_EQ(s.x_label, std::string(1023, 'n'));
  EXPECT_EQ(s.y_label, "x \"y\" z");
  EXPECT_EQ(scanned({"xl="}).x_label, "");
}

TEST(PlotOptionsDeath, ShowTheWidthAsItStandsAtTheError) {
  // The width still shows its default of 150.0 because h=0 is refused before w=200 is taken.
  EXPECT_EXIT(scanned({"w=200", "h=0"}), testing::ExitedWithCode(1),
              "Height of plot must be a positive value\n\n(.|\n)*w=150.0\n(.|\n)*h=  0.0\n");
  EXPECT_EXIT(scanned({"h=7", "w=-5"}), testing::ExitedWithCode(1),
              "Width of plot must be a positive value\n\n(.|\n)*w= -5.0\n(.|\n)*h=100.0\n");
  EXPECT_EXIT(scanned({"w=5", "w=-1"}), testing::ExitedWithCode(1),
              "Width of plot must be a positive value");
  // A bad value ends the run wherever it stands, even when another argument gives a good one for
  // the same option.
  EXPECT_EXIT(scanned({"w=-1", "w=5"}), testing::ExitedWithCode(1),
              "Width of plot must be a positive value");
}

}  // namespace
