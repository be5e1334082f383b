// Expressions and the curves sampled from them: any text is read without a
// crash or a hang, a refused one with its fault inside the text and a caret
// under it, and the polyline of one that is read is sound: every vertex a
// point of the curve (the function's own value at its x) inside the window,
// the pieces parted by one point that is not a number, never at either end,
// and the vertex count the count of points less the partings.
//
// The input: byte 0 the window (bit 0 ymin=-3 forced, bit 1 ymax=3 forced,
// bits 2 and 3 the x range: -2 to 3, 0 to 0.001, -1e6 to 1e6, 1 to 1 + 1e-9),
// byte 1 the tolerance (0.1 * 2^-(byte mod 24)); the rest the expression of x.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "error.hpp"
#include "fuzz_support.hpp"
#include "plotwright/expression.hpp"
#include "plotwright/function_plot.hpp"
#include "plotwright/plot_window.hpp"
#include "plotwright/point_source.hpp"
#include "plotwright/settings.hpp"

namespace {

using fuzz_support::check;

void check_fault(std::string_view text, const plotwright::ExpressionFault& fault) {
  check(fault.at <= text.size(), "a fault lies beyond the text", text);
  check(!fault.message.empty(), "a fault without a message", text);
  const std::string message = plotwright::expression_fault_message("fx", text, fault);
  const std::size_t last_line = message.rfind('\n');
  check(last_line != std::string::npos && message.back() == '^', "no caret line", message);
  // The caret stands under a character of the text or just past its end.
  check(message.size() - last_line - 2 <= text.size(), "the caret lies past the text", message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  const plotwright::ParsedExpression parsed =
      plotwright::parse_expression(text.data(), text.data() + text.size(), "x");
  if (parsed.fault) {
    check_fault(text, *parsed.fault);
    return 0;
  }
  plotwright::PlotSettings s;
  s.function.fx = text;
  const double ranges[4][2] = {{-2, 3}, {0, 0.001}, {-1e6, 1e6}, {1, 1 + 1e-9}};
  const unsigned range = (data[0] >> 2) & 3;
  s.x.min = ranges[range][0];
  s.x.max = ranges[range][1];
  if (data[0] & 1) s.y.min = -3;
  if (data[0] & 2) s.y.max = 3;
  s.function.tolerance = 0.1 * std::ldexp(1.0, -(data[1] % 24));
  plotwright::PointSource source;
  try {
    source = plotwright::function_source(s, {.vertices = 20'000, .evaluations = 400'000});
  } catch (const common::Error&) {
    return 0;  // a pole, nothing in the window, too many vertices
  }
  const plotwright::FittedWindow fitted = plotwright::fit_window(s, source.bounds);
  plotwright::Evaluator f(parsed.expression);
  std::uint64_t vertices = 0;
  std::uint64_t breaks = 0;
  bool last_was_break = true;  // none may stand first
  plotwright::visit_source(source, [&](plotwright::PointSpan span) {
    for (std::size_t i = 0; i < span.count; ++i) {
      const double x = span.x[i];
      const double y = span.y[i];
      if (std::isnan(x) || std::isnan(y)) {
        check(std::isnan(x) && std::isnan(y), "half a parting point", text);
        check(!last_was_break, "a parting point first or after another", text);
        last_was_break = true;
        ++breaks;
        continue;
      }
      last_was_break = false;
      ++vertices;
      check(plotwright::inside(x, y, fitted.window), "a vertex outside the window",
            text + " at " + std::to_string(x) + "," + std::to_string(y));
      const double value = f(x);
      check(value == y, "a vertex that is not a point of the curve",
            text + " at " + std::to_string(x));
    }
  });
  check(!last_was_break, "a parting point last", text);
  check(vertices > 0 && vertices == source.count - source.breaks && breaks == source.breaks,
        "the counts of vertices and partings", text);
  return 0;
}
