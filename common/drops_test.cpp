/*
 * Checks output naming against a table of cases, and drop taking against real files, because a
 * drop is decided by what exists on disk. `Folder` lays out the files and removes them when it
 * goes out of scope, and `taken` turns a list of words into the argc and argv that `take_drops`
 * expects. Most names are built from the folder's path; the relative one needs the current folder
 * changed for the length of a call.
 */
#include "drops.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(Beside, ReplacesTheLastExtensionOfTheFileName) {
  const struct {
    const char* table;
    const char* extension;
    const char* output;
  } cases[] = {
      {"data.txt", ".scr", "data.scr"},
      {"data", ".scr", "data.scr"},
      {"data.points.txt", ".scr", "data.points.scr"},
      {"data.txt", ".points.txt", "data.points.txt"},
      {"dir.d/data", ".scr", "dir.d/data.scr"},
      {"dir.d/data.txt", ".scr", "dir.d/data.scr"},
      {".table", ".scr", ".table.scr"},
      {"dir/.table", ".scr", "dir/.table.scr"},
      {"data.", ".scr", "data.scr"},
      {"/tmp/Messung März.txt", ".scr", "/tmp/Messung März.scr"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common::beside(c.table, c.extension), c.output) << c.table;
  }
}

// A temporary folder with a file and a folder in it, for the drops.
struct Folder {
  std::string path = testing::TempDir() + "drops_test_folder";
  // The files stay empty, since only their existence counts; `help` and `a=b.txt` are named to
  // look like options.
  Folder() {
    mkdir(path.c_str(), 0755);
    std::fclose(std::fopen((path + "/data.txt").c_str(), "w"));
    std::fclose(std::fopen((path + "/help").c_str(), "w"));
    std::fclose(std::fopen((path + "/a=b.txt").c_str(), "w"));
    mkdir((path + "/folder").c_str(), 0755);
  }
  // rmdir removes only empty folders, so the contents go before the folder itself.
  ~Folder() {
    std::remove((path + "/data.txt").c_str());
    std::remove((path + "/help").c_str());
    std::remove((path + "/a=b.txt").c_str());
    rmdir((path + "/folder").c_str());
    rmdir(path.c_str());
  }
};

common::CommandLine taken(std::vector<std::string> words, bool drops_taken) {
  std::vector<char*> argv;
  // The pointers reach into `words`, which the by-value parameter keeps alive through the call;
  // the result holds its own copies.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return common::take_drops(static_cast<int>(words.size()), argv.data(), drops_taken);
}

TEST(TakeDrops, AnExistingFileWithoutEqualsSignBecomesTheInput) {
  const Folder f;
  const std::string data = f.path + "/data.txt";
  const std::string help = f.path + "/help";
  const std::string folder = f.path + "/folder";
  const struct {
    // An existing file at place 0 stays as it is, as that is the program's name. With no `more_as`
    // given, the second drop gets `if=` as well.
    std::vector<std::string> words;
    std::vector<std::string> texts;
    std::vector<bool> dropped;
  } cases[] = {
      {{data, data}, {data, "if=" + data}, {false, true}},
      {{"prog", data, "dx=1", help},
       {"prog", "if=" + data, "dx=1", "if=" + help},
       {false, true, false, true}},
      // Not files: a missing one, a folder, an option, an empty argument.
      {{"prog", f.path + "/missing.txt", folder, "help", "da", ""},
       {"prog", f.path + "/missing.txt", folder, "help", "da", ""},
       {false, false, false, false, false, false}},
      // With an equals sign it is an option, unless it names an existing
      // file by an absolute path.
      {{"prog", "if=" + data, data + "=x"},
       {"prog", "if=" + data, data + "=x"},
       {false, false, false}},
      {{"prog", f.path + "/a=b.txt"}, {"prog", "if=" + f.path + "/a=b.txt"}, {false, true}},
  };
  for (const auto& c : cases) {
    const common::CommandLine line = taken(c.words, true);
    EXPECT_EQ(line.texts, c.texts);
    EXPECT_EQ(line.dropped, c.dropped);
  }
  // A relative name with '=' stays an option, whatever exists.
  const std::string before = std::filesystem::current_path().string();
  std::filesystem::current_path(f.path);
  const common::CommandLine relative = taken({"prog", "a=b.txt"}, true);
  // Changed back before the expectations, so that `f` does not remove the folder the process is
  // standing in.
  std::filesystem::current_path(before);
  EXPECT_EQ(relative.texts, (std::vector<std::string>{"prog", "a=b.txt"}));
  const common::CommandLine untouched = taken({"prog", data}, false);
  EXPECT_EQ(untouched.texts, (std::vector<std::string>{"prog", data}));
  EXPECT_EQ(untouched.dropped, (std::vector<bool>{false, false}));
}

}  // namespace
