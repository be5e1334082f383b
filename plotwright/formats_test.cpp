#include "formats.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "check.hpp"
#include "error.hpp"
#include "plan.hpp"
#include "plot.hpp"

namespace {

using plotwright::FormatRow;

const FormatRow* named(const char* name) {
  const FormatRow* row = plotwright::format_named(name);
  EXPECT_NE(row, nullptr) << name;
  return row;
}

TEST(OutputFormat, FmtFirstThenTheEndingOfTheOutputName) {
  const struct {
    std::string output_name;
    const char* format;  // fmt=, or none
    const char* chosen;
  } cases[] = {
      {"", nullptr, "scr"},         {"plot.scr", nullptr, "scr"},     {"plot.dxf", nullptr, "dxf"},
      {"PLOT.DXF", nullptr, "dxf"}, {"plot.Svg", nullptr, "svg"},     {"dxf", nullptr, "scr"},
      {".dxf", nullptr, "dxf"},     {"plot.dxf.txt", nullptr, "scr"}, {"plot.sv", nullptr, "scr"},
      {"plot.dxf", "scr", "scr"},   {"plot.txt", "svg", "svg"},       {"", "dxf", "dxf"},
  };
  for (const auto& c : cases) {
    plotwright::PlotSettings s;
    s.output_name = c.output_name;
    if (c.format != nullptr) s.format = named(c.format);
    EXPECT_STREQ(plotwright::output_format(s).name, c.chosen) << c.output_name;
  }
}

// Each row is found by its name in any case, and picked by each of its
// endings in any case; no two rows share a name, an ending or a drop's
// extension, for then one of them could never be picked that way.
TEST(OutputFormat, EveryRowIsPickedByItsNameAndItsEndings) {
  std::set<std::string> names, endings, extensions;
  for (const FormatRow& row : plotwright::format_rows()) {
    std::string upper = row.name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(plotwright::format_named(row.name), &row);
    EXPECT_EQ(plotwright::format_named(upper), &row);
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_TRUE(extensions.insert(row.drop_extension).second) << row.drop_extension;
    for (const char* ending : row.endings) {
      EXPECT_TRUE(endings.insert(ending).second) << ending;
      plotwright::PlotSettings s;
      s.output_name = std::string("plot") + ending;
      EXPECT_EQ(&plotwright::output_format(s), &row) << ending;
    }
    EXPECT_NE(row.write, nullptr) << row.name;
  }
  EXPECT_EQ(plotwright::format_named("pdf"), nullptr);
  EXPECT_EQ(plotwright::format_named(""), nullptr);
  EXPECT_EQ(plotwright::format_named("dxf2"), nullptr);
}

// The help lines name every row, its endings and its drop's extension, in
// lines of at most 74 characters under the option's name.
TEST(OutputFormat, TheHelpLinesAreMadeFromTheRows) {
  EXPECT_EQ(plotwright::format_option_help(),
            " fmt       : Format of the output: scr (AUTOCAD script), dxf (DXF drawing)\n"
            "             or svg (SVG picture). By default: by the extension of of=,\n"
            "             .dxf or .svg, else scr\n");
  EXPECT_EQ(plotwright::drop_help(),
            " TABLE     : A table file named alone, or dropped on plotwright, is read\n"
            "             as if=TABLE, each one after it as add=TABLE; without of= the\n"
            "             output goes beside the first, to TABLE with its extension\n"
            "             made .scr (.dxf, .svg with fmt=)\n");
}

// A writer raises only what its output raised, or what a second reading of
// the table raised; any other error would have been a refusal of the plan,
// found after bytes were written, and stops the program.
TEST(OutputFormat, AWriterThatFailsOtherwiseThanOnItsOutputStops) {
  const auto raising = [](common::Output&, const plotwright::PlotPlan&,
                          const plotwright::RunContext&) {
    throw common::Error("a refusal found while writing");
  };
  const auto writing = [](common::Output& out, const plotwright::PlotPlan&,
                          const plotwright::RunContext&) {
    out.put("text");
    out.flush();
  };
  const FormatRow raises = {"raises", {}, ".r", "raises", "", false, nullptr, raising};
  const FormatRow writes = {"writes", {}, ".w", "writes", "", false, nullptr, writing};
  const plotwright::PlotPlan plan;
  std::FILE* read_only = std::fopen("/dev/null", "r");
  ASSERT_NE(read_only, nullptr);
  {
    common::Output out(read_only);
    EXPECT_THROW(plotwright::write_format(writes, out, plan, {}, false), common::Error);
    common::Output again(read_only);
    EXPECT_THROW(plotwright::write_format(raises, again, plan, {}, true), common::Error);
  }
  std::fclose(read_only);
  if (!common::checks_on) GTEST_SKIP() << "built without PLOTWRIGHT_CHECKS";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        common::Output out;
        plotwright::write_format(raises, out, plan, {}, false);
      },
      "check failed at .*plot\\.cpp:[0-9]+: out\\.failed\\(\\) \\|\\| read_again");
}

}  // namespace
