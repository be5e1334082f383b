// Numbers must be read exactly as the C library's "%lf" reads them: the same
// characters taken, the same texts refused, the same value to the last bit.
#include "number_scan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "test_streams.hpp"

namespace {

bool same_value(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What sscanf's "%lf" makes of the start of `text`: converted or not, the
// value, and how many characters it took.
struct Reading {
  bool converted;
  double value;
  int taken;
};

Reading by_library(const char* text) {
  double v = 0;
  int n = 0;
  const bool ok = std::sscanf(text, "%lf%n", &v, &n) == 1;
  return {ok, v, ok ? n : 0};
}

Reading by_scanner(const char* text) {
  common::CharSource src{text};
  std::string token;
  double v = 0;
  const bool ok = common::scan_lf(src, v, token);
  return {ok, v, ok ? static_cast<int>(src.next - text) : 0};
}

void expect_same(const std::string& text) {
  const Reading lib = by_library(text.c_str());
  const Reading ours = by_scanner(text.c_str());
  ASSERT_EQ(ours.converted, lib.converted) << '"' << text << '"';
  if (!lib.converted) return;
  EXPECT_TRUE(same_value(ours.value, lib.value)) << '"' << text << '"';
  EXPECT_EQ(ours.taken, lib.taken) << '"' << text << '"';
}

TEST(ScanLf, ReadsTheLibrarysOwnCases) {
  const char* cases[] = {
      "3",
      "-0.25",
      ".5",
      "1.5e-3",
      "2E+06",
      "+7",
      "-",
      "+",
      ".",
      "-.",
      "1e",
      "1e+",
      "1e-x",
      "1.e5",
      "0x",
      "0x1",
      "0x1p3",
      "0x1.8p-2",
      "0X.8",
      "0x.",
      "0xp",
      "0xg",
      "-0x10",
      "inf",
      "INF",
      "infinity",
      "infin",
      "Infinityx",
      "-inf",
      "nan",
      "NaN",
      "nan(123)",
      "na",
      "nax",
      "00012",
      "0",
      "-0",
      "1e999",
      "-1e999",
      "1e-400",
      "4.9406564584124654e-324",
      "2.4703282292062327e-324",
      "2.4703282292062328e-324",
      "1.7976931348623157e308",
      "1.7976931348623159e308",
      "  \t\n\v\f\r42",
      "",
      "   ",
      "abc",
      "1,5",
      "12abc",
      "1..2",
      "1e5.5",
      "1e+-5",
      "0e",
      "0.",
      "-.5e-1",
      "0000000000000000000000000000001e-30",
  };
  for (const char* text : cases) expect_same(text);
}

TEST(ScanLf, ReadsLongMantissasExactly) {
  std::string digits = "0.";
  for (int i = 0; i < 800; ++i) digits += static_cast<char>('0' + (i * 7 + 3) % 10);
  expect_same(digits);
  expect_same("1" + std::string(800, '0') + "e-800");
  expect_same("2.2250738585072011" + std::string(780, '0') + "1e-308");
}

// Random texts built from the characters that numbers are made of.
TEST(ScanLf, AgreesWithTheLibraryOnRandomTexts) {
  std::mt19937_64 rng(20261222);
  const std::string alphabet = "0123456789012345678901234567890123456789.+-eExXpPaAfFiInNty ";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(1, 14);
  for (int i = 0; i < 150000; ++i) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += alphabet[pick(rng)];
    expect_same(text);
    if (HasFatalFailure()) return;
  }
}

// Mantissas of up to 19 significant digits are read by the exact fast paths
// (one product or quotient of doubles, or two 64-bit products), longer ones by
// from_chars: the texts here lie on both sides of each limit.
TEST(ScanLf, ReadsManyDigitMantissasAsTheLibraryDoes) {
  std::mt19937_64 rng(23);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> length(15, 21);
  std::uniform_int_distribution<int> exponent(-360, 330);
  std::uniform_int_distribution<int> near_limit(-25, 25);
  for (int i = 0; i < 60000; ++i) {
    std::string mantissa(static_cast<std::size_t>(length(rng)), '0');
    for (char& c : mantissa) c = static_cast<char>('0' + digit(rng));
    mantissa[0] = static_cast<char>('1' + digit(rng) % 9);
    const std::size_t point = static_cast<std::size_t>(digit(rng)) % mantissa.size();
    std::string text = mantissa.substr(0, point) + "." + mantissa.substr(point);
    if (i % 4 == 1) text = "0.000" + mantissa;  // leading zeros do not count
    if (i % 4 == 2) text = "-" + text;
    const int e = (i % 3 == 0) ? near_limit(rng) : exponent(rng);
    expect_same(text + "e" + std::to_string(e));
    expect_same(text);
    if (HasFatalFailure()) return;
  }
}

TEST(ScanLf, ReadsTheEdgesOfTheFastPathsAsTheLibraryDoes) {
  const char* cases[] = {
      // 2^53 and its neighbours, with and without a tie to break.
      "9007199254740992",
      "9007199254740993",
      "9007199254740994",
      "9007199254740995",
      "9007199254740993e22",
      "9007199254740993e-22",
      "9007199254740992e23",
      "1e22",
      "1e23",
      "1e-22",
      "1e-23",
      "123456789012345678e22",
      "123456789012345678e-22",
      // 19 and 20 significant digits.
      "9999999999999999999",
      "18446744073709551615",
      "18446744073709551616",
      "1844674407370955161.5",
      "0.00000000000000000000009999999999999999999",
      "00000000000000000000012345678901234567890",
      // Ties and near ties between two doubles.
      "2.0000000000000004440892098500626",
      "2.0000000000000004440892098500627",
      "1.00000000000000011102230246251565404236316680908203125",
      "1.00000000000000011102230246251565404236316680908203124",
      "1.00000000000000011102230246251565404236316680908203126",
      // Subnormal results and the smallest ones, the largest double and past it.
      "4.9406564584124654e-324",
      "2.4703282292062328e-324",
      "2.4703282292062327e-324",
      "1e-320",
      "2.2250738585072011e-308",
      "2.2250738585072014e-308",
      "2.225073858507201e-308",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1.797693134862316e308",
      "5e-324",
      "3e-324",
      "1e-400",
      "1e400",
      "123456789e-330",
      "123456789e300",
      // Exponents with many digits.
      "1e0000000000000000000000000000001",
      "0.1e-0000000000000000000000002",
      "1e99999999999",
      "1e-99999999999",
      "0e99999999999",
  };
  for (const char* text : cases) {
    expect_same(text);
    expect_same(std::string("-") + text);
  }
}

// A text that lies in a larger buffer is read eight characters at a time: the
// bytes behind its end must not count, whatever they are.
TEST(ScanLf, ReadsPaddedTextsAsTheLibraryDoes) {
  std::mt19937_64 rng(31);
  const std::string alphabet = "0123456789012345678901234567890123456789.+-eExi ";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(1, 24);
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += alphabet[pick(rng)];
    std::string buffer = text + '\0' + "12345678";
    const Reading lib = by_library(text.c_str());
    common::CharSource src{buffer.c_str(), true};
    std::string token;
    double v = 0;
    const bool ok = common::scan_lf(src, v, token);
    ASSERT_EQ(ok, lib.converted) << '"' << text << '"';
    if (!ok) continue;
    ASSERT_TRUE(same_value(v, lib.value)) << '"' << text << '"';
    ASSERT_EQ(src.next - buffer.c_str(), lib.taken) << '"' << text << '"';
  }
}

// The same random texts read from a stream, where plain numbers are read in
// place in the buffer: each read takes what fscanf takes, up to the first
// failure.
TEST(ScanLf, AgreesWithFscanfOnRandomStreams) {
  std::mt19937_64 rng(99);
  const std::string alphabet = "0123456789012345678901234567890123456789..+-eExXinfa  \n\t";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(1, 30);
  for (int i = 0; i < 60000; ++i) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += alphabet[pick(rng)];
    std::FILE* lib_file = fmemopen(text.data(), text.size(), "r");
    std::FILE* ours_file = fmemopen(text.data(), text.size(), "r");
    common::Input in = common::make_input(ours_file);
    std::string token;
    for (;;) {
      double ours = 0, lib = 0;
      const bool lib_ok = std::fscanf(lib_file, "%lf", &lib) == 1;
      const bool ours_ok = common::scan_lf(in, ours, token);
      ASSERT_EQ(ours_ok, lib_ok) << '"' << text << '"';
      if (!lib_ok) break;
      ASSERT_TRUE(same_value(ours, lib)) << '"' << text << '"';
      ASSERT_EQ(std::ftell(ours_file) - (in.end - in.next), std::ftell(lib_file))
          << '"' << text << '"';
    }
    std::fclose(lib_file);
    std::fclose(ours_file);
  }
}

// Numbers as tables hold them: "%g", "%.17g", "%f", "%e" of random doubles.
TEST(ScanLf, AgreesWithTheLibraryOnPrintedNumbers) {
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<std::uint64_t> bits;
  const char* formats[] = {"%g", "%.17g", "%f", "%e", "%a", "%.3e"};
  char text[400];
  for (int i = 0; i < 50000; ++i) {
    const std::uint64_t b = bits(rng);
    double v;
    std::memcpy(&v, &b, sizeof v);
    for (const char* f : formats) {
      std::snprintf(text, sizeof text, f, v);
      expect_same(text);
    }
    if (HasFatalFailure()) return;
  }
}

// A table read from a stream: numbers that cross the edge of a read block
// come out as fscanf gives them.
TEST(ScanLf, ReadsAStreamAsFscanfDoes) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> value(-1e6, 1e6);
  std::string table;
  char text[64];
  while (table.size() < 3 * common::input_block_size) {
    std::snprintf(text, sizeof text, "%.17g \t%g\r\n", value(rng), value(rng));
    table += text;
  }
  table += "1e+ end";
  std::FILE* ours_file = test_streams::reading(table);
  std::FILE* lib_file = test_streams::reading(table);
  common::Input in = common::make_input(ours_file);
  std::string token;
  int count = 0;
  for (;;) {
    double ours = 0, lib = 0;
    const bool ours_ok = common::scan_lf(in, ours, token);
    const bool lib_ok = std::fscanf(lib_file, "%lf", &lib) == 1;
    ASSERT_EQ(ours_ok, lib_ok) << "number " << count;
    if (!lib_ok) break;
    ASSERT_TRUE(same_value(ours, lib)) << "number " << count;
    ++count;
  }
  EXPECT_GT(count, 50000);
  EXPECT_FALSE(in.failed);
  std::fclose(ours_file);
  std::fclose(lib_file);
}

// Numbers that end at, cross or just miss the end of a read block, each read
// as fscanf reads the same stream.
TEST(ScanLf, ReadsNumbersAtTheEdgeOfABlockAsFscanfDoes) {
  const char* numbers[] = {"1",
                           "-0.25",
                           "12345.678901",
                           "1e5",
                           "1e",
                           "1e+",
                           "0x1p3",
                           "9007199254740993e-3",
                           "inf",
                           "nan",
                           "-.5e-1",
                           "123456789012345678901234567890e-10",
                           "0.1234567890123456789"};
  for (const char* number : numbers) {
    for (std::size_t before = 0; before < 24; ++before) {
      std::string table(common::input_block_size - before, ' ');
      table += number;
      table += " 7 ";
      table += number;
      std::FILE* ours_file = test_streams::reading(table);
      std::FILE* lib_file = test_streams::reading(table);
      common::Input in = common::make_input(ours_file);
      std::string token;
      for (int count = 0;; ++count) {
        double ours = 0, lib = 0;
        const bool ours_ok = common::scan_lf(in, ours, token);
        const bool lib_ok = std::fscanf(lib_file, "%lf", &lib) == 1;
        ASSERT_EQ(ours_ok, lib_ok) << number << " at " << before << ", number " << count;
        if (!lib_ok) break;
        ASSERT_TRUE(same_value(ours, lib)) << number << " at " << before << ", number " << count;
      }
      std::fclose(ours_file);
      std::fclose(lib_file);
    }
  }
}

}  // namespace
