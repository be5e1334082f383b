/*
 * Holds the parts of the table grammar that need no pair callback. scan_table asks
 * may_begin_number whether a run cut off by a range's end must wait for more bytes; text_from
 * takes the text for messages; finish_table runs once, after the last range.
 */
#include "table_scan.hpp"

namespace plotwright {

std::string text_from(const char* p, const char* last, bool number) {
  // One byte past what is shown tells that the text is longer.
  if (static_cast<std::size_t>(last - p) > shown_bytes + 1) last = p + shown_bytes + 1;
  const char* stop = p;
  while (stop != last && *stop != '\n' && *stop != '\r' &&
         !(number && common::is_scan_space(static_cast<unsigned char>(*stop)))) {
    ++stop;
  }
  std::string text(p, stop);
  if (text.size() > shown_bytes) {
    // Steps back while the first byte dropped continues a character: if a two-byte character
    // starts at byte 39, the cut moves from 40 to 39.
    std::size_t cut = shown_bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
  }
  return text;
}

bool may_begin_number(const char* p, const char* last) {
  const auto lower = [](char c) { return common::ascii_lower(static_cast<unsigned char>(c)); };
  if (p != last && (*p == '+' || *p == '-')) ++p;
  if (p == last) return true;
  const auto word_begins = [p, last, &lower](const char* word) {
    for (const char* q = p; q != last; ++q, ++word) {
      if (*word == '\0' || lower(*q) != *word) return false;
    }
    return true;
  };
  if (lower(*p) == 'n') return word_begins("nan");
  // "inf" needs no case of its own, being a beginning of this word.
  if (lower(*p) == 'i') return word_begins("infinity");
  // Digits with one point, then an exponent: decimal, or hexadecimal after
  // "0x" with a binary exponent.
  bool hex = false;
  if (*p == '0' && p + 1 != last && lower(p[1]) == 'x') {
    hex = true;
    p += 2;
  }
  const auto is_digit = [hex](char c) {
    return hex ? common::is_hex_digit(static_cast<unsigned char>(c))
               : common::is_digit(static_cast<unsigned char>(c));
  };
  bool point = false;
  bool digit = false;
  for (; p != last && (is_digit(*p) || (*p == '.' && !point)); ++p) {
    point = point || *p == '.';
    digit = digit || *p != '.';
  }
  if (p == last) return true;
  // In `0x1e+5` the e is a hexadecimal digit, so the run breaks at `+`, which is no `p`.
  if (!digit || lower(*p) != (hex ? 'p' : 'e')) return false;
  if (++p != last && (*p == '+' || *p == '-')) ++p;
  while (p != last && common::is_digit(static_cast<unsigned char>(*p))) ++p;
  return p == last;
}

void finish_table(TableScan& s) {
  // Comes before the return, so that a last line without a line end is counted too.
  close_line(s);
  if (s.stopped || !s.have_x) return;
  TableEnd& end = s.end;
  end.stop = TableEnd::Stop::lone_number;
  end.line = s.x_line;
  end.offset = s.x_offset;
  // Measured from the x's own line, since blank lines may have moved the scan past it.
  end.column = s.x_offset - s.x_line_start + 1;
  end.text = s.x_text;
}

}  // namespace plotwright
