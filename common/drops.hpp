// Tables dropped on a program: on Windows a file dropped on a program's icon
// arrives as its whole path, an argument of its own; typed alone at a prompt
// it looks the same. Such an argument is read as the input, and its output
// goes beside it, not to a console window that is about to close.
#pragma once

#include <string>
#include <vector>

namespace common {

// The arguments with every drop made an `if=` argument at its place, so that
// of two tables the leftmost is read, as of two if=. A drop is an argument
// that names an existing file (not a folder) and either holds no '=' or is an
// absolute path (platform::is_absolute_path), as a dropped file always is:
// /home/ann/run=3/t.txt is a drop whatever its folders are called. It is
// decided before any option row is tried: a file named data.txt is not the
// option da, and help is the option h unless a file of that name exists; a
// relative w/x=5 stays the option w, whatever files exist.
struct CommandLine {
  std::vector<std::string> texts;  // the arguments, argument 0 included
  std::vector<bool> dropped;       // for each argument: made from a drop

  int argc() const { return static_cast<int>(texts.size()); }
  // Pointers into `texts`, ended by nullptr, valid while `texts` is unchanged.
  std::vector<char*> argv();
};

// The arguments `argv`, with drops taken when `drops_taken` (the program
// takes drops) and as they are otherwise. With `more_as` (a program that
// reads several tables), the first drop is made `if=` and every later one
// `more_as` followed by its name.
CommandLine take_drops(int argc, char** argv, bool drops_taken, const char* more_as = nullptr);

// The name of the output beside the table `table`: its file name with the
// last extension replaced by `extension` (data.txt and data with ".scr"
// give data.scr). Only the last part of the path counts, and a leading dot
// begins no extension (.table gives .table.scr).
std::string beside(const std::string& table, const char* extension);

}  // namespace common
