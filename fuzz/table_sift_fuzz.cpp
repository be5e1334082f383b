// tablesift's conversion of a whole table, the fuzz input, in memory; its
// first byte chooses the settings.
//
// Holds for every table: the conversion ends in a report or in one of its
// errors, never otherwise; every line written is two fields, each "nan" or a
// number that strtod reads to its end; the report counts the lines written;
// and the point table written, converted again, gives itself back (less its
// leading lines of two undefined values, header lines to a table): the
// numbers are copied, never changed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "tablesift/sift.hpp"

namespace {

using fuzz_support::check;

tablesift::SiftSettings settings_of(std::uint8_t b) {
  tablesift::SiftSettings s;
  s.separator = static_cast<tablesift::Separator>(b % 5);
  s.decimal_mark = static_cast<tablesift::DecimalMark>((b / 5) % 3);
  const char* const columns[] = {"1", "2", "3", "x"};
  s.x_column = columns[(b / 15) % 4];
  s.y_column = b & 0x40 ? "3" : "2";
  if (b & 0x80) {
    s.block = 2;
    s.block_given = true;
  }
  return s;
}

bool known_error(const std::string& m) {
  for (const char* start : {"No two columns of numbers found: ", "No row of numbers in ", "Line ",
                            "Block ", "x=", "y="}) {
    if (m.starts_with(start)) return true;
  }
  return false;
}

struct Sifted {
  fuzz_support::MemoryRun run;
  std::vector<std::string> report;
};

Sifted sift(std::string table, const tablesift::SiftSettings& s) {
  Sifted r;
  r.run = fuzz_support::run_in_memory(table, [&](common::Input& in, common::Output& out) {
    r.report = tablesift::sift_table(s, in, out);
  });
  return r;
}

bool is_field(const std::string& f) {
  if (f == "nan") return true;
  if (f.empty()) return false;
  char* end = nullptr;
  std::strtod(f.c_str(), &end);
  return end == f.c_str() + f.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const tablesift::SiftSettings s = settings_of(data[0]);
  const std::string table(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Sifted first = sift(table, s);
  if (first.run.failed) {
    check(known_error(first.run.message), "an unknown error", first.run.message);
    return 0;
  }
  check(!first.report.empty(), "no report");
  const std::string& points = first.run.out;
  std::size_t lines = 0;
  std::string stripped;  // without its leading lines of two undefined values
  bool opened = false;
  for (std::size_t at = 0; at < points.size();) {
    const std::size_t end = points.find('\n', at);
    check(end != std::string::npos, "a last line without its line end", points);
    const std::string line = points.substr(at, end - at);
    const std::size_t blank = line.find(' ');
    check(blank != std::string::npos && line.find(' ', blank + 1) == std::string::npos,
          "a line that is not two fields", line);
    check(is_field(line.substr(0, blank)) && is_field(line.substr(blank + 1)),
          "a field that is neither nan nor a number", line);
    const bool undefined = line == "nan nan";
    opened = opened || !undefined;
    if (opened) stripped += line + "\n";
    ++lines;
    at = end + 1;
  }
  // "N points written: ...", and a line for single blank lines written as nan nan.
  std::uint64_t reported = std::strtoull(first.report[0].c_str(), nullptr, 10);
  for (const std::string& line : first.report) {
    char* end = nullptr;
    const std::uint64_t n = std::strtoull(line.c_str(), &end, 10);
    if (end != line.c_str() && std::string_view(end).starts_with(" single blank line")) reported += n;
  }
  check(reported == lines, "the report counts other lines than were written", first.report[0]);
  const Sifted again = sift(points, tablesift::SiftSettings{});
  if (again.run.failed) {
    check(again.run.message.starts_with("No two columns of numbers found: "),
          "the point table written is not read again", again.run.message);
    return 0;
  }
  check(again.run.out == stripped, "the point table written changes when read again",
        again.run.out);
  return 0;
}
