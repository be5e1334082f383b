// The run of a program from start to end, shared by the programs: the one
// place where an error is handled.
//
// Before the options are scanned the arguments are looked at twice: for a
// word that asks for the help text or the version (request_words.hpp), which
// ends the run there, and for tables dropped on the program (drops.hpp),
// which become if= arguments. Then the scan, the streams, the work.
#pragma once

#include <cstdio>
#include <deque>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "drops.hpp"
#include "error.hpp"
#include "input.hpp"
#include "messages.hpp"
#include "option_scan.hpp"
#include "output.hpp"
#include "platform.hpp"
#include "request_words.hpp"
#include "streams.hpp"

namespace common {

// The environment variable that switches the key wait after an error off,
// for scripts and shell loops: set to anything but an empty value or 0.
inline constexpr char no_wait_variable[] = "PLOTWRIGHT_NO_WAIT";

// True when the environment switches the key wait off (no_wait_variable).
bool key_wait_switched_off();

// The error line, the empty line where the program has one, and `usage`, on
// standard error.
void write_error(const char* name, const char* version, const std::string& message, bool blank_line,
                 const std::string& usage);

// What a program reports of its work on standard error, a line each.
struct Report {
  std::vector<std::string> lines;
};

// Each line of `report` as "NAME VERSION: ..." on standard error.
void write_report(const char* name, const char* version, const Report& report);

// Each of `warnings` as a line "NAME VERSION warning: ..." on standard error.
void write_warnings(const char* name, const char* version, const std::vector<std::string>& warnings);

// What a work tells on standard error besides its errors: what it chose for
// the user (notes), and what the user should look at (warnings).
struct Remarks {
  std::vector<std::string> notes;
  std::vector<std::string> warnings;
};

// Each note of `remarks` as a line "NAME VERSION note: ...", then each
// warning as write_warnings writes it, on standard error.
void write_remarks(const char* name, const char* version, const Remarks& remarks);

// What the key wait shows on the console: the error line of `message` once
// more, for it may have scrolled away behind the usage text, and what the
// program waits for.
std::string key_prompt(const char* name, const char* version, const std::string& message);

// Writes `text` on standard output and checks that it got there. Raises
// Error ("Can not write output file stdout").
void print_checked(const std::string& text);

// The closing message of a run whose output went beside a dropped table:
// `closing` after a line that names the output `output_name`.
std::string closing_beside(const std::string& output_name, const std::string& closing);

namespace detail {

// The number of the row named `name` in `options`, or the row count.
template <class Settings>
std::size_t row_named(std::span<const OptionRow<Settings>> options, std::string_view name) {
  std::size_t r = 0;
  while (r < options.size() && name != options[r].name) ++r;
  return r;
}

// The number of the argument that the row named `name` took last, from the
// rows' `taken_at` of scan_options; 0 when it took none.
template <class Settings>
int argument_of(const Program<Settings>& program, const std::vector<int>& taken_at,
                std::string_view name) {
  const std::size_t r = row_named(program.options, name);
  return r < taken_at.size() ? taken_at[r] : 0;
}

}  // namespace detail

// Runs the program on its arguments. `--help` or `--version` print their
// text and give exit status 0. Otherwise it scans the arguments into the
// program's settings, opens the streams those settings name (for a dropped
// table without of=, the output beside it), runs `work(settings, in, out)` on
// them, flushes and closes them and gives exit status 0. Any Error on the way
// ends the run instead: the error line and the usage text on standard error,
// the key wait where the program has one and the environment does not switch
// it off, exit status 1. A named output written beside itself is left empty
// in its place, or as it was where the program keeps its output after an
// error (abandon_streams); nothing else is undone.
// A program that reads several tables (more_inputs) has them opened after
// the input and before the output, and its work takes them after the input;
// one that writes several outputs (outputs_for) has them opened after the
// output, its work takes them after the output, and a drop's closing message
// names them all.
// When the work returns warnings (a vector of texts) or a Report, they go to
// standard error as soon as it returns: the run still ends as it would have.
template <class Settings, class Work>
int run_program(const Program<Settings>& program, int argc, char** argv, Work work) {
  const platform::Arguments arguments = platform::start_program(argc, argv);
  Settings settings{};
  Streams streams;
  try {
    try {
      switch (requested(arguments.argc, arguments.argv, platform::windows_words)) {
        case Request::help:
          print_checked(program.usage(Settings{}) + (program.help ? program.help : ""));
          return 0;
        case Request::version:
          print_checked(printed("%s %s\n", program.name, program.version));
          return 0;
        case Request::run:
          break;
      }
      CommandLine line =
          take_drops(arguments.argc, arguments.argv, program.drop_extension != nullptr,
                     program.more_drops_as);
      std::vector<char*> line_argv = line.argv();
      std::vector<int> taken_at;
      settings = scan_options(program, line.argc(), line_argv.data(), &taken_at);
      std::string closing =
          printed(program.closing_message_for != nullptr ? program.closing_message_for(settings)
                                                         : program.closing_message,
                  program.name, program.version);
      const std::string plain_closing = closing;
      bool beside_drop = false;
      const int input_argument = detail::argument_of(program, taken_at, "if");
      if (input_argument > 0 && line.dropped[static_cast<std::size_t>(input_argument)] &&
          detail::argument_of(program, taken_at, "of") == 0) {
        settings.output_name =
            beside(settings.input_name, program.drop_extension_for != nullptr
                                            ? program.drop_extension_for(settings)
                                            : program.drop_extension);
        closing = closing_beside(settings.output_name, closing);
        beside_drop = true;
      }
      const bool reads_input = program.reads_input == nullptr || program.reads_input(settings);
      const std::vector<std::string> more_names =
          program.more_inputs != nullptr ? program.more_inputs(settings) : std::vector<std::string>{};
      std::vector<std::string> output_names =
          program.outputs_for != nullptr ? program.outputs_for(settings) : std::vector<std::string>{};
      std::string output_name = settings.output_name;
      if (output_names.size() >= 2) {
        if (beside_drop) {
          std::string all;
          for (std::size_t i = 0; i < output_names.size(); ++i) {
            all += (i == 0 ? "" : i + 1 == output_names.size() ? " and " : ", ") + output_names[i];
          }
          closing = closing_beside(all, plain_closing);
        }
        output_name = output_names.front();
        output_names.erase(output_names.begin());
      } else {
        output_names.clear();
      }
      streams = open_streams(settings.input_name, output_name, program.stream_message_capacity,
                             reads_input, more_names, output_names);
      Input in =
          make_input(streams.input, cut_message(program.stream_message_capacity,
                                                "Can not read input file %s", streams.input_label));
      Output out(streams.output, cut_message(program.stream_message_capacity,
                                             "Can not write output file %s", streams.output_label));
      std::vector<Input> more_in;
      for (std::size_t i = 0; i < streams.more_inputs.size(); ++i) {
        more_in.push_back(make_input(
            streams.more_inputs[i], cut_message(program.stream_message_capacity,
                                                "Can not read input file %s",
                                                streams.more_labels[i])));
      }
      std::deque<Output> more_out;  // Output stays where it is made
      for (std::size_t i = 0; i < streams.more_outputs.size(); ++i) {
        more_out.emplace_back(streams.more_outputs[i].file,
                              cut_message(program.stream_message_capacity,
                                          "Can not write output file %s",
                                          streams.more_output_labels[i]));
      }
      // A work that reads several tables takes the others after the input;
      // one that writes several outputs, the others after the output.
      const auto call = [&]() {
        if constexpr (std::is_invocable_v<Work, const Settings&, Input&, std::vector<Input>&,
                                          Output&>) {
          return work(static_cast<const Settings&>(settings), in, more_in, out);
        } else if constexpr (std::is_invocable_v<Work, const Settings&, Input&, Output&,
                                                 std::deque<Output>&>) {
          return work(static_cast<const Settings&>(settings), in, out, more_out);
        } else {
          return work(static_cast<const Settings&>(settings), in, out);
        }
      };
      using Result = decltype(call());
      if constexpr (std::is_void_v<Result>) {
        call();
      } else if constexpr (std::is_same_v<Result, Remarks>) {
        write_remarks(program.name, program.version, call());
      } else if constexpr (std::is_same_v<Result, Report>) {
        write_report(program.name, program.version, call());
      } else {
        write_warnings(program.name, program.version, call());
      }
      out.flush();
      for (Output& more : more_out) more.flush();
      close_streams(streams, closing, program.stream_message_capacity);
      return 0;
    } catch (const std::bad_alloc&) {
      // A table line or a number longer than the memory left; what it held is
      // given back by now, enough for the messages.
      throw Error("System memory is low");
    }
  } catch (const Error& error) {
    abandon_streams(streams, program.error_keeps_output);
    write_error(program.name, program.version, error.what(), program.blank_line_after_error,
                error.usage ? *error.usage : program.usage(settings));
    if (program.waits_for_key && !key_wait_switched_off()) {
      platform::wait_for_key(key_prompt(program.name, program.version, error.what()));
    }
    return 1;
  }
}

}  // namespace common
