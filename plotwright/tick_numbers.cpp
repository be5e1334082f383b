#include "tick_numbers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plotwright {

double LadderStep::value() const {
  // The power of ten alone is exact as a double for the powers a plot meets
  // only when formed as a division for negative powers.
  return power >= 0 ? ladder * std::pow(10.0, power) : ladder / std::pow(10.0, -power);
}

NumberForm form_for_step(const LadderStep& step, double largest, char mark) {
  // The decimals the step needs: 2.5 has one more than its power.
  const int extra = step.ladder == 2.5 ? 1 : 0;
  NumberForm form;
  form.mark = mark;
  if (largest >= 1e6 || (largest > 0 && largest < 1e-3)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0e", largest);
    int exponent = 0;
    std::sscanf(text, "%*de%d", &exponent);
    form.kind = NumberForm::Kind::exponent;
    form.digits = std::max(0, exponent - step.power + extra);
    return form;
  }
  form.kind = NumberForm::Kind::fixed;
  form.digits = std::max(0, extra - step.power);
  return form;
}

char* put_tick_number(char* out, double v, const NumberForm& form) {
  char* end = out;
  switch (form.kind) {
    case NumberForm::Kind::general:
      end = common::put_general6(out, v);
      break;
    case NumberForm::Kind::fixed:
    case NumberForm::Kind::exponent: {
      const int n = std::snprintf(out, common::number_text_room,
                                  form.kind == NumberForm::Kind::fixed ? "%.*f" : "%.*e",
                                  form.digits, v);
      end = out + std::clamp(n, 0, static_cast<int>(common::number_text_room) - 1);
      break;
    }
  }
  if (form.mark != '.') std::replace(out, end, '.', form.mark);
  return end;
}

}  // namespace plotwright
