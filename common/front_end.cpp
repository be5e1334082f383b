/*
 * Carries a run from its arguments to its closed output, with failures leaving through
 * `abort_with_usage`. `scan_options` hands values to the program's handler, `open_streams` pairs
 * an input with an output, and `close_streams` finishes that pair. The order of opening matters:
 * the input is opened before the output is compared with it, and the comparison comes before the
 * output is created.
 */
#include "front_end.hpp"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform.hpp"

namespace common {

std::string cut_message(std::size_t capacity, const char* format, const std::string& value) {
  // Room for the whole text first, so that the cut is exact whatever the value's length.
  std::vector<char> buffer(std::strlen(format) + value.size() + 1);
  std::snprintf(buffer.data(), buffer.size(), format, value.c_str());
  std::string text(buffer.data());
  // A capacity of 8 keeps 7 characters: "File abc gone" becomes "File ab". The capacity must be at
  // least 1, as 0 less one wraps round and cuts nothing.
  if (text.size() > capacity - 1) text.resize(capacity - 1);
  return text;
}

void abort_with_usage(const Program& program, const std::string& message) {
  std::fprintf(stderr, "%s %s error: %s\n", program.name, program.version, message.c_str());
  if (program.blank_line_after_error) std::fputc('\n', stderr);
  // During the scan, this shows settings from the arguments already taken, those to the right of
  // the refused one.
  program.write_usage(stderr);
  std::fflush(stderr);
#ifdef PLOTWRIGHT_FUZZING
  throw ErrorExit{};
#endif
  if (program.waits_for_key) platform::wait_for_key();
  std::exit(1);
}

namespace {

// "stdin" in any mix of cases, compared in ASCII whatever the locale.
bool names_stdin(const std::string& name) {
  static const char word[] = "stdin";
  if (name.size() != sizeof word - 1) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// `prefix` need only begin the text, so iffy=a matches a row named `if`.
bool starts_with(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Runs one row's action on the current text and returns the text the rows
// after it are tested against.
const char* run_row(const Program& program, int row, const char* current) {
  const OptionSpec& option = program.options[row];
  const char* equals = std::strchr(current, '=');
  if (equals == nullptr) abort_with_usage(program, option.missing_message);
  OptionValue value;
  switch (option.kind) {
    case OptionKind::text:
      value.text = equals + 1;
      program.take_option(row, value);
      // Leaves "=..." as the current text, which later rows match only if their names begin with
      // '='.
      return equals;
    case OptionKind::number:
      value.text = equals + 1;
      // Trailing text is ignored and text without a number gives 0: 5cm is 5, abc is 0.
      value.number = std::strtod(equals + 1, nullptr);
      program.take_option(row, value);
      return equals;
    case OptionKind::flag:
      value.text = equals + 1;
      value.flag = equals[1];
      program.take_option(row, value);
      // For fa=ta=x the flag is 't', and passing on ta=x lets a later row `ta` take x.
      return program.flags_pass_value_on ? equals + 1 : equals;
  }
  return equals;
}

}  // namespace

void scan_options(const Program& program, int argc, char** argv) {
  // Going right to left means that of repeated options the leftmost is handed over last, so it
  // stands where the handler overwrites.
  for (int i = argc - 1; i >= 1; --i) {
    const char* current = argv[i];
    bool matched = false;
    for (int row = 0; row < program.option_count; ++row) {
      if (!starts_with(current, program.options[row].name)) continue;
      // No break here: a value passed on by a flag is still to be tried, against later rows only.
      matched = true;
      current = run_row(program, row, current);
    }
    if (!matched) {
      abort_with_usage(program,
                       cut_message(program.unknown_message_capacity, "Unknown option %s", argv[i]));
    }
  }
}

Streams open_streams(const Program& program, const std::string& input_name,
                     const std::string& output_name) {
  Streams streams;
  if (input_name.empty()) abort_with_usage(program, "No input file");
  if (names_stdin(input_name)) {
    streams.input = stdin;
    streams.input_is_stdin = true;
    streams.input_label = "stdin";
  } else {
    streams.input = platform::open_text_read(input_name.c_str());
    if (streams.input == nullptr) {
      abort_with_usage(program, cut_message(program.stream_message_capacity,
                                            "Input file %s does not exist", input_name));
    }
    streams.input_label = input_name;
  }
  if (output_name.empty()) {
    // Standard output may be the table itself (`>>table` in the shell): the
    // program would read back what it writes, or write over what it has not
    // read yet.
    if (platform::same_file(streams.input, stdout)) {
      abort_with_usage(program, "Output file stdout is the input file");
    }
    streams.output = stdout;
    streams.output_is_stdout = true;
    streams.output_label = "stdout";
    return streams;
  }
  // Opening the table itself for writing would empty it before it is read.
  if (platform::same_file(streams.input, output_name.c_str())) {
    abort_with_usage(program, cut_message(program.stream_message_capacity,
                                          "Output file %s is the input file", output_name));
  }
  streams.output = platform::open_text_write(output_name.c_str());
  if (streams.output == nullptr) {
    abort_with_usage(program, cut_message(program.stream_message_capacity,
                                          "Can not create output file %s", output_name));
  }
  streams.output_label = output_name;
  return streams;
}

void close_streams(const Program& program, Streams& streams) {
  if (!streams.input_is_stdin) std::fclose(streams.input);
  // Both are asked before fclose ends the stream: ferror keeps an earlier write failure that a
  // later successful flush would hide.
  const bool written = std::fflush(streams.output) == 0 && !std::ferror(streams.output);
  const bool closed = std::fclose(streams.output) == 0;
  if (!written || !closed) {
    abort_with_usage(program, cut_message(program.stream_message_capacity,
                                          "Can not write output file %s", streams.output_label));
  }
  // Standard output is closed by now, so the closing message can be printed only after a named
  // file.
  if (streams.output_is_stdout) return;
  std::printf(program.closing_message, program.name, program.version);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    abort_with_usage(program, "Can not write output file stdout");
  }
}

}  // namespace common
