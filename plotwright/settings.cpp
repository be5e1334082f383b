/*
 * Turns the command line into one settings object shared by the whole process. The option table
 * tells the scanner which keys exist, what kind of value each takes and which message goes with
 * it; take_option then receives the row number and the value, stores it and checks it. A refused
 * value goes through fail, which ends the run with the message and the usage text, and write_usage
 * fills that text from the settings as they stand at that moment. Table order, case numbers and
 * usage text therefore have to change together.
 */
#include "settings.hpp"

#include <cmath>

namespace plotwright {

namespace {

PlotSettings the_settings;

// The rows are tried in this order; take_option below acts by the row's place.
const common::OptionSpec option_table[] = {
    {"if", common::OptionKind::text, "Wrong input file name"},
    {"of", common::OptionKind::text, "Wrong output file name"},
    {"w", common::OptionKind::number, "Wrong width of plot"},
    {"h", common::OptionKind::number, "Wrong height of plot"},
    {"da", common::OptionKind::flag, "da must be 'y' or 'no'"},
    {"dx", common::OptionKind::number, "Wrong dx value"},
    {"dy", common::OptionKind::number, "Wrong dy value"},
    {"pn", common::OptionKind::flag, "pn must be 'y' or 'no'"},
    {"xl", common::OptionKind::text, "Wrong X axis name"},
    {"yl", common::OptionKind::text, "Wrong Y axis name"},
    {"xmin", common::OptionKind::number, "Wrong xmin value"},
    {"xmax", common::OptionKind::number, "Wrong xmax value"},
    {"ymin", common::OptionKind::number, "Wrong ymin value"},
    {"ymax", common::OptionKind::number, "Wrong ymax value"},
};

// An axis name ends at the line end of its text command; a line end inside
// it would turn the rest of the name into commands.
std::string axis_name(const char* text, const char* message) {
  std::string name(text);
  // The whole text is searched before it is cut, so a line end beyond the part that would be kept
  // is refused as well.
  if (name.find_first_of("\r\n") != std::string::npos) fail(message);
  // With a label_capacity of 1024, a name of 2000 characters keeps its first 1023.
  if (name.size() > label_capacity - 1) name.resize(label_capacity - 1);
  return name;
}

// `row` is the index into option_table, so dx, the sixth row, arrives as 5. Inserting or moving a
// row shifts the cases after it.
void take_option(int row, const common::OptionValue& value) {
  PlotSettings& s = the_settings;
  const double v = value.number;
  switch (row) {
    case 0:
      s.input_name = value.text;
      break;
    case 1:
      s.output_name = value.text;
      break;
    case 2:
      s.width = v;
      // The value is stored before the check so that the usage text shows what was refused: h=0
      // appears there as "h=  0.0". The negated comparison also catches NaN, which compares false
      // with everything; isfinite adds infinity.
      if (!(v > 0) || !std::isfinite(v)) fail("Width of plot must be a positive value");
      break;
    case 3:
      s.height = v;
      if (!(v > 0) || !std::isfinite(v)) fail("Height of plot must be a positive value");
      break;
    case 4:
      // Only 'n' acts. Any other value leaves the field alone, so a da=y cannot switch the axes
      // back on once a da=n was taken. pn mirrors this with 'y'.
      if (value.flag == 'n') s.draw_axes = 0;
      break;
    case 5:
      s.step_x = v;
      // Zero passes here, unlike for the width and height, because it stands for no ticks.
      if (!(v >= 0) || !std::isfinite(v)) fail("dx value must be a non negative value");
      break;
    case 6:
      s.step_y = v;
      if (!(v >= 0) || !std::isfinite(v)) fail("dy value must be a non negative value");
      break;
    case 7:
      if (value.flag == 'y') s.print_numbers = 1;
      break;
    case 8:
      s.x_label = axis_name(value.text, "Wrong X axis name");
      break;
    case 9:
      s.y_label = axis_name(value.text, "Wrong Y axis name");
      break;
    case 10:
      s.user_xmin = v;
      // The mark tells a limit given as 0 from one that was not given.
      s.has_user_xmin = 1;
      if (!std::isfinite(v)) fail("Wrong xmin value");
      break;
    case 11:
      s.user_xmax = v;
      s.has_user_xmax = 1;
      if (!std::isfinite(v)) fail("Wrong xmax value");
      break;
    case 12:
      s.user_ymin = v;
      s.has_user_ymin = 1;
      if (!std::isfinite(v)) fail("Wrong ymin value");
      break;
    case 13:
      s.user_ymax = v;
      s.has_user_ymax = 1;
      if (!std::isfinite(v)) fail("Wrong ymax value");
      break;
    default:
      break;
  }
}

// This is a printf format: a percent sign meant for the reader is doubled, and the four real
// conversions must match the arguments of write_usage in order.
const char usage_text[] =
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

const common::Program the_program = {
    "plotwright", "v0.09",
    option_table, static_cast<int>(sizeof option_table / sizeof option_table[0]),
    true,         1024,
    1024,         true,
    true,         "Script was created successfully\nThank you for using %s %s\n",
    take_option,  write_usage,
};

}  // namespace

PlotSettings& settings() { return the_settings; }

const common::Program& program() { return the_program; }

void fail(const std::string& message) { common::abort_with_usage(the_program, message); }

void write_usage(std::FILE* to) {
  std::fprintf(to, usage_text, the_program.name, the_program.name, the_settings.width,
               the_settings.height);
}

}  // namespace plotwright
