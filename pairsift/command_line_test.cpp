/*
 * Runs argument lists through the common scanner with pairsift's option table and checks the
 * settings or the error text that results.
 */
#include "command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// args is taken by value because argv points into its strings, which must outlive the scan.
pairsift::ConvertSettings scanned(std::vector<std::string> args) {
  std::vector<char*> argv{const_cast<char*>("pairsift")};
  for (std::string& a : args) argv.push_back(a.data());
  return common::scan_options(pairsift::program(), static_cast<int>(argv.size()), argv.data());
}

std::string refusal(std::vector<std::string> args) {
  try {
    scanned(std::move(args));
  } catch (const common::Error& e) {
    return e.what();
  }
  // Returned when the scan accepts the arguments, so a missing refusal shows up as a text
  // mismatch.
  return "(no error)";
}

TEST(ConvertOptions, TakeTheFileNamesWholeTheFirstOccurrenceWinning) {
  const std::string long_name(2000, 'n');
  const pairsift::ConvertSettings s = scanned({"if=a.txt", "ifile=b.txt", "of=" + long_name});
  EXPECT_EQ(s.input_name, "a.txt");
  EXPECT_EQ(s.output_name, long_name);
  EXPECT_EQ(scanned({}).input_name, "");
}

TEST(ConvertOptions, RefuseWhatNoRowTakes) {
  EXPECT_EQ(refusal({"if"}), "Wrong input file name");
  EXPECT_EQ(refusal({"of", "if=a"}), "Wrong output file name");
  // Cut to 127 characters.
  EXPECT_EQ(refusal({"w=" + std::string(200, 'x')}),
            "Unknown option w=" + std::string(127 - 17, 'x'));
}

}  // namespace
