// Numbers must be read exactly as the C library's "%lf" reads them: the same
// characters taken, the same texts refused, the same value to the last bit.
#include "number_scan.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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

// The same from `text` in a larger buffer, with digits behind its end.
Reading by_padded_scanner(const std::string& text) {
  const std::string buffer = text + '\0' + "12345678";
  common::CharSource src{buffer.c_str(), true};
  std::string token;
  double v = 0;
  const bool ok = common::scan_lf(src, v, token);
  return {ok, v, ok ? static_cast<int>(src.next - buffer.c_str()) : 0};
}

// A text shown in a message: long ones by their start, their end and their length.
std::string shown(const std::string& text) {
  if (text.size() <= 120) return '"' + text + '"';
  return '"' + text.substr(0, 50) + "..." + text.substr(text.size() - 50) + "\" (" +
         std::to_string(text.size()) + " characters)";
}

void expect_same_reading(const Reading& ours, const Reading& lib, const std::string& text) {
  ASSERT_EQ(ours.converted, lib.converted) << shown(text);
  if (!lib.converted) return;
  EXPECT_TRUE(same_value(ours.value, lib.value))
      << shown(text) << ": " << ours.value << " against " << lib.value;
  EXPECT_EQ(ours.taken, lib.taken) << shown(text);
}

void expect_same(const std::string& text) {
  expect_same_reading(by_scanner(text.c_str()), by_library(text.c_str()), text);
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

// The points halfway between neighbouring doubles where rounding is hardest,
// written out exactly ("%Le" writes every digit of a long double, which holds
// these points exactly), and those just below them: 1 and the next double, the
// largest double and the next power of two, zero and the smallest subnormal,
// the two smallest subnormals, and the largest subnormal and the smallest
// normal double.
std::vector<std::string> halfway_points() {
  const double pairs[][2] = {
      {1.0, std::nextafter(1.0, 2.0)},
      {DBL_MAX, 0.0},
      {0.0, DBL_TRUE_MIN},
      {DBL_TRUE_MIN, 2 * DBL_TRUE_MIN},
      {std::nextafter(DBL_MIN, 0.0), DBL_MIN},
  };
  std::vector<std::string> texts;
  for (const auto& pair : pairs) {
    const long double low = pair[0];
    // Past the largest double, the next step of the same size.
    const long double high = pair[1] != 0.0 ? pair[1] : low + (low - std::nextafter(DBL_MAX, 0.0));
    const long double half = (low + high) / 2;
    std::vector<char> text(2000);
    std::snprintf(text.data(), text.size(), "%.1200Le", half);
    std::string written = text.data();
    // Without the zeros that the precision adds.
    const std::size_t e = written.find('e');
    const std::size_t last = written.find_last_not_of('0', e - 1);
    written.erase(last + 1, e - last - 1);
    texts.push_back(written);
    // Just below: the last digit one less, the digits behind it nines.
    std::string below = written;
    const std::size_t digit = below.find('e') - 1;
    below[digit] = static_cast<char>(below[digit] - 1);
    below.insert(digit + 1, "99999");
    texts.push_back(below);
  }
  return texts;
}

// Numbers of extreme length: long runs of zeros or digits on either side of
// the point, exponents of up to 20 digits, and the values where the two
// meet and land back in the range of a double, or just outside it.
std::vector<std::string> numbers_of_any_length() {
  std::vector<std::string> texts;
  const std::size_t runs[] = {19, 20, 400, 767, 800, 801, 5000, 100000, 300000};
  // Where the value lands: a power of ten added to what the run takes away.
  const long long shifts[] = {-400, -331, -324, -308, -20, 0, 1, 5, 22, 300, 308, 309, 330, 400};
  for (const std::size_t run : runs) {
    const std::string zeros(run, '0');
    const auto n = static_cast<long long>(run);
    for (const long long shift : shifts) {
      const std::string up = std::to_string(n + shift);
      const std::string down = std::to_string(-(n + shift));
      texts.push_back("0." + zeros + "1e" + up);
      texts.push_back("0." + zeros + "12345678901234567890123e+" + up);
      texts.push_back("1" + zeros + "e" + down);
      texts.push_back(zeros + "4.5" + zeros + "e" + std::to_string(shift));
      texts.push_back("9" + std::string(run, '9') + "e" + down);
      texts.push_back("." + zeros + "7" + zeros + "3e" + up);
      // The exponent ten times as large, and more: far out of range, where
      // an exponent that stopped growing would come back near the run.
      texts.push_back("0." + zeros + "1e" + up + "0");
      texts.push_back("1" + zeros + "e" + down + "7");
    }
    // No digit but zeros, whatever the exponent.
    texts.push_back(zeros + "." + zeros + "e99999999999999999999");
    // Points halfway between two doubles, exactly, then the run of zeros, and
    // one digit far behind that decides the rounding.
    for (const std::string& half : halfway_points()) {
      const std::size_t e = half.find('e');
      texts.push_back(half.substr(0, e) + zeros + half.substr(e));
      texts.push_back(half.substr(0, e) + zeros + "1" + half.substr(e));
    }
  }
  // The text of a fault: the exponent stopped growing near 100000 and the
  // digits behind the point brought the value back into range.
  texts.push_back("0." + std::string(100000, '0') + "1e1000050");
  // Exponents of 5 to 20 digits, and more with leading zeros.
  for (int digits = 5; digits <= 20; ++digits) {
    const std::string nines(static_cast<std::size_t>(digits), '9');
    const std::string padded = std::string(static_cast<std::size_t>(digits) - 3, '0') + "300";
    for (const char* mantissa : {"1", "0.000001", "123456789012345678901234", "0"}) {
      texts.push_back(std::string(mantissa) + "e" + nines);
      texts.push_back(std::string(mantissa) + "e-" + nines);
      texts.push_back(std::string(mantissa) + "e+" + padded);
      texts.push_back(std::string(mantissa) + "e-" + padded);
    }
  }
  texts.push_back("1e" + std::string(300, '0') + "308");
  texts.push_back("1e-" + std::string(300, '0') + "9999999999999999999999999999999999999");
  return texts;
}

TEST(ScanLf, ReadsNumbersOfAnyLengthAsTheLibraryDoes) {
  const char* const signs[] = {"", "-", "+"};
  // What follows the number: nothing, a number, or characters that could go
  // on one.
  const char* const endings[] = {"", " 5", "e", "x", "."};
  const std::vector<std::string> numbers = numbers_of_any_length();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    for (std::size_t variant = 0; variant < 15; ++variant) {
      // The longest numbers in one of the variants only, a different one each.
      if (numbers[i].size() > 10000 && variant != i % 15) continue;
      const std::string text = signs[variant % 3] + numbers[i] + endings[variant / 3];
      const Reading lib = by_library(text.c_str());
      expect_same_reading(by_scanner(text.c_str()), lib, text);
      expect_same_reading(by_padded_scanner(text), lib, text);
      if (HasFailure()) return;
    }
  }
}

// from_chars stops growing an exponent once it passes 2^28: behind more
// leading zeros than that, a ten-digit exponent that outweighs them read as if
// it cancelled them. The texts are too long to hand to sscanf in every run;
// their values are plain: 10^-300000001 times 10^3000000005 overflows, and
// times 10^300000005 it is 10^4.
TEST(ScanLf, ReadsExponentsBeyondFromCharsBehindLongZeroRuns) {
  struct Case {
    const char* exponent;
    double value;
  };
  const Case cases[] = {{"e3000000005", HUGE_VAL}, {"e300000005", 1e4}};
  std::string text = "-0." + std::string(300000000, '0') + "1";
  const std::size_t mantissa = text.size();
  for (const Case& c : cases) {
    text.resize(mantissa);
    text += c.exponent;
    const auto length = static_cast<std::ptrdiff_t>(text.size());
    // The same bytes serve as a text and as a padded one.
    text += std::string(1, '\0') + "12345678";
    for (const bool padded : {false, true}) {
      common::CharSource src{text.c_str(), padded};
      std::string token;
      double v = 0;
      ASSERT_TRUE(common::scan_lf(src, v, token)) << c.exponent;
      EXPECT_TRUE(same_value(v, -c.value)) << c.exponent << ": " << v;
      EXPECT_EQ(src.next - text.c_str(), length) << c.exponent;
    }
  }
}

// Reads `table` from a stream with scan_lf and with fscanf, number by number,
// up to the first failure: the same values, and the same characters taken.
// fscanf starts at `blanks`, past the white space that `table` starts with.
// `numbers`, when given, is set to how many numbers both read.
void expect_same_stream(std::string& table, std::size_t blanks, const std::string& what,
                        int* numbers = nullptr) {
  std::FILE* ours_file = fmemopen(table.data(), table.size(), "r");
  std::FILE* lib_file = fmemopen(table.data(), table.size(), "r");
  std::fseek(lib_file, static_cast<long>(blanks), SEEK_SET);
  common::Input in = common::make_input(ours_file);
  std::string token;
  for (int count = 0;; ++count) {
    double ours = 0, lib = 0;
    const bool ours_ok = common::scan_lf(in, ours, token);
    const bool lib_ok = std::fscanf(lib_file, "%lf", &lib) == 1;
    ASSERT_EQ(ours_ok, lib_ok) << what << ", number " << count;
    if (numbers != nullptr) *numbers = count;
    if (!lib_ok) break;
    ASSERT_TRUE(same_value(ours, lib))
        << what << ", number " << count << ": " << ours << " against " << lib;
    ASSERT_EQ(std::ftell(ours_file) - (in.end - in.next), std::ftell(lib_file))
        << what << ", number " << count;
  }
  EXPECT_FALSE(in.failed);
  std::fclose(ours_file);
  std::fclose(lib_file);
}

// The same numbers in a stream, lying across the end of a read block at many
// places: at its start, near it, halfway, near its end, just before it.
TEST(ScanLf, ReadsNumbersOfAnyLengthAcrossABlockEdgeAsFscanfDoes) {
  const std::vector<std::string> numbers = numbers_of_any_length();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::string& number = numbers[i];
    const std::size_t n = number.size();
    // The conversion is the one tested above: of the long numbers, a few
    // shapes of each length do here.
    if (n >= 200 && i % 3 != 0) continue;
    // Across the edge, right at it, and just before it; short numbers at more
    // places, long ones at a few that change from number to number.
    std::vector<std::size_t> offsets = {n / 2, n, n + 1};
    if (n < 200) offsets.insert(offsets.end(), {0, 1, 2, 7, 8, 9, n - 1, 127, 128, 129});
    if (n >= 200) offsets.push_back(i % 9 == 0 ? 1 : i % 9 == 3 ? n - 1 : n / 3);
    for (const std::size_t before : offsets) {
      if (before > common::input_block_size) continue;
      const std::string sign = i % 2 == 0 ? "" : "-";
      std::string table =
          std::string(common::input_block_size - before, ' ') + sign + number + " 7 " + number;
      expect_same_stream(table, common::input_block_size - before,
                         shown(number) + " at " + std::to_string(before));
      if (HasFatalFailure()) return;
    }
  }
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
  int count = 0;
  expect_same_stream(table, 0, "a table of pairs", &count);
  EXPECT_GT(count, 50000);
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
      expect_same_stream(table, 0, std::string(number) + " at " + std::to_string(before));
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace

// scan_long_lf of `text`: converted or not, the value, the characters taken.
Reading by_long_scanner(const std::string& text) {
  common::CharSource src{text.c_str()};
  common::LongToken token;
  double v = 0;
  const bool ok = common::scan_long_lf(src, v, token);
  return {ok, v, ok ? static_cast<int>(src.next - text.c_str()) : 0};
}

// A number held condensed reads as the library reads its whole text: every
// number of the tables above, with the signs and endings that change where
// it ends.
TEST(ScanLongLf, ReadsNumbersOfAnyLengthAsTheLibraryDoes) {
  const char* const signs[] = {"", "-", "+"};
  const char* const endings[] = {"", " 5", "e", "x", "."};
  std::vector<std::string> numbers = numbers_of_any_length();
  for (const std::string& half : halfway_points()) numbers.push_back(half);
  for (const char* other : {"inf", "-infinity", "nan", "0x1p-1074", "0x", "-.", "1e+", "0x.p1"}) {
    numbers.emplace_back(other);
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    for (std::size_t variant = 0; variant < 15; ++variant) {
      if (numbers[i].size() > 10000 && variant != i % 15) continue;
      const std::string text = signs[variant % 3] + numbers[i] + endings[variant / 3];
      expect_same_reading(by_long_scanner(text), by_library(text.c_str()), text);
      if (HasFailure()) return;
    }
  }
}

// Texts of tens of millions of characters: the value hangs on the first
// significant digits, a sticky digit behind them, the shift of the point and
// the exponent, which may itself be of any length; where a long exponent
// meets a long run of digits or zeros the value lands just inside or outside
// the range of a double. Decimal and hexadecimal, against the library.
TEST(ScanLongLf, ReadsTextsOfTensOfMegabytesAsTheLibraryDoes) {
  constexpr std::size_t n = 10'000'000;
  const std::string zeros(n, '0');
  const std::string ones(n, '1');
  const std::string nines(n, '9');
  const std::string count = std::to_string(n);
  const auto shifted = [&](long long by) { return std::to_string(static_cast<long long>(n) + by); };
  std::vector<std::string> texts = {
      ones,
      ones + "e-" + shifted(300),
      ones + "e-" + shifted(330),
      ones + ".5e-" + shifted(-2),
      "0." + zeros + "1",
      "0." + zeros + "1e" + shifted(1),
      "0." + zeros + "25e" + shifted(-323),  // just above half the smallest subnormal
      "0." + zeros + "247e" + shifted(-323),  // just below it
      "0." + zeros + "17976931348623157e" + shifted(309),
      "0." + zeros + "17976931348623159e" + shifted(309),  // past the largest double
      "1.2345" + std::string(n, '6'),
      "1.2345" + std::string(n, '6') + "e-10",
      "1e" + zeros + "5",
      "1e-" + zeros + "5",
      "1e" + nines,
      "1e-" + nines,
      "0." + zeros + "1e" + nines,
      nines + "e-" + nines,
      nines + "e-" + zeros + shifted(308),
      "1" + zeros + "e-" + count,
      "-0." + zeros,
      "-" + zeros,
      zeros + "." + zeros + "e" + nines,
      std::string(n, '7') + "x",
      "0x1." + std::string(n, 'f') + "p-3",
      "0x" + zeros + "1p-1074",
      "0x0." + zeros + "1p" + std::to_string(4 * n + 4),
      "0x1" + zeros + "p-" + std::to_string(4 * n),
      "0x1" + zeros + "p" + nines,
      "0x1.00000000000008" + zeros + "p0",  // halfway: to the even neighbour
      "0x1.00000000000008" + zeros + "1p0",  // just above halfway
      "0x1.00000000000018" + zeros + "P-1",
  };
  // Points halfway between two doubles with a long run behind their digits.
  for (const std::string& half : halfway_points()) {
    const std::size_t e = half.find('e');
    texts.push_back(half.substr(0, e) + zeros + half.substr(e));
    texts.push_back(half.substr(0, e) + zeros + "1" + half.substr(e));
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string text = (i % 2 == 0 ? "" : "-") + texts[i] + (i % 3 == 0 ? " 5" : "");
    expect_same_reading(by_long_scanner(text), by_library(text.c_str()), text);
  }
}
