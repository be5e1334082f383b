// Expressions of one variable, as the function options give them (fx= of x;
// xt=, yt= and rho= of t; tmin= and tmax= of none), read into a short program
// for a stack machine that is run once a sample.
//
// The grammar, loosest first: sums (+ -), products (* /), a sign (- +), and
// powers (^ or **, right-associative, above the sign: -x^2 is -(x^2), and
// the exponent may carry a sign of its own: 2^-3). An operand is a decimal
// number (digits with an optional point and exponent, no sign, no inf, nan
// or hexadecimal), the variable, the constants pi and e (whole words only),
// a call of a function of the table in expression.cpp, or an expression in
// parentheses. Blanks and tabs may stand between the parts.
//
// Reading stops at the first fault, which is told by its byte offset and a
// message; nothing of the text is ever handed to a shell or used as a
// format. Operations whose operands are all constants are done while
// reading. Evaluation is plain double arithmetic: a value that is not finite
// (ln 0, 1/0, sqrt(-1)) is what the sampler calls undefined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plotwright {

enum class ExpressionOp : std::uint8_t {
  number,    // push `value`
  variable,  // push the variable
  negate,
  add,
  subtract,
  multiply,
  divide,
  power,
  call1,  // replace the top by `function(top)`
  atan2,
  min,  // replace the top `count` values by their least
  max,
};

struct ExpressionStep {
  ExpressionOp op = ExpressionOp::number;
  double value = 0.0;
  double (*function)(double) = nullptr;
  std::uint32_t count = 0;
};

struct Expression {
  std::vector<ExpressionStep> steps;
  std::size_t stack_depth = 0;  // the most values the steps hold at once
};

// Where and why reading an expression stopped.
struct ExpressionFault {
  std::size_t at = 0;  // byte offset into the text
  std::string message;
};

struct ParsedExpression {
  Expression expression;
  std::optional<ExpressionFault> fault;  // set when the text is refused
};

// Reads the bytes from `begin` to `end` as an expression of the variable
// named `variable` (empty: an expression of constants alone). Never raises
// but for the lack of memory; a refused text comes back with its fault.
ParsedExpression parse_expression(const char* begin, const char* end, std::string_view variable);

// The expression of `text` for the option `option` (such as "fx"). Raises
// Error "Wrong OPTION expression: MESSAGE", followed by the text and a line
// with a caret under the place of the fault.
Expression read_expression(std::string_view option, std::string_view text,
                           std::string_view variable);

// The message of a fault `fault` in `text` for `option`, as read_expression
// raises it: characters below a blank shown as '?', the caret counted in
// characters of UTF-8.
std::string expression_fault_message(std::string_view option, std::string_view text,
                                     const ExpressionFault& fault);

// Runs `expression`, which it borrows, with values on a stack of its own,
// reused from call to call: one evaluator for one thread.
class Evaluator {
 public:
  explicit Evaluator(const Expression& expression)
      : expression_(expression), stack_(expression.stack_depth + 1) {}

  // The value of the expression at `variable`; not finite where the
  // expression is undefined.
  double operator()(double variable);

 private:
  const Expression& expression_;
  std::vector<double> stack_;
};

// The value of an expression of constants alone.
double constant_value(const Expression& expression);

}  // namespace plotwright
