/*
 * Opens the inputs and outputs of a run, and at its end either puts the outputs in place or gives
 * them up. Outputs are refused when they are one of the inputs, and named ones are normally
 * written to a replacement that takes the final name only after every output has been written and
 * closed. A non-empty `temporary` marks a replacement still to be dealt with; closing clears or
 * removes these marks as it goes, so that abandoning after a failed close touches only what is
 * left.
 */
#include "streams.hpp"

#include <cerrno>

#include "error.hpp"
#include "messages.hpp"
#include "platform.hpp"

namespace common {

namespace {

// "stdin" in any mix of cases, compared in ASCII whatever the locale.
bool names_stdin(const std::string& name) {
  static const char word[] = "stdin";
  // sizeof counts the closing null, so the length compared is 6 - 1 = 5.
  if (name.size() != sizeof word - 1) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

namespace {

// The input named `name` (standard input for "stdin"): its stream into
// `file` and its label into `label`. Raises Error.
void open_input(const std::string& name, std::size_t message_capacity, std::FILE*& file,
                std::string& label, bool& is_stdin) {
  if (names_stdin(name)) {
    file = stdin;
    is_stdin = true;
    label = "stdin";
    return;
  }
  // Cleared so that an error left by an earlier call can't be given as the reason for this one.
  errno = 0;
  file = platform::open_text_read(name.c_str());
  if (file == nullptr) {
    throw Error(
        with_reason(cut_message(message_capacity, "Input file %s does not exist", name), errno));
  }
  label = name;
}

}  // namespace

Streams open_streams(const std::string& input_name, const std::string& output_name,
                     std::size_t message_capacity, bool reads_input,
                     const std::vector<std::string>& more_input_names,
                     const std::vector<std::string>& more_output_names) {
  Streams streams;
  if (!reads_input) {
    // Nothing read, so nothing to guard: no input can be the output.
  } else if (input_name.empty()) {
    throw Error("No input file");
  } else {
    open_input(input_name, message_capacity, streams.input, streams.input_label,
               streams.input_is_stdin);
  }
  // Carries over whether the first input took standard input; a further "stdin", in any case, then
  // raises an error, since two readers would share one stream.
  bool stdin_taken = streams.input_is_stdin;
  for (const std::string& name : more_input_names) {
    if (name.empty()) throw Error("No input file");
    std::FILE* file = nullptr;
    std::string label;
    bool is_stdin = false;
    open_input(name, message_capacity, file, label, is_stdin);
    if (is_stdin && stdin_taken) throw Error("Standard input can be read only once");
    stdin_taken = stdin_taken || is_stdin;
    streams.more_inputs.push_back(file);
    streams.more_labels.push_back(label);
  }
  // Standard input is in this list too when it is read, so the checks below also cover a table
  // redirected into the program.
  std::vector<std::FILE*> inputs;
  if (streams.input != nullptr) inputs.push_back(streams.input);
  inputs.insert(inputs.end(), streams.more_inputs.begin(), streams.more_inputs.end());
  // Standard output may be the table itself (`>>table` in the shell): the
  // program would read back what it writes, or write over what it has not
  // read yet, and with a named output the closing message would end up in
  // the table.
  for (std::FILE* input : inputs) {
    if (platform::same_file(input, stdout)) {
      throw Error("Output file stdout is the input file");
    }
  }
  // Without an output name the function ends here, and `more_output_names` is not looked at.
  if (output_name.empty()) {
    streams.output = stdout;
    streams.output_is_stdout = true;
    streams.output_label = "stdout";
    return streams;
  }
  // Opening the table itself for writing would empty it before it is read.
  for (std::FILE* input : inputs) {
    if (platform::same_file(input, output_name.c_str())) {
      throw Error(cut_message(message_capacity, "Output file %s is the input file", output_name));
    }
  }
  errno = 0;
  // True for `of=a.txt >a.txt`, say. No replacement is recorded then, so closing has nothing to
  // put in place, and it leaves out the closing message, which would land in the output.
  streams.stdout_is_output = platform::is_open_on(stdout, output_name.c_str());
  if (streams.stdout_is_output) {
    // Replacing the file would leave standard output on the old one.
    streams.output = platform::open_text_write(output_name.c_str());
  } else {
    streams.replacement = platform::open_output(output_name.c_str());
    streams.output = streams.replacement.file;
  }
  if (streams.output == nullptr) {
    throw Error(with_reason(
        cut_message(message_capacity, "Can not create output file %s", output_name), errno));
  }
  streams.output_label = output_name;
  for (const std::string& name : more_output_names) {
    // Checked before the open, as for the first output, so that a table is never opened for
    // writing.
    for (std::FILE* input : inputs) {
      if (platform::same_file(input, name.c_str())) {
        throw Error(cut_message(message_capacity, "Output file %s is the input file", name));
      }
    }
    errno = 0;
    const platform::OutputFile more = platform::open_output(name.c_str());
    if (more.file == nullptr) {
      throw Error(
          with_reason(cut_message(message_capacity, "Can not create output file %s", name), errno));
    }
    // Both lists grow together: entry i of one belongs to entry i of the other, and closing relies
    // on that.
    streams.more_outputs.push_back(more);
    streams.more_output_labels.push_back(name);
  }
  return streams;
}

void close_streams(Streams& streams, const std::string& closing_message,
                   std::size_t message_capacity) {
  // The input pointers are not reset, so a Streams may be closed only once.
  if (!streams.input_is_stdin && streams.input != nullptr) std::fclose(streams.input);
  for (std::FILE* input : streams.more_inputs) {
    if (input != stdin) std::fclose(input);
  }
  streams.more_inputs.clear();
  // The error flag must be read before fclose, after which the stream can't be asked. fclose runs
  // even after a failed write, and the null pointer then keeps abandon_streams from closing the
  // file again.
  const bool written = std::fflush(streams.output) == 0 && !std::ferror(streams.output);
  const bool closed = std::fclose(streams.output) == 0;
  streams.output = nullptr;
  if (!written || !closed) {
    throw Error(
        cut_message(message_capacity, "Can not write output file %s", streams.output_label));
  }
  // The further outputs are closed first and put in place after the output.
  std::vector<bool> more_written;
  for (platform::OutputFile& more : streams.more_outputs) {
    const bool ok = std::fflush(more.file) == 0 && !std::ferror(more.file);
    // fclose stands first in the condition so that it runs even when `ok` is false.
    more_written.push_back(std::fclose(more.file) == 0 && ok);
    more.file = nullptr;
  }
  // Errors are raised only after all files are closed, and before anything is put in place: if the
  // second of three outputs fails, none of the replacements has taken its final name yet.
  for (std::size_t i = 0; i < more_written.size(); ++i) {
    if (!more_written[i]) {
      throw Error(cut_message(message_capacity, "Can not write output file %s",
                              streams.more_output_labels[i]));
    }
  }
  if (!streams.replacement.temporary.empty()) {
    // The mark is cleared before the attempt, with a copy kept for the call and the message. If
    // placing fails, abandon_streams then leaves this output alone, and with it a temporary file
    // the message says is kept.
    const platform::OutputFile replacement = streams.replacement;
    streams.replacement.temporary.clear();
    const platform::Placement placement = platform::replace_output(replacement);
    if (!placement.placed) {
      std::string message = with_reason(
          cut_message(message_capacity, "Can not write output file %s", streams.output_label),
          placement.error);
      if (placement.kept)
        message += "\nthe whole output is kept in " + printable(replacement.temporary);
      throw Error(message);
    }
  }
  // Each entry leaves the lists before it is placed, for the same reason. With further outputs b
  // and c, a failure at b leaves c for abandon_streams, while the first output stays in its place.
  while (!streams.more_outputs.empty()) {
    const platform::OutputFile more = streams.more_outputs.front();
    const std::string label = streams.more_output_labels.front();
    streams.more_outputs.erase(streams.more_outputs.begin());
    streams.more_output_labels.erase(streams.more_output_labels.begin());
    if (more.temporary.empty()) continue;
    const platform::Placement placement = platform::replace_output(more);
    if (!placement.placed) {
      std::string message = with_reason(
          cut_message(message_capacity, "Can not write output file %s", label), placement.error);
      if (placement.kept) message += "\nthe whole output is kept in " + printable(more.temporary);
      throw Error(message);
    }
  }
  // In both cases standard output carries the data, and in the first it has been closed above as
  // the output, so nothing more may be written to it.
  if (streams.output_is_stdout || streams.stdout_is_output) return;
  std::fputs(closing_message.c_str(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    throw Error("Can not write output file stdout");
  }
}

// Also works on a Streams that was never filled, as when opening failed: there are no entries and
// no mark, so it does nothing. Inputs are not closed here.
void abandon_streams(Streams& streams, bool keep_output) noexcept {
  for (platform::OutputFile& more : streams.more_outputs) {
    if (more.file != nullptr) std::fclose(more.file);
    more.file = nullptr;
    if (more.temporary.empty()) continue;
    if (keep_output) {
      platform::discard_output(more);
    } else {
      platform::leave_output_empty(more);
    }
  }
  streams.more_outputs.clear();
  // An output without a replacement, such as standard output, is neither closed nor changed; what
  // was written to it stays.
  if (streams.replacement.temporary.empty()) return;
  if (streams.output != nullptr) std::fclose(streams.output);
  streams.output = nullptr;
  if (keep_output) {
    platform::discard_output(streams.replacement);
  } else {
    platform::leave_output_empty(streams.replacement);
  }
  streams.replacement.temporary.clear();
}

}  // namespace common
