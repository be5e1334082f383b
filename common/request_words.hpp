// The words that ask a program for something other than a run, as console
// programs take them: --help and -h (and /? on Windows) for the help text,
// --version for the name and version.
#pragma once

namespace common {

enum class Request {
  run,      // no such word: the arguments are options
  help,     // the usage text and what else the program takes, on standard output
  version,  // the name and version, on standard output
};

// What argv[1] to argv[argc-1] ask for. Only an argument that is one of the
// words exactly counts (-hx and --helpme are options like any other); of
// several, the leftmost decides. `windows_words` lets /? ask for help too.
Request requested(int argc, char** argv, bool windows_words);

}  // namespace common
