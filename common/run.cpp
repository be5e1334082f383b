/*
 * Builds and writes what a program tells its user. Errors, reports, notes and warnings go to
 * standard error, flushed before the writer returns, with failures ignored; print_checked alone
 * writes to standard output and raises an error on failure. The remaining text builders leave the
 * writing to their caller.
 */
#include "run.hpp"

#include <cstdlib>

namespace common {

bool key_wait_switched_off() {
  const char* value = std::getenv(no_wait_variable);
  // Compared as text, not as a number: "00" switches the wait off, "0" does not.
  return value != nullptr && *value != 0 && std::string(value) != "0";
}

void write_error(const char* name, const char* version, const std::string& message, bool blank_line,
                 const std::string& usage) {
  std::fprintf(stderr, "%s %s error: %s\n", name, version, message.c_str());
  if (blank_line) std::fputc('\n', stderr);
  std::fputs(usage.c_str(), stderr);
  std::fflush(stderr);
}

std::string key_prompt(const char* name, const char* version, const std::string& message) {
  return printed("\n%s %s error: %s\nPress any key to end %s (no wait with %s=1)\n", name, version,
                 message.c_str(), name, no_wait_variable);
}

void print_checked(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  // The text may still sit in the buffer after fputs, so a full disk can first show at the flush.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    throw Error("Can not write output file stdout");
  }
}

std::string closing_beside(const std::string& output_name, const std::string& closing) {
  return "Written to " + printable(output_name) + "\n" + closing;
}

void write_report(const char* name, const char* version, const Report& report) {
  for (const std::string& line : report.lines) {
    std::fprintf(stderr, "%s %s: %s\n", name, version, line.c_str());
  }
  std::fflush(stderr);
}

void write_warnings(const char* name, const char* version, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "%s %s warning: %s\n", name, version, warning.c_str());
  }
  std::fflush(stderr);
}

}  // namespace common

namespace common {

void write_remarks(const char* name, const char* version, const Remarks& remarks) {
  for (const std::string& note : remarks.notes) {
    std::fprintf(stderr, "%s %s note: %s\n", name, version, note.c_str());
  }
  // Also flushes the notes above, even when there are no warnings.
  write_warnings(name, version, remarks.warnings);
}

}  // namespace common
