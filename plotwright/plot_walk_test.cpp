#include "plot_walk.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "formats.hpp"
#include "plan.hpp"
#include "point_source.hpp"
#include "settings.hpp"
#include "table_chunks.hpp"
#include "test_streams.hpp"

namespace {

// A table in a file is read twice in all, whatever the format: once by the
// reader for its bounds, once by the writer (the SVG keeps the vertices of
// the walk that finds its extent; its lines and texts come from the plan).
TEST(PlotWalk, EveryWriterReadsTheTableAtMostTwice) {
  std::string table;
  char line[64];
  for (int i = 0; i < 2000; ++i) {
    std::snprintf(line, sizeof line, "%d %d\n", i, i % 7);
    table += line;
  }
  std::atomic<int> starts{0};  // readings of the table's first byte
  plotwright::TableSource bytes;
  bytes.size = table.size();
  bytes.read = [&](std::uint64_t offset, char* to, std::size_t size) {
    if (offset == 0) ++starts;
    const std::size_t n = std::min<std::size_t>(size, table.size() - offset);
    table.copy(to, n, static_cast<std::size_t>(offset));
    return n;
  };
  bytes.check = [] {};
  plotwright::ChunkReading reading =
      plotwright::read_in_chunks(bytes, {.chunk_size = 512, .threads = 3}, {});
  const int reader_starts = starts.exchange(0);
  EXPECT_EQ(reader_starts, 1);
  plotwright::PointSource source;
  source.count = reading.point_count;
  source.bounds = *reading.bounds;
  source.chunked = std::move(reading.table);
  plotwright::PlotSettings settings;
  settings.x.step = 100;
  settings.y.step = 1;
  settings.print_numbers = true;
  const plotwright::PlotPlan plan = plotwright::plan_plot(settings, source);

  for (const plotwright::FormatRow& format : plotwright::format_rows()) {
    starts = 0;
    const std::string text = test_streams::output_of(
        [&](common::Output& out) { format.write(out, plan, {}); });
    EXPECT_FALSE(text.empty()) << format.name;
    EXPECT_EQ(reader_starts + starts.load(), 2) << format.name;
  }
}

}  // namespace
