/*
 * Turns the text of a formula, such as 2*sin(x)+1, into steps in postfix order and computes it by
 * running them on a stack of doubles. parse_expression gives the text to Reader, whose methods
 * call one another by precedence, from sum down to operand, and emit an operator once its operands
 * are out. Folding of constants and later evaluation both go through run_steps, so they compute
 * alike. A fault leaves the reader as a Stop, which parse_expression returns as data and
 * read_expression turns into a common::Error that marks the place.
 */
#include "expression.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "error.hpp"
#include "number_scan.hpp"

namespace plotwright {

namespace {

// Deeper nesting than this (a level for each step of the grammar, five for a
// pair of parentheses) is refused, so that reading never runs out of
// stack, whatever the text.
constexpr int deepest = 1000;

// op decides how call checks the arguments and which step it emits; function goes into the step of
// a call1 only. A further function of one argument needs just a row in the table, while one of
// more arguments must also fit the cases in stack_change, emit, run_steps and call.
struct FunctionEntry {
  std::string_view name;
  double (*function)(double);  // nullptr for the ones of two or more arguments
  ExpressionOp op;
};

double ln(double v) { return std::log(v); }

// The library functions are wrapped in lambdas because std::sin and its like are overloaded, so
// the bare name does not pick one function to point to.
const FunctionEntry functions[] = {
    {"sin", [](double v) { return std::sin(v); }, ExpressionOp::call1},
    {"cos", [](double v) { return std::cos(v); }, ExpressionOp::call1},
    {"tan", [](double v) { return std::tan(v); }, ExpressionOp::call1},
    {"asin", [](double v) { return std::asin(v); }, ExpressionOp::call1},
    {"acos", [](double v) { return std::acos(v); }, ExpressionOp::call1},
    {"atan", [](double v) { return std::atan(v); }, ExpressionOp::call1},
    {"atan2", nullptr, ExpressionOp::atan2},
    {"sinh", [](double v) { return std::sinh(v); }, ExpressionOp::call1},
    {"cosh", [](double v) { return std::cosh(v); }, ExpressionOp::call1},
    {"tanh", [](double v) { return std::tanh(v); }, ExpressionOp::call1},
    {"exp", [](double v) { return std::exp(v); }, ExpressionOp::call1},
    {"ln", ln, ExpressionOp::call1},
    {"log10", [](double v) { return std::log10(v); }, ExpressionOp::call1},
    {"sqrt", [](double v) { return std::sqrt(v); }, ExpressionOp::call1},
    {"abs", [](double v) { return std::fabs(v); }, ExpressionOp::call1},
    {"floor", [](double v) { return std::floor(v); }, ExpressionOp::call1},
    {"ceil", [](double v) { return std::ceil(v); }, ExpressionOp::call1},
    {"min", nullptr, ExpressionOp::min},
    {"max", nullptr, ExpressionOp::max},
};

// Only ASCII letters count, whatever the locale, so a byte of a longer UTF-8 character neither
// starts nor continues a name.
bool name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool name_char(char c) { return name_start(c) || common::is_digit(static_cast<unsigned char>(c)); }

// What a step takes from the stack and leaves on it.
int stack_change(const ExpressionStep& s) {
  switch (s.op) {
    case ExpressionOp::number:
    case ExpressionOp::variable:
      return 1;
    case ExpressionOp::negate:
    case ExpressionOp::call1:
      return 0;
    case ExpressionOp::min:
    case ExpressionOp::max:
      // Takes count values and leaves one: min of three arguments changes the height by -2.
      return 1 - static_cast<int>(s.count);
    default:
      return -1;
  }
}

// A stop of the reading at a fault: thrown inside the reader only, caught
// by parse_expression.
struct Stop {
  ExpressionFault fault;
};

// Runs the steps in order and returns the one value left at the bottom of the stack. Nothing is
// checked here: the steps must be well formed, as Reader emits them, and the stack must have room
// for their greatest height. Division by zero or a root of a negative number is not reported but
// flows on as an infinity or a NaN.
double run_steps(const ExpressionStep* steps, std::size_t count, double variable, double* stack) {
  double* top = stack;  // one past the top value
  for (std::size_t i = 0; i < count; ++i) {
    const ExpressionStep& s = steps[i];
    switch (s.op) {
      case ExpressionOp::number:
        *top++ = s.value;
        break;
      case ExpressionOp::variable:
        *top++ = variable;
        break;
      case ExpressionOp::negate:
        top[-1] = -top[-1];
        break;
      case ExpressionOp::add:
        --top;
        top[-1] += top[0];
        break;
      case ExpressionOp::subtract:
        --top;
        top[-1] -= top[0];
        break;
      case ExpressionOp::multiply:
        --top;
        top[-1] *= top[0];
        break;
      case ExpressionOp::divide:
        --top;
        top[-1] /= top[0];
        break;
      case ExpressionOp::power:
        --top;
        top[-1] = std::pow(top[-1], top[0]);
        break;
      case ExpressionOp::call1:
        top[-1] = s.function(top[-1]);
        break;
      case ExpressionOp::atan2:
        --top;
        top[-1] = std::atan2(top[-1], top[0]);
        break;
      case ExpressionOp::min:
      case ExpressionOp::max: {
        // A value that is not a number makes the whole undefined.
        top -= s.count;
        double v = top[0];
        for (std::uint32_t k = 1; k < s.count; ++k) {
          const double w = top[k];
          // std::min and std::max would drop a NaN in w, because every comparison with it is
          // false. Once v is a NaN, the next line keeps it to the end: min(1, NaN, 0) is NaN, not
          // 0.
          if (std::isnan(w)) v = w;
          if (std::isnan(v)) continue;
          v = s.op == ExpressionOp::min ? std::min(v, w) : std::max(v, w);
        }
        *top++ = v;
        break;
      }
    }
  }
  return stack[0];
}

class Reader {
 public:
  Reader(const char* begin, const char* end, std::string_view variable)
      : begin_(begin), at_(begin), end_(end), variable_(variable) {}

  // Reads the whole text as one sum; whatever is left after it is a fault, so 2x is refused rather
  // than taken as a product. The result is moved out, so a Reader serves for one call.
  Expression read() {
    skip_blanks();
    if (at_ == end_) stop(at_, "the expression is empty");
    sum(0);
    skip_blanks();
    if (at_ != end_) {
      if (*at_ == ')') stop(at_, "unexpected `)`");
      stop(at_, "an operator is missing here");
    }
    out_.stack_depth = deepest_stack_;
    return std::move(out_);
  }

 private:
  // The place is kept as a byte offset from the start of the text; at the end of the text it
  // equals the length.
  [[noreturn]] void stop(const char* where, std::string message) {
    throw Stop{{static_cast<std::size_t>(where - begin_), std::move(message)}};
  }

  void skip_blanks() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\t')) ++at_;
  }

  // Moves past blanks even when the answer is no, so a fault reported at at_ afterwards points at
  // the next visible character.
  bool next_is(char c) {
    skip_blanks();
    return at_ != end_ && *at_ == c;
  }

  // `**` is the power, not two products.
  bool next_is_power() {
    skip_blanks();
    if (at_ == end_) return false;
    if (*at_ == '^') return true;
    return *at_ == '*' && end_ - at_ >= 2 && at_[1] == '*';
  }

  // Called on entry by each method of the grammar before it goes deeper. An operand sits four
  // levels below its sum and a pair of parentheses adds five, so 199 nested pairs are read (level
  // 999) and the 200th is refused.
  void nest(int depth) {
    if (depth > deepest) stop(at_, "the expression is nested too deeply");
  }

  // Appends a step whose operands have already been emitted, and keeps height_ as the stack height
  // after the last step.
  void emit(ExpressionStep step) {
    // Folded at once when the operands are constants.
    const std::size_t takes = static_cast<std::size_t>(
        step.op == ExpressionOp::min || step.op == ExpressionOp::max ? step.count
        : step.op == ExpressionOp::negate || step.op == ExpressionOp::call1 ? 1
        : step.op == ExpressionOp::number || step.op == ExpressionOp::variable ? 0
                                                                               : 2);
    // Number steps at the very end of the list are the operands themselves, as each leaves exactly
    // one value. So 2*3+x becomes 6, x, add, while x+2+3 stays unfolded: before the second add the
    // last two steps are add and 3.
    if (takes > 0 && out_.steps.size() >= takes &&
        std::all_of(out_.steps.end() - static_cast<std::ptrdiff_t>(takes), out_.steps.end(),
                    [](const ExpressionStep& s) { return s.op == ExpressionOp::number; })) {
      std::vector<ExpressionStep> folded(out_.steps.end() - static_cast<std::ptrdiff_t>(takes),
                                         out_.steps.end());
      folded.push_back(step);
      std::vector<double> stack(takes + 1);
      const double value = run_steps(folded.data(), folded.size(), 0.0, stack.data());
      out_.steps.resize(out_.steps.size() - takes);
      // The operands' steps are gone, so their heights go too; the number that replaces them is
      // counted below like any other step.
      height_ -= static_cast<int>(takes);
      step = {ExpressionOp::number, value, nullptr, 0};
    }
    out_.steps.push_back(step);
    height_ += stack_change(step);
    // Operands that were folded later still count here, so the depth can be more than the final
    // steps need but not less.
    deepest_stack_ = std::max(deepest_stack_, static_cast<std::size_t>(height_));
  }

  // The loop makes + and - left-associative: 8-3-2 emits 8-3 first and gives 3.
  void sum(int depth) {
    nest(depth);
    product(depth + 1);
    for (;;) {
      if (next_is('+')) {
        ++at_;
        product(depth + 1);
        emit({ExpressionOp::add});
      } else if (next_is('-')) {
        ++at_;
        product(depth + 1);
        emit({ExpressionOp::subtract});
      } else {
        return;
      }
    }
  }

  void product(int depth) {
    nest(depth);
    signed_operand(depth + 1);
    for (;;) {
      // A `**` does not arrive here as a single `*`, because power has already taken it after its
      // operand.
      if (next_is('*')) {
        ++at_;
        signed_operand(depth + 1);
        emit({ExpressionOp::multiply});
      } else if (next_is('/')) {
        ++at_;
        signed_operand(depth + 1);
        emit({ExpressionOp::divide});
      } else {
        return;
      }
    }
  }

  // The sign is applied after the power has been read, so -2^2 is -(2^2) = -4. Each sign costs a
  // level of nesting, which bounds a long run of them.
  void signed_operand(int depth) {
    nest(depth);
    if (next_is('-')) {
      ++at_;
      signed_operand(depth + 1);
      emit({ExpressionOp::negate});
      return;
    }
    if (next_is('+')) {
      ++at_;
      signed_operand(depth + 1);
      return;
    }
    power(depth + 1);
  }

  void power(int depth) {
    nest(depth);
    operand(depth + 1);
    if (!next_is_power()) return;
    at_ += *at_ == '^' ? 1 : 2;
    // Going back to signed_operand lets the exponent take a power of its own first: 2^3^2 is 2^9 =
    // 512, not 8^2 = 64.
    signed_operand(depth + 1);  // right-associative, and 2^-3 is allowed
    emit({ExpressionOp::power});
  }

  // Collects the digits in a token of their own, so the conversion sees just what belongs to the
  // number and not the text behind it.
  void number() {
    const char* start = at_;
    std::string token;
    while (at_ != end_ && common::is_digit(static_cast<unsigned char>(*at_))) token += *at_++;
    if (at_ != end_ && *at_ == '.') {
      token += *at_++;
      while (at_ != end_ && common::is_digit(static_cast<unsigned char>(*at_))) token += *at_++;
    }
    if (token == ".") stop(start, "a number, a name or `(` is missing here");
    // An exponent only where digits follow: 2e is 2 and the name e.
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      const char* p = at_ + 1;
      // p only looks ahead; at_ stays before the e until a digit is sure, so in 2e+x the number
      // ends after the 2.
      if (p != end_ && (*p == '+' || *p == '-')) ++p;
      if (p != end_ && common::is_digit(static_cast<unsigned char>(*p))) {
        while (at_ != p) token += *at_++;
        while (at_ != end_ && common::is_digit(static_cast<unsigned char>(*at_))) token += *at_++;
      }
    }
    double value = 0.0;
    if (!common::convert_collected(token, value)) stop(start, "this number can not be read");
    if (!std::isfinite(value)) stop(start, "this number is beyond a double");
    emit({ExpressionOp::number, value});
  }

  // Reads a number, a parenthesised sum, a call or a plain name. Parentheses emit no step, as the
  // order of the steps already holds the grouping.
  void operand(int depth) {
    nest(depth);
    skip_blanks();
    if (at_ == end_) stop(at_, "a number, a name or `(` is missing at the end");
    const char c = *at_;
    if (common::is_digit(static_cast<unsigned char>(c)) || c == '.') {
      number();
      return;
    }
    if (c == '(') {
      ++at_;
      sum(depth + 1);
      if (!next_is(')')) stop(at_, "missing `)`");
      ++at_;
      return;
    }
    if (!name_start(c)) {
      if (c == ')') stop(at_, "unexpected `)`");
      stop(at_, "a number, a name or `(` is missing here");
    }
    const char* start = at_;
    while (at_ != end_ && name_char(*at_)) ++at_;
    const std::string_view name(start, static_cast<std::size_t>(at_ - start));
    // Tested before the variable and the constants, so a name with a parenthesis after it is
    // looked up as a function even if it is the variable's name; blanks may stand between.
    if (next_is('(')) {
      call(start, name, depth);
      return;
    }
    // The variable comes before the constants, so a variable named e hides Euler's number.
    if (!variable_.empty() && name == variable_) {
      emit({ExpressionOp::variable});
    } else if (name == "pi") {
      emit({ExpressionOp::number, std::numbers::pi});
    } else if (name == "e") {
      emit({ExpressionOp::number, std::numbers::e});
    } else if (find_function(name) != nullptr) {
      stop(start, "`" + std::string(name) + "` needs its argument in parentheses");
    } else if (variable_.empty()) {
      stop(start, "unknown name `" + std::string(name) + "` (a constant is asked for)");
    } else {
      stop(start, "unknown name `" + std::string(name) + "` (the variable is `" +
                      std::string(variable_) + "`)");
    }
  }

  static const FunctionEntry* find_function(std::string_view name) {
    for (const FunctionEntry& f : functions) {
      if (f.name == name) return &f;
    }
    return nullptr;
  }

  // at_ is on the opening parenthesis, where next_is left it. The arguments emit their steps in
  // order as they are read, and the function's step follows them; a wrong number of arguments is
  // reported at the name.
  void call(const char* start, std::string_view name, int depth) {
    const FunctionEntry* f = find_function(name);
    if (f == nullptr) stop(start, "unknown function `" + std::string(name) + "`");
    ++at_;  // the '('
    std::uint32_t arguments = 0;
    // Empty parentheses skip the loop, so sin() gets the message about its arguments rather than
    // one about a missing operand.
    if (!next_is(')')) {
      for (;;) {
        sum(depth + 1);
        ++arguments;
        if (!next_is(',')) break;
        ++at_;
      }
    }
    if (!next_is(')')) stop(at_, "missing `)`");
    ++at_;
    const std::string quoted = "`" + std::string(name) + "`";
    switch (f->op) {
      case ExpressionOp::call1:
        if (arguments != 1) stop(start, quoted + " takes one argument");
        emit({ExpressionOp::call1, 0.0, f->function});
        return;
      case ExpressionOp::atan2:
        if (arguments != 2) stop(start, quoted + " takes two arguments");
        emit({ExpressionOp::atan2});
        return;
      default:
        if (arguments < 2) stop(start, quoted + " takes two or more arguments");
        // The count travels in the step, since min and max take as many values from the stack as
        // were written.
        emit({f->op, 0.0, nullptr, arguments});
        return;
    }
  }

  const char* begin_;
  const char* at_;
  const char* end_;
  std::string_view variable_;
  Expression out_;
  int height_ = 0;
  std::size_t deepest_stack_ = 0;
};

}  // namespace

// Returns either the expression or the fault: after a Stop the expression stays as it was
// constructed. Other exceptions, such as a failed allocation, pass through.
ParsedExpression parse_expression(const char* begin, const char* end, std::string_view variable) {
  ParsedExpression parsed;
  try {
    parsed.expression = Reader(begin, end, variable).read();
  } catch (Stop& stop) {
    parsed.fault = std::move(stop.fault);
  }
  return parsed;
}

// Builds three lines: the message, the text and a caret under the fault. For `2 + * 3` the fault
// is at byte 4, so four spaces come before the caret.
std::string expression_fault_message(std::string_view option, std::string_view text,
                                     const ExpressionFault& fault) {
  std::string shown;
  std::size_t column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Each control character becomes one visible `?`, so a tab or a line end can not push the
    // caret out of its column.
    shown += c < ' ' || c == 0x7f ? '?' : static_cast<char>(c);
    // A character of UTF-8 is counted at its lead byte.
    if (i < fault.at && (c & 0xc0) != 0x80) ++column;
  }
  return "Wrong " + std::string(option) + " expression: " + fault.message + "\n" + shown + "\n" +
         std::string(column, ' ') + "^";
}

Expression read_expression(std::string_view option, std::string_view text,
                           std::string_view variable) {
  ParsedExpression parsed = parse_expression(text.data(), text.data() + text.size(), variable);
  if (parsed.fault) throw common::Error(expression_fault_message(option, text, *parsed.fault));
  return std::move(parsed.expression);
}

// Each call writes to the same stack_, so one Evaluator must not run in two threads at once.
double Evaluator::operator()(double variable) {
  return run_steps(expression_.steps.data(), expression_.steps.size(), variable, stack_.data());
}

// Meant for an expression read with an empty variable name, which folds to a single number; a
// variable in it would count as 0.
double constant_value(const Expression& expression) {
  Evaluator evaluate(expression);
  return evaluate(0.0);
}

}  // namespace plotwright
