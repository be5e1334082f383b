#include "point_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "error.hpp"
#include "test_streams.hpp"

namespace {

struct Read {
  std::vector<std::pair<double, double>> points;
  plotwright::PlotWindow bounds;
  std::uint64_t count;
  std::vector<std::string> warnings;
  bool operator==(const Read& r) const {
    return r.count == count && r.warnings == warnings && same_bits(r.points) &&
           std::memcmp(&r.bounds, &bounds, sizeof bounds) == 0;
  }
  bool same_bits(const std::vector<std::pair<double, double>>& p) const {
    return p.size() == points.size() &&
           (p.empty() || std::memcmp(p.data(), points.data(), p.size() * sizeof p[0]) == 0);
  }
};

// The ways a table reaches the reader: a stream whose points are held, a
// regular file read in chunks of `chunk` bytes on `threads` threads, and a
// text in memory.
struct Way {
  enum Kind { held, chunks, text } kind = held;
  std::size_t chunk = 0;
  unsigned threads = 1;
};

std::string way_name(const Way& way) {
  if (way.kind != Way::chunks) return way.kind == Way::held ? "held" : "text";
  return "chunks of " + std::to_string(way.chunk) + " on " + std::to_string(way.threads) +
         " threads";
}

Read read_one(const std::string& table, const Way& way, std::uint64_t max_points = INT32_MAX) {
  std::FILE* f = way.kind == Way::text ? nullptr : test_streams::reading(table);
  common::Input in = f != nullptr ? common::make_input(f) : common::make_text_input(table);
  plotwright::ReadOptions options{.reread_size = way.kind == Way::chunks ? 0 : UINT64_MAX,
                                  .max_points = max_points};
  if (way.kind == Way::chunks) {
    options.chunk_size = way.chunk;
    options.threads = way.threads;
  }
  Read r;
  try {
    const plotwright::PointTable t = plotwright::read_points(in, options);
    EXPECT_EQ(t.points.chunked.has_value(), way.kind == Way::chunks);
    plotwright::visit_source(t.points, [&r](plotwright::PointSpan s) {
      for (std::size_t i = 0; i < s.count; ++i) r.points.emplace_back(s.x[i], s.y[i]);
    });
    r.count = t.points.count;
    r.bounds = t.points.bounds;
    r.warnings = plotwright::table_warnings(t.end, t.points.count);
  } catch (...) {
    if (f != nullptr) std::fclose(f);
    throw;
  }
  if (f != nullptr) std::fclose(f);
  return r;
}

// The ways other than holding the points. Chunks of 1 and 7 bytes only for
// tables of up to 64 KiB: beyond that they take long and show nothing more.
std::vector<Way> other_ways(const std::string& table) {
  std::vector<Way> ways = {{Way::text}, {Way::chunks, std::size_t{1} << 18, 1},
                           {Way::chunks, 128, 4}, {Way::chunks, std::size_t{1} << 18, 4}};
  if (table.size() <= (1 << 16)) {
    ways.push_back({Way::chunks, 1, 4});
    ways.push_back({Way::chunks, 7, 3});
  }
  return ways;
}

// The reading of `table`, the same in every way, errors included.
Read read(const std::string& table, std::uint64_t max_points = INT32_MAX) {
  const Read r = read_one(table, {Way::held}, max_points);
  for (const Way& way : other_ways(table)) {
    EXPECT_TRUE(read_one(table, way, max_points) == r)
        << way_name(way) << ": " << table.substr(0, 80);
  }
  return r;
}

using Points = std::vector<std::pair<double, double>>;

TEST(ReadPoints, PairsNumbersInTheirOrderWhateverTheLines) {
  const struct {
    const char* table;
    Points points;
  } cases[] = {
      {"1 2 3\n4 5 6\n", {{1, 2}, {3, 4}, {5, 6}}},
      {"1 2\n3 4\n5\n", {{1, 2}, {3, 4}}},
      {"1 2\n3 4\nend\n5 6\n", {{1, 2}, {3, 4}}},
      {"\r\n\t 1\t2\r\n\r\n  3   4 \r\n", {{1, 2}, {3, 4}}},
      {"1\n2\n3\n4", {{1, 2}, {3, 4}}},
      {"1 1\n1 1\n", {{1, 1}, {1, 1}}},
      {"1e+ 2 3 4", {{1, 2}, {3, 4}}},
      {"1 2 3 4nan", {{1, 2}, {3, 4}}},
  };
  for (const auto& c : cases) {
    const Read r = read(c.table);
    EXPECT_EQ(r.points, c.points) << c.table;
    EXPECT_EQ(r.count, c.points.size()) << c.table;
  }
}

TEST(ReadPoints, FindsTheBounds) {
  const Read r = read("2 5\n1 5\n3 5\n");
  EXPECT_EQ(r.count, 3u);
  EXPECT_EQ(r.bounds.x.min, 1);
  EXPECT_EQ(r.bounds.x.max, 3);
  EXPECT_EQ(r.bounds.y.min, 5);
  EXPECT_EQ(r.bounds.y.max, 5);
}

TEST(ReadPoints, KeepsNonFinitePairsOutOfTheBounds) {
  const Read r = read("nan 7\n2 -inf\n3 4\n1e999 1\n5 6\n-5 nan\n");
  EXPECT_EQ(r.count, 6u);
  EXPECT_TRUE(std::isnan(r.points[0].first));
  EXPECT_EQ(r.points[3].first, INFINITY);
  EXPECT_EQ(r.bounds.x.min, 3);
  EXPECT_EQ(r.bounds.x.max, 5);
  EXPECT_EQ(r.bounds.y.min, 4);
  EXPECT_EQ(r.bounds.y.max, 6);
}

TEST(ReadPoints, HoldsALongTableInOrder) {
  std::string table;
  for (int i = 0; i < 200000; ++i) table += std::to_string(i) + " " + std::to_string(-i) + "\n";
  const Read r = read(table);
  ASSERT_EQ(r.count, 200000u);
  EXPECT_EQ(r.points[123456], std::make_pair(123456.0, -123456.0));
  EXPECT_EQ(r.bounds.x.max, 199999);
  EXPECT_EQ(r.bounds.y.min, -199999);
}

// Runs of characters longer than a block of the input, across its edges: the
// reader waits for the whole run before it reads a number in it.
TEST(ReadPoints, ReadsNumbersLongerThanABlock) {
  const std::size_t block = common::input_block_size;
  const std::string zeros(block + 3, '0');
  const struct {
    std::string table;
    Points points;
  } cases[] = {
      {"1 2 1." + zeros + "1 4\n", {{1, 2}, {1, 4}}},
      {std::string(block - 2, ' ') + "5 " + zeros + "7 1 2", {{5, 7}, {1, 2}}},
      {std::string(block - 1, ' ') + "-1e-" + zeros + "3 8 0 0", {{-1e-3, 8}, {0, 0}}},
      {"1 2 3 " + std::string(2 * block, '9') + "x 5 6", {{1, 2}, {3, INFINITY}}},
      {std::string(block - 1, '\n') + "inf" + std::string(block, ' ') + "4 5 6",
       {{INFINITY, 4}, {5, 6}}},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.table).points, c.points) << c.table.substr(0, 20);
}

// Numbers of megabytes, longer than a run the reader holds, in every way:
// read on a block at a time, with the value strtod gives the whole text, the
// same text shown for a lone number and the same place of a text behind one.
TEST(ReadPoints, ReadsNumbersOfMegabytesAsStrtodReadsTheirText) {
  constexpr std::size_t n = 1'000'000;
  const std::string zeros(n, '0');
  const std::string numbers[] = {
      std::string(n, '1'),
      "-0." + zeros + "1e" + std::to_string(n - 10),
      "1.2345" + std::string(n, '6') + "e-10",
      "1e" + zeros + "5",
      "1e-" + std::string(n, '9'),
      std::string(n, '9') + "e-" + zeros + std::to_string(n + 300),
      "0x1." + std::string(n, 'f') + "p-3",
  };
  for (const std::string& number : numbers) {
    const double value = std::strtod(number.c_str(), nullptr);
    const std::string where = number.substr(0, 20) + "..." + number.substr(number.size() - 20);
    // The number as a y, an x, and a lone last x.
    EXPECT_TRUE(read("1 2\n3 " + number + " 5 6\n").same_bits({{1, 2}, {3, value}, {5, 6}}))
        << where;
    EXPECT_TRUE(read(number + " 4\n5 6").same_bits({{value, 4}, {5, 6}})) << where;
    const Read lone = read("1 2\n3 4 " + number);
    EXPECT_TRUE(lone.same_bits({{1, 2}, {3, 4}})) << where;
    ASSERT_EQ(lone.warnings.size(), 1u) << where;
    EXPECT_NE(lone.warnings[0].find("column 5: `" + number.substr(0, 40) + "...` is a number"),
              std::string::npos)
        << lone.warnings[0];
  }
  // Digits then a letter: the table ends at the letter.
  const Read letter = read("1 2 3 4 5 " + std::string(n, '7') + "x 5 6");
  EXPECT_TRUE(letter.same_bits({{1, 2}, {3, 4}, {5, HUGE_VAL}}));
  ASSERT_EQ(letter.warnings.size(), 1u);
  EXPECT_NE(letter.warnings[0].find("column " + std::to_string(n + 11) + ": `x 5 6` is not"),
            std::string::npos)
      << letter.warnings[0];
}

// The second reading of a file compares what it finds with the first.
TEST(ReadPoints, RefusesAFileThatChangedBeforeItsSecondReading) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"1 2\n3 4\n", "1 2\n3 4\n5 6\n"},  // longer
      {"1 2\n3 4\n", "12 34 56"},          // the same size, fewer numbers
      {"1 2\n3 4\n", "1 2\n3\n"},          // shorter
  };
  for (const auto& c : cases) {
    std::FILE* f = test_streams::reading(c.before);
    common::Input in = common::make_input(f);
    const plotwright::PointTable t = plotwright::read_points(in, {.reread_size = 0});
    ASSERT_TRUE(t.points.chunked.has_value());
    std::FILE* again = std::freopen(nullptr, "w+", f);
    ASSERT_EQ(again, f);
    std::fputs(c.after, f);
    std::fflush(f);
    std::string message = "(no error)";
    try {
      plotwright::visit_source(t.points, [](plotwright::PointSpan) {});
    } catch (const common::Error& e) {
      message = e.what();
    }
    EXPECT_EQ(message, "Input file changed while it was read") << c.after;
    std::fclose(f);
  }
}

std::string refusal_one(const std::string& table, const Way& way, std::uint64_t max_points) {
  try {
    read_one(table, way, max_points);
  } catch (const common::Error& e) {
    return e.what();
  }
  return "(no error)";
}

std::string refusal(const std::string& table, std::uint64_t max_points = INT32_MAX) {
  const std::string message = refusal_one(table, {Way::held}, max_points);
  for (const Way& way : other_ways(table)) {
    EXPECT_EQ(refusal_one(table, way, max_points), message) << way_name(way);
  }
  return message;
}

TEST(ReadPoints, SaysWhereAndWhyATableWithoutTwoPointsStopped) {
  const char* const empty = "Input file is empty\n";
  const char* const one = "Amount of points must be two or greater\n";
  const struct {
    std::string table;
    std::string message;
  } cases[] = {
      {"", std::string(empty) + "the input holds no characters"},
      {"   \n\t", std::string(empty) + "the input holds only white space"},
      {"7", std::string(empty) + "the input ends after a single number"},
      {"\n 7 \n\n", std::string(empty) + "the input ends after a single number"},
      {"x y\n1 2\n3 4\n", std::string(empty) + "line 1, column 1: `x y` is not a number"},
      {"1,5 2,5\n", std::string(empty) + "line 1, column 2: `,5 2,5` is not a number"},
      {"\n# Curve 0 of 1, 100 points\n",
       std::string(empty) + "line 2, column 1: `# Curve 0 of 1, 100 points` is not a number"},
      {"\xEF\xBB\xBF" "1 2\n3 4\n", std::string(empty) + "the table begins with a UTF-8 byte order mark"},
      {"\xFF\xFE" "1\0 \0" "2\0", std::string(empty) + "the table begins with a UTF-16 byte order mark"},
      {std::string("1\0 \0" "2\0", 5), std::string(empty) + "line 1, column 2: `\\x00 \\x002` is not a number"},
      {"\r\n  \t-\r\n", std::string(empty) + "line 2, column 4: `-` is not a number"},
      // Long texts are cut after 40 bytes, at a whole character.
      {"1 " + std::string(39, 'a') + "\xC3\xA4" "bc\n",
       std::string(empty) + "line 1, column 3: `" + std::string(39, 'a') + "...` is not a number"},
      {"1 2\n", std::string(one) + "the input ends after one point"},
      {"1 2\n3 x\n", std::string(one) + "line 2, column 3: `x` is not a number"},
      // gnuplot's table: its third column, a text, ends the table after one point.
      {"-10  0.544021  i\n-9.79798  0.364599  i\n",
       std::string(one) + "line 1, column 16: `i` is not a number"},
      {"1 2 3", std::string(one) + "line 1, column 5: `3` is a number without a partner"},
      {"1 2\n\n\n  3  \n", std::string(one) + "line 4, column 3: `3` is a number without a partner"},
      {"nan 1\n2 inf\n", "Input file has no point with finite x and y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal(c.table), c.message) << c.table;
  }
}

std::vector<std::string> warnings(const std::string& table) { return read(table).warnings; }

const std::string columns_warning(int lines, int numbers) {
  return "each of the " + std::to_string(lines) + " lines holds " + std::to_string(numbers) +
         " numbers, and numbers are paired in the order they stand, not by column: take two "
         "columns with tablesift (tablesift if=TABLE of=POINTS x=1 y=2)";
}

TEST(TableWarnings, TellWhereATableNotReadWholeEnds) {
  using Texts = std::vector<std::string>;
  const struct {
    std::string table;
    Texts warnings;
  } cases[] = {
      // Read to the end, or to white space only: nothing to say.
      {"1 2\n3 4\n", {}},
      {"1 2\n3 4\n \r\n\t\n", {}},
      {"1 2 3 4", {}},
      {"1\n2\n3\n4\n5\n6\n", {}},
      {"1 2 3 4 5 6\n", {}},
      {"1 2\n3 4\nend\n5 6\n",
       {"the table ends at line 3, column 1: `end` is not a number; 2 points were read; 8 of 16 "
        "bytes of the input were left unread"}},
      {"1 2\n3 4\n5\n",
       {"the table ends at line 3, column 1: `5` is a number without a partner; 2 points were "
        "read; 2 of 10 bytes of the input were left unread"}},
      {"1 2\n3 4\n5 x\n",
       {"the table ends at line 3, column 3: `x` is not a number; 2 points were read; 2 of 12 "
        "bytes of the input were left unread"}},
      {"1 2\n3 4 # the end\n",
       {"the table ends at line 2, column 5: `# the end` is not a number; 2 points were read; 10 "
        "of 18 bytes of the input were left unread"}},
      // Column tables.
      {"1\t2\t3\n4\t5\t6\n", {columns_warning(2, 3)}},
      {"1 2 3 4\n5 6 7 8\n\n9 10 11 12\n", {columns_warning(3, 4)}},
      {"1 2 3\n4 5 6\n7 8 9\n",
       {"the table ends at line 3, column 5: `9` is a number without a partner; 4 points were "
        "read; 2 of 18 bytes of the input were left unread",
        columns_warning(3, 3)}},
      {"1 2 3\n4 5 6 7 8\n", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(warnings(c.table), c.warnings) << c.table;
  }
}

// The place and the text of a table's end hold where the input moves past a
// block of the buffer, and for lines longer than a block.
TEST(TableWarnings, PlaceTheEndBeyondTheFirstBlock) {
  std::string table;
  int lines = 0;
  while (table.size() < common::input_block_size - 3) {
    table += "1 2\n";
    ++lines;
  }
  const struct {
    std::string tail;
    std::string place;
  } cases[] = {
      {"5", "column 1: `5` is a number without a partner"},
      {"5 end", "column 3: `end` is not a number"},
      {"end", "column 1: `end` is not a number"},
      {"5" + std::string(common::input_block_size, ' '), "column 1: `5` is a number without a partner"},
  };
  for (const auto& c : cases) {
    // Every place of the end's text across the edge of the first block.
    for (std::size_t shift = 0; shift < 8; ++shift) {
      const std::string t = std::string(shift, ' ') + table + c.tail + "\n";
      const std::vector<std::string> w = warnings(t);
      ASSERT_EQ(w.size(), 1u) << shift;
      EXPECT_TRUE(w[0].starts_with("the table ends at line " + std::to_string(lines + 1) + ", " +
                                   c.place + "; "))
          << w[0];
    }
  }
}

// The limit on the amount of points, made small: as many pairs as it allows
// are read, one more is refused, whatever the pairs hold and wherever the
// blocks of points end.
TEST(ReadPoints, RefusesMorePointsThanTheLimit) {
  const auto pairs = [](int n, const char* pair) {
    std::string table;
    for (int i = 0; i < n; ++i) table += pair;
    return table;
  };
  constexpr int block = static_cast<int>(plotwright::points_per_block);
  const struct {
    std::string table;
    std::int32_t limit;
    const char* refusal;  // empty: read
    int count;
  } cases[] = {
      {pairs(3, "1 2\n"), 3, "", 3},
      {pairs(4, "1 2\n"), 3, "Amount of points is too large", 0},
      {pairs(3, "1 2\n") + "nan 1\n", 3, "Amount of points is too large", 0},
      {pairs(3, "1 2\n") + "5", 3, "", 3},
      {pairs(2, "1 2\n"), 2, "", 2},
      {pairs(3, "1 2\n"), 2, "Amount of points is too large", 0},
      {pairs(block + 1, "1 2\n"), block + 1, "", block + 1},
      {pairs(block + 2, "1 2\n"), block + 1, "Amount of points is too large", 0},
      {pairs(block, "3 4 "), block - 1, "Amount of points is too large", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit) + " points at most, table of " +
                 std::to_string(c.table.size()) + " bytes");
    if (*c.refusal) {
      EXPECT_EQ(refusal(c.table, static_cast<std::uint64_t>(c.limit)), c.refusal);
    } else {
      EXPECT_EQ(read(c.table, static_cast<std::uint64_t>(c.limit)).count,
                static_cast<std::uint64_t>(c.count));
    }
  }
}

}  // namespace
