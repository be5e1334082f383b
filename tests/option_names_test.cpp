// The option tables of all programs: a row matches every argument that begins
// with its name, so a name that is the start of another would take that
// other's arguments too (with `w` and `wx`, wx=5 would also set the width).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pairsift/command_line.hpp"
#include "plotwright/command_line.hpp"
#include "tablesift/command_line.hpp"

namespace {

// The first pair of names of which the first is the start of the second.
std::optional<std::string> first_clash(const std::vector<std::string_view>& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = 0; j < names.size(); ++j) {
      if (i != j && names[j].starts_with(names[i])) {
        return std::string(names[i]) + " starts " + std::string(names[j]);
      }
    }
  }
  return std::nullopt;
}

template <class Settings>
std::vector<std::string_view> names_of(const common::Program<Settings>& program) {
  std::vector<std::string_view> names;
  for (const common::OptionRow<Settings>& row : program.options) names.emplace_back(row.name);
  return names;
}

TEST(OptionNames, TheCheckFindsANameThatStartsAnother) {
  const struct {
    std::vector<std::string_view> names;
    std::optional<std::string> clash;
  } cases[] = {
      {{"w", "wx"}, "w starts wx"},
      {{"xmax", "h", "x"}, "x starts xmax"},
      {{"of", "of"}, "of starts of"},
      {{"if", "of", "xmin", "xmax"}, std::nullopt},
      // Why the plot's place and scale are ox, oy, sx, sy: offset and
      // width would be taken by of and w.
      {{"of", "w", "offset"}, "of starts offset"},
      {{"of", "w", "width"}, "w starts width"},
      {{"of", "w", "h", "ox", "oy", "sx", "sy", "grid", "frame", "edge", "units"}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(first_clash(c.names), c.clash);
}

TEST(OptionNames, NoNameOfAProgramStartsAnother) {
  EXPECT_EQ(first_clash(names_of(plotwright::program())), std::nullopt);
  EXPECT_EQ(first_clash(names_of(pairsift::program())), std::nullopt);
  EXPECT_EQ(first_clash(names_of(tablesift::program())), std::nullopt);
}

// The names of the tick options are in plotwright's table; the names that
// came to mind first would take others' arguments or give theirs away.
TEST(OptionNames, TheTickOptionsHaveNamesOfTheirOwn) {
  const std::vector<std::string_view> names = names_of(plotwright::program());
  for (const std::string_view chosen : {"auto", "log", "dm"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), chosen), names.end()) << chosen;
  }
  for (const std::string_view ruled_out : {"offset", "width", "height", "x", "d", "f", "t", "e"}) {
    std::vector<std::string_view> with = names;
    with.push_back(ruled_out);
    EXPECT_NE(first_clash(with), std::nullopt) << ruled_out;
  }
}

}  // namespace
