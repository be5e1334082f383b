// A whole plotwright run in memory: the option scan, then the reader, the
// window, the axes, the ticks and the curve on a table, with the script
// written into memory. The fuzz input holds the arguments, separated by zero
// bytes, then two zero bytes and the table; without two zero bytes in a row
// it is all table, with the default options.
//
// Holds for every input: the run ends; an error writes nothing of the script
// and tells on standard error; a script holds no "inf" or "nan", ends with
// "osnap int,end ", has as many ticks as the tick loop gives, stays within a
// size set by the number of points and ticks, and (up to 256 KiB) reads
// without a fault in the model of the AutoCAD command line.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "plotwright/axes.hpp"
#include "plotwright/plot_window.hpp"
#include "plotwright/point_reader.hpp"
#include "plotwright/script_writer.hpp"
#include "plotwright/settings.hpp"
#include "script_reader.hpp"

namespace {

using fuzz_support::check;

// The number of ticks along one axis by the rule of the tick loop: from the
// first tick by repeated addition of the step while below the bound, ending
// where the running value would come back to where its tick began. Counting
// stops past `most`.
//
// The number of ticks is the range over the step and has no limit by design:
// dx=1e-9 on a range of 1 asks for a billion ticks, and the program writes
// them all. So inputs with more than `most` ticks along an axis are left out
// here rather than limited in the program; counting by the loop's own rule
// still lets through the steps too small to move the running value, which
// end after a tick however large the range.
long count_ticks(double step, bool numbers, int low_forced, int high_forced, double low,
                 double high, long most) {
  if (!(step > 0)) return 0;
  double t = low_forced ? std::ceil(low / step) * step : low;
  if (!std::isfinite(t)) return 0;  // no first tick within a double
  const double bound = high_forced ? (std::floor(high / step) + 0.5) * step : high + 0.5 * step;
  long count = 0;
  while (t < bound && count <= most) {
    ++count;
    const double start = t;
    if (numbers) plotwright::snap_to_zero(t);
    t = t + step;
    if (t == start) break;
  }
  return count;
}

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The script without the texts of the axis names, which are the user's.
std::string without_names(std::string script, const plotwright::PlotSettings& s) {
  const std::pair<const char*, const std::string*> names[] = {{" j ml w 0 ", &s.x_label},
                                                              {" j bc w 0 ", &s.y_label}};
  for (const auto& [justify, label] : names) {
    if (label->empty() || !s.draw_axes) continue;
    const std::string text = justify + *label + "\n\n";
    const std::size_t at = script.find(text);
    check(at != std::string::npos, "axis name missing", *label);
    script.replace(at, text.size(), std::string(justify) + "NAME\n\n");
  }
  return script;
}

bool holds_non_finite_text(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find("inf") != std::string::npos || text.find("nan") != std::string::npos;
}

// Ten thousand ticks make a script of about a megabyte: enough to show that
// the loop runs its course, few enough to keep the fuzzer at its pace.
constexpr long most_ticks = 10000;

// The reader of the script takes about a second per ten megabytes; scripts
// beyond this size are only checked by the other properties.
constexpr std::size_t most_read = 1 << 18;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find(std::string_view("\0\0", 2));
  const std::string_view options = split == std::string_view::npos ? "" : input.substr(0, split);
  std::string table(split == std::string_view::npos ? input : input.substr(split + 2));

  const common::Program& program = plotwright::program();
  plotwright::settings() = plotwright::PlotSettings{};
  std::vector<std::string> words = fuzz_support::arguments(program.name, options, 64);
  std::vector<char*> argv = fuzz_support::argv_of(words);
  const plotwright::PlotSettings& s = plotwright::settings();

  // The window as the run will form it, for the number of ticks.
  fuzz_support::CaughtStderr caught;
  fuzz_support::catch_stderr(caught);
  bool refused = false;
  plotwright::PlotWindow window;
  plotwright::PlotScale scale;
  std::int32_t point_count = 0;
  try {
    common::scan_options(program, static_cast<int>(words.size()), argv.data());
    std::FILE* file = fuzz_support::reading(table);
    common::Input in = common::make_input(file, &program, "stdin");
    try {
      point_count = plotwright::read_points(in, window).point_count;
      plotwright::fit_window(s, window, scale);
    } catch (const common::ErrorExit&) {
      std::fclose(file);
      throw;
    }
    std::fclose(file);
  } catch (const common::ErrorExit&) {
    refused = true;
  }
  fuzz_support::release_stderr(caught);
  if (!refused && s.draw_axes) {
    refused = !plotwright::axes_drawable(s, plotwright::place_axes(window, scale)) ||
              !plotwright::ticks_end(s.step_x, s.has_user_xmin, s.has_user_xmax, window.xmin,
                                     window.xmax, s.print_numbers) ||
              !plotwright::ticks_end(s.step_y, s.has_user_ymin, s.has_user_ymax, window.ymin,
                                     window.ymax, s.print_numbers);
  }
  long ticks = 0;
  if (!refused && s.draw_axes) {
    const long x_ticks = count_ticks(s.step_x, s.print_numbers, s.has_user_xmin, s.has_user_xmax,
                                     window.xmin, window.xmax, most_ticks);
    const long y_ticks = count_ticks(s.step_y, s.print_numbers, s.has_user_ymin, s.has_user_ymax,
                                     window.ymin, window.ymax, most_ticks);
    if (x_ticks > most_ticks || y_ticks > most_ticks) return -1;
    ticks = x_ticks + y_ticks;
  }

  // The run itself, on a fresh copy of the settings and the table.
  plotwright::settings() = plotwright::PlotSettings{};
  const fuzz_support::MemoryRun run =
      fuzz_support::run_in_memory(program, table, [&](common::Input& in, common::Output& out) {
        common::scan_options(program, static_cast<int>(words.size()), argv.data());
        plotwright::write_plot(in, out, s);
      });
  const bool failed = run.failed;
  const std::string& script = run.out;
  const std::string& err = run.err;
  check(!run.pending, "script text pending at an error");

  check(failed == refused, "the run and its pieces disagree on an error", err);
  if (failed) {
    check(script.empty(), "script text written before an error", script.substr(0, 400));
    fuzz_support::check_error_text(program, err);
    return 0;
  }
  check(err.empty(), "a plot wrote to standard error", err);

  static const std::string ending = "osnap int,end ";
  check(script.size() >= ending.size() &&
            script.compare(script.size() - ending.size(), ending.size(), ending) == 0,
        "script does not end with \"osnap int,end \"", script.substr(0, 400));
  const std::string plain = without_names(script, s);
  check(!holds_non_finite_text(plain), "inf or nan in the script", plain.substr(0, 4000));

  // Each number "%f" writes of a finite double has at most 309 digits before
  // the point and 7 characters more.
  constexpr std::size_t number = 320;
  const std::size_t bound = 1024 + 2 * (s.x_label.size() + s.y_label.size()) + 8 * number +
                            static_cast<std::size_t>(point_count) * (2 * number + 8) +
                            static_cast<std::size_t>(ticks) * (6 * number + 64);
  check(script.size() <= bound, "script larger than its input allows",
        std::to_string(script.size()) + " > " + std::to_string(bound));

  if (s.draw_axes) {
    // Two axis lines and a mark per tick; one number per tick with numbers on.
    const std::size_t lines = count_of(plain, "line ") - count_of(plain, "pline ");
    check(lines == 2 + static_cast<std::size_t>(ticks), "tick marks are not those of the loop",
          std::to_string(lines) + " lines for " + std::to_string(ticks) + " ticks");
    if (s.print_numbers) {
      check(count_of(plain, " j tr w 0 ") == static_cast<std::size_t>(ticks),
            "tick numbers are not those of the loop");
    }
  }

  if (script.size() > most_read) return 0;
  const script_preview::ScriptReading reading = script_preview::read_script(script);
  check(script_preview::reads_cleanly(reading), "the script does not read cleanly",
        script_preview::summarize(reading) + "\n" + script.substr(0, 2000));
  return 0;
}
