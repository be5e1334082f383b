#include "table_hint.hpp"

#include <string_view>

#include "drops.hpp"
#include "messages.hpp"
#include "platform.hpp"

namespace plotwright {

namespace {

bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What a table's own text looks like where tablesift reads it: the first
// bytes of the text at which plotwright stopped.
bool shows_a_table_of_another_program(std::string_view text) {
  if (text.empty()) return false;
  const auto first = static_cast<unsigned char>(text[0]);
  if (text.starts_with("//")) return true;        // a comment
  if (first == '#' || first == '%') return true;  // a comment
  if (first == ',' || first == ';') return true;  // a separator, a decimal comma
  if (first == '"') return true;                  // a quoted cell
  // A header word, in any script; a byte order mark.
  return is_letter(first) || first >= 0x80;
}

// The characters that no prompt treats apart in a word of its own.
bool plain(unsigned char c) {
  if (is_letter(c) || (c >= '0' && c <= '9') || c >= 0x80) return true;
  switch (c) {
    case '.':
    case '_':
    case '-':
    case '+':
    case '/':
    case '=':
    case ':':
    case ',':
    case '@':
      return true;
    case '\\':
      return platform::windows_words;
    default:
      return false;
  }
}

}  // namespace

std::string points_name(const std::string& table_name) {
  return common::beside(table_name, ".points.txt");
}

std::string command_word(const std::string& argument) {
  bool is_plain = !argument.empty();
  bool expands = false;  // within double quotes on POSIX
  for (const char c : argument) {
    const auto u = static_cast<unsigned char>(c);
    is_plain = is_plain && plain(u);
    expands = expands || c == '$' || c == '`' || c == '"' || c == '\\' || c == '!';
  }
  if (is_plain) return argument;
  if (platform::windows_words || !expands) return '"' + argument + '"';
  std::string quoted = "'";
  for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string conversion_hint(const TableEnd& end, const std::string& table_name) {
  if (table_name.empty() || end.stop != TableEnd::Stop::not_a_number ||
      !shows_a_table_of_another_program(end.text)) {
    return {};
  }
  return "\nconvert it with: tablesift " + command_word(common::printable("if=" + table_name)) +
         " " + command_word(common::printable("of=" + points_name(table_name)));
}

std::string with_conversion_hint(std::string message, const TableEnd& end,
                                 const std::string& table_name) {
  const std::string hint = conversion_hint(end, table_name);
  if (message.size() + hint.size() <= message_room) message += hint;
  return message;
}

}  // namespace plotwright
