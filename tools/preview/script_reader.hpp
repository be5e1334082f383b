// Reads an AutoCAD command script the way the AutoCAD command line takes it in,
// and records what it would draw and every place where the command line would
// not go along with the script.
//
// The model: a blank and a line end each act as Enter, so every command word,
// point and option is ended by one of them, and two of them in a row make a
// bare Enter. A line that begins with ";" is a comment and is skipped whole.
// The commands read are osnap, color, line, pline and mtext; the text lines of mtext
// are ended by line ends only (a text line may hold blanks) and an empty line
// ends the command. A prompt given an input it refuses asks again, and the
// next input goes to the same prompt, as on the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing.hpp"

namespace script_preview {

// Where an input starts in the script: the byte offset from 0 and the line
// number from 1.
struct Position {
  std::size_t offset = 0;
  std::size_t line = 1;
  bool operator==(const Position&) const = default;
};

// A point in drawing coordinates.
using Vertex = drawing::Point;

// One pline command that received at least two vertices. A pline of a
// single vertex, like a line of a single point, becomes no object: it is a
// note instead.
struct Polyline {
  std::vector<Vertex> vertices;
  Position at;  // the command word
  // The colour number the color command set before it; none: BYLAYER.
  std::optional<int> colour = std::nullopt;
  bool operator==(const Polyline&) const = default;
};

// One line command with two or more points: one segment between each pair of
// neighbouring points.
struct Line {
  std::vector<Vertex> points;
  Position at;  // the command word
  std::optional<int> colour = std::nullopt;  // as a Polyline's
  bool operator==(const Line&) const = default;
};

// Where the insertion point lies on the text: top, middle or bottom, then
// left, centre or right; justification_name gives "ml", "bc", ...
using drawing::Justification;
using drawing::justification_name;

// One mtext command that was ended by its empty line and holds text.
struct Text {
  Vertex insertion;
  Justification justification = Justification::tl;  // the command line's default
  double width = 0.0;                               // 0: no wrapping
  std::vector<std::string> lines;                   // each without its line end
  Position at;                                      // the command word
  std::optional<double> height;                     // given with the h option
  bool operator==(const Text&) const = default;
};

// The input that one osnap command took: e.g. "off" or "int,end"; empty for
// a bare Enter, which keeps the modes as they are.
struct OsnapSetting {
  std::string modes;
  Position at;  // the command word
  bool operator==(const OsnapSetting&) const = default;
};

enum class AnomalyKind {
  refused_input,            // a prompt given an input that it refuses
  unknown_command,          // a word at the command prompt that is no command
  open_at_end,              // the script ends inside a command or an input
  enter_at_command_prompt,  // a bare Enter there repeats the last command
  empty_polyline,           // a pline ended without a vertex
  short_line,               // a line ended without a point: nothing drawn
  empty_script,             // a script of no byte at all
  empty_text,               // an mtext ended without a text line: nothing written
  non_finite_number,        // "inf" or "nan" in a number
};

struct Anomaly {
  AnomalyKind kind = AnomalyKind::refused_input;
  Position at;
  std::string message;  // one line, with the offending input quoted
  bool operator==(const Anomaly&) const = default;
};

// Something worth telling that is no fault, such as the writer's marker for a
// curve with no visible point.
struct Note {
  Position at;
  std::string message;
  bool operator==(const Note&) const = default;
};

// Everything read from one script. Each list is in script order.
struct ScriptReading {
  std::vector<OsnapSetting> osnaps;
  std::vector<Line> lines;
  std::vector<Polyline> polylines;
  std::vector<Text> texts;
  std::vector<Note> notes;
  std::vector<Anomaly> anomalies;
  // The colour number that the last color command set (1 to 255), which the
  // lines and polylines after it take; none: BYLAYER (or BYBLOCK), as before
  // any color command.
  std::optional<int> colour;
};

// The word that the plot writer puts right after a "pline" that gets no
// vertex, so that the command line reads one unknown word instead of an empty
// polyline.
inline constexpr std::string_view empty_curve_marker = "pline_break(THIS_IS_NOT_ERROR)";
// The same after the English command name "_.pline".
inline constexpr std::string_view english_empty_curve_marker = "_.pline_break(THIS_IS_NOT_ERROR)";

// What `text` is when it is a drawing or a picture, not a script: "a DXF
// drawing" for a DXF file (its first group, after any 999 comments, opens a
// SECTION; or the binary DXF's sentinel), "an SVG picture" for a file whose
// first element, after an XML declaration, comments and a DOCTYPE, is
// `<svg`; empty for anything else.
std::string_view other_file_kind(std::string_view text);

// Reads the whole script. Never fails: whatever the command line would not
// take is in the anomalies.
ScriptReading read_script(std::string_view text);

// True when the script reads without any anomaly (notes are allowed).
inline bool reads_cleanly(const ScriptReading& reading) { return reading.anomalies.empty(); }

// "refused_input", "open_at_end", ...
std::string_view anomaly_kind_name(AnomalyKind kind);

// "line 9, byte 412"
std::string format_position(const Position& position);

// The whole reading as text, one item a line, for tests and diagnostics:
// osnap settings, lines, polylines, texts, notes and anomalies, each group in
// script order. Numbers are written in their shortest exact form.
//   osnap "off"
//   line 0,20 150,20
//   pline 0,0 37.5,40
//   pline 0,0 37.5,40 colour 150    (after a color command)
//   mtext 153,20 ml w 0 "x"
//   note line 9, byte 412: ...
//   anomaly line 9, byte 430: refused_input: ...
std::string summarize(const ScriptReading& reading);

}  // namespace script_preview
