// A whole plotwright run in memory: the option scan, then the reader, the
// window, the axes, the ticks and the curve on a table, with the script
// written into memory. The fuzz input holds the arguments, separated by zero
// bytes, then two zero bytes and the table; without two zero bytes in a row
// it is all table, with the default options.
//
// Holds for every input: the run ends; an error writes nothing of the script
// and agrees with the pieces of the run taken one by one; a script holds no
// "inf" or "nan", ends with "osnap int,end ", stays within a size set by the
// number of points and ticks, and (up to 256 KiB) reads without a fault in the
// model of the AutoCAD command line. Its ticks are checked against what the
// window and the step ask for, by arithmetic of this harness's own: how many
// there are, that they run in order along their axis, inside it, a step apart.
// The script with English command names is the same script but for its words.
// The DXF of the same run is well formed group by group, holds no "inf" or
// "nan" in a number and no line longer than 255 characters (what AutoCAD
// reads), keeps every point inside its extents and, where the
// script is read, has its lines, texts and curve pieces of two vertices or
// more, with the same coordinates; and its SVG picture is, byte for byte, the
// one that plotpreview draws from the script. Every format of plotwright's
// rows is run, fails only where the pieces refuse the plot and then writes
// nothing, and is one whose own properties this harness checks.
//
// The same table cut in two, and the whole of it after them, drawn as three
// tables in one plot (add=, and cn= names for every second input): a table
// that can not be read ends the run before any byte, naming it; otherwise
// the header counts all points, every curve takes its colour in turn, the
// colour is set back before the closing object snap, the script reads
// cleanly, the DXF holds its pieces and the SVG is plotpreview's picture of
// it, and each curve is drawn as its table alone is in the same window.
#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "plotwright/axes.hpp"
#include "plotwright/command_line.hpp"
#include "plotwright/formats.hpp"
#include "plotwright/plan.hpp"
#include "plotwright/plot.hpp"
#include "plotwright/plot_window.hpp"
#include "plotwright/point_reader.hpp"
#include "plotwright/point_source.hpp"
#include "messages.hpp"
#include "palette.hpp"
#include "script_reader.hpp"
#include "svg_writer.hpp"

namespace {

using fuzz_support::check;
using plotwright::AxisSettings;
using plotwright::PlotSettings;
using plotwright::Range;

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The script without the texts of the axis names, which are the user's.
std::string without_names(std::string script, const PlotSettings& s) {
  const std::pair<const char*, const std::string*> names[] = {{" j ml w 0 ", &s.x.name},
                                                              {" j bc w 0 ", &s.y.name}};
  for (const auto& [justify, label] : names) {
    if (label->empty() || !s.draw_axes) continue;
    const std::string text = justify + *label + "\n\n";
    const std::size_t at = script.find(text);
    check(at != std::string::npos, "axis name missing", *label);
    script.replace(at, text.size(), std::string(justify) + "NAME\n\n");
  }
  return script;
}

bool holds_non_finite_text(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find("inf") != std::string::npos || text.find("nan") != std::string::npos;
}

// What the ticks of one axis must look like, from the window and the step.
struct TickShape {
  long double least = 0;  // how many ticks there are at the least
  long double most = 0;   // and at the most
  double spacing = 0;     // the distance of two ticks in drawing units
  double slack = 0;       // how far a distance may stray from it
};

// The ticks lie on the multiples of the step inside the window's forced
// limits, or from a fitted limit on; each step adds the step but for the
// rounding of a double as large as the values (and, with numbers, one
// snapping to zero, which moves the next values by less than the tolerance).
TickShape tick_shape(const AxisSettings& axis, Range w, double scale, double length, bool numbers) {
  if (!(axis.step > 0)) return {};
  const long double step = axis.step;
  const long double first = axis.min ? std::ceil(w.min / step) * step : w.min;
  const long double last = axis.max ? std::floor(w.max / step) * step : w.max;
  const double largest = static_cast<double>(std::max(std::fabs(first), std::fabs(last)) + step);
  const long double rounding = std::nextafter(largest, INFINITY) - largest;
  TickShape shape;
  const long double span = std::max(last - first, 0.0L);
  shape.least = std::floor(span / (step + rounding)) - 1;
  // With numbers, a step below the tolerance ends where a value first comes
  // within the tolerance of zero: snapped to zero, the next value is the step,
  // past the bound (a loop that went on from there would never end, and the
  // run would have been refused). The ticks up to there may be any part of
  // the span.
  if (numbers && axis.step < plotwright::tolerance && first < plotwright::tolerance &&
      last > -plotwright::tolerance) {
    shape.least = 0;
  }
  shape.most = step > rounding ? std::ceil((span + 0.5 * step) / (step - rounding)) + 2 : INFINITY;
  shape.spacing = axis.step * scale;
  // The drawing positions are rounded too, and printed with six decimals.
  shape.slack = 2 * static_cast<double>(rounding) * scale +
                (numbers ? plotwright::tolerance * scale : 0) + 3e-6 + shape.spacing * 1e-9 +
                length * 1e-15;
  return shape;
}

// The tick marks in the script, x first: their positions along their axis.
// A mark of the x axis runs down from the x axis at one x; one of the y axis
// runs left from the y axis at one y. Nothing when the marks can not be told
// apart (too short to show in six decimals).
struct Marks {
  std::vector<double> x;
  std::vector<double> y;
};

std::optional<Marks> marks_of(const std::vector<script_preview::Line>& lines) {
  // The x axis, the y axis, then the marks.
  if (lines.size() < 2) return std::nullopt;
  const double crossing_y = lines[0].points.front().y;
  const double crossing_x = lines[1].points.front().x;
  Marks marks;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const script_preview::Vertex& a = lines[i].points.front();
    const script_preview::Vertex& b = lines[i].points.back();
    const bool x_mark = a.x == b.x && a.y == crossing_y && b.y < a.y;
    const bool y_mark = a.y == b.y && a.x == crossing_x && b.x < a.x;
    if (x_mark == y_mark) return std::nullopt;
    if (x_mark) {
      if (!marks.y.empty()) return std::nullopt;
      marks.x.push_back(a.x);
    } else {
      marks.y.push_back(a.y);
    }
  }
  return marks;
}

void check_marks(const std::vector<double>& along, const TickShape& shape, double length,
                 const char* axis) {
  for (std::size_t i = 0; i < along.size(); ++i) {
    check(along[i] >= -shape.slack && along[i] <= length + 0.5 * shape.spacing + shape.slack,
          "a tick mark outside its axis", axis);
    if (i == 0) continue;
    const double gap = along[i] - along[i - 1];
    check(gap >= 0, "tick marks out of order", axis);
    check(std::fabs(gap - shape.spacing) <= shape.slack, "tick marks not a step apart",
          std::string(axis) + " gap " + std::to_string(gap) + " for " +
              std::to_string(shape.spacing));
  }
}

// Ten thousand ticks make a script of about a megabyte: enough to show that
// the loop runs its course, few enough to keep the fuzzer at its pace. The
// number of ticks is the range over the step and has no limit by design
// (dx=1e-9 on a range of 1 asks for a billion), so inputs with more are left
// out here rather than limited in the program.
constexpr long double most_ticks = 10000;

// The reader of the script takes about a second per ten megabytes; scripts
// beyond this size are only checked by the other properties.
constexpr std::size_t most_read = 1 << 18;

// The formats whose own properties are checked below, by their names.
constexpr std::string_view checked_formats[] = {"scr", "dxf", "svg"};

const plotwright::FormatRow* format(const char* name) {
  const plotwright::FormatRow* row = plotwright::format_named(name);
  check(row != nullptr, "no format of this name", name);
  return row;
}

// `text` with every `what` made `with`.
std::string replaced(const std::string& text, const std::string& what, const std::string& with) {
  // Built anew in one pass: replacing in place moves the rest of a script of
  // megabytes once for every word.
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
    result.append(text, from, at - from);
    result += with;
    from = at + what.size();
  }
  result.append(text, from, std::string::npos);
  return result;
}

// The script of `local` in English command names is the script `plain` (as
// without_names writes it) but for the words: written with the names as
// without_names writes them, so that no name of the user is taken for a word.
void check_english_words(std::string& table, const PlotSettings& local,
                         const std::string& plain) {
  PlotSettings english = local;
  english.english_names = true;
  for (AxisSettings* axis : {&english.x, &english.y}) {
    if (!axis->name.empty()) axis->name = "NAME";
  }
  const fuzz_support::MemoryRun english_run = fuzz_support::run_in_memory(
      table, [&](common::Input& in, common::Output& out) { plotwright::write_plot(english, in, out); });
  check(!english_run.failed, "the script with English names fails", english_run.message);
  const std::string words =
      replaced(replaced(replaced(english_run.out, "_.", ""), " _", " "), ",_", ",");
  // The time of generation may have moved on between the runs.
  const auto after_time = [](const std::string& text) { return text.substr(text.find('\n', 40)); };
  check(after_time(words) == after_time(plain),
        "the script with English names differs in more than its words", words.substr(0, 2000));
}

// What the harness reads from a DXF: its entities by kind, the points of its
// lines and polylines, and its extents.
struct DxfContent {
  std::size_t lines = 0;
  std::size_t texts = 0;
  std::vector<std::vector<script_preview::Vertex>> polylines;
  std::vector<script_preview::Vertex> line_points;
  double extent[4] = {0, 0, 0, 0};
};

double dxf_number(const std::string& value) {
  check(!holds_non_finite_text(value), "inf or nan in a DXF number", value);
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  check(end != value.c_str() && *end == '\0' && std::isfinite(v), "no DXF number", value);
  return v;
}

DxfContent read_dxf(const std::string& dxf) {
  DxfContent content;
  std::size_t at = 0;
  const auto next_line = [&]() {
    const std::size_t end = dxf.find('\n', at);
    check(end != std::string::npos, "DXF ends inside a group");
    std::string line = dxf.substr(at, end - at);
    // AutoCAD refuses a file that holds a longer string.
    check(line.size() <= 255, "a DXF line longer than 255 characters", line.substr(0, 80));
    at = end + 1;
    return line;
  };
  std::string entity;
  std::string header_name;
  script_preview::Vertex point;
  bool ended = false;
  while (at < dxf.size()) {
    check(!ended, "DXF goes on after EOF");
    const std::string code_text = next_line();
    check(code_text.size() == 3 && code_text.find_first_not_of(" 0123456789") == std::string::npos,
          "DXF group code not three places", code_text);
    const int code = std::atoi(code_text.c_str());
    const std::string value = next_line();
    if (code == 0) {
      entity = value;
      if (value == "LINE") ++content.lines;
      if (value == "TEXT") ++content.texts;
      if (value == "POLYLINE") content.polylines.emplace_back();
      if (value == "EOF") ended = true;
      continue;
    }
    if (code == 9) header_name = value;
    // Names and texts are the user's; every other value here is a number.
    if (code == 1 || code == 2 || code == 3 || code == 4 || code == 6 || code == 7 || code == 8 ||
        code == 9) {
      continue;
    }
    const double v = dxf_number(value);
    if (code == 10 || code == 11) point.x = v;
    if (code != 20 && code != 21) continue;
    point.y = v;
    if (entity == "SECTION" && header_name == "$EXTMIN") {
      content.extent[0] = point.x;
      content.extent[1] = point.y;
    } else if (entity == "SECTION" && header_name == "$EXTMAX") {
      content.extent[2] = point.x;
      content.extent[3] = point.y;
    } else if (entity == "VERTEX") {
      check(!content.polylines.empty(), "VERTEX outside a POLYLINE");
      content.polylines.back().push_back(point);
    } else if (entity == "LINE") {
      content.line_points.push_back(point);
    }
  }
  check(ended, "DXF without EOF");
  return content;
}

void check_dxf(const std::string& dxf, const script_preview::ScriptReading* reading) {
  check(dxf.starts_with("  0\nSECTION\n  2\nHEADER\n"), "DXF does not start with its header");
  const DxfContent content = read_dxf(dxf);
  const auto inside = [&](const script_preview::Vertex& v) {
    return v.x >= content.extent[0] && v.y >= content.extent[1] && v.x <= content.extent[2] &&
           v.y <= content.extent[3];
  };
  for (const auto& v : content.line_points) check(inside(v), "a DXF line outside the extents");
  for (const auto& polyline : content.polylines) {
    check(polyline.size() >= 2, "a DXF polyline of fewer than two vertices");
    for (const auto& v : polyline) check(inside(v), "a DXF vertex outside the extents");
  }
  if (reading == nullptr) return;
  check(content.lines == reading->lines.size(), "DXF and script have other lines");
  check(content.texts == reading->texts.size(), "DXF and script have other texts");
  std::vector<std::vector<script_preview::Vertex>> drawn;
  for (const auto& p : reading->polylines) {
    if (p.vertices.size() >= 2) drawn.push_back(p.vertices);
  }
  check(content.polylines == drawn, "DXF and script have other curve pieces");
}

// The polylines of a reading, their vertices alone.
std::vector<std::vector<script_preview::Vertex>> pieces_of(
    const std::vector<script_preview::Polyline>& polylines) {
  std::vector<std::vector<script_preview::Vertex>> pieces;
  for (const script_preview::Polyline& p : polylines) pieces.push_back(p.vertices);
  return pieces;
}

// The checks of three tables in one plot (see the top of the file).
void check_several(const PlotSettings& s, std::string table) {
  std::size_t cut = table.find('\n', table.size() / 2);
  if (cut == std::string::npos) cut = table.size() / 2;
  std::string parts[3] = {table.substr(0, cut), table.substr(cut), table};
  PlotSettings several = s;
  several.format = format("scr");
  several.english_names = false;
  several.text_height.reset();
  several.more_tables = {"second.txt", "third.txt"};
  if (table.size() % 2 == 1) several.curve_names = {"one", "two", "three"};
  const std::string names[3] = {s.input_name, "second.txt", "third.txt"};

  // Each table alone, held in memory, and the plan of all three.
  std::vector<plotwright::PointTable> read;
  std::optional<std::string> refusal;
  for (std::size_t i = 0; i < 3 && !refusal; ++i) {
    common::Input in = common::make_text_input(parts[i]);
    try {
      read.push_back(plotwright::read_points(in, {}, names[i]));
    } catch (const common::Error& e) {
      refusal = common::printable(names[i]) + ": " + e.what();
    }
  }
  std::optional<plotwright::PlotPlan> plan;
  if (!refusal && s.draw_axes) {
    // A window of the parts, whose pairs may fall otherwise than the whole
    // table's, that asks for more ticks than the harness looks at.
    plotwright::PlotWindow bounds = read[0].points.bounds;
    for (const plotwright::PointTable& t : read) {
      bounds.x.min = std::min(bounds.x.min, t.points.bounds.x.min);
      bounds.x.max = std::max(bounds.x.max, t.points.bounds.x.max);
      bounds.y.min = std::min(bounds.y.min, t.points.bounds.y.min);
      bounds.y.max = std::max(bounds.y.max, t.points.bounds.y.max);
    }
    try {
      const plotwright::FittedWindow fitted = plotwright::fit_window(several, bounds);
      const plotwright::AxisOrigin origin = plotwright::place_axes(fitted.window, fitted.scale);
      const plotwright::AxisPlan x = plotwright::x_axis(s, fitted, origin);
      const plotwright::AxisPlan y = plotwright::y_axis(s, fitted, origin);
      if (plotwright::axis_drawable(x, s.x, s.print_numbers) &&
          plotwright::axis_drawable(y, s.y, s.print_numbers) &&
          plotwright::ticks_end(s.x, x.window, s.print_numbers) &&
          plotwright::ticks_end(s.y, y.window, s.print_numbers) &&
          (tick_shape(s.x, x.window, x.scale, s.width, s.print_numbers).most > most_ticks ||
           tick_shape(s.y, y.window, y.scale, s.height, s.print_numbers).most > most_ticks)) {
        return;
      }
    } catch (const common::Error&) {
      // plan_plot below refuses it in the same words.
    }
  }
  if (!refusal) {
    const plotwright::PointSource* sources[] = {&read[0].points, &read[1].points,
                                                &read[2].points};
    try {
      plan = plotwright::plan_plot(several, sources);
    } catch (const common::Error& e) {
      refusal = e.what();
    }
  }

  const auto run_format = [&](const char* name, std::optional<double> text_height) {
    PlotSettings settings = several;
    settings.format = format(name);
    settings.text_height = text_height;
    return fuzz_support::run_in_memory(parts[0], [&](common::Input& in, common::Output& out) {
      std::vector<common::Input> more;
      more.push_back(common::make_text_input(parts[1]));
      more.push_back(common::make_text_input(parts[2]));
      plotwright::write_plot(settings, in, more, out);
    });
  };
  const fuzz_support::MemoryRun run = run_format("scr", std::nullopt);
  check(!run.pending, "several tables: text pending at an error");
  check(run.failed == refusal.has_value(), "several tables: the run and its pieces disagree",
        run.message);
  if (run.failed) {
    check(run.out.empty(), "several tables: text written before an error");
    check(run.message == *refusal, "several tables: another error than the pieces'", run.message);
    return;
  }
  const std::string& script = run.out;
  check(script.ends_with("\ncolor bylayer osnap int,end "),
        "several tables: the colour is not set back at the end", script.substr(0, 400));
  const std::uint64_t points =
      read[0].points.count + read[1].points.count + read[2].points.count;
  check(script.find("; n=" + std::to_string(points) + "\n") != std::string::npos,
        "several tables: the header does not count every point");
  // Counted without the axis names, which may hold the words themselves.
  const std::string commands = without_names(script, several);
  for (std::size_t i = 0; i < 3; ++i) {
    check(count_of(commands, "\ncolor " + std::to_string(drawing::curve_colour(i)) + " pline") +
                  count_of(commands, " color " + std::to_string(drawing::curve_colour(i)) +
                                         " pline") ==
              1,
          "several tables: a curve without its colour", std::to_string(i));
  }
  if (script.size() > most_read) return;
  const script_preview::ScriptReading reading = script_preview::read_script(script);
  check(script_preview::reads_cleanly(reading), "several tables: the script does not read cleanly",
        script_preview::summarize(reading).substr(0, 2000));
  check(!reading.colour.has_value(), "several tables: a colour left set at the end");
  std::size_t curve = 0;
  for (const script_preview::Polyline& p : reading.polylines) {
    while (curve < 3 && p.colour != drawing::curve_colour(curve)) ++curve;
    check(curve < 3, "several tables: the curves out of order or in other colours");
  }
  const fuzz_support::MemoryRun dxf = run_format("dxf", std::nullopt);
  check(!dxf.failed, "several tables: the DXF fails", dxf.message);
  check_dxf(dxf.out, &reading);
  // The texts at the height that placed the legend in the script.
  const double text_height = plotwright::default_text_height(s.width, s.height);
  const fuzz_support::MemoryRun svg = run_format("svg", text_height);
  check(!svg.failed, "several tables: the picture fails", svg.message);
  script_preview::SvgOptions options;
  options.text_height = text_height;
  const std::string preview = script_preview::write_svg(reading, options);
  std::size_t differ = 0;
  while (differ < svg.out.size() && differ < preview.size() && svg.out[differ] == preview[differ]) {
    ++differ;
  }
  check(svg.out == preview, "several tables: the picture is not plotpreview's of the script",
        svg.out.substr(differ > 300 ? differ - 300 : 0, 600) + "\n----- plotpreview's:\n" +
            preview.substr(differ > 300 ? differ - 300 : 0, 600));

  // Each curve as its table alone draws it in the same window.
  const plotwright::PlotWindow& w = plan->fitted.window;
  for (std::size_t i = 0; i < 3; ++i) {
    PlotSettings alone = s;
    alone.format = format("scr");
    alone.english_names = false;
    alone.text_height.reset();
    alone.x.min = w.x.min;
    alone.x.max = w.x.max;
    alone.y.min = w.y.min;
    alone.y.max = w.y.max;
    const fuzz_support::MemoryRun one = fuzz_support::run_in_memory(
        parts[i],
        [&](common::Input& in, common::Output& out) { plotwright::write_plot(alone, in, out); });
    check(!one.failed, "several tables: a table alone in the same window fails", one.message);
    const script_preview::ScriptReading alone_reading = script_preview::read_script(one.out);
    std::vector<script_preview::Polyline> mine;
    for (const script_preview::Polyline& p : reading.polylines) {
      if (p.colour == drawing::curve_colour(i)) mine.push_back(p);
    }
    check(pieces_of(mine) == pieces_of(alone_reading.polylines),
          "several tables: a curve differs from its table drawn alone", std::to_string(i));
  }
}

}  // namespace

// What a reading of a table gives: its points bit for bit, its bounds, its
// warnings, or its error.
std::string reading_of(const std::string& table, bool from_file, std::uint64_t reread_size) {
  std::FILE* file = nullptr;
  if (from_file) {
    file = std::tmpfile();
    check(file != nullptr, "tmpfile failed");
    check(std::fwrite(table.data(), 1, table.size(), file) == table.size(), "tmpfile write failed");
    std::rewind(file);
  }
  common::Input in = from_file ? common::make_input(file) : common::make_text_input(table);
  std::string text;
  try {
    // In chunks of a size that differs from table to table, on three threads.
    const plotwright::PointTable t = plotwright::read_points(
        in, {.reread_size = reread_size, .chunk_size = 1 + table.size() % 97, .threads = 3});
    check(t.points.chunked.has_value() == (reread_size == 0), "a table in a file is not read in chunks");
    // Point by point: the spans are cut where the reading's pieces end.
    plotwright::visit_source(t.points, [&text](plotwright::PointSpan span) {
      for (std::size_t i = 0; i < span.count; ++i) {
        text.append(reinterpret_cast<const char*>(&span.x[i]), sizeof(double));
        text.append(reinterpret_cast<const char*>(&span.y[i]), sizeof(double));
      }
    });
    text.append(reinterpret_cast<const char*>(&t.points.bounds), sizeof t.points.bounds);
    for (const std::string& w : plotwright::table_warnings(t.end, t.points.count)) text += w + "\n";
  } catch (const common::Error& e) {
    text = std::string("error: ") + e.what();
  }
  if (file != nullptr) std::fclose(file);
  return text;
}

// A table held, read in chunks from a file, and read from a text gives the same.
void check_readings(const std::string& table) {
  const std::string held = reading_of(table, true, UINT64_MAX);
  check(reading_of(table, true, 0) == held, "a table read in chunks differs from one held",
        table.substr(0, 400));
  check(reading_of(table, false, UINT64_MAX) == held, "a table read from a text differs from one held",
        table.substr(0, 400));
}

// A run whose ticks plotwright chooses (auto=, log=) or whose numbers take
// another decimal mark (dm=), which the pieces above do not model: every
// format fails alike or not at all, writing nothing when it fails; the script
// ends as every script does, holds no "inf" or "nan", differs from its English
// form only in its words, and reads cleanly; its DXF is sound and its picture
// the one plotpreview draws from it.
int check_chosen_run(const PlotSettings& s, std::string& table) {
  std::optional<std::string> failure;
  for (const plotwright::FormatRow& row : plotwright::format_rows()) {
    PlotSettings settings = s;
    settings.format = &row;
    const fuzz_support::MemoryRun r = fuzz_support::run_in_memory(
        table, [&](common::Input& in, common::Output& out) { plotwright::write_plot(settings, in, out); });
    check(!r.pending, "text pending at an error", row.name);
    if (&row == &plotwright::format_rows()[0]) {
      if (r.failed) failure = r.message;
    } else {
      check(r.failed == failure.has_value(), "the formats disagree on an error", r.message);
      if (failure) check(r.message == *failure, "the formats give other errors", r.message);
    }
    if (r.failed) check(r.out.empty(), "text written before an error", r.out.substr(0, 400));
  }
  if (failure) return 0;
  // The ticks are chosen for the text height, so the script gives the one
  // that plotpreview takes for the picture.
  PlotSettings local_words = s;
  local_words.format = format("scr");
  local_words.english_names = false;
  local_words.text_height = 2.5;
  const fuzz_support::MemoryRun run = fuzz_support::run_in_memory(
      table, [&](common::Input& in, common::Output& out) { plotwright::write_plot(local_words, in, out); });
  check(!run.failed, "the script fails where the first format does not", run.message);
  const std::string& script = run.out;
  static const std::string ending = "osnap int,end ";
  check(script.size() >= ending.size() &&
            script.compare(script.size() - ending.size(), ending.size(), ending) == 0,
        "script does not end with \"osnap int,end \"", script.substr(0, 400));
  const std::string plain = without_names(script, s);
  check(!holds_non_finite_text(plain), "inf or nan in the script", plain.substr(0, 4000));
  check_english_words(table, local_words, plain);
  PlotSettings drawing = local_words;
  drawing.format = format("dxf");
  const fuzz_support::MemoryRun dxf_run = fuzz_support::run_in_memory(
      table, [&](common::Input& in, common::Output& out) { plotwright::write_plot(drawing, in, out); });
  if (script.size() > most_read) {
    check_dxf(dxf_run.out, nullptr);
    return 0;
  }
  const script_preview::ScriptReading reading = script_preview::read_script(script);
  check_dxf(dxf_run.out, &reading);
  PlotSettings picture = local_words;
  picture.format = format("svg");
  picture.text_height = 2.5;
  const fuzz_support::MemoryRun svg_run = fuzz_support::run_in_memory(
      table, [&](common::Input& in, common::Output& out) { plotwright::write_plot(picture, in, out); });
  check(!svg_run.failed, "the picture fails where the script does not", svg_run.message);
  // A grid is light in the picture; the script has no colours.
  check((s.grid && s.draw_axes) || svg_run.out == script_preview::write_svg(reading),
        "the picture is not the one plotpreview draws from the script", svg_run.out.substr(0, 2000));
  check(script_preview::reads_cleanly(reading), "the script does not read cleanly",
        script_preview::summarize(reading) + "\n" + script.substr(0, 2000));
  return 0;
}

// True when `s` asks for a plot placed, scaled, framed, gridded, with its
// axes on the edges or its units stated: such a plot is checked by
// check_placed, not against the pieces of the plan one by one.
bool placement_used(const PlotSettings& s) {
  return s.x.scale || s.y.scale || s.x.origin || s.y.origin || s.frame || s.grid || s.edge_axes ||
         s.units != plotwright::DrawingUnits::none;
}

// The run of `s` on `table` in `format`, in local words, the text height
// that plotpreview takes.
fuzz_support::MemoryRun placed_run(PlotSettings s, std::string table, const char* name) {
  s.format = format(name);
  s.english_names = false;
  s.text_height = 2.5;
  return fuzz_support::run_in_memory(
      table, [&](common::Input& in, common::Output& out) { plotwright::write_plot(s, in, out); });
}

// A placed plot: every format refuses it in the same words or draws it; the
// script reads cleanly, the DXF holds its pieces within its extents, the
// SVG without a grid is plotpreview's picture; and the curve is the curve of
// the same plot not moved, moved by ox= and oy=.
void check_placed(const PlotSettings& s, const std::string& table) {
  const fuzz_support::MemoryRun scr = placed_run(s, table, "scr");
  const fuzz_support::MemoryRun dxf = placed_run(s, table, "dxf");
  const fuzz_support::MemoryRun svg = placed_run(s, table, "svg");
  for (const fuzz_support::MemoryRun* other : {&dxf, &svg}) {
    check(other->failed == scr.failed && other->message == scr.message,
          "the formats of a placed plot disagree on an error", other->message + " / " + scr.message);
  }
  PlotSettings unmoved = s;
  unmoved.x.origin.reset();
  unmoved.y.origin.reset();
  const fuzz_support::MemoryRun base = placed_run(unmoved, table, "scr");
  if (scr.failed) {
    for (const fuzz_support::MemoryRun* run : {&scr, &dxf, &svg}) {
      check(run->out.empty(), "placed plot written before an error", run->out.substr(0, 400));
    }
    check(base.failed || scr.message == "Plot window can not be drawn:\nox or oy moves it too far",
          "a move refuses a plot for another cause", scr.message);
    return;
  }
  check(!base.failed, "a plot refused unless it is moved", base.message);
  const std::string plain = without_names(scr.out, s);
  check(!holds_non_finite_text(plain), "inf or nan in a placed script", plain.substr(0, 4000));
  if (scr.out.size() > most_read) return;
  const script_preview::ScriptReading reading = script_preview::read_script(scr.out);
  check(script_preview::reads_cleanly(reading), "a placed script does not read cleanly",
        script_preview::summarize(reading) + "\n" + scr.out.substr(0, 2000));
  check_dxf(dxf.out, &reading);
  if (!s.grid || !s.draw_axes) {
    check(svg.out == script_preview::write_svg(reading),
          "the placed picture is not the one plotpreview draws from the script");
  }
  const script_preview::ScriptReading base_reading = script_preview::read_script(base.out);
  check(base_reading.polylines.size() == reading.polylines.size(),
        "a move changes the pieces of the curve");
  const double ox = s.x.origin.value_or(0);
  const double oy = s.y.origin.value_or(0);
  const auto near = [](double moved, double v, double by) {
    // Each side has six decimals; a large number keeps some 16 digits.
    const double room = 2e-6 + 1e-15 * (std::fabs(v) + std::fabs(by));
    return std::fabs(moved - (v + by)) <= room;
  };
  for (std::size_t i = 0; i < reading.polylines.size(); ++i) {
    const auto& a = base_reading.polylines[i].vertices;
    const auto& b = reading.polylines[i].vertices;
    check(a.size() == b.size(), "a move changes a piece of the curve");
    for (std::size_t k = 0; k < a.size(); ++k) {
      check(near(b[k].x, a[k].x, ox) && near(b[k].y, a[k].y, oy),
            "a vertex not moved by ox and oy",
            std::to_string(b[k].x) + "," + std::to_string(b[k].y));
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find(std::string_view("\0\0", 2));
  const std::string_view options = split == std::string_view::npos ? "" : input.substr(0, split);
  std::string table(split == std::string_view::npos ? input : input.substr(split + 2));

  const common::Program<PlotSettings>& program = plotwright::program();
  std::vector<std::string> words = fuzz_support::arguments(program.name, options, 64);
  std::vector<char*> argv = fuzz_support::argv_of(words);
  PlotSettings s;
  try {
    s = common::scan_options(program, static_cast<int>(words.size()), argv.data());
  } catch (const common::Error&) {
    return 0;  // the option scan has a harness of its own
  }
  // A curve given by expressions, and its options, have a harness of their
  // own (expression_fuzz); this one follows the run of a table.
  const plotwright::FunctionSettings& f = s.function;
  if (f.fx || f.xt || f.yt || f.rho || f.tmin || f.tmax || f.tolerance) return -1;
  // One table here: the tables and the legend of several are the harness's
  // own (check_several).
  s.more_tables.clear();
  s.curve_names.clear();
  if (s.x.auto_step || s.y.auto_step || s.x.log || s.y.log || s.decimal_mark != '.') {
    check_readings(table);
    return check_chosen_run(s, table);
  }

  // The window as the run will form it, and its errors, from the pieces.
  std::optional<std::string> refusal;
  plotwright::FittedWindow fitted;
  std::int32_t point_count = 0;
  {
    std::FILE* file = fuzz_support::reading(table);
    common::Input in = common::make_input(file, "Can not read input file stdin");
    try {
      const plotwright::PointTable points = plotwright::read_points(in, {}, s.input_name);
      point_count = static_cast<std::int32_t>(points.points.count);
      fitted = plotwright::fit_window(s, points.points.bounds);
    } catch (const common::Error& e) {
      refusal = e.what();
    }
    std::fclose(file);
  }
  check_readings(table);
  const plotwright::AxisOrigin origin = plotwright::place_axes(fitted.window, fitted.scale);
  const plotwright::AxisPlan x = plotwright::x_axis(s, fitted, origin);
  const plotwright::AxisPlan y = plotwright::y_axis(s, fitted, origin);
  if (!refusal && s.draw_axes) {
    if (!plotwright::axis_drawable(x, s.x, s.print_numbers) ||
        !plotwright::axis_drawable(y, s.y, s.print_numbers)) {
      refusal = "Plot window can not be drawn:\nthe axes would stand too far from the plot";
    } else if (!plotwright::ticks_end(s.x, x.window, s.print_numbers)) {
      refusal = "dx value is too small for the plot window";
    } else if (!plotwright::ticks_end(s.y, y.window, s.print_numbers)) {
      refusal = "dy value is too small for the plot window";
    }
  }
  TickShape x_ticks;
  TickShape y_ticks;
  if (!refusal && s.draw_axes) {
    x_ticks = tick_shape(s.x, x.window, x.scale, s.width, s.print_numbers);
    y_ticks = tick_shape(s.y, y.window, y.scale, s.height, s.print_numbers);
    if (x_ticks.most > most_ticks || y_ticks.most > most_ticks) return -1;
  }
  // The ticks are bounded as above: the ticks of the window of the scales,
  // wherever the axes stand.
  if (placement_used(s)) {
    check_placed(s, table);
    return 0;
  }

  // Every format refuses the plot where its pieces do, in the same words,
  // and then writes nothing.
  for (const plotwright::FormatRow& row : plotwright::format_rows()) {
    check(std::find(std::begin(checked_formats), std::end(checked_formats), row.name) !=
              std::end(checked_formats),
          "a format whose properties this harness does not check", row.name);
    PlotSettings settings = s;
    settings.format = &row;
    const fuzz_support::MemoryRun format_run = fuzz_support::run_in_memory(
        table, [&](common::Input& in, common::Output& out) { plotwright::write_plot(settings, in, out); });
    check(!format_run.pending, "text pending at an error", row.name);
    check(format_run.failed == refusal.has_value(), "the run and its pieces disagree on an error",
          std::string(row.name) + ": " + format_run.message);
    if (!format_run.failed) continue;
    check(format_run.out.empty(), "text written before an error",
          std::string(row.name) + ": " + format_run.out.substr(0, 400));
    check(format_run.message == *refusal, "the run and its pieces give other errors",
          format_run.message);
  }

  // The run itself: the script, in its local words and with AutoCAD's own
  // text height, whatever the options ask; the other runs follow below.
  PlotSettings local_words = s;
  local_words.format = format("scr");
  local_words.english_names = false;
  local_words.text_height.reset();
  const fuzz_support::MemoryRun run = fuzz_support::run_in_memory(table, [&](common::Input& in, common::Output& out) {
    plotwright::write_plot(local_words, in, out);
  });
  const std::string& script = run.out;
  check(!run.pending, "script text pending at an error");
  check(run.failed == refusal.has_value(), "the run and its pieces disagree on an error",
        run.message);
  if (run.failed) {
    check(script.empty(), "script text written before an error", script.substr(0, 400));
    check(run.message == *refusal, "the run and its pieces give other errors", run.message);
    fuzz_support::check_message(run.message, program.stream_message_capacity);
    return 0;
  }

  static const std::string ending = "osnap int,end ";
  check(script.size() >= ending.size() &&
            script.compare(script.size() - ending.size(), ending.size(), ending) == 0,
        "script does not end with \"osnap int,end \"", script.substr(0, 400));
  const std::string plain = without_names(script, s);
  check(!holds_non_finite_text(plain), "inf or nan in the script", plain.substr(0, 4000));

  // Each number "%f" writes of a finite double has at most 309 digits before
  // the point and 7 characters more.
  constexpr std::size_t number = 320;
  const auto most = static_cast<std::size_t>(x_ticks.most + y_ticks.most);
  const std::size_t bound = 1024 + 2 * (s.x.name.size() + s.y.name.size()) + 8 * number +
                            static_cast<std::size_t>(point_count) * (2 * number + 8) +
                            most * (6 * number + 64);
  check(script.size() <= bound, "script larger than its input allows",
        std::to_string(script.size()) + " > " + std::to_string(bound));

  if (s.draw_axes) {
    // Two axis lines and a mark per tick; one number per tick with numbers on.
    const std::size_t marks = count_of(plain, "line ") - count_of(plain, "pline ") - 2;
    check(marks >= x_ticks.least + y_ticks.least && marks <= x_ticks.most + y_ticks.most,
          "not as many tick marks as the window and the steps ask for",
          std::to_string(marks) + " marks");
    if (s.print_numbers) {
      check(count_of(plain, " j tr w 0 ") == marks, "not a number for every tick mark");
    }
  }

  check_english_words(table, local_words, plain);

  PlotSettings drawing = s;
  drawing.format = format("dxf");
  const fuzz_support::MemoryRun dxf_run = fuzz_support::run_in_memory(
      table, [&](common::Input& in, common::Output& out) { plotwright::write_plot(drawing, in, out); });
  check(!dxf_run.failed, "the DXF fails where the script does not", dxf_run.message);

  if (script.size() > most_read) {
    check_dxf(dxf_run.out, nullptr);
    return 0;
  }
  check_several(s, table);
  const script_preview::ScriptReading reading = script_preview::read_script(script);
  check_dxf(dxf_run.out, &reading);

  // The picture, with the text height that plotpreview takes for a script
  // that gives none, is the one plotpreview draws from the script.
  PlotSettings picture = local_words;
  picture.format = format("svg");
  picture.text_height = 2.5;
  const fuzz_support::MemoryRun svg_run = fuzz_support::run_in_memory(
      table, [&](common::Input& in, common::Output& out) { plotwright::write_plot(picture, in, out); });
  check(!svg_run.failed, "the picture fails where the script does not", svg_run.message);
  check(svg_run.out == script_preview::write_svg(reading),
        "the picture is not the one plotpreview draws from the script", svg_run.out.substr(0, 2000));
  check(script_preview::reads_cleanly(reading), "the script does not read cleanly",
        script_preview::summarize(reading) + "\n" + script.substr(0, 2000));
  if (s.draw_axes) {
    if (const std::optional<Marks> marks = marks_of(reading.lines)) {
      check(marks->x.size() >= x_ticks.least && marks->x.size() <= x_ticks.most,
            "not as many x tick marks as the window and the step ask for");
      check(marks->y.size() >= y_ticks.least && marks->y.size() <= y_ticks.most,
            "not as many y tick marks as the window and the step ask for");
      check_marks(marks->x, x_ticks, s.width, "x");
      check_marks(marks->y, y_ticks, s.height, "y");
    }
  }
  return 0;
}
