/*
 * Keeps one shared ConvertSettings and the constant table through which the common scanner fills
 * it. The scanner passes a row number and a value to take_option, which writes the shared object;
 * settings() then gives access to it. The same table serves fail() and write_usage().
 */
#include "settings.hpp"

namespace pairsift {

namespace {

// Both names start empty, and nothing here resets them: a second scan would begin with the values
// of the first.
ConvertSettings the_settings;

// The rows are tried in this order; take_option below acts by the row's place.
const common::OptionSpec option_table[] = {
    {"if", common::OptionKind::text, "Wrong input file name"},
    {"of", common::OptionKind::text, "Wrong output file name"},
};

// Row 0 is "if" and row 1 is "of". Moving a row without its case would put a file name in the
// wrong setting, and a row without a case is dropped silently.
void take_option(int row, const common::OptionValue& value) {
  switch (row) {
    case 0:
      the_settings.input_name = value.text;
      break;
    case 1:
      the_settings.output_name = value.text;
      break;
    default:
      break;
  }
}

const char usage_text[] =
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

const common::Program the_program = {
    .name = "pairsift",
    .version = "v0.01",
    .options = option_table,
    .option_count = static_cast<int>(sizeof option_table / sizeof option_table[0]),
    .flags_pass_value_on = false,
    .unknown_message_capacity = 128,
    .stream_message_capacity = 256,
    .blank_line_after_error = false,
    .waits_for_key = false,
    .closing_message = "Table file was converted successfully\nThank you for using %s %s\n",
    .take_option = take_option,
    .write_usage = write_usage,
};

}  // namespace

// The reference is mutable, so a caller's change is seen by everyone who reads the settings.
ConvertSettings& settings() { return the_settings; }

const common::Program& program() { return the_program; }

void fail(const std::string& message) { common::abort_with_usage(the_program, message); }

void write_usage(std::FILE* to) {
  std::fprintf(to, usage_text, the_program.name, the_program.name);
}

}  // namespace pairsift
