// The option scan of both programs on a command line made from the fuzz
// input: the first byte picks the program (even: plotwright, odd: pairsift),
// the rest holds the arguments, separated by zero bytes.
//
// Holds for every command line: the scan ends, either through the error exit
// with one error line of bounded length and the usage text, or with settings
// that pass the program's own checks and file names taken whole.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "front_end.hpp"
#include "fuzz_support.hpp"
#include "pairsift/settings.hpp"
#include "plotwright/settings.hpp"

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

void check_plot_settings(const std::vector<std::string>& words) {
  const plotwright::PlotSettings& s = plotwright::settings();
  check(std::isfinite(s.width) && s.width > 0, "width not a positive number");
  check(std::isfinite(s.height) && s.height > 0, "height not a positive number");
  check(std::isfinite(s.step_x) && s.step_x >= 0, "dx not a non negative number");
  check(std::isfinite(s.step_y) && s.step_y >= 0, "dy not a non negative number");
  check(!s.has_user_xmin || std::isfinite(s.user_xmin), "xmin not finite");
  check(!s.has_user_xmax || std::isfinite(s.user_xmax), "xmax not finite");
  check(!s.has_user_ymin || std::isfinite(s.user_ymin), "ymin not finite");
  check(!s.has_user_ymax || std::isfinite(s.user_ymax), "ymax not finite");
  check(s.draw_axes == 0 || s.draw_axes == 1, "da neither on nor off");
  check(s.print_numbers == 0 || s.print_numbers == 1, "pn neither on nor off");
  for (const std::string* label : {&s.x_label, &s.y_label}) {
    check(label->size() <= plotwright::label_capacity - 1, "axis name not cut", *label);
    check(label->find_first_of("\r\n") == std::string::npos, "axis name with a line end", *label);
    check(inside_an_argument(words, *label), "axis name from nowhere", *label);
  }
  check(taken_whole(words, "if", s.input_name), "input name not whole", s.input_name);
  check(taken_whole(words, "of", s.output_name), "output name not whole", s.output_name);
}

void check_sift_settings(const std::vector<std::string>& words) {
  const pairsift::ConvertSettings& s = pairsift::settings();
  check(taken_whole(words, "if", s.input_name), "input name not whole", s.input_name);
  check(taken_whole(words, "of", s.output_name), "output name not whole", s.output_name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool sift = size > 0 && (data[0] & 1) != 0;
  const common::Program& program = sift ? pairsift::program() : plotwright::program();
  const std::string_view text =
      size > 0 ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
  plotwright::settings() = plotwright::PlotSettings{};
  pairsift::settings() = pairsift::ConvertSettings{};

  std::vector<std::string> words = fuzz_support::arguments(program.name, text, 256);
  std::vector<char*> argv = fuzz_support::argv_of(words);
  fuzz_support::CaughtStderr caught;
  fuzz_support::catch_stderr(caught);
  bool failed = false;
  try {
    common::scan_options(program, static_cast<int>(words.size()), argv.data());
  } catch (const common::ErrorExit&) {
    failed = true;
  }
  const std::string err = fuzz_support::release_stderr(caught);

  if (failed) {
    const std::string message = fuzz_support::check_error_text(program, err);
    if (starts_with(message, "Unknown option ")) {
      check(inside_an_argument(words, message.substr(15)), "unknown option from nowhere", message);
    }
    return 0;
  }
  check(err.empty(), "a scan without error wrote to standard error", err);
  if (sift) {
    check_sift_settings(words);
  } else {
    check_plot_settings(words);
  }
  return 0;
}
