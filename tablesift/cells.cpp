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
  return end > at && end == text.size();
}

}  // namespace

std::size_t split_cells(std::string_view line, Separator separator,
                        std::vector<std::string_view>& cells, std::size_t most) {
  cells.clear();
  if (separator == Separator::blank) {
    std::size_t i = 0;
    for (;;) {
      while (i < line.size() && is_blank(line[i])) ++i;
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
    if (cells.size() == most) return i;
    while (i < line.size() && is_blank(line[i]) && line[i] != mark) ++i;
    std::string_view cell;
    if (i < line.size() && line[i] == '"') {
      // A quoted cell runs to the quote that is not doubled; what follows it
      // up to the separator is dropped with it.
      const std::size_t start = ++i;
      while (i < line.size() && !(line[i] == '"' && (i + 1 == line.size() || line[i + 1] != '"'))) {
        i += line[i] == '"' ? 2 : 1;
      }
      cell = line.substr(start, std::min(i, line.size()) - start);
      while (i < line.size() && line[i] != mark) ++i;
    } else {
      const std::size_t start = i;
      const void* found = std::memchr(line.data() + i, mark, line.size() - i);
      i = found ? static_cast<std::size_t>(static_cast<const char*>(found) - line.data())
                : line.size();
      cell = trimmed(line.substr(start, i - start));
    }
    cells.push_back(cell);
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

CellKind read_cell(std::string_view cell, DecimalMark mark, NumberText& number) {
  number = NumberText{};
  if (cell.empty() || cell == "-") return CellKind::undefined;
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
  if (end < cell.size() && cell[end] == decimal) {
    if (decimal == ',') number.comma = end;
    const std::size_t fraction = end + 1;
    end = digits_from(cell, fraction);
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
  number.mantissa = cell.substr(0, end);
  number.scaled = true;
  std::string_view exponent = cell.substr(end + 4);
  if (!exponent.empty() && exponent.front() == '(') {
    if (exponent.size() < 2 || exponent.back() != ')') return CellKind::text;
    exponent = exponent.substr(1, exponent.size() - 2);
  }
  if (!is_exponent(exponent, 0)) return CellKind::text;
  number.exponent = exponent;
  return CellKind::number;
}

void put_number(common::Output& out, const NumberText& number) {
  if (number.comma == std::string_view::npos) {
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
