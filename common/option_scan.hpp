// The command line that both programs read: options of the form name=value,
// scanned against a table of rows that each carry what they do.
//
// The arguments are scanned from the last to the first, so that of two
// occurrences of an option the leftmost is stored last and stays. Every row of
// the table is tried against every argument, in table order: a row matches
// when the text begins with its name, whatever follows the name. A row's value
// is the text after the first '='; a flag's value may in turn be tried against
// the rows after it (`da=dx=5` sets both). An argument that no row matches is
// an "Unknown option".
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "error.hpp"
#include "messages.hpp"

namespace common {

// How a row takes its value.
enum class OptionKind {
  text,    // the text after the first '=' (possibly empty)
  number,  // the text after the first '=' converted as by strtod
  flag,    // the first character after the first '=' (0 for an empty value)
};

// The value handed to a row's handler; the member that the row's kind names is
// the one that is set.
struct OptionValue {
  const char* text = "";
  double number = 0.0;
  char flag = 0;
};

// One row of a program's option table: its name, how it takes its value, the
// message when the argument holds no '=', and what it does with the value.
template <class Settings>
struct OptionRow {
  const char* name;
  OptionKind kind;
  const char* missing_message;
  // Stores `value` into `settings`, checking it; raises Error when it is
  // refused (the value is stored first, so the usage text shows it).
  void (*take)(Settings& settings, const OptionValue& value);
};

// Everything that differs between the programs. `Settings` has the fields
// `input_name` and `output_name`, the file names the streams are opened by.
template <class Settings>
struct Program {
  const char* name;                                // as printed in messages
  const char* version;                             // version text, e.g. "v0.09"
  std::span<const OptionRow<Settings>> options;    // rows, tried in this order
  bool flags_pass_value_on;                        // a flag's value meets the rows after it
  std::size_t unknown_message_capacity;            // "Unknown option %s" is cut to capacity-1
  std::size_t stream_message_capacity;             // messages naming a file are cut to capacity-1
  bool blank_line_after_error;                     // an empty line follows the error line
  bool waits_for_key;                              // an error waits for a key before the end
  // After an error once the output is open, a named output replaced whole
  // keeps what it held (true), or is left existing and empty (false), as a
  // file written in place is.
  bool error_keeps_output;
  const char* closing_message;                     // printf format with name and version
  std::string (*usage)(const Settings& settings);  // the usage text, with the settings given
  // What --help prints after the usage text of the defaults: what else the
  // program takes beyond its usage text. nullptr: nothing more.
  const char* help = nullptr;
  // The extension of the output beside a dropped table (".scr"); nullptr:
  // the program takes no drops.
  const char* drop_extension = nullptr;
  // The extension beside a dropped table for the settings given, where it
  // depends on them (plotwright's fmt=); nullptr: always drop_extension.
  const char* (*drop_extension_for)(const Settings& settings) = nullptr;
  // The closing message for the settings given, where it depends on them
  // (plotwright's formats); nullptr: always closing_message.
  const char* (*closing_message_for)(const Settings& settings) = nullptr;
  // False for settings whose work reads no input (plotwright's function
  // options), so that no input is opened and none is asked for; nullptr:
  // every run reads one.
  bool (*reads_input)(const Settings& settings) = nullptr;
  // The tables read besides the input, for the settings given (plotwright's
  // add=), opened after the input and before the output and handed to the
  // work; nullptr: none. With it, every drop after the first is taken as
  // `more_drops_as` followed by the file's name.
  std::vector<std::string> (*more_inputs)(const Settings& settings) = nullptr;
  const char* more_drops_as = nullptr;
  // The outputs for the settings given, where a run writes several
  // (tablesift's point table for each block or column asked for), made from
  // the output's name once it is known (after a drop's); the first takes
  // the output's place and the others are opened after it and handed to the
  // work. nullptr, or fewer than two names: the one output. Raises Error.
  std::vector<std::string> (*outputs_for)(const Settings& settings) = nullptr;
};

namespace detail {

bool starts_with(const char* text, const char* name);

// A row's value from the `current` text, and the text the rows after it are
// tried against. Raises Error with `missing_message` when `current` holds no
// '='.
struct TakenValue {
  OptionValue value;
  const char* rest;
};
TakenValue take_value(OptionKind kind, const char* missing_message, const char* current,
                      bool flags_pass_value_on);

}  // namespace detail

// The settings that argv[argc-1] down to argv[1] give, from the defaults of
// `Settings`. A refused argument raises Error, with the usage text of the
// settings as they stand then. When `taken_at` is given, it receives for each
// row of the table the number of the argument that the row took last, the
// leftmost one, or 0 when the row took none.
template <class Settings>
Settings scan_options(const Program<Settings>& program, int argc, char** argv,
                      std::vector<int>* taken_at = nullptr) {
  Settings settings{};
  if (taken_at != nullptr) taken_at->assign(program.options.size(), 0);
  try {
    for (int i = argc - 1; i >= 1; --i) {
      const char* current = argv[i];
      bool matched = false;
      for (std::size_t r = 0; r < program.options.size(); ++r) {
        const OptionRow<Settings>& row = program.options[r];
        if (!detail::starts_with(current, row.name)) continue;
        matched = true;
        if (taken_at != nullptr) (*taken_at)[r] = i;
        const detail::TakenValue taken =
            detail::take_value(row.kind, row.missing_message, current, program.flags_pass_value_on);
        row.take(settings, taken.value);
        current = taken.rest;
      }
      if (!matched) {
        throw Error(cut_message(program.unknown_message_capacity, "Unknown option %s", argv[i]));
      }
    }
  } catch (Error& error) {
    error.usage = program.usage(settings);
    throw;
  }
  return settings;
}

}  // namespace common
