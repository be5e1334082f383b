#include "table_converter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "error.hpp"
#include "test_streams.hpp"

namespace pairsift {
namespace {

// strtod's value of the number text `number` ("%lf" syntax, the characters
// that sscanf took) times 10^`exponent`: the exponent added to the text's own.
// A hexadecimal number goes by the exact decimal digits of its value.
double strtod_scaled(std::string number, double value, int exponent) {
  const std::size_t start = number.find_first_not_of(" \t\n\v\f\r");
  number.erase(0, start);
  const bool negative = number[0] == '-';
  const std::size_t digits = number[0] == '-' || number[0] == '+' ? 1 : 0;
  if (std::isalpha(static_cast<unsigned char>(number[digits]))) return value;  // inf, nan
  if (number.compare(digits, 2, "0x") == 0 || number.compare(digits, 2, "0X") == 0) {
    if (!std::isfinite(value)) return value;
    char exact[1000];
    std::snprintf(exact, sizeof exact, "%s%.767e", negative ? "-" : "", std::fabs(value));
    number = exact;
  }
  const std::size_t e = number.find_first_of("eE");
  long long own = 0;
  if (e != std::string::npos) {
    own = std::strtoll(number.c_str() + e + 1, nullptr, 10);  // 0 without digits
    if (own > 1000000000000000LL) own = 1000000000000000LL;
    if (own < -1000000000000000LL) own = -1000000000000000LL;
    number.erase(e);
  }
  const std::string text = number + "e" + std::to_string(own + exponent);
  return std::strtod(text.c_str(), nullptr);
}

// The product of the power and the number, where the power is a normal
// double and the product too; elsewhere the correctly rounded value.
double scaled_by_rule(const std::string& number_text, double number, int exponent) {
  const double power = std::pow(10.0, exponent);
  const double product = power * number;
  if (std::isfinite(power) && power >= DBL_MIN && std::isfinite(product) &&
      std::fabs(product) >= DBL_MIN) {
    return product;
  }
  return strtod_scaled(number_text, number, exponent);
}

// What the C library's formatted input makes of a text: the number as "%lf "
// reads it, the exponent after the first "*10^" as "(%d)" or "%d " reads it,
// scaled as scaled_by_rule says. Only for exponents that fit an int, where the
// library's result is defined.
double library_scaled_number(const char* text) {
  double number = 0.0;
  int taken = 0;
  if (std::sscanf(text, "%lf%n", &number, &taken) != 1) return 0.0;
  const char* at = std::strstr(text, "*10^");
  if (at == nullptr) return number;
  int exponent = 1;
  if (at[4] == '(') {
    std::sscanf(at + 4, "(%d)", &exponent);
  } else {
    std::sscanf(at + 4, "%d ", &exponent);
  }
  return scaled_by_rule(std::string(text, static_cast<std::size_t>(taken)), number, exponent);
}

// The same bits, or both not a number.
bool same_value(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

struct ScaledCase {
  const char* text;
  double expected;
};

const ScaledCase scaled_cases[] = {
    {"1.5", 1.5},
    {"1.5*10^3", 1500.0},
    {"2*10^(-4)", 2e-4},
    {"3*10^-2", 0.03},
    {"-1.5*10^2", -150.0},
    {"5*10^0", 5.0},
    {"5*10^+2", 500.0},
    {"5*10^(+2)", 500.0},
    // No integer after the suffix: the exponent is 1.
    {"4*10^", 40.0},
    {"4*10^(a)", 40.0},
    {"4*10^(", 40.0},
    {"4*10^()", 40.0},
    {"4*10^-", 40.0},
    {"4*10^- 2", 40.0},
    {"4*10^x2", 40.0},
    {"5*10^^2", 50.0},
    // White space before the exponent is skipped, line ends included.
    {"4*10^ 7", 4e7},
    {"4*10^( 2)", 400.0},
    {"5*10^\n3", 5000.0},
    // The closing parenthesis and what follows the exponent do not matter.
    {"4*10^(-3", 0.004},
    {"5*10^2x", 500.0},
    {"5*10^1.5", 50.0},
    {"5*10^007", 5e7},
    // The suffix is searched in the whole text; the first one counts.
    {"2.5abc*10^2", 250.0},
    {"7 *10^2", 700.0},
    {"1 2 3*10^2", 100.0},
    {"5*10^2*10^3", 500.0},
    {"5*10 ^2", 5.0},
    // The number itself as "%lf" reads it.
    {"  7", 7.0},
    {"\t\r\n7", 7.0},
    {"1e2*10^1", 1000.0},
    {".5*10^1", 5.0},
    {"0x10*10^1", 160.0},
    {"1e*10^1", 10.0},
    {"1,5", 1.0},
    // Not a number at the start: 0, whatever follows.
    {"", 0.0},
    {"   ", 0.0},
    {"abc", 0.0},
    {"abc*10^2", 0.0},
    {"*10^2", 0.0},
    {"-", 0.0},
    {".", 0.0},
    // Exponents beyond an int are taken as the nearest int, so the number
    // becomes an infinity or zero instead of whatever a wrapped value gives.
    {"1*10^2147483647", HUGE_VAL},
    {"1*10^2147483648", HUGE_VAL},
    {"1*10^4294967297", HUGE_VAL},
    {"1*10^99999999999", HUGE_VAL},
    {"-5*10^99999999999", -HUGE_VAL},
    {"1*10^(99999999999999999999999)", HUGE_VAL},
    {"1*10^-2147483648", 0.0},
    {"1*10^-2147483649", 0.0},
    {"1*10^-99999999999", 0.0},
    {"-1*10^-99999999999", -0.0},
    {"1*10^400", HUGE_VAL},
};

TEST(ParseScaledNumber, GivesTheValueOfEachCase) {
  for (const ScaledCase& c : scaled_cases) {
    const double got = parse_scaled_number(c.text);
    EXPECT_TRUE(same_value(got, c.expected))
        << "text \"" << c.text << "\": got " << got << ", expected " << c.expected;
  }
}

// Where the power of ten or the product leaves the normal doubles, the value
// is the decimal number correctly rounded, as strtod reads it; everywhere else
// the product stays, also where it is a last digit away from strtod.
TEST(ParseScaledNumber, WorksOutValuesBeyondThePowerAsStrtodReadsThem) {
  const struct {
    const char* text;
    const char* decimal;  // what strtod reads for the same value; empty: the product stays
  } cases[] = {
      {"0.001*10^311", "1e308"},  // the power is infinite
      {"-0.001*10^(311)", "-1e308"},
      {"1000*10^-326", "1e-323"},      // the power is zero
      {"5*10^-310", "5e-310"},         // the power is subnormal
      {"1e-300*10^600", "1e300"},      // the power is infinite, the value far inside
      {"1e300*10^-600", "1e-300"},     // the power is zero
      {"0.5e-307*10^-1", "0.5e-308"},  // the product is subnormal
      {"12345e-320*10^-3", "12345e-323"},
      {"9e307*10^1", "9e308"},  // the product is infinite: so is the value
      {"-9e307*10^1", "-9e308"},
      {"1e-200*10^-200", "1e-400"},  // the product is zero: so is the value
      {"1*10^400", "1e400"},
      {"1*10^-400", "1e-400"},
      {"0*10^400", "0"},  // zero stays zero, with its sign
      {"-0*10^400", "-0"},
      {"0*10^99999999999", "0"},
      {"0*10^-400", "0"},
      {"0x1p-1074*10^2", "4.9406564584124654e-322"},  // a hexadecimal number: its exact value
      {"0x1p1000*10^-400", "1.0715086071862673e-99"},
      {"1e-400*10^400", "1"},  // the number alone is 0, the value is not
      {"1e400*10^-400", "1"},
      {"1e310*10^-10", "1e300"},    // the product is infinite, the value is not
      {"1e-400*10^100", "1e-300"},  // the product is zero, the value is not
      {"inf*10^-400", "inf"},       // an infinity stays one
      {"-infinity*10^400", "-inf"},
      {"nan*10^400", "nan"},
      {"1.5*10^3", ""},
      {"1.000045*10^-9", ""},  // a last digit away from strtod's 1.000045e-9
      {"3*10^-2", ""},
      {"1e-300*10^-7", ""},  // 1e-307 is a normal double
      {"1e300*10^8", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const double got = parse_scaled_number(c.text);
    if (*c.decimal) {
      const double expected = std::strtod(c.decimal, nullptr);
      EXPECT_TRUE(same_value(got, expected)) << got << " " << expected;
    } else {
      double number = 0.0;
      int exponent = 0;
      ASSERT_EQ(std::sscanf(c.text, "%lf*10^%d", &number, &exponent), 2);
      EXPECT_TRUE(same_value(got, std::pow(10.0, exponent) * number));
    }
  }
  // The kept product is not what strtod would give.
  EXPECT_FALSE(
      same_value(parse_scaled_number("1.000045*10^-9"), std::strtod("1.000045e-9", nullptr)));
}

// Numbers and exponents around the edges of the doubles, against the product
// and strtod by the same rule.
TEST(ParseScaledNumber, AgreesWithStrtodAroundTheEdgesOfTheDoubles) {
  std::mt19937 random(20261225u);
  static const char* const mantissas[] = {"1",
                                          "0.001",
                                          "1000",
                                          "9.99",
                                          "123456789012345678901",
                                          "0.000000000000000000000001234",
                                          "7e-300",
                                          "7e300",
                                          "-2.5",
                                          "0",
                                          "-0",
                                          "0x1.8p3",
                                          "4.9e-324",
                                          "1.7976931348623157e308",
                                          "2.2250738585072014e-308",
                                          "1e",
                                          "1e+"};
  for (int i = 0; i < 50000; ++i) {
    std::string text = mantissas[random() % (sizeof mantissas / sizeof mantissas[0])];
    if (random() % 2 == 0) text += std::to_string(random() % 1000);
    const int exponent = static_cast<int>(random() % 1500) - 750;
    text += random() % 2 == 0 ? "*10^" + std::to_string(exponent)
                              : "*10^(" + std::to_string(exponent) + ")";
    ASSERT_TRUE(same_value(parse_scaled_number(text.c_str()), library_scaled_number(text.c_str())))
        << "text \"" << text << "\"";
  }
}

TEST(ParseScaledNumber, AgreesWithTheLibraryWhereTheExponentFitsAnInt) {
  for (const ScaledCase& c : scaled_cases) {
    if (std::strstr(c.text, "99999") || std::strstr(c.text, "21474836") ||
        std::strstr(c.text, "4294967297")) {
      continue;
    }
    EXPECT_TRUE(same_value(parse_scaled_number(c.text), library_scaled_number(c.text)))
        << "text \"" << c.text << "\"";
  }
}

// Random texts built from the pieces that matter: number characters, the
// suffix with and without its parenthesis, blanks, tabs and junk. Exponents
// stay short enough to fit an int.
std::string random_text(std::mt19937& random) {
  static const char* const pieces[] = {"0",   "1",    "7",     "9",      ".", "-",  "+",  "e",  "E",
                                       "x",   "*10^", "*10^(", "*10^(-", ")", " ",  "\t", "\n", "a",
                                       "inf", "nan",  "(",     "*",      "^", "10", "0x"};
  constexpr std::size_t piece_count = sizeof pieces / sizeof pieces[0];
  std::string text;
  const int count = static_cast<int>(random() % 7);
  for (int i = 0; i < count; ++i) text += pieces[random() % piece_count];
  return text;
}

TEST(ParseScaledNumber, AgreesWithTheLibraryOnRandomTexts) {
  std::mt19937 random(20240601u);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = random_text(random);
    ASSERT_TRUE(same_value(parse_scaled_number(text.c_str()), library_scaled_number(text.c_str())))
        << "text \"" << text << "\"";
  }
}

// Numbers of extreme length: long runs of zeros on either side of the point,
// exponents of many digits, values that land back in range or just outside.
std::vector<std::string> numbers_of_any_length() {
  std::vector<std::string> texts;
  for (const std::size_t run : {20u, 800u, 100000u, 300000u}) {
    const std::string zeros(run, '0');
    const auto n = static_cast<long long>(run);
    for (const long long shift : {-330, -5, 0, 5, 308, 309}) {
      texts.push_back("0." + zeros + "1e" + std::to_string(n + shift));
      texts.push_back("-1" + zeros + "e-" + std::to_string(n + shift));
      texts.push_back("0." + zeros + "1e" + std::to_string(n + shift) + "0");
    }
  }
  for (const std::size_t digits : {5u, 10u, 15u, 20u}) {
    texts.push_back("1e" + std::string(digits, '9'));
    texts.push_back("-1e-" + std::string(digits - 3, '0') + "300");
  }
  texts.push_back("0." + std::string(100000, '0') + "1e1000050");
  return texts;
}

// A long text in a message: its start, its end and its length.
std::string shown(const std::string& text) {
  if (text.size() <= 120) return '"' + text + '"';
  return '"' + text.substr(0, 50) + "..." + text.substr(text.size() - 50) + "\" (" +
         std::to_string(text.size()) + " characters)";
}

TEST(ParseScaledNumber, ReadsNumbersOfAnyLengthAsTheLibraryDoes) {
  for (const std::string& number : numbers_of_any_length()) {
    for (const char* suffix : {"", "*10^2", "*10^(-3)", "abc*10^-400"}) {
      const std::string text = number + suffix;
      EXPECT_TRUE(
          same_value(parse_scaled_number(text.c_str()), library_scaled_number(text.c_str())))
          << shown(text);
    }
  }
}

struct ExponentCase {
  const char* text;
  bool converted;
  int expected;
};

TEST(ScanExponent, ReadsAsPercentDWithSaturation) {
  const ExponentCase cases[] = {
      {"7", true, 7},
      {" \t\n7", true, 7},
      {"+7", true, 7},
      {"-7", true, -7},
      {"007)", true, 7},
      {"1.5", true, 1},
      {"2147483647", true, INT_MAX},
      {"2147483648", true, INT_MAX},
      {"99999999999999999999999", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"-2147483649", true, INT_MIN},
      {"-99999999999999999999999", true, INT_MIN},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"+ 7", false, 0},
      {"(7)", false, 0},
      {"x7", false, 0},
  };
  for (const ExponentCase& c : cases) {
    int exponent = 0;
    EXPECT_EQ(scan_exponent(c.text, exponent), c.converted) << "text \"" << c.text << "\"";
    if (c.converted) {
      EXPECT_EQ(exponent, c.expected) << "text \"" << c.text << "\"";
    }
  }
}

TEST(LineRemainder, StartsAfterTheFirstRunOfBlanks) {
  struct Case {
    const char* line;
    const char* remainder;
  };
  const Case cases[] = {
      {"1 2\n", "2\n"},      {"1    2\n", "2\n"}, {"1 2 3\n", "2 3\n"},
      {" 1 2\n", "1 2\n"},    // a leading blank: the remainder is the first token
      {"   1 2\n", "1 2\n"},  // the whole leading run
      {"1\t2\n", ""},         // a tab is no blank here: no remainder
      {"1\t2 3\n", "3\n"},    // the tab is passed over like any character
      {"1 \t2\n", "\t2\n"},   // and ends a run of blanks
      {"5\n", ""},           {"5 \n", "\n"},      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(line_remainder(c.line), c.remainder) << "line \"" << c.line << "\"";
  }
}

// Runs the conversion over `text` as a program-less input and output, as the
// front end would hand them over, and gives back what was written.
std::string convert(const std::string& text) {
  std::FILE* file = test_streams::reading(text);
  common::Input in = common::make_input(file);
  std::string written =
      test_streams::output_of([&](common::Output& out) { convert_table(in, out); });
  std::fclose(file);
  return written;
}

const std::string header = "Table of f(x)\nf(x)=sin(x)\nX Y\n";

struct TableCase {
  const char* name;
  std::string lines;  // what follows the three header lines
  std::string expected;
};

TEST(ConvertTable, WritesOneLinePerLineThatHoldsAToken) {
  const TableCase cases[] = {
      {"plain and scaled", "1.5 2.5\n1.5*10^3 2*10^(-4)\n", "1.5  2.5\n1500  0.0002\n"},
      {"bare negative exponent", "3*10^-2 7\n", "0.03  7\n"},
      {"suffix without exponent", "4*10^ 7\n", "40  7\n"},
      // x is read from its token alone: what follows the token does not count.
      {"parenthesis ends the token", "4*10^( 2 3\n", "40  2\n"},
      {"sign ends the token", "4*10^-\t5 6\n", "40  6\n"},
      {"exponent mark ends the token", "1e 5 6\n", "1  5\n"},
      {"suffix in the next token", "4 *10^2\n", "4  0\n"},
      {"words", "-inf*10^2 nan*10^(3)\n", "-inf  nan\n"},
      {"parenthesis without exponent", "4*10^(a) 7\n", "40  7\n"},
      {"text between number and suffix", "2.5abc*10^2 7\n", "250  7\n"},
      {"text that is not a number", "abc 2\n", "0  2\n"},
      {"single number", "5\n", "5  0\n"},
      {"tab between the numbers", "1\t2\n", "1  0\n"},
      {"leading blank", " 1 2\n", "1  1\n"},
      {"suffix in a later token scales y", "1 2 3*10^2\n", "1  200\n"},
      {"six significant digits", "1234567 8\n", "1.23457e+06  8\n"},
      {"several blanks between", "1     2\n", "1  2\n"},
      {"exponent form", "1e-7*10^-300 -2.5*10^(300)\n", "1e-307  -2.5e+300\n"},
      {"last line without line end", "1 2\n3 4", "1  2\n3  4\n"},
      {"nothing after the header", "", ""},
      // Lines without a token give no line: they would repeat an earlier token.
      {"empty line after a pair", "1 2\n\n3 4\n", "1  2\n3  4\n"},
      {"empty line after a single number", "5\n\n", "5  0\n"},
      {"blank and tab only", "1 2\n \t \n", "1  2\n"},
      {"empty first line", "\n1 2\n", "1  2\n"},
      {"lone carriage return", "1 2\r\n\r\n3 4\r\n", "1  2\n3  4\n"},
      {"form feed and vertical tab only", "\f\v\n1 2\n", "1  2\n"},
      // Exponents beyond an int.
      {"huge exponent", "1*10^99999999999 2\n", "inf  2\n"},
      {"huge negative exponent", "1*10^-99999999999 -1*10^(99999999999)\n", "0  -inf\n"},
      {"exponent just past an int", "1*10^2147483648 1*10^(-2147483649)\n", "inf  0\n"},
      // The line as text ends at a zero character.
      {"zero character", "1 2" + std::string(1, '\0') + " 3*10^2\n4 5\n", "1  2\n4  5\n"},
  };
  for (const TableCase& c : cases) {
    EXPECT_EQ(convert(header + c.lines), c.expected) << c.name;
  }
}

TEST(ConvertTable, SkipsExactlyThreeWholeHeaderLines) {
  const std::string long_header = std::string(200, 'T') + " 1 2 3\n";
  const TableCase cases[] = {
      {"header of numbers", "1 1\n2 2\n3 3\n4 4\n", "4  4\n"},
      {"long first header line", long_header + "9 9\n8 8\n7 7\n", "7  7\n"},
      {"long last header line", "9 9\n8 8\n" + long_header + "7 7\n", "7  7\n"},
      {"three lines only", "1 1\n2 2\n3 3\n", ""},
      {"two lines only", "1 1\n2 2\n", ""},
      {"no line end at the end of the header", "1 1\n2 2\n3 3", ""},
      {"empty input", "", ""},
      {"carriage returns", "a\r\nb\r\nc\r\n1 2\r\n", "1  2\n"},
  };
  for (const TableCase& c : cases) {
    EXPECT_EQ(convert(c.lines), c.expected) << c.name;
  }
}

TEST(ConvertTable, ConvertsLongLinesWhole) {
  struct LongCase {
    const char* name;
    std::string line;
    std::string expected;
  };
  const LongCase cases[] = {
      // Exactly 127 and 128 characters before the line end.
      {"127 characters", "1 " + std::string(124, ' ') + "2\n", "1  2\n"},
      {"128 characters", "1 " + std::string(125, ' ') + "2\n", "1  2\n"},
      // A long run of blanks between the numbers.
      {"blanks between", "1.5 " + std::string(100000, ' ') + "2*10^3\n", "1.5  2000\n"},
      // The suffix far behind the number of y still scales it.
      {"suffix far behind", "3 4" + std::string(100000, 'x') + "*10^2\n", "3  400\n"},
      // A long first token is one number.
      {"long token", "0." + std::string(300, '0') + "1*10^302 7\n", "10  7\n"},
      // Lines longer than the input buffer holds.
      {"blanks past a whole buffer",
       "2.5*10^1 " + std::string(common::input_block_size + 100, ' ') + "4*10^(-2)\n",
       "25  0.04\n"},
      {"token past a whole buffer", std::string(common::input_block_size + 100, '7') + " 1\n",
       "inf  1\n"},
  };
  for (const LongCase& c : cases) {
    EXPECT_EQ(convert(header + c.line), c.expected) << c.name;
  }
}

// What the conversion holds is bounded: a line after the header that holds
// more than 8 MiB besides runs of white space is refused; runs of white
// space and what follows a zero character are not held, and a header line of
// any length is passed over unheld.
TEST(ConvertTable, RefusesALineLongerThanWhatItHolds) {
  const auto refusal = [](const std::string& text) -> std::string {
    try {
      convert(text);
    } catch (const common::Error& e) {
      return e.what();
    }
    return "(no error)";
  };
  EXPECT_EQ(refusal(header + "1 2\n" + std::string((8 << 20) + 1, 'a') + "\n3 4\n"),
            "Line 5 holds more than 8 MiB besides runs of white space: pairsift reads lines of "
            "up to 8 MiB");
  EXPECT_EQ(convert(header + "1 2\n" + std::string((8 << 20) - 1, '3') + "\n"),
            "1  2\ninf  0\n");
  // Runs of white space of every kind, and zero characters, however long.
  for (const char c : {' ', '\t', '\r', '\v', '\f'}) {
    const std::string run(9 << 20, c);
    EXPECT_EQ(convert(header + "1" + run + "2" + run + "*10^" + run + "3\n5 6\n"),
              convert(header + "1" + run.substr(0, 2) + "2" + run.substr(0, 2) + "*10^" +
                      run.substr(0, 2) + "3\n5 6\n"))
        << int(c);
  }
  EXPECT_EQ(convert(header + "1 2" + std::string(20 << 20, '\0') + "x\n3 4\n"), "1  2\n3  4\n");
  EXPECT_EQ(convert(std::string(20 << 20, 'h') + "\nh\nh\n1 2\n"), "1  2\n");
  EXPECT_EQ(convert("a\rb\n" + std::string(common::input_block_size, 'h') + "\r\nh\n"), "");
}

// A line of two tokens with one blank between them, ended by `end`, and what
// the conversion writes for it: each token read as the library reads a
// number, printed with "%g". How the line splits into x and y is shown
// by the tables of cases above; here the numbers are compared.
struct TwoTokens {
  std::string line;
  std::string expected;
};

TwoTokens two_tokens(std::string x, std::string y, const char* end = "\n") {
  // Without white space inside, each text is one token; an empty one is none.
  const auto solid = [](std::string text) {
    std::erase_if(text, [](char c) { return std::strchr(" \t\n\r\f\v", c) != nullptr; });
    return text.empty() ? std::string("0") : text;
  };
  x = solid(std::move(x));
  y = solid(std::move(y));
  char text[128];
  std::snprintf(text, sizeof text, "%g  %g\n", library_scaled_number(x.c_str()),
                library_scaled_number(y.c_str()));
  return {x + " " + y + end, text};
}

// A table as Advanced Grapher writes it, several input blocks long, so that
// lines cross the ends of blocks everywhere, with a few odd lines among them.
TEST(ConvertTable, AgreesWithTheLibraryOnALongTable) {
  std::mt19937 random(11u);
  std::uniform_real_distribution<double> mantissa(-9.99999, 9.99999);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::string input = header;
  std::string expected;
  char text[128];
  while (input.size() < 3 * common::input_block_size) {
    TwoTokens line;
    if (random() % 50 == 0) {
      line = two_tokens(random_text(random), random_text(random));
    } else {
      std::snprintf(text, sizeof text, "%.6g*10^%d", mantissa(random), exponent(random));
      const std::string x = text;
      std::snprintf(text, sizeof text, "%.6g*10^(%d)", mantissa(random), exponent(random));
      line = two_tokens(x, text);
    }
    input += line.line;
    expected += line.expected;
  }
  EXPECT_EQ(convert(input), expected);
}

// The same numbers as x and y in a table, where they are read in place, in
// lines that may be longer than the input buffer.
TEST(ConvertTable, AgreesWithTheLibraryOnNumbersOfAnyLength) {
  const std::vector<std::string> numbers = numbers_of_any_length();
  std::string input = header;
  std::string expected;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const TwoTokens line = two_tokens(numbers[i] + "*10^" + std::to_string(i % 5),
                                      numbers[(i * 7 + 3) % numbers.size()]);
    input += line.line;
    expected += line.expected;
  }
  EXPECT_EQ(convert(input), expected);
}

TEST(ConvertTable, AgreesWithTheLibraryOnRandomLines) {
  std::mt19937 random(7u);
  std::string input = header;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    const std::string x = random_text(random);
    const std::string y = random() % 2 ? random_text(random) : "";
    const TwoTokens line = two_tokens(x, y, random() % 3 == 0 ? "\r\n" : "\n");
    input += line.line;
    expected += line.expected;
  }
  EXPECT_EQ(convert(input), expected);
}

std::vector<std::string> warnings_of(const std::string& text) {
  std::FILE* file = test_streams::reading(text);
  common::Input in = common::make_input(file);
  std::vector<std::string> warnings;
  test_streams::output_of([&](common::Output& out) { warnings = convert_table(in, out); });
  std::fclose(file);
  return warnings;
}

// Lines whose point shows a value the line does not hold are counted by kind;
// the points stay as the conversion makes them.
TEST(ConvertTable, WarnsOncePerKindOfLineItMisreads) {
  const std::string blank = "a line that begins with a blank gives its x also as its y: ";
  const std::string tab =
      "a tab after a line's first number hides the number after it, which is not taken as y: ";
  const std::string word = "a line whose first text is not a number gives x = 0: ";
  const std::string single = "a line with a single number gives y = 0: ";
  using Texts = std::vector<std::string>;
  const struct {
    std::string lines;  // after the three header lines
    Texts warnings;
  } cases[] = {
      {"1 2\n3 4\n\n", {}},
      {"1 2\t\n1e3 -2*10^(-1)  \n\t1 2\n", {}},  // a tab before x or after y loses nothing
      {"1\t 2 3\n", {}},                          // only white space before y's text
      {" 1 2\n", {blank + "line 4"}},
      {"1 2\n  3 4\n 5\n", {blank + "2 lines, the first line 5"}},
      {"1\t2\n", {tab + "line 4"}},
      {"1\t2 3\n1\t2\n", {tab + "2 lines, the first line 4"}},
      {"abc 2\n", {word + "line 4"}},
      {"-- 1\n", {word + "line 4"}},
      {"5\n", {single + "line 4"}},
      {"1 2\n5 \n", {single + "line 5"}},
      {"end\n", {word + "line 4", single + "line 4"}},
      {"1 2\n 3 4\n5\tx\nx 6\n7\n 8 9\n",
       {blank + "2 lines, the first line 5", tab + "line 6", word + "line 7", single + "line 8"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(warnings_of(header + c.lines), c.warnings) << c.lines;
  }
}

TEST(ConvertTable, SaysWhyItWroteNoPoint) {
  const std::string none = "no point was written: ";
  const struct {
    std::string text;
    std::string warning;
  } cases[] = {
      {"", none + "the input is empty"},
      {"X Y\n", none + "the input holds 1 line, and the first three lines are the header"},
      {header, none + "the input holds 3 lines, and the first three lines are the header"},
      {header + "\n  \n", none + "no line after the three header lines holds a number"},
      {"Table\rf(x)\rX Y\r1 2\r3 4\r",
       none + "the lines end with a carriage return alone, so the whole input is one header line"},
      {std::string("\xFF\xFEh\0\n\0h\0\n\0h\0\n\0" "1\0 \0" "2\0\n\0", 22),
       none + "the table is UTF-16 text, which is read as lines without a number; save it as "
              "ANSI or UTF-8 text"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(warnings_of(c.text), std::vector<std::string>{c.warning}) << c.text;
  }
}

}  // namespace
}  // namespace pairsift
