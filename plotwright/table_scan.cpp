#include "table_scan.hpp"

namespace plotwright {

std::string text_from(const char* p, const char* last, bool number) {
  const char* stop = p;
  while (stop != last && *stop != '\n' && *stop != '\r' &&
         !(number && common::is_scan_space(static_cast<unsigned char>(*stop)))) {
    ++stop;
  }
  std::string text(p, stop);
  if (text.size() > shown_bytes) {
    std::size_t cut = shown_bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
  }
  return text;
}

bool text_reaches(const char* p, const char* last) {
  while (p != last && !common::is_scan_space(static_cast<unsigned char>(*p))) ++p;
  return p == last;
}

void finish_table(TableScan& s) {
  close_line(s);
  if (s.stopped || !s.have_x) return;
  TableEnd& end = s.end;
  end.stop = TableEnd::Stop::lone_number;
  end.line = s.x_line;
  end.offset = s.x_offset;
  end.column = s.x_offset - s.x_line_start + 1;
  end.text = s.x_text;
}

}  // namespace plotwright
