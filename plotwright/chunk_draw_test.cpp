#include "chunk_draw.hpp"
#include "table_chunks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "check.hpp"
#include "chunk_facts.hpp"
#include "error.hpp"
#include "formats.hpp"
#include "plan.hpp"
#include "point_reader.hpp"
#include "point_source.hpp"
#include "settings.hpp"
#include "table_chunks.hpp"
#include "test_streams.hpp"

namespace {

// The output of every format of `table` with `settings`, read with
// `options`, or the error; with the table's warnings.
std::string drawings(const std::string& table, const plotwright::PlotSettings& settings,
                     const plotwright::ReadOptions& options) {
  std::FILE* f = test_streams::reading(table);
  common::Input in = common::make_input(f);
  std::string text;
  try {
    const plotwright::PointTable t = plotwright::read_points(in, options);
    EXPECT_EQ(t.points.chunked.has_value(), options.reread_size == 0);
    const plotwright::PlotPlan plan = plotwright::plan_plot(settings, t.points);
    text = test_streams::output_of([&](common::Output& out) {
      for (const plotwright::FormatRow& format : plotwright::format_rows()) {
        out.put(format.name);
        out.put('\n');
        format.write(out, plan, {});
      }
    });
    for (const std::string& w : plotwright::table_warnings(t.end, t.points.count)) {
      text += "\nwarning: " + w;
    }
  } catch (const common::Error& e) {
    text = std::string("error: ") + e.what();
  }
  std::fclose(f);
  return text;
}

// A table of `ys` at x 0, 1, 2, ...
std::string table_of(const std::vector<double>& ys) {
  std::string t;
  char line[64];
  for (std::size_t i = 0; i < ys.size(); ++i) {
    std::snprintf(line, sizeof line, "%zu %.17g\n", i, ys[i]);
    t += line;
  }
  return t;
}

// A table of the points `xs`, `ys`, `per_line` numbers a line, so that a
// line may end between an x and its y.
std::string table_of(const std::vector<double>& xs, const std::vector<double>& ys,
                     std::size_t per_line) {
  std::string t;
  char number[32];
  for (std::size_t i = 0; i < 2 * xs.size(); ++i) {
    std::snprintf(number, sizeof number, "%.17g", i % 2 == 0 ? xs[i / 2] : ys[i / 2]);
    t += number;
    t += (i + 1) % per_line == 0 ? '\n' : ' ';
  }
  return t + "\n";
}

// `n` values that fall and rise: a saw of `period` values from 0 up, and a
// wave of the same period, crossing the windows below many times.
std::vector<double> saw(std::size_t n, std::size_t period) {
  std::vector<double> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(static_cast<double>((i * 7) % period));
  return v;
}
std::vector<double> wave(std::size_t n, std::size_t period) {
  std::vector<double> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(static_cast<double>((i * 5 + 3) % period));
  return v;
}

// `n` values of y: runs of `inside` values 0.5 and `outside` values 9, from
// the outside ones when `outside_first`.
std::vector<double> runs(std::size_t n, std::size_t inside, std::size_t outside,
                         bool outside_first) {
  std::vector<double> ys;
  bool out = outside_first;
  while (ys.size() < n) {
    for (std::size_t k = 0; k < (out ? outside : inside) && ys.size() < n; ++k) {
      ys.push_back(out ? 9 : 0.5);
    }
    out = !out;
  }
  return ys;
}

// A table read in chunks of any size on any number of threads draws the
// same output in every format, and tells the same of its end, as the table read
// in one pass: numbers across chunk edges, the pairing across them, breaks
// of the curve at their edges, the table's end within a chunk; windows on x,
// on y and on both, with x that falls and rises, so that pieces of one
// vertex and of two begin and end at any place; chunks that begin between an
// x and its y (lines of one and of three numbers).
TEST(TableChunks, DrawAsOnePassDoes) {
  const struct {
    std::string name;
    std::string table;
    std::optional<double> ymin, ymax;
    std::optional<double> xmin = {}, xmax = {};
  } cases[] = {
      {"numbers across the edges",
       "12345.678901 -0.000123456\n-98765.4321e-3 7.25e+2\n0.5 0.25\n1e-300 3\n", {}, {}},
      {"an odd count", "1 2\n3 4\n5 6 7\n", {}, {}},
      {"the end mid-pair at a text", "1 2\n3 4\n5 x y\n", {}, {}},
      {"the end at a long text",
       "1 2\n3 4\n# the end, a long text of more than forty bytes\n5 6\n", {}, {}},
      {"a nan pair and infinities", "1 2\nnan nan\n-inf 3\n4 5\n6 inf\n7 8\n9 10\n", {}, {}},
      {"CR LF", "1 2\r\n3 4\r\n\r\n5 6\r\n7 8\r\n", {}, {}},
      {"a column table", "1 2 3\n4 5 6\n7 8 9\n10 11 12\n", {}, {}},
      {"white space around", "\n\n  \t 1 2 \n\n\n 3 4   \n\n\n\n", {}, {}},
      {"breaks every few points", table_of(runs(300, 3, 2, false)), 0, 1},
      {"breaks of single points", table_of(runs(300, 1, 1, false)), 0, 1},
      {"outside first, then breaks", table_of(runs(400, 5, 60, true)), 0, 1},
      {"a long piece, then outside", table_of(runs(200, 150, 50, false)), 0, 1},
      {"inside only at the end",
       [] {
         std::vector<double> ys(300, 9.0);
         ys[297] = ys[298] = 0.5;
         return table_of(ys);
       }(),
       0, 1},
      {"one point inside in the middle",
       [] {
         std::vector<double> ys(300, 9.0);
         ys[150] = 0.5;
         return table_of(ys);
       }(),
       0, 1},
      {"no point inside", table_of(std::vector<double>(100, 9.0)), 0, 1},
      {"a lone number at the end", table_of(runs(50, 2, 2, true)) + "  77\n\n", 0, 1},
      {"no point", "x 1 2\n", {}, {}},
      {"an x window, x growing", table_of(runs(300, 3, 2, false)), {}, {}, 100, 200},
      {"an x window, x falling and rising", table_of(saw(300, 13), wave(300, 11), 2), {}, {}, 3,
       9},
      {"an x window of single points", table_of(saw(300, 13), wave(300, 11), 2), {}, {}, 6, 7},
      {"a window on both axes", table_of(saw(400, 13), wave(400, 11), 2), 2, 8, 3, 9},
      {"both axes, one number a line", table_of(saw(400, 13), wave(400, 11), 1), 2, 8, 3, 9},
      {"both axes, three numbers a line", table_of(saw(400, 13), wave(400, 11), 3), 2, 8, 3, 9},
      {"both axes, narrow", table_of(saw(400, 17), wave(400, 13), 3), 4, 6, 5, 8},
      {"both axes, the end mid-pair", table_of(saw(200, 13), wave(200, 11), 3) + "5\n", 2, 8,
       3, 9},
      {"both axes, no point inside", table_of(saw(200, 13), wave(200, 11), 3), 20, 30, 3, 9},
      {"numbers glued by their signs",
       [] {
         std::string t = "0 1";
         for (int i = 0; i < 400; ++i) t += (i % 3 == 0 ? "+" : "-") + std::to_string(i % 9);
         return t + "-1e-1+2e+0\n5 6\n";
       }(),
       -3, 3, 1, 7},
      {"a text as long as many chunks",
       table_of(runs(40, 3, 2, false)) + "4 " + std::string(3000, 'n') + " 5 6\n", 0, 1},
      {"a text of hexadecimal digits as long as many chunks",
       table_of(runs(40, 3, 2, false)) + "4 " + std::string(3000, 'a') + "\n", 0, 1},
      {"a text of many chunks that may begin a number",
       table_of(runs(40, 3, 2, false)) + "4 " + std::string(3000, '7') + "e+" +
           std::string(50, 'x') + "\n",
       0, 1},
  };
  for (const auto& c : cases) {
    plotwright::PlotSettings settings;
    settings.x.step = 10;
    settings.y.step = 0.5;
    settings.print_numbers = true;
    settings.y.min = c.ymin;
    settings.y.max = c.ymax;
    settings.x.min = c.xmin;
    settings.x.max = c.xmax;
    const std::string whole = drawings(c.table, settings, {.reread_size = UINT64_MAX});
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{128},
                                    std::size_t{1} << 18}) {
      for (const unsigned threads : {1u, 3u, 8u}) {
        const std::string chunked =
            drawings(c.table, settings,
                     {.reread_size = 0, .chunk_size = chunk, .threads = threads});
        EXPECT_TRUE(chunked == whole) << c.name << ", chunks of " << chunk << " on " << threads
                                      << " threads:\n"
                                      << chunked.substr(0, 2000) << "\nin one pass:\n"
                                      << whole.substr(0, 2000);
      }
    }
  }
}

// The second pass finds the numbers of the first in every chunk, or says
// that the file changed; an error of the source comes out as it is.
TEST(TableChunks, RefuseATableThatChangedBetweenThePasses) {
  const std::string before = table_of(runs(100, 3, 2, false));
  const auto read_with = [&](const std::string& second) {
    bool first_pass = true;
    plotwright::TableSource source;
    source.size = before.size();
    source.read = [&](std::uint64_t offset, char* to, std::size_t size) {
      const std::string& text = first_pass ? before : second;
      if (text.empty()) throw common::Error("Can not read input file");
      if (offset >= text.size()) return std::size_t{0};
      const std::size_t n = std::min<std::size_t>(size, text.size() - offset);
      text.copy(to, n, static_cast<std::size_t>(offset));
      return n;
    };
    source.check = [] {};
    try {
      plotwright::ChunkReading r =
          plotwright::read_in_chunks(source, {.chunk_size = 64, .threads = 4}, {});
      first_pass = false;
      plotwright::visit_chunks(r.table, [](plotwright::PointSpan) {});
    } catch (const common::Error& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  };
  std::string fewer = before;
  fewer[fewer.find("\n2 ")] = ' ';   // two numbers become one line's
  std::string joined = before;
  joined[joined.find(" ", 40)] = '0';  // two numbers become one
  EXPECT_EQ(read_with(before), "(no error)");
  EXPECT_EQ(read_with(fewer), "(no error)");  // the same numbers, fewer lines
  EXPECT_EQ(read_with(joined), "Input file changed while it was read");
  EXPECT_EQ(read_with(before.substr(0, before.size() - 10)),
            "Input file changed while it was read");
  EXPECT_EQ(read_with(""), "Can not read input file");
}

// The chunks that the first pass joins hold its promises; chunks whose
// pairing or order is not that of one pass stop the second pass before it
// reads a byte.
TEST(TableChunks, ChunksThatAreNotJoinedAsOnePassStopTheSecondPass) {
  const std::string text = table_of(runs(200, 3, 2, false)) + "7\n" + table_of(runs(50, 1, 1, true));
  plotwright::TableSource source;
  source.size = text.size();
  source.read = [&text](std::uint64_t offset, char* to, std::size_t size) {
    if (offset >= text.size()) return std::size_t{0};
    const std::size_t n = std::min<std::size_t>(size, text.size() - offset);
    text.copy(to, n, static_cast<std::size_t>(offset));
    return n;
  };
  source.check = [] {};
  const plotwright::ChunkReading reading =
      plotwright::read_in_chunks(source, {.chunk_size = 50, .threads = 3}, {});
  ASSERT_GT(reading.table.chunks.size(), 4u);
  EXPECT_TRUE(plotwright::chunks_joined(reading.table));
  const auto broken = [&reading](const auto& breaking) {
    plotwright::ChunkedTable table = reading.table;
    breaking(table.chunks);
    return table;
  };
  using Chunks = std::vector<plotwright::ChunkStart>;
  const plotwright::ChunkedTable cases[] = {
      broken([](Chunks& c) { c[3].has_open_x = !c[3].has_open_x; }),
      broken([](Chunks& c) { ++c[2].before.count; }),
      broken([](Chunks& c) { c[2].before.last_count = 1; }),
      broken([](Chunks& c) { ++c[1].numbers; }),
      broken([](Chunks& c) { std::swap(c[1], c[2]); }),
      broken([](Chunks& c) { c[1].stops = true; }),
      broken([](Chunks& c) { c[2].end = c[2].start - 1; }),
  };
  for (const plotwright::ChunkedTable& table : cases) EXPECT_FALSE(plotwright::chunks_joined(table));
  if (!common::checks_on) GTEST_SKIP() << "built without PLOTWRIGHT_CHECKS";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const plotwright::ChunkedTable& table : cases) {
    EXPECT_DEATH(plotwright::visit_chunks(table, [](plotwright::PointSpan) {}),
                 "check failed at .*chunk_draw\\.cpp:[0-9]+: chunks_joined\\(table\\)");
  }
}

// A format whose row says that it takes the chunked curve draws a table read
// in chunks on the threads; any other reads it again on the calling thread.
TEST(TableChunks, TheFormatsThatTakeTheChunkedCurveDrawOnTheThreads) {
  const std::string text = table_of(runs(2000, 7, 3, false));
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> read_elsewhere{false};
  plotwright::TableSource source;
  source.size = text.size();
  source.read = [&](std::uint64_t offset, char* to, std::size_t size) {
    if (std::this_thread::get_id() != caller) read_elsewhere = true;
    if (offset >= text.size()) return std::size_t{0};
    const std::size_t n = std::min<std::size_t>(size, text.size() - offset);
    text.copy(to, n, static_cast<std::size_t>(offset));
    return n;
  };
  source.check = [] {};
  plotwright::ChunkReading reading =
      plotwright::read_in_chunks(source, {.chunk_size = 256, .threads = 4}, {});
  plotwright::PointSource points;
  points.count = reading.point_count;
  points.bounds = *reading.bounds;
  points.chunked = std::move(reading.table);
  const plotwright::PlotPlan plan = plotwright::plan_plot({}, points);
  for (const plotwright::FormatRow& format : plotwright::format_rows()) {
    read_elsewhere = false;
    test_streams::output_of([&](common::Output& out) { format.write(out, plan, {}); });
    EXPECT_EQ(read_elsewhere.load(), format.chunked_curve) << format.name;
  }
}

}  // namespace

namespace {

// The output of every format of a plot of `tables`, each read with
// `options`, with the names `names`.
std::string drawings_of_tables(const std::vector<std::string>& tables,
                               const std::vector<std::string>& names,
                               const plotwright::ReadOptions& options) {
  std::vector<std::FILE*> files;
  std::vector<plotwright::PointTable> read;
  read.reserve(tables.size());
  for (const std::string& table : tables) {
    files.push_back(test_streams::reading(table));
    common::Input in = common::make_input(files.back());
    read.push_back(plotwright::read_points(in, options));
  }
  std::vector<const plotwright::PointSource*> sources;
  for (const plotwright::PointTable& t : read) sources.push_back(&t.points);
  plotwright::PlotSettings settings;
  settings.y.min = 1;
  settings.y.max = 8;
  settings.curve_names = names;
  const plotwright::PlotPlan plan = plotwright::plan_plot(settings, sources);
  const std::string text = test_streams::output_of([&](common::Output& out) {
    for (const plotwright::FormatRow& format : plotwright::format_rows()) {
      out.put(format.name);
      out.put('\n');
      format.write(out, plan, {});
    }
  });
  for (std::FILE* f : files) std::fclose(f);
  return text;
}

}  // namespace

// Several curves read in chunks draw as the same curves held: each curve
// begins in the state of a curve of its own (a break, a colour, a layer),
// whatever the curve before it left.
TEST(TableChunks, SeveralCurvesDrawAsOnePassDoes) {
  const std::vector<std::string> tables = {table_of(saw(300, 13), wave(300, 11), 3),
                                           table_of(runs(200, 3, 2, true)),
                                           table_of(wave(100, 7), saw(100, 9), 1)};
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{}, std::vector<std::string>{"a", "b", "c"}}) {
    const std::string whole = drawings_of_tables(tables, names, {.reread_size = UINT64_MAX});
    EXPECT_NE(whole.find("\ncolor 94 pline"), std::string::npos);
    for (const std::size_t chunk : {std::size_t{7}, std::size_t{1} << 18}) {
      const std::string chunked = drawings_of_tables(
          tables, names, {.reread_size = 0, .chunk_size = chunk, .threads = 3});
      EXPECT_TRUE(chunked == whole) << "chunks of " << chunk << ":\n"
                                    << chunked.substr(0, 3000) << "\nin one pass:\n"
                                    << whole.substr(0, 3000);
    }
  }
}
