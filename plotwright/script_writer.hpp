// The plot as an AutoCAD command script: plain text that AutoCAD reads as if
// it were typed, in which a blank and a line end each act as Enter. Every
// blank written here counts.
//
// The script is the header comment, "osnap off ", the axes, their names and
// ticks, the curves as pline commands, the legend and "osnap int,end ". With
// two or more curves a colour command stands before each curve and each
// legend line, and "color bylayer " before the closing object snap. A pline command is
// begun before it is known whether a vertex follows: a curve, or a tail of the
// curve, without a visible point leaves a "pline" with no vertex, and the
// writer glues a marker word to it so that AutoCAD reads one unknown word
// instead of a polyline with no point.
#pragma once

#include <span>

#include "drawing.hpp"
#include "number_format.hpp"
#include "output.hpp"
#include "plan.hpp"

namespace plotwright {

// The most that the text of one curve vertex takes, with the blank before it.
inline constexpr std::size_t script_vertex_room = 2 + 2 * common::number_text_room;

// " x,y" of `p`, each with six decimals, at `at`, which has script_vertex_room
// bytes of room; returns the end of the text.
inline char* put_script_vertex(char* at, drawing::Point p) {
  *at++ = ' ';
  at = common::put_fixed6(at, p.x);
  *at++ = ',';
  return common::put_fixed6(at, p.y);
}

// The vertices of `block` as the curve's pline writes them, into `out`: a
// buffer with Output's reserve and commit (one reservation of
// script_vertex_room per vertex). Holds no state of its own, so blocks of one
// curve may be formatted into separate buffers and joined in order.
template <class Text>
void put_script_vertices(Text& out, std::span<const drawing::Point> block) {
  for (const drawing::Point& p : block)
    out.commit(put_script_vertex(out.reserve(script_vertex_room), p));
}

// The words of the script in one of its two forms.
struct ScriptWords;

// The drawing pieces as script commands, to `out`, as draw_plot hands them
// over (see there). Texts carry their height only with `text_height_given`;
// an axis's end on the window's edge is written as a bare 0 unless the plot
// is `placed` away from the drawing's origin.
class ScriptSink {
 public:
  ScriptSink(common::Output& out, bool english_names, bool text_height_given,
             bool placed = false);
  ScriptSink with_output(common::Output& out, const CurveState& state) const {
    ScriptSink sink(out, words_, text_height_given_, placed_);
    sink.pieces_ = state.piece_before ? 1 : 0;
    sink.colours_ = colours_;
    return sink;
  }
  // With `on` (two or more curves), each curve and each legend line is
  // drawn in its curve's colour: a colour command before it.
  void colour_curves(bool on) { colours_ = on; }
  // With colours, sets the colour back to the layer's: the last command
  // before the closing object snap.
  void colour_back();
  common::Output& output() const { return out_; }
  void line(const drawing::Line& line);
  void text(const drawing::Text& text);
  void curve_begin(std::size_t index);
  void piece_begin();
  void vertices(std::span<const drawing::Point> block) { put_script_vertices(out_, block); }
  void piece_end() {}
  void curve_end(const CurveEnd& end);

 private:
  ScriptSink(common::Output& out, const ScriptWords& words, bool text_height_given, bool placed)
      : out_(out), words_(words), text_height_given_(text_height_given), placed_(placed) {}

  common::Output& out_;
  const ScriptWords& words_;
  bool text_height_given_;
  bool placed_;
  std::size_t pieces_ = 0;  // of the curve under way
  bool colours_ = false;

  void put_colour(std::size_t index);
};

// The whole script of `plan`, made at `run.now`, to `out`. With
// `run.english_names` every command is written as "_.name" and every keyword as "_keyword", which
// AutoCAD takes in every language version and also where a command has been
// redefined.
void write_script(common::Output& out, const PlotPlan& plan, const RunContext& run);

}  // namespace plotwright
