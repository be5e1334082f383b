#include "sift.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "cells.hpp"
#include "check.hpp"
#include "command_line.hpp"
#include "error.hpp"
#include "messages.hpp"
#include "utf8.hpp"

namespace tablesift {

namespace {

using std::uint64_t;

constexpr std::size_t sample_lines = 200;
constexpr std::size_t sample_bytes = std::size_t{1} << 20;
constexpr std::size_t shown_bytes = 40;
// The longest line held: a line longer than this is refused, so that what the
// reader holds is bounded whatever the input.
constexpr std::size_t line_limit = std::size_t{8} << 20;

enum class Encoding { utf8, utf8_marked, utf16le, utf16be, windows1252 };

// The characters of Windows-1252's bytes 0x80 to 0x9F; U+FFFD for the five
// it leaves out. From 0xA0 on a byte is the character of its own number.
constexpr char16_t windows1252_high[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

void put_utf8(std::string& out, unsigned long c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// `text` of Windows-1252 into `out` in UTF-8.
void from_windows1252(std::string_view text, std::string& out) {
  out.clear();
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      put_utf8(out, b < 0xA0 ? windows1252_high[b - 0x80] : b);
    }
  }
}

// True when `text` is well-formed UTF-8.
bool is_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = common::utf8_length(text.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// The encoding as the report names it.
const char* encoding_name(Encoding e) {
  switch (e) {
    case Encoding::utf8:
      return "UTF-8";
    case Encoding::utf8_marked:
      return "UTF-8 with a byte order mark";
    case Encoding::utf16le:
      return "UTF-16 little endian";
    case Encoding::utf16be:
      return "UTF-16 big endian";
    case Encoding::windows1252:
      return "Windows-1252";
  }
  return "UTF-8";
}

// The lines of the input, without their line ends, in UTF-8.
class LineReader {
 public:
  explicit LineReader(common::Input& in) : in_(in) {
    const int first = common::peek(in_);
    if (first < 0) return;
    const std::string_view start(in_.next, static_cast<std::size_t>(in_.end - in_.next));
    if (start.starts_with("\xEF\xBB\xBF")) {
      encoding = Encoding::utf8_marked;
      in_.next += 3;
    } else if (start.starts_with("\xFF\xFE")) {
      encoding = Encoding::utf16le;
      in_.next += 2;
    } else if (start.starts_with("\xFE\xFF")) {
      encoding = Encoding::utf16be;
      in_.next += 2;
    }
    if (encoding == Encoding::utf16le || encoding == Encoding::utf16be) return;
    // The first line tells whether a CR alone ends lines (old Mac files):
    // its first line end, in the first block, is a CR without an LF.
    const std::string_view block(in_.next, static_cast<std::size_t>(in_.end - in_.next));
    const std::size_t end = block.find_first_of("\r\n");
    cr_ends_lines_ = end != std::string_view::npos && block[end] == '\r' &&
                     end + 1 < block.size() && block[end + 1] != '\n';
  }

  // The next line; false at the end of the input. Raises Error for a line
  // longer than line_limit.
  bool next(std::string_view& line) {
    if (encoding != Encoding::utf16le && encoding != Encoding::utf16be) {
      if (!byte_line(line)) return false;
      if (encoding == Encoding::windows1252) {
        from_windows1252(line, decoded_);
        line = decoded_;
      }
      ++number;
      return true;
    }
    if (!pending_) {
      std::string_view raw;
      if (!utf16_line()) return false;
      raw = utf16_;
      if (!raw.empty() && raw.back() == '\n') raw.remove_suffix(1);
      // The first line tells whether a CR alone ends lines (old Mac files);
      // otherwise only a CR before the LF is part of the line end.
      if (number == 0) {
        const std::size_t cr = raw.find('\r');
        cr_ends_lines_ = cr != std::string_view::npos && cr + 1 < raw.size();
      }
      if (!cr_ends_lines_) {
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        line = raw;
        ++number;
        return true;
      }
      rest_ = raw;
      pending_ = true;
    }
    // A CR ends a line too, alone or before the LF.
    const std::size_t cr = rest_.find('\r');
    if (cr == std::string_view::npos) {
      line = rest_;
      pending_ = false;
    } else {
      line = rest_.substr(0, cr);
      rest_.remove_prefix(cr + 1);
      pending_ = !rest_.empty();
    }
    ++number;
    return true;
  }

  Encoding encoding = Encoding::utf8;
  uint64_t number = 0;  // the number of the line given last, from 1

 private:
  [[noreturn]] void too_long() const {
    throw common::Error("Line " + std::to_string(number + 1) +
                        " is longer than 8 MiB: tablesift reads lines of up to 8 MiB");
  }

  // Appends `piece` of a line to spill_, within line_limit.
  void spill(const char* from, const char* to) {
    if (spill_.size() + static_cast<std::size_t>(to - from) > line_limit) too_long();
    spill_.append(from, to);
  }

  // The next line of a byte encoding, without its line end: in the buffer,
  // or in spill_ when it runs across blocks.
  bool byte_line(std::string_view& line) {
    spill_.clear();
    bool any = false;
    for (;;) {
      if (in_.next == in_.end && !common::refill(in_)) {
        if (!any) return false;
        line = spill_;
        return true;
      }
      if (skip_lf_) {
        skip_lf_ = false;
        if (*in_.next == '\n') {
          ++in_.next;
          continue;
        }
      }
      any = true;
      const char* const p = in_.next;
      const auto left = static_cast<std::size_t>(in_.end - p);
      const char* stop = static_cast<const char*>(std::memchr(p, '\n', left));
      bool cr = false;
      if (cr_ends_lines_) {
        const std::size_t upto = stop ? static_cast<std::size_t>(stop - p) : left;
        if (const void* r = std::memchr(p, '\r', upto)) {
          stop = static_cast<const char*>(r);
          cr = true;
        }
      }
      if (stop == nullptr) {
        spill(p, in_.end);
        in_.next = in_.end;
        continue;
      }
      in_.next = stop + 1;
      if (cr) {
        // CR LF is one line end.
        if (in_.next == in_.end) {
          skip_lf_ = true;
        } else if (*in_.next == '\n') {
          ++in_.next;
        }
      }
      if (spill_.empty()) {
        line = std::string_view(p, static_cast<std::size_t>(stop - p));
      } else {
        spill(p, stop);
        line = spill_;
      }
      if (!cr && !line.empty() && line.back() == '\r') line.remove_suffix(1);
      return true;
    }
  }

  int unit() {
    const int a = common::peek(in_);
    if (a < 0) return -1;
    common::advance(in_);
    const int b = common::peek(in_);
    if (b < 0) return 0xFFFD;  // half a unit at the end
    common::advance(in_);
    return encoding == Encoding::utf16le ? (b << 8 | a) : (a << 8 | b);
  }

  // One line of UTF-16 into utf16_, its LF included.
  bool utf16_line() {
    utf16_.clear();
    for (;;) {
      int u = unit();
      if (u < 0) return !utf16_.empty();
      unsigned long c = static_cast<unsigned long>(u);
      if (c >= 0xD800 && c < 0xDC00) {
        const int low = unit();
        if (low >= 0xDC00 && low < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<unsigned long>(low) - 0xDC00);
        } else {
          c = 0xFFFD;
        }
      } else if (c >= 0xDC00 && c < 0xE000) {
        c = 0xFFFD;
      }
      put_utf8(utf16_, c);
      if (c == '\n') return true;
      if (utf16_.size() > line_limit) too_long();
    }
  }

  common::Input& in_;
  std::string spill_;
  std::string utf16_;
  std::string decoded_;  // the last line of Windows-1252, in UTF-8
  std::string_view rest_;
  bool pending_ = false;
  bool cr_ends_lines_ = false;
  bool skip_lf_ = false;  // a CR ended the last block: an LF after it is its line end
};

bool is_blank_line(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool is_comment(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  line.remove_prefix(i);
  if (starts_with_error_value(line)) return false;
  return line.starts_with('#') || line.starts_with('%') || line.starts_with("//");
}

// The text of comment line `line` after its mark (#, % or //).
std::string_view comment_text(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  line.remove_prefix(line.starts_with("//") ? 2 : 1);
  return line;
}

// `text` in lower case, for matching titles: ASCII letters and the Latin-1
// letters of UTF-8 (U+00C0 to U+00DE, but for U+00D7).
std::string folded(std::string_view text) {
  std::string f(text);
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto c = static_cast<unsigned char>(f[i]);
    if (c >= 'A' && c <= 'Z') {
      f[i] = static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xC3 && i + 1 < f.size()) {
      const auto d = static_cast<unsigned char>(f[i + 1]);
      if (d >= 0x80 && d <= 0x9E && d != 0x97) f[i + 1] = static_cast<char>(d + 0x20);
      ++i;
    }
  }
  return f;
}

// The cell of `titles` that title `given` names: the one equal to it, else
// the first equal to it in any case, else the only one that begins with it
// in any case; none otherwise.
template <typename Text>
std::optional<std::size_t> match_title(std::string_view given, const std::vector<Text>& titles) {
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (std::string_view(titles[i]) == given) return i;
  }
  const std::string g = folded(given);
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (folded(titles[i]) == g) return i;
  }
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (!folded(titles[i]).starts_with(g)) continue;
    if (found) return std::nullopt;
    found = i;
  }
  return found;
}

// How many of `cells` count, trailing empty ones left out.
template <typename Text>
std::size_t used_cells(const std::vector<Text>& cells) {
  std::size_t n = cells.size();
  while (n > 0 && std::string_view(cells[n - 1]).empty()) --n;
  return n;
}

struct Dialect {
  Separator separator;
  DecimalMark mark;
};

const char* separator_name(Separator s) {
  switch (s) {
    case Separator::blank:
      return "blanks";
    case Separator::tab:
      return "tab";
    case Separator::comma:
      return "comma";
    case Separator::semicolon:
      return "semicolon";
    case Separator::found:
      break;
  }
  return "none";
}

// The text of a line as a message shows it: control bytes as \xHH, and a
// text longer than `shown_bytes` cut to the whole characters that fit in
// them, with "...". Only a UTF-8 sequence that the cut would split is
// dropped; bytes that are no UTF-8 stay as they are.
std::string shown(std::string_view text) {
  if (text.size() <= shown_bytes) return common::printable(text);
  return common::printable(text.substr(0, common::utf8_cut(text, shown_bytes))) + "...";
}

// Lines held back to find the dialect.
struct HeldLine {
  std::string text;
  uint64_t number;
};

// The dialect under which the most of `lines` hold two numbers or more and
// no cell with digits that is not a number; none when no line does.
std::optional<Dialect> find_dialect(const std::vector<HeldLine>& lines, const SiftSettings& s) {
  static constexpr Dialect order[] = {
      {Separator::tab, DecimalMark::point},       {Separator::tab, DecimalMark::comma},
      {Separator::semicolon, DecimalMark::point}, {Separator::semicolon, DecimalMark::comma},
      {Separator::comma, DecimalMark::point},     {Separator::comma, DecimalMark::comma},
      {Separator::blank, DecimalMark::point},     {Separator::blank, DecimalMark::comma},
  };
  std::optional<Dialect> best;
  std::size_t best_count = 0;
  std::size_t best_grouped = 0;
  std::vector<std::string_view> cells;
  for (const Dialect& d : order) {
    if (s.separator != Separator::found && d.separator != s.separator) continue;
    if (s.decimal_mark != DecimalMark::found && d.mark != s.decimal_mark) continue;
    // A comma that separates is no decimal mark, unless both are given.
    if (d.separator == Separator::comma && d.mark == DecimalMark::comma &&
        !(s.separator == Separator::comma && s.decimal_mark == DecimalMark::comma)) {
      continue;
    }
    std::size_t count = 0;
    std::size_t grouped = 0;  // numbers with thousands separators
    for (const HeldLine& line : lines) {
      if (is_blank_line(line.text) || is_comment(line.text)) continue;
      split_cells(line.text, d.separator, cells);
      int numbers = 0;
      bool garbled = false;
      NumberText number;
      for (const std::string_view cell : cells) {
        const CellKind kind = read_cell(cell, d.mark, number);
        if (kind == CellKind::number) ++numbers;
        if (kind == CellKind::number && number.grouping != Grouping::none) ++grouped;
        if (kind == CellKind::text && has_digit(cell)) garbled = true;
      }
      if (numbers >= 2 && !garbled) ++count;
    }
    // Of two dialects that read as many lines, the one that needs fewer
    // thousands separators: "1,500" is a decimal comma rather than a group.
    if (count > best_count || (count == best_count && count > 0 && grouped < best_grouped)) {
      best = d;
      best_count = count;
      best_grouped = grouped;
    }
  }
  return best;
}

// A column as the settings give it: a number from 1, or a title.
struct Column {
  std::string given;
  std::optional<std::size_t> index;  // from 0, once known
  std::string title;                 // the header's title of it, when there is one
  bool titled = false;               // given by a title
};

// A line that may give the columns' titles: its cells, each cut to what a
// message shows of it, and its number.
struct TitleLine {
  std::vector<std::string> cells;
  uint64_t number = 0;
};

// The most header lines held for their titles, and cells of each.
constexpr std::size_t held_title_lines = 8;
constexpr std::size_t held_titles = 256;
// The most titles a message lists.
constexpr std::size_t listed_titles = 12;

TitleLine title_line(const std::vector<std::string_view>& cells, uint64_t number) {
  TitleLine t;
  t.number = number;
  for (std::size_t i = 0; i < cells.size() && i < held_titles; ++i) {
    t.cells.emplace_back(cells[i].substr(0, shown_bytes + 8));
  }
  return t;
}

Column column_of(const std::string& given) {
  Column c;
  c.given = given;
  if (!given.empty() && std::all_of(given.begin(), given.end(),
                                    [](char ch) { return ch >= '0' && ch <= '9'; })) {
    c.index = std::stoull(given) - 1;
  } else {
    c.titled = true;
  }
  return c;
}

struct Counts {
  uint64_t header = 0;
  uint64_t comment = 0;
  uint64_t blank = 0;
  uint64_t points = 0;       // written
  uint64_t other_rows = 0;   // rows of the other blocks
  uint64_t undefined = 0;    // points written as nan
  uint64_t breaks = 0;       // single blank lines written as nan
  uint64_t blocks = 0;
  uint64_t error_values = 0;  // cells of spreadsheet error values written as nan
  uint64_t first_error_line = 0;
  std::string first_error_value;
};

// The numbers written with a thousands separator of one kind.
struct Grouped {
  uint64_t count = 0;
  uint64_t first_line = 0;
  std::string first;  // the first such number as the table gives it
};

class Sifter {
 public:
  Sifter(const SiftSettings& s, Dialect d, common::Output& out)
      : settings_(s), dialect_(d), out_(out), x_(column_of(s.x_column)), y_(column_of(s.y_column)) {}

  // The common row, read in one pass: x and y the first two cells, plain
  // numbers without quotes or blanks around them, and no cell after them
  // when blanks separate. False, with nothing done, for any other row.
  bool plain_row(std::string_view line) {
    if (*x_.index != 0 || *y_.index != 1) return false;
    const char* p = line.data();
    const char* const end = p + line.size();
    const bool blanks = dialect_.separator == Separator::blank;
    const char mark = dialect_.separator == Separator::tab     ? '\t'
                      : dialect_.separator == Separator::comma ? ','
                                                               : ';';
    const char decimal = dialect_.mark == DecimalMark::comma ? ',' : '.';
    NumberText x;
    NumberText y;
    const char* x_end = plain_number(p, end, decimal, x);
    if (x_end == nullptr || x_end == end) return false;
    p = x_end;
    if (blanks) {
      if (*p != ' ' && *p != '\t') return false;
      while (p != end && (*p == ' ' || *p == '\t')) ++p;
    } else {
      if (*p != mark) return false;
      ++p;
    }
    const char* y_end = plain_number(p, end, decimal, y);
    if (y_end == nullptr) return false;
    if (blanks) {
      while (y_end != end && (*y_end == ' ' || *y_end == '\t')) ++y_end;
      if (y_end != end) return false;
    } else if (y_end != end && *y_end != mark) {
      return false;
    }
    emit(CellKind::number, x, CellKind::number, y);
    return true;
  }

  // A plain number at `p`: a sign, digits with one decimal mark, an exponent;
  // the place after it, or nullptr when there is none.
  static const char* plain_number(const char* p, const char* end, char decimal, NumberText& n) {
    const char* const start = p;
    if (p != end && (*p == '-' || *p == '+')) ++p;
    const char* digits = p;
    while (p != end && *p >= '0' && *p <= '9') ++p;
    bool digit = p != digits;
    if (p != end && *p == decimal) {
      if (decimal == ',') n.comma = static_cast<std::size_t>(p - start);
      digits = ++p;
      while (p != end && *p >= '0' && *p <= '9') ++p;
      digit = digit || p != digits;
    }
    if (!digit) return nullptr;
    if (p != end && (*p == 'e' || *p == 'E')) {
      const char* q = p + 1;
      if (q != end && (*q == '-' || *q == '+')) ++q;
      const char* exponent = q;
      while (q != end && *q >= '0' && *q <= '9') ++q;
      if (q == exponent) return nullptr;
      p = q;
    }
    n.mantissa = std::string_view(start, static_cast<std::size_t>(p - start));
    return p;
  }

  void take(std::string_view line, uint64_t number) {
    line_ = number;
    // A row that begins with a digit is neither a comment nor blank nor empty.
    if (counts.blocks != 0 && !line.empty() && line[0] >= '0' && line[0] <= '9') {
      if (plain_row(line)) return;
      const std::size_t rest =
          split_cells(line, dialect_.separator, cells_, std::max(*x_.index, *y_.index) + 1);
      row(number, line, rest);
      return;
    }
    if (is_comment(line)) {
      ++counts.comment;
      if (counts.blocks == 0) {
        // The last comment line before the data may give the titles.
        split_cells(comment_text(line), dialect_.separator, cells_);
        comment_titles_.assign(cells_.begin(), cells_.end());
        comment_line_ = number;
      }
      return;
    }
    if (is_blank_line(line)) {
      ++counts.blank;
      // A tab sheet's empty row is a line of tabs: skipped as rows of empty
      // cells are, not a break.
      if (dialect_.separator != Separator::tab || line.find('\t') == std::string_view::npos) {
        ++blank_run_;
      }
      return;
    }
    // A spreadsheet's empty row: skipped, and neither a break nor the end of a block.
    if (empty_row(line)) {
      ++counts.blank;
      return;
    }
    if (first_content_ == 0) {
      first_content_ = number;
      first_text_ = shown(line);
    }
    if (counts.blocks == 0) {
      split_cells(line, dialect_.separator, cells_);
      before_data(line, number);
      return;
    }
    // The cells up to the last one asked for, and whether more follow.
    const std::size_t rest =
        split_cells(line, dialect_.separator, cells_, std::max(*x_.index, *y_.index) + 1);
    row(number, line, rest);
  }

  // The report, once the input has ended.
  std::vector<std::string> finish(Encoding encoding) {
    for (const Column* c : {&x_, &y_}) {
      if (!c->index) throw common::Error(no_title(*c));
    }
    if (counts.blocks == 0) throw common::Error(no_rows());
    if (settings_.block > counts.blocks) {
      throw common::Error("Block " + std::to_string(settings_.block) +
                          " is not in the table, which holds " + plural(counts.blocks, "block"));
    }
    std::vector<std::string> report;
    report.push_back(plural(counts.points, "point") + " written: x from " + named(x_) +
                     ", y from " + named(y_));
    std::string dialect = std::string("separator: ") + separator_name(dialect_.separator) +
                          (settings_.separator == Separator::found ? " (found)" : " (given)") +
                          ", decimal mark: " +
                          (dialect_.mark == DecimalMark::comma ? "comma" : "point") +
                          (settings_.decimal_mark == DecimalMark::found ? " (found)" : " (given)");
    if (encoding != Encoding::utf8) {
      dialect += std::string(", encoding: ") + encoding_name(encoding) + " (found)";
    }
    report.push_back(dialect);
    std::string skipped = "lines skipped: " + std::to_string(counts.header) + " header, " +
                          std::to_string(counts.comment) + " comment, " +
                          std::to_string(counts.blank) + " blank";
    report.push_back(skipped);
    for (std::size_t g = 1; g < std::size(grouped_); ++g) {
      const Grouped& k = grouped_[g];
      if (k.count == 0) continue;
      report.push_back(std::string("thousands separator: ") +
                       grouping_name(static_cast<Grouping>(g)) + ", in " +
                       plural(k.count, "number") + ", the first `" + k.first + "` on line " +
                       std::to_string(k.first_line));
    }
    if (counts.blocks > 1 || settings_.block_given) {
      report.push_back(plural(counts.blocks, "block") + " (blank lines between them), block " +
                       std::to_string(settings_.block) + " written" +
                       (counts.blocks > 1 ? "; block= picks another" : ""));
    }
    if (counts.undefined > 0) {
      report.push_back(plural(counts.undefined, "undefined point") +
                       " written with nan: plotwright breaks the curve there");
    }
    if (counts.error_values > 0) {
      report.push_back(plural(counts.error_values, "spreadsheet error value") +
                       " written as nan, the first `" + counts.first_error_value + "` on line " +
                       std::to_string(counts.first_error_line));
    }
    if (counts.breaks > 0) {
      report.push_back(plural(counts.breaks, "single blank line") +
                       " within the block written as nan nan: plotwright breaks the curve there");
    }
    return report;
  }

  Counts counts;

 private:
  static std::string plural(uint64_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
  }

  static std::string named(const Column& c) {
    std::string text = "column " + std::to_string(*c.index + 1);
    if (!c.title.empty()) text += " (`" + shown(c.title) + "`)";
    return text;
  }

  std::string no_rows() const {
    std::string text = "No row of numbers in ";
    text += x_.index ? "column " + std::to_string(*x_.index + 1)
                     : "`" + common::printable(x_.given) + "`";
    text += " and ";
    text += y_.index ? "column " + std::to_string(*y_.index + 1)
                     : "`" + common::printable(y_.given) + "`";
    if (first_content_ == 0) return text + ": the input holds only comments and blank lines";
    return text + "; the first line that is not a comment, line " +
           std::to_string(first_content_) + ", holds `" + first_text_ + "`";
  }

  // True when every cell of `line` is empty.
  bool empty_row(std::string_view line) {
    const char mark = dialect_.separator == Separator::tab     ? '\t'
                      : dialect_.separator == Separator::comma ? ','
                                                               : ';';
    bool quoted = false;
    for (const char c : line) {
      if (c == '"') {
        quoted = true;
      } else if (c != mark && c != ' ' && c != '\t') {
        return false;
      }
    }
    if (!quoted) return true;
    split_cells(line, dialect_.separator, cells_);
    return std::all_of(cells_.begin(), cells_.end(), [](std::string_view c) { return c.empty(); });
  }

  // The message for a titled column that no line names: the titles found
  // in the first header line of text, else in the last comment line.
  std::string no_title(const Column& c) const {
    std::string text =
        std::string(&c == &x_ ? "x" : "y") + "=" + common::printable(c.given) + " names no column";
    const std::vector<std::string>* titles = nullptr;
    for (const TitleLine& t : header_lines_) {
      NumberText n;
      if (std::none_of(t.cells.begin(), t.cells.end(), [&](const std::string& cell) {
            return read_cell(cell, dialect_.mark, n) == CellKind::number;
          })) {
        titles = &t.cells;
        break;
      }
    }
    std::vector<std::string> comment;
    if (titles == nullptr && used_cells(comment_titles_) >= 2) {
      comment.assign(comment_titles_.begin(),
                     comment_titles_.begin() + static_cast<std::ptrdiff_t>(
                                                   std::min(comment_titles_.size(), held_titles)));
      titles = &comment;
    }
    if (titles == nullptr || used_cells(*titles) == 0) {
      return text + ": no header line holds the title `" + shown(c.given) + "`";
    }
    text += "; the titles are ";
    const std::size_t count = used_cells(*titles);
    for (std::size_t i = 0; i < count && i < listed_titles; ++i) {
      text += (i == 0 ? "`" : ", `") + shown((*titles)[i]) + "`";
    }
    if (count > listed_titles) text += " and " + std::to_string(count - listed_titles) + " more";
    return text;
  }

  // Looks for the titled columns not yet found among `titles`, the cells of
  // line `number`; true when one was found there, whose line then gives the
  // titles of the report.
  template <typename Text>
  bool look_up(const std::vector<Text>& titles, uint64_t number) {
    bool found = false;
    for (Column* c : {&x_, &y_}) {
      if (c->index) continue;
      const std::optional<std::size_t> i = match_title(c->given, titles);
      if (!i) continue;
      c->index = *i;
      found = true;
    }
    if (found && !matched_) {
      std::vector<std::string_view> views(titles.begin(), titles.end());
      matched_ = title_line(views, number);
    }
    return found;
  }

  void before_data(std::string_view line, uint64_t number) {
    if (!x_.index || !y_.index) {
      // A column given by its title: the lines before the one that holds it
      // are header lines. The titles of the last comment line count for a
      // line of as many cells.
      if (look_up(cells_, number)) {
        header_line();
        return;
      }
      if (used_cells(cells_) != used_cells(comment_titles_) ||
          !look_up(comment_titles_, comment_line_) || !x_.index || !y_.index) {
        header_line();
        return;
      }
    }
    // A line whose chosen cells hold a number, in either column, is the
    // first row, read or refused as every row is; a header line holds none.
    NumberText n;
    const auto is_number = [&](std::size_t i) {
      return i < cells_.size() && read_cell(cells_[i], dialect_.mark, n) == CellKind::number;
    };
    if (!is_number(*x_.index) && !is_number(*y_.index)) {
      header_line();
      return;
    }
    counts.blocks = 1;
    name_columns(used_cells(cells_));
    row(number, line,
        split_cells(line, dialect_.separator, cells_, std::max(*x_.index, *y_.index) + 1));
  }

  // A header line, in cells_: counted, and held for its titles.
  void header_line() {
    ++counts.header;
    if (header_lines_.size() < held_title_lines) header_lines_.push_back(title_line(cells_, line_));
  }

  // The titles of the report, all from one line: the one that holds a title
  // given, else the first header line of as many cells as the first row,
  // `row_cells`, that is no "Name: value" line, else the last comment line
  // of as many words.
  void name_columns(std::size_t row_cells) {
    const TitleLine* from = matched_ ? &*matched_ : nullptr;
    for (std::size_t i = 0; from == nullptr && i < header_lines_.size(); ++i) {
      const TitleLine& t = header_lines_[i];
      if (used_cells(t.cells) == row_cells && !t.cells[0].ends_with(':')) from = &t;
    }
    TitleLine comment;
    if (from == nullptr && used_cells(comment_titles_) == row_cells && row_cells > 0) {
      std::vector<std::string_view> views(comment_titles_.begin(), comment_titles_.end());
      comment = title_line(views, comment_line_);
      from = &comment;
    }
    if (from == nullptr) return;
    for (Column* c : {&x_, &y_}) {
      if (*c->index < from->cells.size()) c->title = from->cells[*c->index];
    }
  }

  void put_cell(const NumberText& number, CellKind kind) {
    if (kind == CellKind::number) {
      put_number(out_, number);
    } else {
      out_.put("nan");
    }
  }

  [[noreturn]] void not_a_number(uint64_t number, std::size_t index, std::string_view cell) {
    throw common::Error("Line " + std::to_string(number) + ", column " +
                        std::to_string(index + 1) + ": `" + shown(cell) +
                        "` is not a number");
  }

  // gnuplot marks a point where the function is undefined with u in its
  // last column, and writes numbers of no meaning beside it: a last cell u
  // after the cells taken, which begin at `rest`.
  bool undefined_row(std::string_view line, std::size_t rest) const {
    if (dialect_.separator != Separator::blank) return false;
    std::size_t end = line.size();
    while (end > rest && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    return end > rest && line[end - 1] == 'u' &&
           (end - 1 == rest || line[end - 2] == ' ' || line[end - 2] == '\t');
  }

  void row(uint64_t number, std::string_view line, std::size_t rest) {
    const std::size_t xi = *x_.index;
    const std::size_t yi = *y_.index;
    if (std::max(xi, yi) >= cells_.size()) {
      throw common::Error("Line " + std::to_string(number) + " holds " +
                          plural(cells_.size(), "column") + ", and " +
                          (xi >= cells_.size() ? "x is column " + std::to_string(xi + 1)
                                               : "y is column " + std::to_string(yi + 1)));
    }
    NumberText x;
    NumberText y;
    CellKind kx = read_cell(cells_[xi], dialect_.mark, x);
    CellKind ky = read_cell(cells_[yi], dialect_.mark, y);
    if (undefined_row(line, rest)) {
      kx = ky = CellKind::undefined;
    } else {
      if (kx == CellKind::text) not_a_number(number, xi, cells_[xi]);
      if (ky == CellKind::text) not_a_number(number, yi, cells_[yi]);
    }
    emit(kx, x, ky, y);
  }

  // A row read: counted in its block, and written when the block is the one asked for.
  void emit(CellKind kx, const NumberText& x, CellKind ky, const NumberText& y) {
    const bool new_block = points_in_block_ > 0 && blank_run_ >= 2;
    const bool gap = points_in_block_ > 0 && blank_run_ == 1;
    blank_run_ = 0;
    if (new_block) {
      ++counts.blocks;
      points_in_block_ = 0;
    }
    ++points_in_block_;
    if (counts.blocks != settings_.block) {
      ++counts.other_rows;
      return;
    }
    if (gap) {
      out_.put("nan nan\n");
      ++counts.breaks;
    }
    if (kx != CellKind::number || ky != CellKind::number) ++counts.undefined;
    for (const NumberText* n : {&x, &y}) {
      if (n->error_value) {
        if (counts.error_values++ == 0) {
          counts.first_error_line = line_;
          counts.first_error_value = std::string(n->mantissa);
        }
      }
      if (n->grouping != Grouping::none) {
        Grouped& g = grouped_[static_cast<std::size_t>(n->grouping)];
        if (g.count++ == 0) {
          g.first_line = line_;
          g.first = shown(n->mantissa);
        }
      }
    }
    // The common row in one reservation: two plain numbers.
    const std::size_t room = x.mantissa.size() + y.mantissa.size() + 2;
    if (kx == CellKind::number && ky == CellKind::number && !x.scaled && !y.scaled &&
        x.comma == std::string_view::npos && y.comma == std::string_view::npos &&
        x.grouping == Grouping::none && y.grouping == Grouping::none && room <= common::Output::most_reserved) {
      char* p = out_.reserve(room);
      std::memcpy(p, x.mantissa.data(), x.mantissa.size());
      p += x.mantissa.size();
      *p++ = ' ';
      std::memcpy(p, y.mantissa.data(), y.mantissa.size());
      p += y.mantissa.size();
      *p++ = '\n';
      out_.commit(p);
    } else {
      put_cell(x, kx);
      out_.put(' ');
      put_cell(y, ky);
      out_.put('\n');
    }
    ++counts.points;
  }

  const SiftSettings& settings_;
  Dialect dialect_;
  common::Output& out_;
  Column x_;
  Column y_;
  std::vector<std::string_view> cells_;
  std::vector<TitleLine> header_lines_;   // the first header lines
  std::optional<TitleLine> matched_;      // the line that holds a title given
  std::vector<std::string> comment_titles_;  // of the last comment line before the data
  uint64_t comment_line_ = 0;
  uint64_t blank_run_ = 0;
  uint64_t points_in_block_ = 0;
  uint64_t first_content_ = 0;
  std::string first_text_;
  uint64_t line_ = 0;  // the number of the line being read
  Grouped grouped_[6];  // by Grouping
};

std::string found_instead(const std::vector<HeldLine>& lines, bool any_line) {
  for (const HeldLine& line : lines) {
    if (is_blank_line(line.text) || is_comment(line.text)) continue;
    return "the first line that is not a comment, line " + std::to_string(line.number) +
           ", holds `" + shown(line.text) + "`";
  }
  return any_line ? "the input holds only comments and blank lines" : "the input is empty";
}

}  // namespace

std::vector<std::string> sift_table(const SiftSettings& settings, common::Input& in,
                                    common::Output& out) {
  LineReader reader(in);
  std::vector<HeldLine> held;
  std::size_t held_bytes = 0;
  std::size_t content = 0;
  std::string_view line;
  bool more = true;
  while (content < sample_lines && held_bytes < sample_bytes) {
    if (!reader.next(line)) {
      more = false;
      break;
    }
    held.push_back({std::string(line), reader.number});
    held_bytes += line.size() + sizeof(HeldLine);
    if (!is_blank_line(line) && !is_comment(line)) ++content;
  }
  // A sample that is not UTF-8 is Windows-1252, as spreadsheets save it.
  if (reader.encoding == Encoding::utf8 &&
      !std::all_of(held.begin(), held.end(), [](const HeldLine& h) { return is_utf8(h.text); })) {
    reader.encoding = Encoding::windows1252;
    std::string decoded;
    for (HeldLine& h : held) {
      from_windows1252(h.text, decoded);
      h.text.swap(decoded);
    }
  }
  const std::optional<Dialect> dialect = find_dialect(held, settings);
  if (!dialect) {
    throw common::Error("No two columns of numbers found: " + found_instead(held, !held.empty()));
  }
  Sifter sifter(settings, *dialect, out);
  for (const HeldLine& h : held) sifter.take(h.text, h.number);
  held.clear();
  held.shrink_to_fit();
  while (more && reader.next(line)) sifter.take(line, reader.number);
  return sifter.finish(reader.encoding);
}

std::vector<std::string> sift_tables(const SiftSettings& settings, common::Input& in,
                                     common::Output& out, std::deque<common::Output>& more) {
  const std::vector<Target> list = targets(settings);
  if (list.empty()) return sift_table(settings, in, out);
  PLOTWRIGHT_CHECK(more.size() + 1 == list.size());
  // Nothing of the table has been read yet: its start is where the stream stands.
  const long start = in.file != nullptr ? std::ftell(in.file) : -1;
  if (start < 0) throw common::Error("Several point tables are read from a file, not from a pipe");
  std::vector<std::string> report;
  for (std::size_t i = 0; i < list.size(); ++i) {
    SiftSettings one = settings;
    one.block = list[i].block;
    one.y_column = list[i].y_column;
    std::vector<std::string> lines;
    if (i == 0) {
      lines = sift_table(one, in, out);
    } else {
      if (std::fseek(in.file, start, SEEK_SET) != 0) throw common::Error(in.read_error);
      common::Input again = common::make_input(in.file, in.read_error);
      lines = sift_table(one, again, more[i - 1]);
    }
    for (const std::string& line : lines) {
      report.push_back(common::printable(list[i].output_name) + ": " + line);
    }
  }
  return report;
}

}  // namespace tablesift
