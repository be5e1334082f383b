/*
 * Keeps the table of output formats and answers from it which format a run uses and what the help
 * text says. A format is looked up by name or chosen from the settings, both without regard to
 * case, and callers get a pointer or reference into the constant table, valid for the whole run.
 * The help texts are put together from the same rows and wrapped by one helper, so a new row shows
 * up in them by itself. The order of the rows counts: the first is the fallback, and the lists in
 * the help follow it.
 */
#include "formats.hpp"

#include <cctype>

#include "dxf_writer.hpp"
#include "script_writer.hpp"
#include "svg_output.hpp"

namespace plotwright {

namespace {

// The rows hold only spans over these arrays, which therefore stand at namespace scope and live as
// long as the table.
constexpr const char* dxf_endings[] = {".dxf"};
constexpr const char* svg_endings[] = {".svg"};

// `scr` must stay first, since it is what output_format falls back to. It needs no endings for
// that: `plot.scr` matches no other row and so ends up here.
constexpr FormatRow rows[] = {
    {.name = "scr",
     .endings = {},
     .drop_extension = ".scr",
     .help = "AUTOCAD script",
     .closing_message = "Script was created successfully\nThank you for using %s %s\n",
     .chunked_curve = true,
     .warnings = nullptr,
     .write = write_script},
    {.name = "dxf",
     .endings = dxf_endings,
     .drop_extension = ".dxf",
     .help = "DXF drawing",
     .closing_message = "DXF drawing was created successfully\nThank you for using %s %s\n",
     .chunked_curve = true,
     .warnings = dxf_warnings,
     .write = write_dxf},
    {.name = "svg",
     .endings = svg_endings,
     .drop_extension = ".svg",
     .help = "SVG picture",
     .closing_message = "SVG picture was created successfully\nThank you for using %s %s\n",
     .chunked_curve = false,
     .warnings = nullptr,
     .write = write_svg},
};

// The cast matters for bytes above 127, such as those of UTF-8 names: std::tolower is undefined
// for a negative char other than EOF.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool same_in_any_case(std::string_view a, std::string_view b) {
  // Equal lengths are settled first, so one index is good for both texts below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool ends_with_any_case(std::string_view name, std::string_view ending) {
  // The length is tested before the subtraction, which would wrap round for a name shorter than
  // the ending. A name that is nothing but the ending, `.dxf`, counts as a match.
  return name.size() >= ending.size() &&
         same_in_any_case(name.substr(name.size() - ending.size()), ending);
}

// `items` as "a, b or c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Of three items, the second is preceded by a comma and the last by `or`; a single item gets
    // neither.
    if (i > 0) text += i + 1 == items.size() ? " or " : ", ";
    text += items[i];
  }
  return text;
}

// The option `name` with its description `text`, as the help text has it:
// the words of `text` in lines of at most 74 characters, the first after the
// name, the others under the first.
std::string help_lines(std::string_view name, std::string_view text) {
  constexpr std::size_t width = 74;
  constexpr std::size_t indent = 13;
  std::string lines = " " + std::string(name);
  // Pads the name to 11 characters, and the colon and blank then reach the indent of 13. A name
  // may have at most 10 characters, as resize would cut a longer one.
  lines.resize(indent - 2, ' ');
  lines += ": ";
  std::size_t line_length = indent;
  bool line_empty = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    // The last word has no blank after it; npos + 1 would wrap to 0 and leave the text as it was,
    // so the loop would never end.
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // The 1 is the blank before the word. A word too long for any line still goes on an empty one,
    // rather than leaving a blank line above it.
    if (!line_empty && line_length + 1 + word.size() > width) {
      lines += "\n" + std::string(indent, ' ');
      line_length = indent;
      line_empty = true;
    }
    if (!line_empty) {
      lines += ' ';
      ++line_length;
    }
    lines += word;
    line_length += word.size();
    line_empty = false;
  }
  return lines + "\n";
}

}  // namespace

std::span<const FormatRow> format_rows() { return rows; }

const FormatRow* format_named(std::string_view name) {
  for (const FormatRow& row : rows) {
    if (same_in_any_case(name, row.name)) return &row;
  }
  return nullptr;
}

// The name given by fmt= wins even against a known ending: `plot.dxf` with fmt=scr is a script.
const FormatRow& output_format(const PlotSettings& s) {
  if (s.format != nullptr) return *s.format;
  for (const FormatRow& row : rows) {
    for (const char* ending : row.endings) {
      if (ends_with_any_case(s.output_name, ending)) return row;
    }
  }
  return rows[0];
}

std::string format_option_help() {
  std::vector<std::string> formats;
  std::vector<std::string> endings;
  for (const FormatRow& row : rows) {
    formats.push_back(std::string(row.name) + " (" + row.help + ")");
    for (const char* ending : row.endings) endings.emplace_back(ending);
  }
  return help_lines("fmt", "Format of the output: " + listed(formats) +
                               ". By default: by the extension of of=, " + listed(endings) +
                               ", else " + rows[0].name);
}

std::string drop_help() {
  std::vector<std::string> others;
  // The first row is left out because the sentence below names its extension by itself, as the one
  // used without fmt=.
  for (const FormatRow& row : format_rows().subspan(1)) others.emplace_back(row.drop_extension);
  std::string others_text;
  for (std::size_t i = 0; i < others.size(); ++i) others_text += (i > 0 ? ", " : "") + others[i];
  return help_lines("TABLE",
                    std::string("A table file named alone, or dropped on plotwright, is read as "
                                "if=TABLE, each one after it as add=TABLE; without of= the output "
                                "goes beside the first, to TABLE with its extension made ") +
                        rows[0].drop_extension + " (" + others_text + " with fmt=)");
}

}  // namespace plotwright
