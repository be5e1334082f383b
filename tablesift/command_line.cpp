#include "command_line.hpp"

#include <cstdint>
#include <cstring>

#include "error.hpp"
#include "messages.hpp"

namespace tablesift {

namespace {

using common::OptionKind;
using common::OptionValue;

bool is(const char* text, const char* word) { return std::strcmp(text, word) == 0; }

bool all_digits(const char* text) {
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return *text != 0;
}

// A whole number from 1 to 999999999 written in digits alone.
std::uint64_t whole_number(const char* text, const char* message) {
  if (!all_digits(text)) throw common::Error(message);
  while (*text == '0') ++text;
  if (*text == 0 || std::strlen(text) > 9) throw common::Error(message);
  return std::stoull(text);
}

// A column: digits for a number from 1, any other text for a title.
std::string column(const char* text, const char* message) {
  if (*text == 0) throw common::Error(message);
  if (all_digits(text)) return std::to_string(whole_number(text, message));
  return text;
}

// No option name is the start of another, so that every argument names one
// option at most.
constexpr common::OptionRow<SiftSettings> option_rows[] = {
    {"if", OptionKind::text, "Wrong input file name",
     [](SiftSettings& s, const OptionValue& v) { s.input_name = v.text; }},
    {"of", OptionKind::text, "Wrong output file name",
     [](SiftSettings& s, const OptionValue& v) { s.output_name = v.text; }},
    {"x", OptionKind::text, "Wrong x column",
     [](SiftSettings& s, const OptionValue& v) { s.x_column = column(v.text, "Wrong x column"); }},
    {"y", OptionKind::text, "Wrong y column",
     [](SiftSettings& s, const OptionValue& v) { s.y_column = column(v.text, "Wrong y column"); }},
    {"sep", OptionKind::text, "Wrong separator",
     [](SiftSettings& s, const OptionValue& v) {
       if (is(v.text, "auto")) {
         s.separator = Separator::found;
       } else if (is(v.text, "blank")) {
         s.separator = Separator::blank;
       } else if (is(v.text, "tab")) {
         s.separator = Separator::tab;
       } else if (is(v.text, "comma") || is(v.text, ",")) {
         s.separator = Separator::comma;
       } else if (is(v.text, "semicolon") || is(v.text, ";")) {
         s.separator = Separator::semicolon;
       } else {
         throw common::Error("Separator must be auto, blank, tab, comma or semicolon");
       }
     }},
    {"dec", OptionKind::text, "Wrong decimal mark",
     [](SiftSettings& s, const OptionValue& v) {
       if (is(v.text, "auto")) {
         s.decimal_mark = DecimalMark::found;
       } else if (is(v.text, "point") || is(v.text, ".")) {
         s.decimal_mark = DecimalMark::point;
       } else if (is(v.text, "comma") || is(v.text, ",")) {
         s.decimal_mark = DecimalMark::comma;
       } else {
         throw common::Error("Decimal mark must be auto, point or comma");
       }
     }},
    {"block", OptionKind::text, "Wrong block",
     [](SiftSettings& s, const OptionValue& v) {
       s.block = whole_number(v.text, "Block must be a whole number from 1");
       s.block_given = true;
     }},
};

const char usage_format[] =
    "Usage: %s if=<..>[of=<..>][x=<..>][y=<..>][sep=<..>][dec=<..>][block=<..>]\n"
    "\n"
    "%s turns the tables of other programs (gnuplot, numpy, spreadsheets,\n"
    "Advanced Grapher) into point tables for plotwright, copying the numbers\n"
    "exactly as the table holds them\n"
    "\n"
    "Options:\n"
    " if    : Name of input table file. You can use predefined name \"stdin\"\n"
    " of    : Name of output point table file. By default: of=stdout\n"
    " x     : Column of x: its number from 1, or its title. By default: x=1\n"
    " y     : Column of y: its number from 1, or its title. By default: y=2\n"
    " sep   : Separator of the cells: auto, blank, tab, comma or semicolon.\n"
    "         By default: sep=auto which means the one found in the table\n"
    " dec   : Decimal mark: auto, point or comma.\n"
    "         By default: dec=auto which means the one found in the table\n"
    " block : Block of a table of blocks (gnuplot's curves). By default: block=1\n"
    "Written by the plotwright developers.\n"
    "What was read and how is reported on standard error.\n"
    "Free to use, copy and change.\n"
    "Report problems with the table and the command line you used.\n";

// What tablesift takes beyond its usage text, printed by --help after it.
const char help_text[] =
    "\n"
    "More options:\n"
    " --help    : Prints this text and ends; so do -h and, on Windows, /?\n"
    " --version : Prints the name and version and ends\n"
    " TABLE     : A table file named alone, or dropped on tablesift, is read as\n"
    "             if=TABLE; without of= the point table goes beside it, to\n"
    "             TABLE with its extension made .points.txt\n";

constexpr char program_name[] = "tablesift";

const common::Program<SiftSettings> the_program = {
    .name = program_name,
    .version = "v0.01",
    .options = option_rows,
    .flags_pass_value_on = false,
    .unknown_message_capacity = 1024,
    .stream_message_capacity = 1024,
    .blank_line_after_error = false,
    .waits_for_key = false,
    // A failed conversion does not cost the last good one.
    .error_keeps_output = true,
    .closing_message = "Table file was converted successfully\nThank you for using %s %s\n",
    .usage = usage,
    .help = help_text,
    .drop_extension = ".points.txt",
};

}  // namespace

const common::Program<SiftSettings>& program() { return the_program; }

std::string usage(const SiftSettings&) {
  return common::printed(usage_format, program_name, program_name);
}

}  // namespace tablesift
