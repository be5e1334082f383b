// Expressions: what they are worth, and the exact message, caret and all, of
// each text that is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "error.hpp"
#include "expression.hpp"

namespace plotwright {
namespace {

// The expression is kept in a named local because the evaluator only borrows it: one made from a
// temporary would refer to a destroyed object by the time it runs.
double value_at(const char* text, double x) {
  const Expression e = read_expression("fx", text, "x");
  Evaluator evaluate(e);
  return evaluate(x);
}

// Each wrong grouping would give another number, so the value alone proves the precedence: `2^3^2`
// is 2^9 = 512 from the right but 8^2 = 64 from the left, and `-x^2` at 3 would be 9 if the sign
// bound first.
TEST(Expression, ReadsPrecedenceSignsPowersAndCalls) {
  const struct {
    const char* text;
    double x;
    double value;
  } cases[] = {
      {"1+2*3", 0, 7},
      {"(1+2)*3", 0, 9},
      {"2^3^2", 0, 512},  // right-associative
      {"2**3**2", 0, 512},
      {"-x^2", 3, -9},  // the power above the sign
      {"-x**2", 3, -9},
      {"2^-3", 0, 0.125},
      {"2^-x^2", 1, 0.5},
      {"- -x", 4, 4},
      {"+x", 4, 4},
      {"8/2/2", 0, 2},  // left-associative
      {"8-2-2", 0, 4},
      {"x*x-x", 3, 6},
      {"2 * x\t+ 1", 2, 5},
      {"1.5e2 + .5 + 5. + 1E-1", 0, 155.6},
      {"pi", 0, std::numbers::pi},
      {"e", 0, std::numbers::e},
      {"exp(1) - e", 0, 0},
      {"sin(pi/2) + cos(0) + tan(0)", 0, 2},
      {"asin(1) + acos(1) + atan(1)", 0, std::numbers::pi / 2 + std::numbers::pi / 4},
      {"atan2(1, -1)", 0, 3 * std::numbers::pi / 4},
      {"sinh(0) + cosh(0) + tanh(0)", 0, 1},
      {"ln(e) + log10(1000)", 0, 4},
      {"sqrt(16) + abs(-2) + floor(-1.5) + ceil(1.2)", 0, 6},
      {"min(3, x, 5) + max(1, 2)", 1, 3},
      {"max(x, 2, 7, 4)", 9, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A tolerance rather than equality, since sums such as 155.6 and the values of the library
    // functions are rounded in a double.
    EXPECT_NEAR(value_at(c.text, c.x), c.value, 1e-12);
  }
}

// Every text is run at x = 0, which makes `1/x` infinite and `ln(x-1)` the logarithm of -1. The
// root `(-8)^(1/3)` has a real value, -2, but a power of a negative base with a broken exponent is
// not a number. In `min` and `max` the undefined operand stands first once and last once, because
// a plain comparison with it is false and could drop it, depending on the order.
TEST(Expression, WhereItIsUndefinedItsValueIsNotFinite) {
  for (const char* text : {"sqrt(-1)", "ln(0)", "0/0", "1/x", "ln(x-1)", "min(sqrt(-1), 1)",
                           "max(1, sqrt(-1))", "(-8)^(1/3)"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(std::isfinite(value_at(text, 0)));
  }
}

TEST(Expression, ConstantsAreFoldedAndTheVariableIsLeft) {
  // Two constants and their product would be three steps; folded while reading, they are one
  // number.
  EXPECT_EQ(read_expression("tmax", "2*pi", "").steps.size(), 1u);
  EXPECT_DOUBLE_EQ(constant_value(read_expression("tmax", "2*pi", "")), 2 * std::numbers::pi);
  // The three steps are the variable, the folded 5 and the product. Without folding there would be
  // five: x, 2, 3, the sum and the product.
  EXPECT_EQ(read_expression("fx", "x*(2+3)", "x").steps.size(), 3u);
}

// Gives the message of the refusal, or the marker `(read)` when the text is accepted, which no
// message equals since they start with `Wrong`. Only common::Error is caught, so an exception of
// another kind fails the test instead of passing for a refusal.
std::string refusal(const char* option, const std::string& text, const char* variable) {
  try {
    read_expression(option, text, variable);
  } catch (const common::Error& e) {
    return e.what();
  }
  return "(read)";
}

// The caret line has as many blanks as there are characters before the fault. A missing `)` is
// told where it was looked for, so `sin(x` has five blanks, while a fault of a name or of a count
// of arguments points at the start of the name, as in `1 + log(x)` with four.
TEST(Expression, ARefusedTextIsShownWithACaretUnderThePlace) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"sin(x", "Wrong fx expression: missing `)`\nsin(x\n     ^"},
      {"(1+2", "Wrong fx expression: missing `)`\n(1+2\n    ^"},
      {"(1+2 3)", "Wrong fx expression: missing `)`\n(1+2 3)\n     ^"},
      {"sni(x)", "Wrong fx expression: unknown function `sni`\nsni(x)\n^"},
      {"1 + log(x)", "Wrong fx expression: unknown function `log`\n1 + log(x)\n    ^"},
      {"x + t", "Wrong fx expression: unknown name `t` (the variable is `x`)\nx + t\n    ^"},
      {"ex", "Wrong fx expression: unknown name `ex` (the variable is `x`)\nex\n^"},
      {"2x", "Wrong fx expression: an operator is missing here\n2x\n ^"},
      {"2e", "Wrong fx expression: an operator is missing here\n2e\n ^"},  // no exponent
      {"x)", "Wrong fx expression: unexpected `)`\nx)\n ^"},
      {"x+", "Wrong fx expression: a number, a name or `(` is missing at the end\nx+\n  ^"},
      {"x**", "Wrong fx expression: a number, a name or `(` is missing at the end\nx**\n   ^"},
      {"x * * 2", "Wrong fx expression: a number, a name or `(` is missing here\nx * * 2\n    ^"},
      {"x^^2", "Wrong fx expression: a number, a name or `(` is missing here\nx^^2\n  ^"},
      {"", "Wrong fx expression: the expression is empty\n\n^"},
      {"  ", "Wrong fx expression: the expression is empty\n  \n  ^"},
      {"sin x", "Wrong fx expression: `sin` needs its argument in parentheses\nsin x\n^"},
      {"sin()", "Wrong fx expression: `sin` takes one argument\nsin()\n^"},
      {"cos(1, 2)", "Wrong fx expression: `cos` takes one argument\ncos(1, 2)\n^"},
      {"atan2(1)", "Wrong fx expression: `atan2` takes two arguments\natan2(1)\n^"},
      {"min(1)", "Wrong fx expression: `min` takes two or more arguments\nmin(1)\n^"},
      {"inf", "Wrong fx expression: unknown name `inf` (the variable is `x`)\ninf\n^"},
      {"nan", "Wrong fx expression: unknown name `nan` (the variable is `x`)\nnan\n^"},
      {"0x10", "Wrong fx expression: an operator is missing here\n0x10\n ^"},
      {"1e999", "Wrong fx expression: this number is beyond a double\n1e999\n^"},
      {".", "Wrong fx expression: a number, a name or `(` is missing here\n.\n^"},
      {"x;rm", "Wrong fx expression: an operator is missing here\nx;rm\n ^"},
      {"%s%n", "Wrong fx expression: a number, a name or `(` is missing here\n%s%n\n^"},
      {"x\n+1", "Wrong fx expression: an operator is missing here\nx?+1\n ^"},
      // The caret counts characters, not bytes.
      {"\xc3\xa9+x", "Wrong fx expression: a number, a name or `(` is missing here\n\xc3\xa9+x\n^"},
      {"x+\xc3\xa9", "Wrong fx expression: a number, a name or `(` is missing here\nx+\xc3\xa9\n  ^"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The whole message is compared, so a caret that is off by one blank fails too.
    EXPECT_EQ(refusal("fx", c.text, "x"), c.message);
  }
  // An empty variable name changes the hint in parentheses: there is no variable to name, so the
  // message says that a constant is asked for.
  EXPECT_EQ(refusal("tmax", "2*t", ""),
            "Wrong tmax expression: unknown name `t` (a constant is asked for)\n2*t\n  ^");
  // Here x is the unknown name, which shows that the hint takes the variable from the call and not
  // from a fixed letter.
  EXPECT_EQ(refusal("yt", "x", "t"),
            "Wrong yt expression: unknown name `x` (the variable is `t`)\nx\n^");
}

TEST(Expression, NestingBeyondTheLimitIsRefusedNotACrash) {
  // Both halves are balanced, so the depth is the only ground for refusing this text.
  const std::string deep = std::string(100000, '(') + "x" + std::string(100000, ')');
  EXPECT_NE(refusal("fx", deep, "x").find("nested too deeply"), std::string::npos);
  const std::string powers = "2" + std::string(50000, '^') ;
  // Only a refusal is asked for, not its wording: the second `^` already stands where an operand
  // is due, so the fault need not be the depth.
  EXPECT_NE(refusal("fx", powers, "x"), "(read)");
  std::string chain = "x";
  // Each exponent carries a sign and then a further power, so the text nests to the right,
  // x^(-(x^(-...))), without a single parenthesis. A limit that counted parentheses alone would
  // miss it.
  for (int i = 0; i < 100000; ++i) chain += "^-x";
  EXPECT_NE(refusal("fx", chain, "x").find("nested too deeply"), std::string::npos);
  std::string sum = "x";
  for (int i = 0; i < 100000; ++i) sum += "+x";
  EXPECT_EQ(refusal("fx", sum, "x"), "(read)");  // a long sum is not deep
}

}  // namespace
}  // namespace plotwright
