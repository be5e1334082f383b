// plotpreview SCRIPT [SVG]: reads a plot script as the AutoCAD command line
// would, writes an SVG picture of the drawing (to SVG, or to standard output)
// and reports every anomaly on standard error.
//
// Exit status: 0 when the script reads cleanly, 1 when it has anomalies, 2 on
// a usage or file error (a DXF drawing or an SVG picture in place of the
// script among them).

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/stat.h>
#endif

#include "messages.hpp"
#include "platform.hpp"
#include "request_words.hpp"
#include "script_reader.hpp"
#include "svg_writer.hpp"

namespace {

constexpr int exit_clean = 0;
constexpr int exit_anomalies = 1;
constexpr int exit_trouble = 2;

constexpr std::string_view usage_text =
    "usage: plotpreview SCRIPT [SVG]\n"
    "Reads the AutoCAD script SCRIPT the way the AutoCAD command line reads it, writes an\n"
    "SVG picture of the drawing to SVG (standard output when not given) and reports every\n"
    "anomaly on standard error, one a line.\n"
    "Exit status: 0 when the script reads cleanly, 1 when it has anomalies, 2 on a usage\n"
    "or file error.\n"
    "--help or -h (and on Windows /?) prints this text, --version the name and version.\n";

// `message`, whose names the caller made printable, as plotpreview's error line.
void print_error(const std::string& message) {
  std::fprintf(stderr, "plotpreview: %s\n", message.c_str());
}

// The whole file `name` into `text`. False when it can not be opened or a
// read fails (a folder, a special file that gives an error), with the
// system's reason in `reason`.
bool read_file(const char* name, std::string& text, std::string& reason) {
  // A folder opens as a file that reads nothing on some systems: it is no script.
  std::error_code ignored;
  if (std::filesystem::is_directory(name, ignored)) {
    reason = std::strerror(EISDIR);
    return false;
  }
  errno = 0;
  std::FILE* in = std::fopen(name, "rb");
  if (in == nullptr) {
    reason = std::strerror(errno);
    return false;
  }
  std::vector<char> block(1 << 16);
  std::size_t got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), in)) > 0) text.append(block.data(), got);
  const int error = errno;
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) reason = std::strerror(error);
  return !failed;
}

// True when the picture would be written onto the script itself: `picture`
// names the same file, or, without a name, standard output is the script.
bool picture_is_script(const char* script, const char* picture) {
  std::error_code ignored;
  if (picture != nullptr) return std::filesystem::equivalent(script, picture, ignored);
#if defined(_WIN32)
  return false;
#else
  struct stat named {};
  struct stat out {};
  return stat(script, &named) == 0 && fstat(1, &out) == 0 && named.st_dev == out.st_dev &&
         named.st_ino == out.st_ino;
#endif
}

// Writes `text` to the file `name`, replacing an existing file whole: a
// failed write leaves the picture that stood there (platform::open_output).
// False when that fails, with what is known of why in `reason` (the system's
// reason, and where the picture was kept instead); empty where nothing more
// is known.
bool write_file(const char* name, const std::string& text, std::string& reason) {
#if defined(_WIN32)
  static_cast<void>(reason);  // written in place: nothing more is known
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  return !out.fail();
#else
  const platform::OutputFile output = platform::open_output(name);
  if (output.file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), output.file) == text.size() &&
                       std::fflush(output.file) == 0;
  const bool closed = std::fclose(output.file) == 0;
  if (output.temporary.empty()) return written && closed;
  if (!written || !closed) {
    platform::discard_output(output);
    return false;
  }
  const platform::Placement placement = platform::replace_output(output);
  if (placement.error != 0) reason = std::strerror(placement.error);
  if (placement.kept) {
    reason += std::string(reason.empty() ? "" : "; ") + "the picture is kept in " +
              common::printable(output.temporary);
  }
  return placement.placed;
#endif
}

bool write_stdout(const std::string& text) {
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 && written == text.size();
}

// The run on the arguments; the exit status.
int preview(int argc, char** argv) {
  switch (common::requested(argc, argv, platform::windows_words)) {
    case common::Request::help:
      return write_stdout(std::string(usage_text)) ? exit_clean : exit_trouble;
    case common::Request::version:
      return write_stdout("plotpreview v0.09\n") ? exit_clean : exit_trouble;
    case common::Request::run:
      break;
  }
  if (argc < 2 || argc > 3) {
    std::fwrite(usage_text.data(), 1, usage_text.size(), stderr);
    return exit_trouble;
  }
  const char* script_name = argv[1];
  std::string script;
  std::string reason;
  if (!read_file(script_name, script, reason)) {
    print_error("can not read script " + common::printable(script_name) + ": " + reason);
    return exit_trouble;
  }
  const char* picture_name = argc == 3 ? argv[2] : nullptr;
  if (picture_is_script(script_name, picture_name)) {
    print_error("picture " + common::printable(picture_name ? picture_name : "stdout") +
                " is the script itself");
    return exit_trouble;
  }

  // A drawing or a picture would give thousands of unknown commands.
  const std::string_view kind = script_preview::other_file_kind(script);
  if (!kind.empty()) {
    print_error(common::printable(script_name) + " is " + std::string(kind) +
                ", not a script: open it in " +
                (kind == "a DXF drawing" ? "a CAD program" : "a web browser"));
    return exit_trouble;
  }

  const script_preview::ScriptReading reading = script_preview::read_script(script);
  // Notes and anomalies together, in script order.
  std::vector<std::pair<std::size_t, std::string>> report;
  for (const script_preview::Note& note : reading.notes) {
    report.emplace_back(note.at.offset,
                        script_preview::format_position(note.at) + ": note: " + note.message);
  }
  for (const script_preview::Anomaly& anomaly : reading.anomalies) {
    report.emplace_back(anomaly.at.offset,
                        script_preview::format_position(anomaly.at) + ": " + anomaly.message);
  }
  std::stable_sort(report.begin(), report.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::string shown_name = common::printable(script_name);
  for (const auto& [offset, line] : report) {
    std::fprintf(stderr, "%s: %s\n", shown_name.c_str(), line.c_str());
  }

  const std::string svg = script_preview::write_svg(reading);
  reason.clear();
  const bool written = argc == 3 ? write_file(argv[2], svg, reason) : write_stdout(svg);
  if (!written) {
    print_error("can not write picture " + common::printable(argc == 3 ? argv[2] : "stdout") +
                (reason.empty() ? "" : ": " + reason));
    return exit_trouble;
  }
  return script_preview::reads_cleanly(reading) ? exit_clean : exit_anomalies;
}

}  // namespace

int main(int argc, char** argv) {
#if !defined(_WIN32)
  // A picture past the size limit of the process (ulimit -f) is a write that
  // fails, reported as such, not a silent end by signal.
  signal(SIGXFSZ, SIG_IGN);
#endif
  try {
    return preview(argc, argv);
  } catch (const std::bad_alloc&) {
    // The script, its reading or its picture does not fit into memory; what
    // they held is given back by now, enough for the message.
    print_error("system memory is low");
    return exit_trouble;
  }
}
