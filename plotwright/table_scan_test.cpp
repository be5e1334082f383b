#include "table_scan.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// What a reading gives: the pairs bit for bit and the facts of the table's end.
struct Reading {
  std::string pairs;
  plotwright::TableEnd end;
  std::uint64_t points = 0;
};

// Reads `table` given `piece` bytes at a time, as a stream's blocks come: what
// a range leaves unread goes in front of the next piece.
Reading read_in_pieces(const std::string& table, std::size_t piece) {
  Reading r;
  plotwright::TableScan s;
  auto on_pair = [&r](double x, double y) {
    r.pairs.append(reinterpret_cast<const char*>(&x), sizeof x);
    r.pairs.append(reinterpret_cast<const char*>(&y), sizeof y);
  };
  std::string held;  // the bytes not yet taken
  std::size_t given = 0;
  for (;;) {
    const std::size_t more = std::min(piece, table.size() - given);
    held.append(table, given, more);
    given += more;
    const bool final = given == table.size();
    const std::string buffer = held + std::string(common::input_padding, '\0');
    const char* const first = buffer.data();
    const char* const stop = plotwright::scan_table(first, first + held.size(), final, s, on_pair);
    if (s.stopped) {
      s.end.text = plotwright::text_from(table.data() + s.end.offset, table.data() + table.size(),
                                         false);
      break;
    }
    s.first_offset += static_cast<std::uint64_t>(stop - first);
    held.erase(0, static_cast<std::size_t>(stop - first));
    if (final) break;
  }
  plotwright::finish_table(s);
  r.end = s.end;
  r.points = s.points;
  return r;
}

// The table's grammar reads a table given in pieces of any size as it reads it
// whole: pairs, the place and text of its end, the counts of numbers per line.
TEST(ScanTable, ReadsPiecesAsOneRange) {
  const std::string tables[] = {
      "1 2\n3 4\n",
      "12345.678 -0.000123\n9e-3 1e+5\n",    // numbers across edges
      "1 2\n3 4\n5\n",                        // an odd count
      "1 2\n3 4\n5 x y\n",                    // ending mid-pair at a text
      "1 2\n3 4\n# the end, a long text of more than forty bytes\n",
      "1 2\nnan nan\n-inf 3\n4 5\n",          // a nan pair, an infinity
      "1 2\r\n3 4\r\n\r\n5 6\r\n",            // CR LF
      "1 2 3\n4 5 6\n7 8 9\n10 11 12\n",      // a column table
      "0 0\n1 1e999\n2 2\n3 -1e999\n",        // breaks of the curve
      "1e+ 2 3-4 0x1p3 5 infinity 6",         // numbers that run into others
      "  \n\n   7 \n 8 \n\t9",                  // a lone number after blank lines
      "1 2 3 4\xEF\xBB\xBF",                    // a text right after a number
      // texts that begin as numbers do, and end as no number
      "1 2 3 1e+x", "1 2 3 0x1fp-x 5", "1 2 3 -. 4", "1 2 nanx", "1 2 infinix 3", "1 2 3 1.2.3",
      "1 2 3 0x1e+5", "1 2 3 +-1", "1 2 3 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
      "1 2 3 0xABCDEFG", "1 2 3 123456789012345678901234567890e+q",
  };
  for (const std::string& table : tables) {
    const Reading whole = read_in_pieces(table, table.size() + 1);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{128},
                                    std::size_t{1} << 18}) {
      const Reading r = read_in_pieces(table, piece);
      const std::string where = "piece " + std::to_string(piece) + ": " + table;
      EXPECT_TRUE(r.pairs == whole.pairs) << where;
      EXPECT_EQ(r.points, whole.points) << where;
      EXPECT_EQ(r.end.stop, whole.end.stop) << where;
      EXPECT_EQ(r.end.line, whole.end.line) << where;
      EXPECT_EQ(r.end.column, whole.end.column) << where;
      EXPECT_EQ(r.end.offset, whole.end.offset) << where;
      EXPECT_EQ(r.end.text, whole.end.text) << where;
      EXPECT_EQ(r.end.numbers, whole.end.numbers) << where;
      EXPECT_EQ(r.end.number_lines, whole.end.number_lines) << where;
      EXPECT_EQ(r.end.numbers_per_line, whole.end.numbers_per_line) << where;
    }
  }
}

// A range that is not the input's last leaves a run that reaches its end for
// a longer range only while the run may still begin a number; a text that can
// be no number stops the reading where it begins, whatever follows.
TEST(ScanTable, StopsAtATextThatCanBeNoNumberWhateverFollows) {
  const struct {
    const char* range;
    bool stops;
    std::ptrdiff_t stop = 4;  // where the reading ends
  } cases[] = {
      {"1 2 aaaaaaaa", true},   {"1 2 nnnn", true},       {"1 2 -x", true},
      {"1 2 1.2.x", true, 7},   {"1 2 0x1g", true, 7},    {"1 2 1e+5x", true, 8},
      {"1 2 1e+", false},       {"1 2 1111", false},      {"1 2 0x1fp-", false},
      {"1 2 -", false},         {"1 2 infin", false},     {"1 2 na", false},
      {"1 2 .", false},         {"1 2 -.5e", false},      {"1 2 aaaa\x01", true},
      {"1 2 1.2.", false, 7},
      // No digit before the exponent: no number, whatever digits follow.
      {"1 2 e5", true},         {"1 2 -.e1", true},       {"1 2 +E", true},
      {"1 2 0xp1", true},       {"1 2 0x.p", true, 7},    {"1 2 0X.", false},
  };
  for (const auto& c : cases) {
    const std::string buffer = c.range + std::string(common::input_padding, '\0');
    plotwright::TableScan s;
    auto no_pairs = [](double, double) {};
    const char* const last = buffer.data() + std::strlen(c.range);
    const char* const stop = plotwright::scan_table(buffer.data(), last, false, s, no_pairs);
    EXPECT_EQ(s.stopped, c.stops) << c.range;
    EXPECT_EQ(stop - buffer.data(), c.stop) << c.range;
  }
}

// The facts of the whole reading, for a few of the tables above.
TEST(ScanTable, FindsThePlaceOfTheEnd) {
  const struct {
    std::string table;
    plotwright::TableEnd::Stop stop;
    std::uint64_t line, column, numbers, points;
    std::string text;
  } cases[] = {
      {"1 2\n3 4\n5 x y\n", plotwright::TableEnd::Stop::not_a_number, 3, 3, 5, 2, "x y"},
      {"1 2\r\n3 4\r\n\r\n5 6\r\n", plotwright::TableEnd::Stop::input_end, 5, 1, 6, 3, ""},
      {"  \n\n   7 \n 8 \n\t9", plotwright::TableEnd::Stop::lone_number, 5, 2, 3, 1, "9"},
      {"1e+ 2 3-4 0x1p3 5 infinity", plotwright::TableEnd::Stop::lone_number, 1, 19, 7, 3,
       "infinity"},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}}) {
      const Reading r = read_in_pieces(c.table, piece);
      EXPECT_EQ(r.end.stop, c.stop) << c.table;
      EXPECT_EQ(r.end.line, c.line) << c.table;
      EXPECT_EQ(r.end.column, c.column) << c.table;
      EXPECT_EQ(r.end.numbers, c.numbers) << c.table;
      EXPECT_EQ(r.points, c.points) << c.table;
      EXPECT_EQ(r.end.text, c.text) << c.table;
    }
  }
}

}  // namespace
