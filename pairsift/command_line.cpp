/*
 * Describes the converter's command line as constant data for the common option scanner and
 * program runner. Each option row carries a lambda that stores the value's text in the
 * ConvertSettings it is handed, so no settings are kept here and scans into separate objects stay
 * apart. One table ties the rows to the texts and message limits; program() hands it out, and
 * usage() fills in the usage text.
 */
#include "command_line.hpp"

#include "messages.hpp"

namespace pairsift {

namespace {

using common::OptionKind;
using common::OptionValue;

// A flag's value would not meet the rows after it; there are no flags.
constexpr common::OptionRow<ConvertSettings> option_rows[] = {
    {"if", OptionKind::text, "Wrong input file name",
     [](ConvertSettings& s, const OptionValue& v) { s.input_name = v.text; }},
    {"of", OptionKind::text, "Wrong output file name",
     [](ConvertSettings& s, const OptionValue& v) { s.output_name = v.text; }},
};

// A printf format whose two %s both take the program name. Another conversion needs another
// argument in usage(), and a literal percent sign has to be doubled.
const char usage_format[] =
    "Usage: %s if=<..>[of=<..>]\n"
    "\n"
    "%s is a program for converting table files for\n"
    "Advanced Grapher to table files for plotwright\n"
    "\n"
    "Options:\n"
    " if : Name of input Advanced Grapher table file.\n"
    "      You can use predefined name \"stdin\"\n"
    " of : Name of output plotwright table file (default: of=stdout)\n"
    "Written by the pairsift developers.\n"
    "The three header lines are skipped; each further line gives one x y pair.\n"
    "Free to use, copy and change.\n"
    "Report problems with the table and the command line you used.\n";

// What pairsift takes beyond its usage text, printed by --help after it.
const char help_text[] =
    "\n"
    "More options:\n"
    " --help    : Prints this text and ends; so do -h and, on Windows, /?\n"
    " --version : Prints the name and version and ends\n"
    " TABLE     : A table file named alone, or dropped on pairsift, is read as\n"
    "             if=TABLE; without of= the point table goes beside it, to\n"
    "             TABLE with its extension made .points.txt\n";

constexpr char program_name[] = "pairsift";

const common::Program<ConvertSettings> the_program = {
    .name = program_name,
    .version = "v0.01",
    .options = option_rows,
    .flags_pass_value_on = false,
    .unknown_message_capacity = 128,
    .stream_message_capacity = 256,
    .blank_line_after_error = false,
    .waits_for_key = false,
    .error_keeps_output = false,
    .closing_message = "Table file was converted successfully\nThank you for using %s %s\n",
    .usage = usage,
    .help = help_text,
    .drop_extension = ".points.txt",
};

}  // namespace

// The table is a constant with static storage, so the reference stays good for the whole run.
const common::Program<ConvertSettings>& program() { return the_program; }

// The settings are ignored because the text is the same whatever was asked for.
std::string usage(const ConvertSettings&) {
  return common::printed(usage_format, program_name, program_name);
}

}  // namespace pairsift
