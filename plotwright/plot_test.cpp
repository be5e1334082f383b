/*
 * Checks how the output format is chosen from the settings alone, without reading a table or
 * writing a plot.
 */
#include "plot.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using plotwright::OutputFormat;

// Only the last ending counts, in either case: "plot.dxf.txt" gives a script, and so does "dxf",
// which has no dot, while ".dxf" is all ending and gives DXF. A format that is set wins over the
// name, so "plot.dxf" with script stays a script.
TEST(OutputFormat, FmtFirstThenTheEndingOfTheOutputName) {
  const struct {
    std::string output_name;
    std::optional<OutputFormat> format;
    OutputFormat chosen;
  } cases[] = {
      {"", std::nullopt, OutputFormat::script},
      {"plot.scr", std::nullopt, OutputFormat::script},
      {"plot.dxf", std::nullopt, OutputFormat::dxf},
      {"PLOT.DXF", std::nullopt, OutputFormat::dxf},
      {"plot.Svg", std::nullopt, OutputFormat::svg},
      {"dxf", std::nullopt, OutputFormat::script},
      {".dxf", std::nullopt, OutputFormat::dxf},
      {"plot.dxf.txt", std::nullopt, OutputFormat::script},
      {"plot.sv", std::nullopt, OutputFormat::script},
      {"plot.dxf", OutputFormat::script, OutputFormat::script},
      {"plot.txt", OutputFormat::svg, OutputFormat::svg},
      {"", OutputFormat::dxf, OutputFormat::dxf},
  };
  for (const auto& c : cases) {
    plotwright::PlotSettings s;
    s.output_name = c.output_name;
    s.format = c.format;
    EXPECT_EQ(plotwright::output_format(s), c.chosen) << c.output_name;
  }
}

}  // namespace
