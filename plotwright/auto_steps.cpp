#include "auto_steps.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "error.hpp"
#include "number_format.hpp"
#include "settings.hpp"
#include "text_width.hpp"

namespace plotwright {

namespace {

// An axis gets more ticks than this only by a given step, with a warning.
constexpr std::uint64_t most_ticks = 1000;

// Candidates with more ticks than this are not tried.
constexpr std::uint64_t most_candidate_ticks = 50;

// The ladder in the order of simplicity; a step of 2.5 is the least simple.
constexpr double ladder[] = {1.0, 5.0, 2.0, 2.5};

int simplicity_rank(double q) {
  for (int i = 0; i < 4; ++i) {
    if (ladder[i] == q) return i;
  }
  return 3;
}

// The boxes of the texts of a planned plot, by the width model.
struct Boxes {
  std::vector<Box> x_numbers;
  std::vector<Box> y_numbers;
  std::vector<Box> names;
};

struct BoxSink {
  std::vector<Box>& numbers;
  void line(const drawing::Line&) {}
  void text(const drawing::Text& t) { numbers.push_back(text_box(t)); }
};

// An axis with more ticks than this is not looked at number by number: its
// numbers are no longer read (a given step, warned of), and walking them all
// could take long.
bool too_many_ticks(const AxisPlan& axis) {
  if (!axis.ticks) return false;
  const std::optional<std::uint64_t> count = count_ticks(*axis.ticks);
  return !count || *count > most_ticks;
}

Boxes boxes_of(const PlannedAxes& axes) {
  Boxes b;
  BoxSink xs{b.x_numbers};
  BoxSink ys{b.y_numbers};
  if (!too_many_ticks(axes.x)) draw_ticks(axes.x, xs);
  if (!too_many_ticks(axes.y)) draw_ticks(axes.y, ys);
  for (const AxisPlan* axis : {&axes.x, &axes.y}) {
    if (axis->name) b.names.push_back(text_box(*axis->name));
  }
  return b;
}

// The numbers of `own` that collide with the number before them.
bool own_numbers_collide(const std::vector<Box>& own, double gap) {
  for (std::size_t i = 1; i < own.size(); ++i) {
    if (too_close(own[i - 1], own[i], gap)) return true;
  }
  return false;
}

bool any_close(const Box& box, const std::vector<Box>& others, double gap) {
  return std::any_of(others.begin(), others.end(),
                     [&](const Box& o) { return too_close(box, o, gap); });
}

// The numbers of `own`, in order, that are left out so that the rest keep
// apart from each other, from `other` and from `names`.
std::vector<std::uint64_t> left_out(const std::vector<Box>& own, const std::vector<Box>& other,
                                    const std::vector<Box>& names, double gap) {
  std::vector<std::uint64_t> out;
  std::optional<Box> kept;
  for (std::size_t i = 0; i < own.size(); ++i) {
    if ((kept && too_close(*kept, own[i], gap)) || any_close(own[i], other, 0.0) ||
        any_close(own[i], names, 0.0)) {
      out.push_back(i);
      continue;
    }
    kept = own[i];
  }
  return out;
}

// One axis under choice.
struct Side {
  bool vertical;
  const AxisSettings& settings;
  double length;
};

// A candidate as tried: its ticks and what they give.
struct Tried {
  LadderStep step;
  AxisTicks ticks;
  std::uint64_t count = 0;
  double score = 0.0;
  bool own_legible = true;  // its numbers keep apart from each other and the names
  bool legible = true;      // and from the other axis's numbers
  Boxes boxes;
};

// The extended Wilkinson score of `step` over the data `data` whose window
// snapped to `window`, `count` ticks from `first` to `last`, for an axis that
// reads best with `target` ticks.
double score(const LadderStep& step, Range data, Range window, double first, double last,
             std::uint64_t count, double target) {
  const double simplicity = 1.0 - simplicity_rank(step.ladder) / 3.0 +
                            (first <= 0 && last >= 0 ? 1.0 : 0.0);
  const double span = data.max - data.min;
  const double coverage =
      1.0 - 0.5 * (std::pow(data.max - window.max, 2) + std::pow(data.min - window.min, 2)) /
                std::pow(0.1 * span, 2);
  const double ticks_span = last - first;
  const double r = ticks_span > 0 ? static_cast<double>(count - 1) / ticks_span : 0.0;
  const double rt = (target - 1) / (std::max(window.max, data.max) - std::min(window.min, data.min));
  const double density = r > 0 ? 2.0 - std::max(r / rt, rt / r) : -1e9;
  return 0.25 * simplicity + 0.2 * coverage + 0.5 * density;
}

AxisTicks given_ticks(const AxisSettings& axis, char mark) {
  AxisTicks t;
  t.step = axis.log ? 0.0 : axis.step;
  t.form.mark = mark;
  return t;
}

bool chooses(const AxisSettings& axis) { return axis.auto_step && !axis.step_given && !axis.log; }

// The ticks of an automatic `step` over the data range `data`.
AxisTicks auto_ticks(const LadderStep& step, Range data, char mark) {
  AxisTicks t;
  t.step = step.value();
  const double s = t.step;
  const double largest = std::max(std::fabs(std::floor(data.min / s) * s),
                                  std::fabs(std::ceil(data.max / s) * s));
  t.form = form_for_step(step, largest, mark);
  t.snap_below = std::min(tolerance, s / 2);
  return t;
}

const AxisPlan& plan_of(const PlannedAxes& axes, bool vertical) {
  return vertical ? axes.y : axes.x;
}

// `candidate` tried on the axis `side` with the other axis's ticks `other`.
std::optional<Tried> try_step(const PlotSettings& s, const PlotWindow& bounds, double th,
                              const Side& side, const LadderStep& candidate, Range data,
                              const AxisTicks& other) {
  Tried t;
  t.step = candidate;
  t.ticks = auto_ticks(candidate, data, s.decimal_mark);
  if (!(t.ticks.step > 0) || !std::isfinite(t.ticks.step)) return std::nullopt;
  PlannedAxes axes;
  try {
    axes = side.vertical ? plan_axes(s, bounds, th, other, t.ticks)
                         : plan_axes(s, bounds, th, t.ticks, other);
  } catch (const common::Error&) {
    return std::nullopt;
  }
  const AxisPlan& axis = plan_of(axes, side.vertical);
  if (!axis.ticks) return std::nullopt;
  const std::optional<std::uint64_t> count = count_ticks(*axis.ticks);
  if (!count || *count < 2 || *count > most_candidate_ticks) return std::nullopt;
  t.count = *count;
  const double first = axis.ticks->first;
  const double last = first + static_cast<double>(t.count - 1) * t.ticks.step;
  const double target = std::clamp(1.0 + side.length / (8.0 * th), 3.0, 10.0);
  t.score = score(candidate, data, axis.window, first, last, t.count, target);
  if (t.count < 3 || t.count > 10) t.score -= 1.0;
  if (s.print_numbers && s.draw_axes) {
    t.boxes = boxes_of(axes);
    const double gap = text_gap * th;
    const std::vector<Box>& own = side.vertical ? t.boxes.y_numbers : t.boxes.x_numbers;
    const std::vector<Box>& theirs = side.vertical ? t.boxes.x_numbers : t.boxes.y_numbers;
    // Neighbours along the axis keep the gap; other texts must not overlap.
    t.own_legible = !own_numbers_collide(own, gap) &&
                    std::none_of(own.begin(), own.end(),
                                 [&](const Box& b) { return any_close(b, t.boxes.names, 0.0); });
    t.legible = t.own_legible && std::none_of(own.begin(), own.end(), [&](const Box& b) {
                  return any_close(b, theirs, 0.0);
                });
  }
  return t;
}

std::string step_text(double v) {
  char text[common::number_text_room];
  char* end = common::put_general6(text, v);
  return std::string(text, end);
}

// What the choice of one axis gives.
struct Choice {
  AxisTicks ticks;
  std::vector<std::uint64_t> left_out;
  bool found = false;
};

Choice choose_axis(const PlotSettings& s, const PlotWindow& bounds, double th, const Side& side,
                   const AxisTicks& other) {
  const Range data = unsnapped_axis(side.settings, side.vertical ? bounds.y : bounds.x);
  std::vector<Tried> tried;
  for (const LadderStep& candidate : ladder_steps(data.max - data.min)) {
    if (std::optional<Tried> t = try_step(s, bounds, th, side, candidate, data, other)) {
      tried.push_back(std::move(*t));
    }
  }
  Choice choice;
  if (tried.empty()) return choice;
  choice.found = true;
  const Tried* best = nullptr;
  for (const Tried& t : tried) {
    if (t.legible && (best == nullptr || t.score > best->score)) best = &t;
  }
  if (best != nullptr) {
    choice.ticks = best->ticks;
    return choice;
  }
  // No step keeps the numbers clear of the other axis's: the best step whose
  // numbers keep apart along the axis, with those that collide left out;
  // where none does, the largest step.
  for (const Tried& t : tried) {
    if (t.own_legible && (best == nullptr || t.score > best->score)) best = &t;
  }
  if (best == nullptr) {
    best = &*std::max_element(tried.begin(), tried.end(), [](const Tried& a, const Tried& b) {
      return a.ticks.step < b.ticks.step;
    });
  }
  choice.ticks = best->ticks;
  const double gap = text_gap * th;
  choice.left_out =
      side.vertical ? left_out(best->boxes.y_numbers, best->boxes.x_numbers, best->boxes.names, gap)
                    : left_out(best->boxes.x_numbers, best->boxes.y_numbers, best->boxes.names, gap);
  return choice;
}

// The numbers of `axis` at the places `indices` (counted among its numbers),
// as they read.
std::string numbers_at(const AxisPlan& axis, const std::vector<std::uint64_t>& indices) {
  struct TextSink {
    std::vector<std::string> texts;
    void line(const drawing::Line&) {}
    void text(const drawing::Text& t) { texts.emplace_back(t.text); }
  } sink;
  AxisPlan all = axis;
  all.numbers_left_out.clear();
  draw_ticks(all, sink);
  std::string text;
  for (const std::uint64_t i : indices) {
    if (i >= sink.texts.size()) continue;
    if (!text.empty()) text += " ";
    text += sink.texts[i];
  }
  return text;
}

// The smallest step of the ladder, at least `given`, whose numbers along the
// axis `side` keep apart and whose ticks are not too many.
std::optional<double> fitting_step(const PlotSettings& s, const PlotWindow& bounds, double th,
                                   const Side& side, double given, const AxisTicks& other) {
  const Range data = unsnapped_axis(side.settings, side.vertical ? bounds.y : bounds.x);
  for (const LadderStep& candidate : ladder_steps(data.max - data.min)) {
    if (candidate.value() < given * (1 - 1e-9)) continue;
    std::optional<Tried> t = try_step(s, bounds, th, side, candidate, data, other);
    if (t && t->own_legible) return candidate.value();
  }
  return std::nullopt;
}

// The warning for the given step of `side`, when its ticks are too many or
// its numbers overlap; empty when they read.
std::string given_step_warning(const PlotSettings& s, const PlotWindow& bounds, double th,
                               const Side& side, const PlannedAxes& axes,
                               const AxisTicks& other) {
  const AxisPlan& axis = plan_of(axes, side.vertical);
  if (!axis.ticks || axis.log) return "";
  const std::optional<std::uint64_t> count = count_ticks(*axis.ticks);
  if (!count) return "";  // the plan refuses it
  const char letter = side.vertical ? 'y' : 'x';
  const std::string option = std::string("d") + letter + "=" + step_text(axis.ticks->step);
  std::string what;
  if (*count > most_ticks) {
    what = std::string(1, letter) + " axis would get " + std::to_string(*count) + " ticks at " +
           option;
  } else if (s.print_numbers) {
    std::vector<Box> own;
    BoxSink own_sink{own};
    draw_ticks(axis, own_sink);
    if (!own_numbers_collide(own, 0.0)) return "";
    what = std::string(1, letter) + " tick numbers overlap at " + option;
  } else {
    return "";
  }
  const std::optional<double> fits = fitting_step(s, bounds, th, side, axis.ticks->step, other);
  const std::string chooser = std::string("auto=") + letter + " chooses a step";
  if (!fits) return what + ": " + chooser;
  return what + ": d" + letter + "=" + step_text(*fits) + " fits, or " + chooser;
}

}  // namespace

std::vector<LadderStep> ladder_steps(double range) {
  std::vector<LadderStep> steps;
  if (!(range > 0) || !std::isfinite(range)) return steps;
  const int top = static_cast<int>(std::ceil(std::log10(range)));
  for (int power = top - 3; power <= top; ++power) {
    for (const double q : {1.0, 2.0, 2.5, 5.0}) steps.push_back({q, power});
  }
  return steps;
}

PlannedAxes plan_axes(const PlotSettings& s, const PlotWindow& bounds, double th,
                      const AxisTicks& x_ticks, const AxisTicks& y_ticks) {
  PlannedAxes axes;
  axes.shown = fit_window(s, bounds, x_ticks.step, y_ticks.step);
  axes.drawn = axes.shown;
  if (s.x.log) {
    axes.drawn.window.x = log_window(s.x, bounds.x, "x");
    // A scale of its own (sx=) is per decade.
    axes.drawn.scale.x = s.x.scale ? *s.x.scale
                                   : s.width / (axes.drawn.window.x.max - axes.drawn.window.x.min);
    axes.shown.window.x = {std::pow(10.0, axes.drawn.window.x.min),
                           std::pow(10.0, axes.drawn.window.x.max)};
  }
  if (s.y.log) {
    axes.drawn.window.y = log_window(s.y, bounds.y, "y");
    axes.drawn.scale.y = s.y.scale ? *s.y.scale
                                   : s.height / (axes.drawn.window.y.max - axes.drawn.window.y.min);
    axes.shown.window.y = {std::pow(10.0, axes.drawn.window.y.min),
                           std::pow(10.0, axes.drawn.window.y.max)};
  }
  AxisOrigin origin = place_axes(axes.drawn.window, axes.drawn.scale);
  // Across a logarithmic axis the other one stands at its lower edge.
  if (s.x.log) origin.x = 0;
  if (s.y.log) origin.y = 0;
  axes.x = x_axis(s, axes.drawn, origin, th, x_ticks);
  axes.y = y_axis(s, axes.drawn, origin, th, y_ticks);
  if (s.x.log) {
    axes.x.form = log_number_form(axes.x.window, s.decimal_mark);
    axes.x.log = log_ticks(axes.x.window, axes.x.length, false, s.print_numbers, th, axes.x.form);
  }
  if (s.y.log) {
    axes.y.form = log_number_form(axes.y.window, s.decimal_mark);
    axes.y.log = log_ticks(axes.y.window, axes.y.length, true, s.print_numbers, th, axes.y.form);
  }
  return axes;
}

ChosenTicks choose_ticks(const PlotSettings& s, const PlotWindow& bounds, double th) {
  ChosenTicks chosen;
  chosen.x = given_ticks(s.x, s.decimal_mark);
  chosen.y = given_ticks(s.y, s.decimal_mark);
  const Side x_side{false, s.x, s.width};
  const Side y_side{true, s.y, s.height};
  std::string note;
  if (chooses(s.x)) {
    const AxisTicks other = chooses(s.y) ? ticks_of_step(0.0) : chosen.y;
    const Choice c = choose_axis(s, bounds, th, x_side, other);
    chosen.x = c.ticks;
    chosen.x_left_out = c.left_out;
    note += c.found ? "dx=" + step_text(c.ticks.step) : "no x step fits";
  }
  if (chooses(s.y)) {
    const Choice c = choose_axis(s, bounds, th, y_side, chosen.x);
    chosen.y = c.ticks;
    chosen.y_left_out = c.left_out;
    if (!note.empty()) note += ", ";
    note += c.found ? "dy=" + step_text(c.ticks.step) : "no y step fits";
  }
  if (note.empty() && !s.draw_axes) return chosen;
  PlannedAxes axes = plan_axes(s, bounds, th, chosen.x, chosen.y);
  axes.x.numbers_left_out = chosen.x_left_out;
  axes.y.numbers_left_out = chosen.y_left_out;
  // No step moves the numbers of a logarithmic axis: those that would touch
  // the other axis's numbers or a name are left out, the y axis's first.
  if (s.print_numbers && s.draw_axes) {
    const double gap = text_gap * th;
    if (s.y.log) {
      const Boxes b = boxes_of(axes);
      chosen.y_left_out = left_out(b.y_numbers, b.x_numbers, b.names, gap);
      axes.y.numbers_left_out = chosen.y_left_out;
    }
    if (s.x.log) {
      const Boxes b = boxes_of(axes);
      chosen.x_left_out = left_out(b.x_numbers, b.y_numbers, b.names, gap);
      axes.x.numbers_left_out = chosen.x_left_out;
    }
  }
  const struct {
    const AxisPlan& axis;
    const std::vector<std::uint64_t>& out;
    const char* letter;
  } sides[] = {{axes.x, chosen.x_left_out, "x"}, {axes.y, chosen.y_left_out, "y"}};
  std::string left;
  for (const auto& side : sides) {
    if (side.out.empty()) continue;
    left += std::string(left.empty() ? "" : "; ") + side.letter +
            " tick numbers left out, they collide at th=" + step_text(th) + ": " +
            numbers_at(side.axis, side.out);
  }
  if (!note.empty()) {
    chosen.notes.push_back("automatic steps " + note + (left.empty() ? "" : "; " + left));
  } else if (!left.empty()) {
    chosen.notes.push_back(left);
  }
  if (!s.draw_axes) return chosen;
  if (!chooses(s.x)) {
    const std::string w = given_step_warning(s, bounds, th, x_side, axes, chosen.y);
    if (!w.empty()) chosen.warnings.push_back(w);
  }
  if (!chooses(s.y)) {
    const std::string w = given_step_warning(s, bounds, th, y_side, axes, chosen.x);
    if (!w.empty()) chosen.warnings.push_back(w);
  }
  return chosen;
}

}  // namespace plotwright
