// The option scan of both programs on a command line made from the fuzz
// input: the first byte picks the program (even: plotwright, odd: pairsift),
// the rest holds the arguments, separated by zero bytes.
//
// Holds for every command line: the scan ends, either with an Error whose
// message is of bounded length and which carries the usage text, or with
// settings that pass the program's own checks and file names taken whole.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "messages.hpp"
#include "pairsift/command_line.hpp"
#include "plotwright/command_line.hpp"

namespace {

using fuzz_support::check;

bool starts_with(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The value after the first '=' of an argument that begins with `name`, the
// only place a file name can come from.
bool taken_whole(const std::vector<std::string>& words, const char* name,
                 const std::string& value) {
  if (value.empty()) return true;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::size_t equals = words[i].find('=');
    if (starts_with(words[i], name) && equals != std::string::npos &&
        words[i].compare(equals + 1, std::string::npos, value) == 0) {
      return true;
    }
  }
  return false;
}

bool inside_an_argument(const std::vector<std::string>& words, const std::string& value) {
  if (value.empty()) return true;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i].find(value) != std::string::npos) return true;
  }
  return false;
}

void check_plot_settings(const plotwright::PlotSettings& s, const std::vector<std::string>& words) {
  check(std::isfinite(s.width) && s.width > 0, "width not a positive number");
  check(std::isfinite(s.height) && s.height > 0, "height not a positive number");
  check(!s.text_height || (std::isfinite(*s.text_height) && *s.text_height > 0),
        "text height not a positive number");
  for (const plotwright::AxisSettings* axis : {&s.x, &s.y}) {
    check(std::isfinite(axis->step) && axis->step >= 0, "tick step not a non negative number");
    check(!axis->min || std::isfinite(*axis->min), "forced minimum not finite");
    check(!axis->max || std::isfinite(*axis->max), "forced maximum not finite");
    check(axis->name.size() <= plotwright::label_capacity - 1, "axis name not cut", axis->name);
    check(axis->name.find_first_of("\r\n") == std::string::npos, "axis name with a line end",
          axis->name);
    check(inside_an_argument(words, axis->name), "axis name from nowhere", axis->name);
  }
  check(taken_whole(words, "if", s.input_name), "input name not whole", s.input_name);
  check(taken_whole(words, "of", s.output_name), "output name not whole", s.output_name);
}

void check_sift_settings(const pairsift::ConvertSettings& s,
                         const std::vector<std::string>& words) {
  check(taken_whole(words, "if", s.input_name), "input name not whole", s.input_name);
  check(taken_whole(words, "of", s.output_name), "output name not whole", s.output_name);
}

// Scans `words` for `program`; on success checks the settings with `check_settings`.
template <class Settings>
void scan(const common::Program<Settings>& program, std::vector<std::string>& words,
          void (*check_settings)(const Settings&, const std::vector<std::string>&)) {
  std::vector<char*> argv = fuzz_support::argv_of(words);
  Settings settings;
  try {
    settings = common::scan_options(program, static_cast<int>(words.size()), argv.data());
  } catch (const common::Error& e) {
    const std::string message = e.what();
    fuzz_support::check_message(
        message, std::max(program.unknown_message_capacity, program.stream_message_capacity));
    check(e.usage.has_value() && starts_with(*e.usage, "Usage: "),
          "a refused argument without its usage text");
    if (starts_with(message, "Unknown option ")) {
      // Cut on a whole character and then made printable: a part of an
      // argument as the messages show it.
      std::vector<std::string> shown;
      for (const std::string& word : words) shown.push_back(common::printable(word));
      check(inside_an_argument(shown, message.substr(15)), "unknown option from nowhere", message);
    }
    return;
  }
  check_settings(settings, words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool sift = size > 0 && (data[0] & 1) != 0;
  const std::string_view text =
      size > 0 ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
  if (sift) {
    std::vector<std::string> words = fuzz_support::arguments("pairsift", text, 256);
    scan(pairsift::program(), words, check_sift_settings);
  } else {
    std::vector<std::string> words = fuzz_support::arguments("plotwright", text, 256);
    scan(plotwright::program(), words, check_plot_settings);
  }
  return 0;
}
