/*
 * Runs a table of argument lists through the word check and compares the answer for each, with a
 * helper that builds the argument array main would get.
 */
#include "request_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using common::Request;

Request asked(std::vector<std::string> words, bool windows_words) {
  // The check starts at argv[1]; without a name in front, the first word of a case would be
  // skipped.
  words.insert(words.begin(), "program");
  std::vector<char*> argv;
  // These pointers lead into the strings of `words`, which must stay unchanged until the call.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The count leaves out the closing null: {"-h"} gives 2, though argv holds three pointers.
  return common::requested(static_cast<int>(words.size()), argv.data(), windows_words);
}

TEST(RequestWords, OnlyTheWholeWordsCountAndTheLeftmostDecides) {
  const struct {
    std::vector<std::string> words;
    bool windows_words;
    Request request;
  } cases[] = {
      {{}, false, Request::run},
      {{"--help"}, false, Request::help},
      {{"-h"}, false, Request::help},
      {{"if=a.txt", "--help"}, false, Request::help},
      {{"--version"}, false, Request::version},
      {{"--version", "-h"}, false, Request::version},
      {{"-h", "--version"}, false, Request::help},
      {{"/?"}, true, Request::help},
      {{"/?"}, false, Request::run},
      // Words that only begin like one, and options that hold one.
      {{"-hx"}, false, Request::run},
      {{"--helpme"}, false, Request::run},
      {{"--version=2"}, false, Request::run},
      {{"help"}, false, Request::run},
      {{"-H"}, false, Request::run},
      {{"xl=--help"}, false, Request::run},
      {{"/?x"}, true, Request::run},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    EXPECT_EQ(asked(c.words, c.windows_words), c.request) << shown << c.windows_words;
  }
}

}  // namespace
