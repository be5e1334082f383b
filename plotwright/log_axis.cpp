#include "log_axis.hpp"

#include <algorithm>
#include <optional>
#include <cmath>
#include <string>

#include "error.hpp"
#include "settings.hpp"
#include "text_width.hpp"

namespace plotwright {

Range log_window(const AxisSettings& axis, Range positive, const char* letter) {
  const auto forced = [&](const std::optional<double>& limit, const char* end) {
    if (limit && !(*limit > 0)) {
      throw common::Error(std::string(letter) + end +
                          " must be a positive value on a logarithmic axis");
    }
  };
  forced(axis.min, "min");
  forced(axis.max, "max");
  Range r{axis.min ? std::log10(*axis.min) : std::floor(std::log10(positive.min)),
          axis.max ? std::log10(*axis.max) : std::ceil(std::log10(positive.max))};
  if (r.min == r.max) {
    if (!axis.max) {
      r.max = r.min + 1;
    } else if (!axis.min) {
      r.min = r.max - 1;
    } else {
      // Two equal forced limits: opened as a linear axis is, by its share.
      r.min = std::log10(*axis.min - tolerance * *axis.min);
      r.max = std::log10(*axis.max + tolerance * *axis.max);
    }
  }
  return r;
}

NumberForm log_number_form(Range window, char mark) {
  NumberForm form;
  form.mark = mark;
  if (window.min < -3 - 1e-9 || window.max > 5 + 1e-9) {
    form.kind = NumberForm::Kind::exponent;
    form.digits = 0;
  }
  return form;
}

namespace {

// True when the numbers of every tick of `t` over `window` keep apart by the
// width model, a decade being `decade` drawing units long.
bool numbers_fit_every_tick(const LogTicks& t, Range window, double decade, bool vertical,
                            double th, const NumberForm& form) {
  const double gap = text_gap * th;
  std::optional<double> before;  // where the last number stands, along the axis
  const int first = static_cast<int>(std::floor(window.min)) - 1;
  const int last = static_cast<int>(std::ceil(window.max)) + 1;
  for (int d = first; d <= last; ++d) {
    for (int i = 0; i < t.per_decade; ++i) {
      const int m = decade_multiplier(t.per_decade, i);
      const double place = std::log10(static_cast<double>(m)) + d;
      if (place < window.min - 1e-9 || place > window.max + 1e-9) continue;
      char text[common::number_text_room];
      const char* end = put_tick_number(text, log_tick_value(m, d), form);
      const auto width = static_cast<std::size_t>(end - text);
      const double along = place * decade;
      if (before) {
        // Right-justified numbers: the later one's box starts its width back.
        const double room = vertical ? th : character_width * th * static_cast<double>(width);
        if (along - *before < room + gap) return false;
      }
      before = along;
    }
  }
  return true;
}

}  // namespace

LogTicks log_ticks(Range window, double length, bool vertical, bool numbers, double th,
                   const NumberForm& form) {
  LogTicks t;
  const double decades = window.max - window.min;
  const double decade = length / decades;  // drawing units a decade
  const double gap = text_gap * th;
  // The marks keep half a text height apart: the narrowest interval of 1 to
  // 9 is 9 to 10, of 1, 2, 5 it is 1 to 2 (and 5 to 10).
  if (decade * std::log10(10.0 / 9.0) >= gap) {
    t.per_decade = 9;
  } else if (decade * std::log10(2.0) >= gap) {
    t.per_decade = 3;
  } else {
    t.per_decade = 1;
    t.decade_every = std::max(1, static_cast<int>(std::ceil(gap / decade)));
  }
  // Whole decades inside the window.
  const double slack = 1e-9 * std::max(1.0, decades);
  const double whole = std::floor(window.max + slack) - std::ceil(window.min - slack) + 1;
  if (whole < 2) {
    // Numbers at every tick, where the closest two keep apart.
    t.number_every_tick = numbers_fit_every_tick(t, window, decade, vertical, th, form);
    return t;
  }
  if (!numbers) return t;
  // The widest number of a decade, by the width model.
  std::size_t widest = 0;
  for (int d = static_cast<int>(std::ceil(window.min - slack));
       d <= static_cast<int>(std::floor(window.max + slack)); ++d) {
    char text[common::number_text_room];
    const char* end = put_tick_number(text, log_tick_value(1, d), form);
    widest = std::max(widest, static_cast<std::size_t>(end - text));
  }
  const double room = (vertical ? th : character_width * th * static_cast<double>(widest)) + gap;
  t.number_every = std::max(1, static_cast<int>(std::ceil(room / decade)));
  if (t.per_decade == 1) {
    // Numbers only where ticks are.
    t.number_every = t.decade_every * static_cast<int>(std::ceil(
                                          static_cast<double>(t.number_every) / t.decade_every));
  }
  return t;
}

}  // namespace plotwright
