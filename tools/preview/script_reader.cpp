#include "script_reader.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "utf8.hpp"

namespace script_preview {
namespace {

// The read position in the script.
struct Cursor {
  std::string_view text;
  std::size_t offset = 0;
  std::size_t line = 1;
};

// One input as the command line receives it.
struct Input {
  std::string_view text;  // without the Enter that ended it
  Position at;            // its first byte, or the Enter itself when empty
  bool entered = true;    // false when the script ends before its Enter
  bool at_end = false;    // true when nothing at all was left to read
};

enum class Command { none, osnap, line, pline, mtext, color };

// Inputs quoted in messages are cut to this many bytes.
constexpr std::size_t quoted_room = 40;

bool at_line_start(const Cursor& cursor) {
  return cursor.offset == 0 || cursor.text[cursor.offset - 1] == '\n';
}

// Length of the line end at the cursor: "\n" or "\r\n"; 0 when none is there.
std::size_t line_end_length(const Cursor& cursor) {
  const std::string_view rest = cursor.text.substr(cursor.offset);
  if (rest.starts_with('\n')) return 1;
  if (rest.starts_with("\r\n")) return 2;
  return 0;
}

void step_over_line_end(Cursor& cursor, std::size_t length) {
  cursor.offset += length;
  ++cursor.line;
}

// A line that begins with ";" is skipped whole, its line end included.
void skip_comment_lines(Cursor& cursor) {
  while (cursor.offset < cursor.text.size() && at_line_start(cursor) &&
         cursor.text[cursor.offset] == ';') {
    const std::size_t end = cursor.text.find('\n', cursor.offset);
    if (end == std::string_view::npos) {
      cursor.offset = cursor.text.size();
      return;
    }
    cursor.offset = end;
    step_over_line_end(cursor, 1);
  }
}

// The next input up to its Enter: a blank or a line end, or only a line end
// when blanks belong to the input (a text line of mtext).
Input next_entry(Cursor& cursor, bool blank_is_enter) {
  skip_comment_lines(cursor);
  Input input;
  input.at = {cursor.offset, cursor.line};
  if (cursor.offset >= cursor.text.size()) {
    input.at_end = true;
    input.entered = false;
    return input;
  }
  const std::size_t start = cursor.offset;
  auto is_blank = [&] { return blank_is_enter && cursor.text[cursor.offset] == ' '; };
  while (cursor.offset < cursor.text.size() && !is_blank() && line_end_length(cursor) == 0) {
    ++cursor.offset;
  }
  input.text = cursor.text.substr(start, cursor.offset - start);
  if (cursor.offset >= cursor.text.size()) {
    input.entered = false;
  } else if (is_blank()) {
    ++cursor.offset;
  } else {
    step_over_line_end(cursor, line_end_length(cursor));
  }
  return input;
}

Input next_input(Cursor& cursor) { return next_entry(cursor, true); }

Input next_text_line(Cursor& cursor) { return next_entry(cursor, false); }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// True when `word` is a non-empty start of `option`, letters in any case, as
// the command line takes abbreviated option names.
bool abbreviates(std::string_view word, std::string_view option) {
  return !word.empty() && word.size() <= option.size() &&
         same_letters(word, option.substr(0, word.size()));
}

bool holds_letters(std::string_view text, std::string_view letters) {
  for (std::size_t i = 0; i + letters.size() <= text.size(); ++i) {
    if (same_letters(text.substr(i, letters.size()), letters)) return true;
  }
  return false;
}

bool holds_non_finite(std::string_view text) {
  return holds_letters(text, "inf") || holds_letters(text, "nan");
}

// The input as it appears in a message: quoted, control bytes escaped (those
// of ASCII, DEL and the C1 controls, as common::printable has them), long
// inputs cut on a whole character.
std::string quoted(std::string_view text, std::size_t room = quoted_room) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out = "\"";
  const std::string_view shown = text.substr(0, common::utf8_cut(text, room));
  const auto escape = [&out](char c) {
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0xf];
  };
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char c = shown[i];
    const auto byte = static_cast<unsigned char>(c);
    const std::size_t length = common::utf8_length(shown.substr(i));
    if (length >= 2) {
      const bool control = common::utf8_code(shown.substr(i), length) <= 0x9f;
      for (std::size_t k = 0; k < length; ++k) {
        if (control) {
          escape(shown[i + k]);
        } else {
          out += shown[i + k];
        }
      }
      i += length - 1;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f || (byte >= 0x80 && byte <= 0x9f)) {
      escape(c);
    } else {
      out += c;
    }
  }
  out += '"';
  if (shown.size() < text.size()) out += "...";
  return out;
}

enum class Parsed { ok, non_finite, refused };

// A plain decimal number: an optional sign, digits with at most one decimal
// point among them, at least one digit; no exponent.
Parsed parse_number(std::string_view text, double& value) {
  if (holds_non_finite(text)) return Parsed::non_finite;
  std::string_view body = text;
  bool negative = false;
  if (body.starts_with('+') || body.starts_with('-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  std::size_t digit_count = 0;
  std::size_t point_count = 0;
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      ++digit_count;
    } else if (c == '.') {
      ++point_count;
    } else {
      return Parsed::refused;
    }
  }
  if (digit_count == 0 || point_count > 1) return Parsed::refused;
  double magnitude = 0.0;
  const auto [end, error] =
      std::from_chars(body.data(), body.data() + body.size(), magnitude, std::chars_format::fixed);
  if (error == std::errc::result_out_of_range) {
    // Too many digits before the point overflow; only zeros there underflow.
    const std::string_view whole = body.substr(0, body.find('.'));
    if (whole.find_first_not_of('0') != std::string_view::npos) return Parsed::non_finite;
    magnitude = 0.0;
  } else if (error != std::errc() || end != body.data() + body.size()) {
    return Parsed::refused;
  }
  value = negative ? -magnitude : magnitude;
  return Parsed::ok;
}

// "x,y" with two plain decimal numbers.
Parsed parse_point(std::string_view text, Vertex& vertex) {
  if (holds_non_finite(text)) return Parsed::non_finite;
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return Parsed::refused;
  Vertex read;
  const Parsed x = parse_number(text.substr(0, comma), read.x);
  if (x != Parsed::ok) return x;
  const Parsed y = parse_number(text.substr(comma + 1), read.y);
  if (y != Parsed::ok) return y;
  vertex = read;
  return Parsed::ok;
}

constexpr std::array<std::string_view, 17> osnap_modes = {
    "endpoint",     "midpoint",  "center",    "gcenter",       "node",    "quadrant",
    "intersection", "extension", "insertion", "perpendicular", "tangent", "nearest",
    "appint",       "parallel",  "none",      "off",           "quick"};

// A comma-separated list of object snap modes, each named by at least its
// first three letters (or whole); a bare Enter keeps the modes as they are.
// A keyword as typed, without the underscore that asks for its English name
// in any language version of AutoCAD.
std::string_view keyword(std::string_view text) {
  if (text.starts_with('_')) text.remove_prefix(1);
  return text;
}

bool is_osnap_list(std::string_view text) {
  if (text.empty()) return true;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view mode = keyword(text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    bool known = false;
    for (const std::string_view name : osnap_modes) {
      if (abbreviates(mode, name) && (mode.size() >= 3 || mode.size() == name.size())) {
        known = true;
      }
    }
    if (!known) return false;
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

std::optional<Justification> justification_named(std::string_view text) {
  constexpr std::array<Justification, 9> all = {
      Justification::tl, Justification::tc, Justification::tr, Justification::ml, Justification::mc,
      Justification::mr, Justification::bl, Justification::bc, Justification::br};
  for (const Justification justification : all) {
    if (same_letters(text, justification_name(justification))) return justification;
  }
  return std::nullopt;
}

std::string_view command_name(Command command) {
  switch (command) {
    case Command::osnap:
      return "osnap";
    case Command::line:
      return "line";
    case Command::pline:
      return "pline";
    case Command::mtext:
      return "mtext";
    case Command::color:
      return "color";
    case Command::none:
      break;
  }
  return "";
}

Command command_named(std::string_view word) {
  // "_" asks for the English name, "." for the built-in command where it has
  // been redefined; they come in either order.
  for (const char prefix : {'_', '.'}) {
    if (word.starts_with(prefix)) word.remove_prefix(1);
  }
  if (word.starts_with('_')) word.remove_prefix(1);
  for (const Command command :
       {Command::osnap, Command::line, Command::pline, Command::mtext, Command::color}) {
    if (same_letters(word, command_name(command))) return command;
  }
  return Command::none;
}

void add_anomaly(ScriptReading& reading, AnomalyKind kind, const Position& at,
                 std::string message) {
  reading.anomalies.push_back({kind, at, std::move(message)});
}

// The script ended inside `command`, begun at `at`; `last` is what was read
// last: nothing, or an input that never got its Enter.
void left_open(ScriptReading& reading, Command command, const Position& at, const Input& last) {
  std::string message = std::string(command_name(command)) + " left open at the end of the script";
  if (!last.text.empty()) message += ": " + quoted(last.text) + " is typed but never entered";
  add_anomaly(reading, AnomalyKind::open_at_end, at, std::move(message));
}

// Reports a point that was not taken; `what` names the prompt.
void refuse_point(ScriptReading& reading, Parsed parsed, const Input& input,
                  std::string_view what) {
  if (parsed == Parsed::non_finite) {
    add_anomaly(reading, AnomalyKind::non_finite_number, input.at,
                std::string(what) + " " + quoted(input.text) + " holds a non-finite number");
  } else {
    add_anomaly(reading, AnomalyKind::refused_input, input.at,
                std::string(what) + " wants x,y, got " +
                    (input.text.empty() ? std::string("a bare Enter") : quoted(input.text)));
  }
}

// Each command reader returns false when the script ended inside the command.

bool read_osnap(Cursor& cursor, ScriptReading& reading, const Position& at) {
  while (true) {
    const Input input = next_input(cursor);
    if (!input.entered) {
      left_open(reading, Command::osnap, at, input);
      return false;
    }
    if (is_osnap_list(input.text)) {
      reading.osnaps.push_back({std::string(input.text), at});
      return true;
    }
    add_anomaly(reading, AnomalyKind::refused_input, input.at,
                "osnap wants object snap modes such as off or int,end, got " + quoted(input.text));
  }
}

// color: a colour number from 1 to 255, or bylayer or byblock (each by at
// least its first three letters), which the objects after it take.
bool read_color(Cursor& cursor, ScriptReading& reading, const Position& at) {
  while (true) {
    const Input input = next_input(cursor);
    if (!input.entered) {
      left_open(reading, Command::color, at, input);
      return false;
    }
    const std::string_view word = keyword(input.text);
    if (word.size() >= 3 && (abbreviates(word, "bylayer") || abbreviates(word, "byblock"))) {
      reading.colour.reset();
      return true;
    }
    int number = 0;
    const auto parsed = std::from_chars(input.text.data(), input.text.data() + input.text.size(),
                                        number);
    if (!input.text.empty() && parsed.ec == std::errc() &&
        parsed.ptr == input.text.data() + input.text.size() && number >= 1 && number <= 255) {
      reading.colour = number;
      return true;
    }
    add_anomaly(reading, AnomalyKind::refused_input, input.at,
                "color wants a colour number from 1 to 255, bylayer or byblock, got " +
                    (input.text.empty() ? std::string("a bare Enter") : quoted(input.text)));
  }
}

// line and pline: points until a bare Enter.
bool read_points(Cursor& cursor, ScriptReading& reading, Command command, const Position& at) {
  const std::string what = std::string(command_name(command)) + " point";
  std::vector<Vertex> points;
  // A polyline, like a line, needs a second point to become an object.
  const auto keep = [&]() {
    if (points.size() < 2) return;
    if (command == Command::pline) reading.polylines.push_back({points, at, reading.colour});
    if (command == Command::line) reading.lines.push_back({points, at, reading.colour});
  };
  while (true) {
    const Input input = next_input(cursor);
    if (!input.entered) {
      keep();
      left_open(reading, command, at, input);
      return false;
    }
    if (input.text.empty()) {
      keep();
      if (command == Command::pline && points.empty()) {
        add_anomaly(reading, AnomalyKind::empty_polyline, at, "pline ended without a vertex");
      } else if (command == Command::line && points.empty()) {
        add_anomaly(reading, AnomalyKind::short_line, at,
                    "line ended with 0 points and draws nothing");
      } else if (points.size() == 1) {
        // The plot writer leaves a piece of one point inside the window as
        // such on purpose: worth telling, no fault.
        reading.notes.push_back(
            {at, std::string(command_name(command)) + " of a single point draws nothing"});
      }
      return true;
    }
    Vertex vertex;
    const Parsed parsed = parse_point(input.text, vertex);
    if (parsed == Parsed::ok) {
      points.push_back(vertex);
    } else {
      refuse_point(reading, parsed, input, what);
    }
  }
}

bool read_mtext(Cursor& cursor, ScriptReading& reading, const Position& at) {
  Text text;
  text.at = at;
  // The insertion point.
  while (true) {
    const Input input = next_input(cursor);
    if (!input.entered) {
      left_open(reading, Command::mtext, at, input);
      return false;
    }
    const Parsed parsed = parse_point(input.text, text.insertion);
    if (parsed == Parsed::ok) break;
    refuse_point(reading, parsed, input, "mtext insertion point");
  }
  // Options until the width or the opposite corner starts the text lines.
  bool have_width = false;
  while (!have_width) {
    const Input input = next_input(cursor);
    if (!input.entered) {
      left_open(reading, Command::mtext, at, input);
      return false;
    }
    Vertex corner;
    const Parsed corner_parsed = parse_point(input.text, corner);
    if (abbreviates(keyword(input.text), "height")) {
      while (true) {
        const Input value = next_input(cursor);
        if (!value.entered) {
          left_open(reading, Command::mtext, at, value);
          return false;
        }
        double height = 0.0;
        const Parsed parsed = parse_number(value.text, height);
        if (parsed == Parsed::ok && height > 0.0) {
          text.height = height;
          break;
        }
        if (parsed == Parsed::non_finite) {
          add_anomaly(reading, AnomalyKind::non_finite_number, value.at,
                      "mtext height " + quoted(value.text) + " holds a non-finite number");
        } else {
          add_anomaly(reading, AnomalyKind::refused_input, value.at,
                      "mtext wants a height above 0, got " +
                          (value.text.empty() ? std::string("a bare Enter") : quoted(value.text)));
        }
      }
    } else if (abbreviates(keyword(input.text), "justify")) {
      while (true) {
        const Input value = next_input(cursor);
        if (!value.entered) {
          left_open(reading, Command::mtext, at, value);
          return false;
        }
        if (value.text.empty()) break;  // keeps the justification
        if (const auto justification = justification_named(keyword(value.text))) {
          text.justification = *justification;
          break;
        }
        add_anomaly(
            reading, AnomalyKind::refused_input, value.at,
            "mtext wants a justification (tl tc tr ml mc mr bl bc br), got " + quoted(value.text));
      }
    } else if (abbreviates(keyword(input.text), "width")) {
      while (!have_width) {
        const Input value = next_input(cursor);
        if (!value.entered) {
          left_open(reading, Command::mtext, at, value);
          return false;
        }
        double width = 0.0;
        const Parsed parsed = parse_number(value.text, width);
        if (parsed == Parsed::ok && width >= 0.0) {
          text.width = std::fabs(width);  // -0 is 0
          have_width = true;
        } else if (parsed == Parsed::non_finite) {
          add_anomaly(reading, AnomalyKind::non_finite_number, value.at,
                      "mtext width " + quoted(value.text) + " holds a non-finite number");
        } else {
          add_anomaly(reading, AnomalyKind::refused_input, value.at,
                      "mtext wants a width of 0 or more, got " +
                          (value.text.empty() ? std::string("a bare Enter") : quoted(value.text)));
        }
      }
    } else if (corner_parsed == Parsed::ok) {
      text.width = std::fabs(corner.x - text.insertion.x);
      have_width = true;
    } else if (corner_parsed == Parsed::non_finite) {
      refuse_point(reading, corner_parsed, input, "mtext opposite corner");
    } else {
      add_anomaly(reading, AnomalyKind::refused_input, input.at,
                  "mtext wants the option h, j or w or the opposite corner, got " +
                      (input.text.empty() ? std::string("a bare Enter") : quoted(input.text)));
    }
  }
  // The text lines, until an empty one.
  while (true) {
    const Input input = next_text_line(cursor);
    if (!input.entered) {
      left_open(reading, Command::mtext, at, input);
      return false;
    }
    if (input.text.empty()) {
      if (text.lines.empty()) {
        add_anomaly(reading, AnomalyKind::empty_text, at, "mtext ended without a text line");
      } else {
        reading.texts.push_back(std::move(text));
      }
      return true;
    }
    // A tick number (the texts at the top right of their point) that reads
    // inf or nan is a number gone wrong. Axis names (middle left, bottom
    // centre) are the user's text, whatever they read as.
    std::string_view body = input.text;
    if (body.starts_with('+') || body.starts_with('-')) body.remove_prefix(1);
    if (text.justification == Justification::tr &&
        (same_letters(body, "inf") || same_letters(body, "infinity") ||
         same_letters(body, "nan"))) {
      add_anomaly(reading, AnomalyKind::non_finite_number, input.at,
                  "mtext text line " + quoted(input.text) + " is a non-finite number");
    }
    text.lines.emplace_back(input.text);
  }
}

bool read_command(Cursor& cursor, ScriptReading& reading, Command command, const Position& at) {
  switch (command) {
    case Command::osnap:
      return read_osnap(cursor, reading, at);
    case Command::line:
    case Command::pline:
      return read_points(cursor, reading, command, at);
    case Command::mtext:
      return read_mtext(cursor, reading, at);
    case Command::color:
      return read_color(cursor, reading, at);
    case Command::none:
      break;
  }
  return true;
}

void append_number(std::string& out, double value) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

void append_vertex(std::string& out, const Vertex& vertex) {
  out += ' ';
  append_number(out, vertex.x);
  out += ',';
  append_number(out, vertex.y);
}

}  // namespace

namespace {

// `text` without the blanks, tabs and line ends at its start.
std::string_view without_leading_space(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// The next line of `text` without the blanks around it; `text` moves past it.
std::string_view take_trimmed_line(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  line.remove_prefix(first);
  return line.substr(0, line.find_last_not_of(" \t\r") + 1);
}

bool is_dxf(std::string_view text) {
  if (text.starts_with("AutoCAD Binary DXF")) return true;
  for (int group = 0; group < 64; ++group) {
    const std::string_view code = take_trimmed_line(text);
    const std::string_view value = take_trimmed_line(text);
    if (code == "999") continue;  // a comment
    return code == "0" && value == "SECTION";
  }
  return false;
}

bool is_svg(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (int part = 0; part < 64; ++part) {
    text = without_leading_space(text);
    std::string_view end;
    if (text.starts_with("<?")) {
      end = "?>";
    } else if (text.starts_with("<!--")) {
      end = "-->";
    } else if (text.starts_with("<!DOCTYPE")) {
      end = ">";
    } else {
      return text.starts_with("<svg") && text.size() > 4 &&
             std::string_view(" \t\r\n>").find(text[4]) != std::string_view::npos;
    }
    const std::size_t at = text.find(end);
    if (at == std::string_view::npos) return false;
    text.remove_prefix(at + end.size());
  }
  return false;
}

}  // namespace

std::string_view other_file_kind(std::string_view text) {
  if (is_dxf(text)) return "a DXF drawing";
  if (is_svg(text)) return "an SVG picture";
  return {};
}

ScriptReading read_script(std::string_view text) {
  ScriptReading reading;
  Cursor cursor{text};
  Command last = Command::none;
  // What an error of the plot writer leaves: no script at all.
  if (text.empty()) {
    add_anomaly(reading, AnomalyKind::empty_script, {}, "the script is empty and draws nothing");
  }
  while (true) {
    const Input input = next_input(cursor);
    if (input.at_end) break;
    if (!input.entered) {
      add_anomaly(
          reading, AnomalyKind::open_at_end, input.at,
          "command " + quoted(input.text) + " is typed at the end of the script but never entered");
      break;
    }
    Command command = Command::none;
    if (input.text.empty()) {
      if (last == Command::none) {
        add_anomaly(reading, AnomalyKind::enter_at_command_prompt, input.at,
                    "bare Enter at the command prompt");
        continue;
      }
      add_anomaly(reading, AnomalyKind::enter_at_command_prompt, input.at,
                  "bare Enter at the command prompt repeats " + std::string(command_name(last)));
      command = last;
    } else if (input.text == empty_curve_marker || input.text == english_empty_curve_marker) {
      reading.notes.push_back(
          {input.at, "the writer's marker for a curve with no visible point; nothing drawn"});
      continue;
    } else {
      command = command_named(input.text);
      if (command == Command::none) {
        add_anomaly(reading, AnomalyKind::unknown_command, input.at,
                    "unknown command " + quoted(input.text));
        continue;
      }
    }
    last = command;
    if (!read_command(cursor, reading, command, input.at)) break;
  }
  return reading;
}

std::string_view anomaly_kind_name(AnomalyKind kind) {
  switch (kind) {
    case AnomalyKind::refused_input:
      return "refused_input";
    case AnomalyKind::unknown_command:
      return "unknown_command";
    case AnomalyKind::open_at_end:
      return "open_at_end";
    case AnomalyKind::enter_at_command_prompt:
      return "enter_at_command_prompt";
    case AnomalyKind::empty_polyline:
      return "empty_polyline";
    case AnomalyKind::short_line:
      return "short_line";
    case AnomalyKind::empty_script:
      return "empty_script";
    case AnomalyKind::empty_text:
      return "empty_text";
    case AnomalyKind::non_finite_number:
      return "non_finite_number";
  }
  return "";
}

std::string format_position(const Position& position) {
  return "line " + std::to_string(position.line) + ", byte " + std::to_string(position.offset);
}

std::string summarize(const ScriptReading& reading) {
  std::string out;
  for (const OsnapSetting& osnap : reading.osnaps)
    out += "osnap " + quoted(osnap.modes, std::string_view::npos) + "\n";
  for (const Line& line : reading.lines) {
    out += "line";
    for (const Vertex& point : line.points) append_vertex(out, point);
    if (line.colour) out += " colour " + std::to_string(*line.colour);
    out += '\n';
  }
  for (const Polyline& polyline : reading.polylines) {
    out += "pline";
    for (const Vertex& vertex : polyline.vertices) append_vertex(out, vertex);
    if (polyline.colour) out += " colour " + std::to_string(*polyline.colour);
    out += '\n';
  }
  for (const Text& text : reading.texts) {
    out += "mtext";
    append_vertex(out, text.insertion);
    if (text.height) {
      out += " h ";
      append_number(out, *text.height);
    }
    out += ' ';
    out += justification_name(text.justification);
    out += " w ";
    append_number(out, text.width);
    for (const std::string& line : text.lines) {
      out += ' ';
      out += quoted(line, std::string_view::npos);
    }
    out += '\n';
  }
  for (const Note& note : reading.notes) {
    out += "note " + format_position(note.at) + ": " + note.message + "\n";
  }
  for (const Anomaly& anomaly : reading.anomalies) {
    out += "anomaly " + format_position(anomaly.at) + ": ";
    out += anomaly_kind_name(anomaly.kind);
    out += ": " + anomaly.message + "\n";
  }
  return out;
}

}  // namespace script_preview
