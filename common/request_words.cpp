/*
 * Compares each argument after argv[0] with the words, left to right, and returns at the first
 * match, ignoring the rest.
 */
#include "request_words.hpp"

#include <string_view>

namespace common {

Request requested(int argc, char** argv, bool windows_words) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help" || word == "-h" || (windows_words && word == "/?")) return Request::help;
    if (word == "--version") return Request::version;
  }
  return Request::run;
}

}  // namespace common
