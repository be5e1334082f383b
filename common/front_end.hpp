// The command-line front end that both programs run through: the option scan,
// the opening and closing of the input and output streams, and the one error
// exit.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace common {

// How a row of an option table takes its value.
enum class OptionKind {
  text,    // the text after the first '=' (possibly empty)
  number,  // the text after the first '=' converted as by strtod
  flag,    // the first character after the first '=' (0 for an empty value)
};

// The value handed to a program's option handler; the member that the row's
// kind names is the one that is set.
struct OptionValue {
  const char* text = "";
  double number = 0.0;
  char flag = 0;
};

// One row of an option table.
struct OptionSpec {
  const char* name;             // matched against the start of the argument
  OptionKind kind;              // how the value is taken
  const char* missing_message;  // error when the argument holds no '='
};

// Everything that differs between the programs.
struct Program {
  const char* name;                      // as printed in messages
  const char* version;                   // version text, e.g. "v0.09"
  const OptionSpec* options;             // rows, tried in this order
  int option_count;                      // number of rows
  bool flags_pass_value_on;              // a flag's value is tried against the rows after it
  std::size_t unknown_message_capacity;  // "Unknown option %s" is cut to capacity-1
  std::size_t stream_message_capacity;   // messages naming a file are cut to capacity-1
  bool blank_line_after_error;           // an empty line follows the error line
  bool waits_for_key;                    // the error exit waits for a key press
  const char* closing_message;           // printf format with name and version
  // Stores one option value into the program's settings, checking it; `row`
  // is the row's place in the table.
  void (*take_option)(int row, const OptionValue& value);
  // Writes the usage text to `to`, filled from the settings as they stand.
  void (*write_usage)(std::FILE* to);
};

// The input and output of a run. The names are those given by the user;
// an empty input name never reaches here.
struct Streams {
  std::FILE* input = nullptr;
  std::FILE* output = nullptr;
  bool input_is_stdin = false;
  bool output_is_stdout = false;
  std::string input_label;   // the file name, or "stdin"
  std::string output_label;  // the file name, or "stdout"
};

// The single error exit: error line, usage text, key wait where the program
// has one, exit status 1. Never returns.
[[noreturn]] void abort_with_usage(const Program& program, const std::string& message);

#ifdef PLOTWRIGHT_FUZZING
// In the fuzzing build the error exit throws this once its messages are
// written, without the key wait, so that one process can run the program
// on input after input.
struct ErrorExit {};
#endif

// printf-style message formatting cut to a buffer capacity (capacity-1 kept).
std::string cut_message(std::size_t capacity, const char* format, const std::string& value);

// Scans argv[argc-1] down to argv[1] against the program's option table.
void scan_options(const Program& program, int argc, char** argv);

// Opens the input (a file, or standard input for the name "stdin" in any
// case) and then the output (a file, or standard output for an empty name).
Streams open_streams(const Program& program, const std::string& input_name,
                     const std::string& output_name);

// Closes what was opened, checking the output, and prints the closing message
// when the output went to a named file.
void close_streams(const Program& program, Streams& streams);

}  // namespace common
