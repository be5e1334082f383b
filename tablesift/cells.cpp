/*
 * Splits a table line into cells, decides whether a cell holds a number, an undefined value or
 * text, and writes numbers out again in one plain form. split_cells hands out views into the line,
 * read_cell keeps views into its cell and notes where a decimal comma, grouping marks or a
 * power-of-ten suffix stand, and put_number follows those notes as it writes. Nothing is copied
 * before that last step, so the line's characters must stay alive and unchanged until put_number
 * has run. Digits are never converted to a value on the way.
 */
#include "cells.hpp"

#include <algorithm>
#include <cstring>

namespace tablesift {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Only `text` is folded to lower case, so `word` must be given in lower case already.
bool same_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != word[i]) return false;
  }
  return true;
}

// Digits from `at`; returns the place after them.
std::size_t digits_from(std::string_view text, std::size_t at) {
  while (at < text.size() && is_digit(text[at])) ++at;
  return at;
}

// An optional sign and at least one digit from `at`, up to the end of
// `text`: an exponent.
bool is_exponent(std::string_view text, std::size_t at) {
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t end = digits_from(text, at);
  // A sign alone fails the first test; "5x" fails the second, as its digits stop short of the end.
  return end > at && end == text.size();
}

constexpr std::string_view error_values[] = {"#DIV/0!", "#N/A",  "#VALUE!", "#NUM!",
                                             "#REF!",   "#NAME?", "#NULL!"};

bool is_error_value(std::string_view cell) {
  return std::find(std::begin(error_values), std::end(error_values), cell) !=
         std::end(error_values);
}

// The characters of a thousands separator.
std::string_view mark_text(Grouping grouping) {
  switch (grouping) {
    case Grouping::point:
      return ".";
    case Grouping::comma:
      return ",";
    case Grouping::apostrophe:
      return "'";
    case Grouping::no_break_space:
      // In UTF-8 this mark takes two bytes and the next one three, so callers step by the mark's
      // size and not by one character.
      return "\xC2\xA0";
    case Grouping::narrow_no_break_space:
      return "\xE2\x80\xAF";
    case Grouping::none:
      break;
  }
  return {};
}

// The thousands separator that `text` begins with, with `decimal` as the
// decimal mark; none when it begins with no mark that may group.
Grouping grouping_at(std::string_view text, char decimal) {
  for (const Grouping g : {Grouping::point, Grouping::comma, Grouping::apostrophe,
                           Grouping::no_break_space, Grouping::narrow_no_break_space}) {
    const std::string_view m = mark_text(g);
    // With a decimal comma, "1,234" therefore finds no grouping here and is read as a fraction.
    if (m.size() == 1 && m[0] == decimal) continue;
    if (text.starts_with(m)) return g;
  }
  return Grouping::none;
}

}  // namespace

const char* grouping_name(Grouping grouping) {
  switch (grouping) {
    case Grouping::point:
      return "point";
    case Grouping::comma:
      return "comma";
    case Grouping::apostrophe:
      return "apostrophe";
    case Grouping::no_break_space:
      return "no-break space";
    case Grouping::narrow_no_break_space:
      return "narrow no-break space";
    case Grouping::none:
      break;
  }
  return "none";
}

bool starts_with_error_value(std::string_view text) {
  for (const std::string_view v : error_values) {
    if (!text.starts_with(v)) continue;
    if (text.size() == v.size()) return true;
    const char next = text[v.size()];
    // "#N/A;3" passes here, while "#N/Ax" does not.
    if (next == ' ' || next == '\t' || next == ',' || next == ';') return true;
  }
  return false;
}

std::size_t split_cells(std::string_view line, Separator separator,
                        std::vector<std::string_view>& cells, std::size_t most) {
  cells.clear();
  if (separator == Separator::blank) {
    std::size_t i = 0;
    for (;;) {
      while (i < line.size() && is_blank(line[i])) ++i;
      // Blanks are skipped before the limit is tested, so the place returned is the first
      // character of the next cell or the end of the line, and trailing blanks make no cell.
      if (i == line.size() || cells.size() == most) return i;
      const std::size_t start = i;
      while (i < line.size() && !is_blank(line[i])) ++i;
      cells.push_back(line.substr(start, i - start));
    }
  }
  const char mark = separator == Separator::tab     ? '\t'
                    : separator == Separator::comma ? ','
                                                    : ';';
  std::size_t i = 0;
  for (;;) {
    // The place returned here is just after a separator, with the blanks before the next cell not
    // yet skipped.
    if (cells.size() == most) return i;
    while (i < line.size() && is_blank(line[i]) && line[i] != mark) ++i;
    std::string_view cell;
    if (i < line.size() && line[i] == '"') {
      // A quoted cell runs to the quote that is not doubled. Text between that
      // quote and the separator makes the cell text: it is given whole.
      const std::size_t open = i;
      const std::size_t start = ++i;
      // A doubled quote is stepped over as a pair, so an inner quote can not end the cell. Without
      // a closing quote the cell takes the rest of the line, separators included.
      while (i < line.size() && !(line[i] == '"' && (i + 1 == line.size() || line[i + 1] != '"'))) {
        i += line[i] == '"' ? 2 : 1;
      }
      cell = line.substr(start, std::min(i, line.size()) - start);
      if (i < line.size()) ++i;  // the closing quote
      while (i < line.size() && is_blank(line[i]) && line[i] != mark) ++i;
      if (i < line.size() && line[i] != mark) {
        while (i < line.size() && line[i] != mark) ++i;
        cell = trimmed(line.substr(open, i - open));
      }
    } else {
      const std::size_t start = i;
      const void* found = std::memchr(line.data() + i, mark, line.size() - i);
      i = found ? static_cast<std::size_t>(static_cast<const char*>(found) - line.data())
                : line.size();
      cell = trimmed(line.substr(start, i - start));
    }
    cells.push_back(cell);
    // A separator that ends the line does not stop the loop here: one more round adds an empty
    // cell, so "a," gives two cells when `most` allows it. An empty line gives one empty cell.
    if (i >= line.size()) return line.size();
    ++i;  // the separator
  }
}

bool has_digit(std::string_view cell) {
  for (const char c : cell) {
    if (is_digit(c)) return true;
  }
  return false;
}

// Some returns of CellKind::text come after fields were filled ("1,5x" leaves `comma` set), so the
// kind must be checked before the parts of `number` are used.
CellKind read_cell(std::string_view cell, DecimalMark mark, NumberText& number) {
  number = NumberText{};
  // A lone "-" has to be caught before the sign is stepped over; a lone "+" ends as text for want
  // of a digit.
  if (cell.empty() || cell == "-") return CellKind::undefined;
  if (is_error_value(cell)) {
    number.error_value = true;
    number.mantissa = cell;
    return CellKind::undefined;
  }
  std::size_t i = 0;
  if (cell[0] == '+' || cell[0] == '-') i = 1;
  const std::string_view word = cell.substr(i);
  if (same_word(word, "nan")) return CellKind::undefined;
  if (same_word(word, "inf") || same_word(word, "infinity")) {
    number.mantissa = cell;
    return CellKind::number;
  }
  const char decimal = mark == DecimalMark::comma ? ',' : '.';
  std::size_t end = digits_from(cell, i);
  bool digit = end > i;
  // More than three leading digits rule out grouping, so "1234.567" with a decimal comma falls
  // through to the plain path and ends as text.
  const Grouping grouping =
      end > i && end - i <= 3 ? grouping_at(cell.substr(end), decimal) : Grouping::none;
  if (grouping != Grouping::none) {
    // Groups of three digits, each after the same mark, up to the decimal
    // mark or the end; nothing else may follow.
    const std::string_view m = mark_text(grouping);
    while (cell.substr(end).starts_with(m)) {
      const std::size_t group = end + m.size();
      end = digits_from(cell, group);
      // With a decimal point, "1,234" passes as 1234, but "1,5" is text because its group has one
      // digit.
      if (end - group != 3) return CellKind::text;
    }
    if (end < cell.size() && cell[end] == decimal) {
      if (decimal == ',') number.comma = end;
      end = digits_from(cell, end + 1);
    }
    // An exponent or suffix after grouped digits stops the scan early and makes the cell text.
    if (end != cell.size()) return CellKind::text;
    number.mantissa = cell;
    number.grouping = grouping;
    return CellKind::number;
  }
  if (end < cell.size() && cell[end] == decimal) {
    if (decimal == ',') number.comma = end;
    const std::size_t fraction = end + 1;
    end = digits_from(cell, fraction);
    // Digits on either side of the mark are enough: "5." and ".5" are numbers, "." is not.
    digit = digit || end > fraction;
  }
  if (!digit) return CellKind::text;
  if (end == cell.size()) {
    number.mantissa = cell;
    return CellKind::number;
  }
  if (cell[end] == 'e' || cell[end] == 'E') {
    if (!is_exponent(cell, end + 1)) return CellKind::text;
    number.mantissa = cell;
    return CellKind::number;
  }
  if (cell.substr(end, 4) != "*10^") return CellKind::text;
  // For "1.5*10^(-3)" the mantissa is "1.5" and the exponent "-3", which put_number joins to
  // 1.5e-3.
  number.mantissa = cell.substr(0, end);
  number.scaled = true;
  std::string_view exponent = cell.substr(end + 4);
  if (!exponent.empty() && exponent.front() == '(') {
    // The size test keeps a lone "(" from reaching the subtraction below; "()" passes it and fails
    // as an empty exponent.
    if (exponent.size() < 2 || exponent.back() != ')') return CellKind::text;
    exponent = exponent.substr(1, exponent.size() - 2);
  }
  if (!is_exponent(exponent, 0)) return CellKind::text;
  number.exponent = exponent;
  return CellKind::number;
}

void put_number(common::Output& out, const NumberText& number) {
  if (number.grouping != Grouping::none) {
    const std::string_view m = mark_text(number.grouping);
    const std::string_view text = number.mantissa;
    for (std::size_t i = 0; i < text.size();) {
      if (text.substr(i).starts_with(m)) {
        i += m.size();
      } else {
        // `comma` is an index into the whole mantissa, grouping marks included, so it is compared
        // with the reading position: "1.234,5" has it at 5 and comes out as 1234.5.
        out.put(i == number.comma ? '.' : text[i]);
        ++i;
      }
    }
  } else if (number.comma == std::string_view::npos) {
    out.put(number.mantissa);
  } else {
    out.put(number.mantissa.substr(0, number.comma));
    out.put('.');
    out.put(number.mantissa.substr(number.comma + 1));
  }
  if (number.scaled) {
    out.put('e');
    out.put(number.exponent);
  }
}

}  // namespace tablesift
