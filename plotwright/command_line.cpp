#include "command_line.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "error.hpp"
#include "formats.hpp"
#include "function_plot.hpp"
#include "messages.hpp"
#include "number_format.hpp"
#include "utf8.hpp"
#include "version.hpp"

namespace plotwright {

namespace {

using common::OptionKind;
using common::OptionValue;

void require(bool holds, const char* message) {
  if (!holds) throw common::Error(message);
}

bool positive(double v) { return v > 0 && std::isfinite(v); }
bool non_negative(double v) { return v >= 0 && std::isfinite(v); }

// A text height that the six decimals of the drawings show as more than
// 0.000000, a height that AutoCAD refuses: 0.0000005 and up (0.0000005 itself
// lies a hair below as a double and shows as 0.000000).
bool shows_as_height(double v) {
  if (!positive(v)) return false;
  char text[common::number_text_room];
  const char* end = common::put_fixed6(text, v);
  return std::string_view(text, static_cast<std::size_t>(end - text)) != "0.000000";
}

// An axis name ends at the line end of its text command; a line end inside
// it would turn the rest of the name into commands.
std::string axis_name(const char* text, const char* message) {
  std::string name(text);
  require(name.find_first_of("\r\n") == std::string::npos, message);
  // Cut on a whole character: no script holds a lone lead byte.
  name.resize(common::utf8_cut(name, label_capacity - 1));
  return name;
}

// A forced limit is stored before it is checked, like every value.
void force_limit(std::optional<double>& limit, double v, const char* message) {
  limit = v;
  require(std::isfinite(v), message);
}

// The axes that a value of auto= or log= names: "x", "y", "xy" or "yx".
struct AxisLetters {
  bool x = false;
  bool y = false;
};

AxisLetters axis_letters(const char* text, const char* message) {
  const std::string_view value(text);
  require(value == "x" || value == "y" || value == "xy" || value == "yx", message);
  return {value.find('x') != std::string_view::npos, value.find('y') != std::string_view::npos};
}

// A scale of an axis is stored before it is checked, and it takes the place
// of the plot's size along that axis.
void take_scale(std::optional<double>& scale, double v, bool size_given, const char* message,
                const char* together) {
  scale = v;
  require(positive(v), message);
  require(!size_given, together);
}

// units= names its units in any case.
DrawingUnits units_of_name(const char* text) {
  const struct {
    std::string_view name;
    DrawingUnits units;
  } names[] = {{"mm", DrawingUnits::millimetres},
               {"in", DrawingUnits::inches},
               {"none", DrawingUnits::none}};
  const std::string_view given(text);
  for (const auto& n : names) {
    if (given.size() == n.name.size() &&
        std::equal(given.begin(), given.end(), n.name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
      return n.units;
    }
  }
  throw common::Error("units must be 'mm', 'in' or 'none'");
}

// The name of a format's row, in any case.
const FormatRow* format_of_name(const char* text) {
  const FormatRow* row = format_named(text);
  require(row != nullptr, "Wrong format of plot");
  return row;
}

// The rows are tried in this order; a flag's value meets the rows after it,
// so `da=dx=5` leaves the axes on and sets the x tick step. The rows that came
// after the first fourteen stand before them, so that the flags' values do not
// meet them: `pn=th=5` and `da=fmt=dxf` stay without effect, as they always
// were. No name is the start of another.
constexpr common::OptionRow<PlotSettings> option_rows[] = {
    // Scanned from the last argument to the first: each value goes in front
    // of those scanned before it, so that they stand in the order given.
    {"add", OptionKind::text, "Wrong added table name",
     [](PlotSettings& s, const OptionValue& v) {
       s.more_tables.insert(s.more_tables.begin(), v.text);
     }},
    {"cn", OptionKind::text, "Wrong curve name",
     [](PlotSettings& s, const OptionValue& v) {
       s.curve_names.insert(s.curve_names.begin(), axis_name(v.text, "Wrong curve name"));
     }},
    {"fmt", OptionKind::text, "Wrong format of plot",
     [](PlotSettings& s, const OptionValue& v) { s.format = format_of_name(v.text); }},
    {"th", OptionKind::number, "Wrong text height",
     [](PlotSettings& s, const OptionValue& v) {
       s.text_height = v.number;
       require(shows_as_height(v.number), "Wrong text height");
     }},
    // Read as a flag is, by its first character, but as a text: its value
    // meets no other row, so that no file name is ever taken from it.
    {"en", OptionKind::text, "en must be 'y' or 'no'",
     [](PlotSettings& s, const OptionValue& v) {
       if (v.text[0] == 'y') s.english_names = true;
     }},
    // A curve given by expressions (function_plot.hpp).
    {"fx", OptionKind::text, "Wrong fx expression",
     [](PlotSettings& s, const OptionValue& v) { s.function.fx = v.text; }},
    {"xt", OptionKind::text, "Wrong xt expression",
     [](PlotSettings& s, const OptionValue& v) { s.function.xt = v.text; }},
    {"yt", OptionKind::text, "Wrong yt expression",
     [](PlotSettings& s, const OptionValue& v) { s.function.yt = v.text; }},
    {"rho", OptionKind::text, "Wrong rho expression",
     [](PlotSettings& s, const OptionValue& v) { s.function.rho = v.text; }},
    {"tmin", OptionKind::text, "Wrong tmin expression",
     [](PlotSettings& s, const OptionValue& v) { s.function.tmin = v.text; }},
    {"tmax", OptionKind::text, "Wrong tmax expression",
     [](PlotSettings& s, const OptionValue& v) { s.function.tmax = v.text; }},
    {"tol", OptionKind::number, "Wrong tol value",
     [](PlotSettings& s, const OptionValue& v) {
       s.function.tolerance = v.number;
       require(positive(v.number), "tol value must be a positive value");
     }},
    // Texts, read by their letters: their values meet no other row.
    {"auto", OptionKind::text, "auto must be x, y or xy",
     [](PlotSettings& s, const OptionValue& v) {
       const AxisLetters a = axis_letters(v.text, "auto must be x, y or xy");
       s.x.auto_step = s.x.auto_step || a.x;
       s.y.auto_step = s.y.auto_step || a.y;
     }},
    {"log", OptionKind::text, "log must be x, y or xy",
     [](PlotSettings& s, const OptionValue& v) {
       const AxisLetters a = axis_letters(v.text, "log must be x, y or xy");
       s.x.log = s.x.log || a.x;
       s.y.log = s.y.log || a.y;
     }},
    {"dm", OptionKind::text, "dm must be '.' or ','",
     [](PlotSettings& s, const OptionValue& v) {
       const std::string_view mark(v.text);
       require(mark == "." || mark == ",", "dm must be '.' or ','");
       s.decimal_mark = mark[0];
     }},
    // Where the plot lands and what frames it. The switches are read as en=
    // is: their values meet no other row.
    {"sx", OptionKind::number, "Wrong sx value",
     [](PlotSettings& s, const OptionValue& v) {
       take_scale(s.x.scale, v.number, s.width_given, "sx value must be a positive value",
                  "w and sx can not be given together");
     }},
    {"sy", OptionKind::number, "Wrong sy value",
     [](PlotSettings& s, const OptionValue& v) {
       take_scale(s.y.scale, v.number, s.height_given, "sy value must be a positive value",
                  "h and sy can not be given together");
     }},
    {"ox", OptionKind::number, "Wrong ox value",
     [](PlotSettings& s, const OptionValue& v) { force_limit(s.x.origin, v.number, "Wrong ox value"); }},
    {"oy", OptionKind::number, "Wrong oy value",
     [](PlotSettings& s, const OptionValue& v) { force_limit(s.y.origin, v.number, "Wrong oy value"); }},
    {"units", OptionKind::text, "units must be 'mm', 'in' or 'none'",
     [](PlotSettings& s, const OptionValue& v) { s.units = units_of_name(v.text); }},
    {"frame", OptionKind::text, "frame must be 'y' or 'no'",
     [](PlotSettings& s, const OptionValue& v) {
       if (v.text[0] == 'y') s.frame = true;
     }},
    {"grid", OptionKind::text, "grid must be 'y' or 'no'",
     [](PlotSettings& s, const OptionValue& v) {
       if (v.text[0] == 'y') s.grid = true;
     }},
    {"edge", OptionKind::text, "edge must be 'y' or 'no'",
     [](PlotSettings& s, const OptionValue& v) {
       if (v.text[0] == 'y') s.edge_axes = true;
     }},
    {"if", OptionKind::text, "Wrong input file name",
     [](PlotSettings& s, const OptionValue& v) { s.input_name = v.text; }},
    {"of", OptionKind::text, "Wrong output file name",
     [](PlotSettings& s, const OptionValue& v) { s.output_name = v.text; }},
    {"w", OptionKind::number, "Wrong width of plot",
     [](PlotSettings& s, const OptionValue& v) {
       s.width = v.number;
       require(positive(v.number), "Width of plot must be a positive value");
       s.width_given = true;
       require(!s.x.scale, "w and sx can not be given together");
     }},
    {"h", OptionKind::number, "Wrong height of plot",
     [](PlotSettings& s, const OptionValue& v) {
       s.height = v.number;
       require(positive(v.number), "Height of plot must be a positive value");
       s.height_given = true;
       require(!s.y.scale, "h and sy can not be given together");
     }},
    // A flag only ever leaves its default.
    {"da", OptionKind::flag, "da must be 'y' or 'no'",
     [](PlotSettings& s, const OptionValue& v) {
       if (v.flag == 'n') s.draw_axes = false;
     }},
    {"dx", OptionKind::number, "Wrong dx value",
     [](PlotSettings& s, const OptionValue& v) {
       s.x.step = v.number;
       s.x.step_given = true;
       require(non_negative(v.number), "dx value must be a non negative value");
     }},
    {"dy", OptionKind::number, "Wrong dy value",
     [](PlotSettings& s, const OptionValue& v) {
       s.y.step = v.number;
       s.y.step_given = true;
       require(non_negative(v.number), "dy value must be a non negative value");
     }},
    {"pn", OptionKind::flag, "pn must be 'y' or 'no'",
     [](PlotSettings& s, const OptionValue& v) {
       if (v.flag == 'y') s.print_numbers = true;
     }},
    {"xl", OptionKind::text, "Wrong X axis name",
     [](PlotSettings& s, const OptionValue& v) {
       s.x.name = axis_name(v.text, "Wrong X axis name");
     }},
    {"yl", OptionKind::text, "Wrong Y axis name",
     [](PlotSettings& s, const OptionValue& v) {
       s.y.name = axis_name(v.text, "Wrong Y axis name");
     }},
    {"xmin", OptionKind::number, "Wrong xmin value",
     [](PlotSettings& s, const OptionValue& v) {
       force_limit(s.x.min, v.number, "Wrong xmin value");
     }},
    {"xmax", OptionKind::number, "Wrong xmax value",
     [](PlotSettings& s, const OptionValue& v) {
       force_limit(s.x.max, v.number, "Wrong xmax value");
     }},
    {"ymin", OptionKind::number, "Wrong ymin value",
     [](PlotSettings& s, const OptionValue& v) {
       force_limit(s.y.min, v.number, "Wrong ymin value");
     }},
    {"ymax", OptionKind::number, "Wrong ymax value",
     [](PlotSettings& s, const OptionValue& v) {
       force_limit(s.y.max, v.number, "Wrong ymax value");
     }},
};

const char usage_format[] =
    "Usage: %s if=<..>[of=<..>][w=%%f][h=%%f][da=y/n][dx=%%f][dy=%%f]\n"
    "[pn=y/n][xl=\"x name\"][yl=\"y name\"][xmin=%%f][xmax=%%f][ymin=%%f][ymax=%%f]\n"
    "\n"
    "%s is a program for drawing plots in AUTOCAD\n"
    "In any math program make table file looks like:\n"
    " 0.00  0.11\n"
    " 0.01  0.12\n"
    " 0.02  0.14\n"
    "  ...  ...\n"
    "\n"
    "Options:\n"
    " if   : Name of input table file. You can use predefined name \"stdin\"\n"
    " of   : Name of output AUTOCAD script file. By default: of=stdout\n"
    " w    : Width of plot in AUTOCAD units. By default: w=%5.1f\n"
    " h    : Height of plot in AUTOCAD units. By default: h=%5.1f\n"
    " da   : Draw axises. By default: da=y which means to draw axises\n"
    " dx   : Tick step by X. By default: dx=0.0 which means no ticks\n"
    " dy   : Tick step by Y. By default: dy=0.0 which means no ticks\n"
    " pn   : Prints numbers near ticks. By default: pn=n which means no numbers\n"
    " xl   : Prints name of X axis. By default: xl=\"\" which means no label\n"
    " yl   : Prints name of Y axis. By default: yl=\"\" which means no label\n"
    " xmin : Minimum X value to draw plot from.\n"
    "        By default xmin recieves value from table file\n"
    " xmax : Maximum X value to draw plot to.\n"
    "        By default xmax recieves value from table file\n"
    " ymin : Minimum Y value to draw plot from.\n"
    "        By default ymin recieves value from table file\n"
    " ymax : Maximum Y value to draw plot to.\n"
    "        By default ymax recieves value from table file\n"
    "Written by the plotwright developers.\n"
    "Run the script in AUTOCAD with its SCRIPT command.\n"
    "Free to use, copy and change.\n"
    "Report problems with the table and the command line you used.\n";

// What plotwright takes beyond its usage text, printed by --help after it.
const std::string& help_text() {
  static const std::string text =
      "\n"
      "More options:\n" +
      format_option_help() +
      " th        : Height of names and numbers in drawing units. By default: the\n"
      "             drawing's own in the script, 2.5% of the smaller of w and h in\n"
      "             dxf and svg\n"
      " en        : en=y writes the script's commands and keywords by their English\n"
      "             names (_.line, _j), for AUTOCAD in any language. By default: en=n\n"
      " fx        : A curve y of x in place of a table, from xmin to xmax, which it\n"
      "             needs: fx=\"2*sin(x)\"; powers as ^ or **. See docs/functions.md\n"
      " xt, yt    : A parametric curve x(t), y(t), t from tmin to tmax\n"
      " rho       : A polar curve, the radius at the angle t, t from tmin to tmax\n"
      " tmin, tmax: The range of t, expressions of constants. By default: 0 and 2*pi\n"
      " tol       : How far a curve may stray from fx, xt and yt or rho, in drawing\n"
      "             units. By default: a thousandth of the smaller of w and h\n"
      " auto      : auto=x, auto=y or auto=xy chooses the tick steps of those axes\n"
      "             for the reader; a step given with dx= or dy= wins on its axis\n"
      " log       : log=x, log=y or log=xy draws those axes logarithmic, with ticks\n"
      "             at the decades; points at or below zero on them are left out\n"
      " dm        : Decimal mark of the tick numbers, dm=. or dm=,. By default: dm=.\n"
      " add       : add=TABLE draws the table TABLE as one more curve, in the window\n"
      "             that holds every table; give one add= for each table. With two\n"
      "             or more each curve has a colour of its own\n"
      " cn        : cn=NAME names a curve in a legend: one cn= for each curve, in\n"
      "             the order of the tables. By default: no legend\n"
      " sx, sy    : Drawing units per data unit along x and y, in place of w and h\n"
      "             (not with them): sx=1 draws a data unit 1 drawing unit long\n"
      " ox, oy    : Drawing point of the plot window's lower-left corner.\n"
      "             By default: ox=0 oy=0\n"
      " units     : Units that the dxf says it is drawn in: mm, in or none.\n"
      "             By default: units=none, which says nothing of them\n"
      " frame     : frame=y draws a rectangle around the plot window.\n"
      "             By default: frame=n\n"
      " grid      : grid=y draws a light line across the window at every tick.\n"
      "             By default: grid=n\n"
      " edge      : edge=y puts the axes on the window's left and bottom edges instead\n"
      "             of at zero. By default: edge=n\n"
      " --help    : Prints this text and ends; so do -h and, on Windows, /?\n"
      " --version : Prints the name and version and ends\n" +
      drop_help() +
      "\n"
      "After an error plotwright waits for a key when it runs in a window of its\n"
      "own or at a terminal with nothing redirected. It never waits with\n"
      "PLOTWRIGHT_NO_WAIT=1 in its environment.\n";
  return text;
}

// Beside a dropped table the output's extension is that of its format.
const char* drop_extension_for(const PlotSettings& s) { return output_format(s).drop_extension; }

// The closing words name what was written.
const char* closing_message_for(const PlotSettings& s) { return output_format(s).closing_message; }

}  // namespace

const common::Program<PlotSettings>& program() {
  static const common::Program<PlotSettings> the_program = {
      .name = program_name,
      .version = program_version,
      .options = option_rows,
      .flags_pass_value_on = true,
      .unknown_message_capacity = 1024,
      .stream_message_capacity = 1024,
      .blank_line_after_error = true,
      .waits_for_key = true,
      .error_keeps_output = false,
      .closing_message = format_rows()[0].closing_message,
      .usage = usage,
      .help = help_text().c_str(),
      .drop_extension = format_rows()[0].drop_extension,
      .drop_extension_for = drop_extension_for,
      .closing_message_for = closing_message_for,
      .reads_input = [](const PlotSettings& s) { return !draws_function(s); },
      .more_inputs = [](const PlotSettings& s) { return s.more_tables; },
      .more_drops_as = "add=",
  };
  return the_program;
}

std::string usage(const PlotSettings& settings) {
  return common::printed(usage_format, program_name, program_name, settings.width, settings.height);
}

}  // namespace plotwright
