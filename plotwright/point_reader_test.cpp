#include "point_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "error.hpp"
#include "test_streams.hpp"

namespace {

struct Read {
  std::vector<std::pair<double, double>> points;
  plotwright::PlotWindow bounds;
  int count;
};

Read read(const std::string& table, std::int32_t max_points = INT32_MAX) {
  std::FILE* f = test_streams::reading(table);
  common::Input in = common::make_input(f);
  Read r;
  try {
    const plotwright::PointTable t = plotwright::read_points(in, max_points);
    for (const plotwright::Point* p = t.points.head; p; p = p->next) {
      r.points.emplace_back(p->x, p->y);
    }
    r.count = t.points.point_count;
    r.bounds = t.bounds;
  } catch (...) {
    std::fclose(f);
    throw;
  }
  std::fclose(f);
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
    EXPECT_EQ(r.count, static_cast<int>(c.points.size())) << c.table;
  }
}

TEST(ReadPoints, FindsTheBounds) {
  const Read r = read("2 5\n1 5\n3 5\n");
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.bounds.x.min, 1);
  EXPECT_EQ(r.bounds.x.max, 3);
  EXPECT_EQ(r.bounds.y.min, 5);
  EXPECT_EQ(r.bounds.y.max, 5);
}

TEST(ReadPoints, KeepsNonFinitePairsOutOfTheBounds) {
  const Read r = read("nan 7\n2 -inf\n3 4\n1e999 1\n5 6\n-5 nan\n");
  EXPECT_EQ(r.count, 6);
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
  ASSERT_EQ(r.count, 200000);
  EXPECT_EQ(r.points[123456], std::make_pair(123456.0, -123456.0));
  EXPECT_EQ(r.bounds.x.max, 199999);
  EXPECT_EQ(r.bounds.y.min, -199999);
}

std::string refusal(const std::string& table, std::int32_t max_points = INT32_MAX) {
  try {
    read(table, max_points);
  } catch (const common::Error& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(ReadPoints, RefusesTablesWithoutTwoPoints) {
  for (const char* table : {"", "   \n\t", "7", "x y\n1 2\n3 4\n", "1,5 2,5\n"}) {
    EXPECT_EQ(refusal(table), "Input file is empty") << table;
  }
  EXPECT_EQ(refusal("1 2\n3 x\n"), "Amount of points must be two or greater");
  EXPECT_EQ(refusal("nan 1\n2 inf\n"), "Input file has no point with finite x and y");
}

// The limit on the amount of points, made small: as many pairs as it allows
// are read, one more is refused, whatever the pairs hold and wherever the
// blocks of the list end.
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
      EXPECT_EQ(refusal(c.table, c.limit), c.refusal);
    } else {
      EXPECT_EQ(read(c.table, c.limit).count, c.count);
    }
  }
}

}  // namespace
