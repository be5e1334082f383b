#include "script_writer.hpp"

#include <string>
#include <string_view>

#include "palette.hpp"

#include "header.hpp"
#include "plot_walk.hpp"

namespace plotwright {

// The words of the script in one of its two forms.
struct ScriptWords {
  std::string_view line;    // a command word with the blank that ends it
  std::string_view pline;   // without: the marker may be glued to it
  std::string_view mtext;
  std::string_view height;  // the options of mtext, each between blanks
  std::string_view justify;
  std::string_view keyword;  // before a justification
  std::string_view width;
  std::string_view osnap_off;
  std::string_view osnap_on;
  std::string_view color;    // the colour command, with the blank that ends it
  std::string_view bylayer;  // its answer that hands the colour back to the layer
};

namespace {

constexpr ScriptWords local_words = {"line ",      "pline",      "mtext ",  " h ",
                                     " j ",        "",           " w 0 ",   "osnap off ",
                                     "osnap int,end ", "color ", "bylayer "};
constexpr ScriptWords english_words = {
    "_.line ", "_.pline",       "_.mtext ", " _h ",     " _j ",    "_",
    " _w 0 ",  "_.osnap _off ", "_.osnap _int,_end ", "_.color ", "_bylayer "};

constexpr std::string_view no_curve_marker = "_break(THIS_IS_NOT_ERROR)\n";

// "x,y" of a drawing point, each with six decimals.
void put_point(common::Output& out, drawing::Point p) {
  char* at = out.reserve(2 * common::number_text_room + 1);
  at = common::put_fixed6(at, p.x);
  *at++ = ',';
  out.commit(common::put_fixed6(at, p.y));
}

}  // namespace

ScriptSink::ScriptSink(common::Output& out, bool english_names, bool text_height_given,
                       bool placed)
    : ScriptSink(out, english_names ? english_words : local_words, text_height_given, placed) {}

// A line; the two blanks end its second point and the command, and the next
// command follows on the same script line.
void ScriptSink::line(const drawing::Line& l) {
  if (colours_ && l.curve >= 0) put_colour(static_cast<std::size_t>(l.curve));
  out_.put(words_.line);
  if (l.layer == drawing::Layer::axes && !placed_) {
    // An axis starts at the edge of the rectangle, written as a bare 0; a
    // plot placed elsewhere has its edge at a number like any other.
    if (l.from.x == l.to.x) {
      out_.put_fixed(l.from.x);
      out_.put(",0");
    } else {
      out_.put("0,");
      out_.put_fixed(l.from.y);
    }
  } else {
    put_point(out_, l.from);
  }
  out_.put(' ');
  put_point(out_, l.to);
  out_.put("  ");
}

// A text of width 0; the height only when the user gave one, else AutoCAD's
// own. The line end ends the text, the empty line the command.
void ScriptSink::text(const drawing::Text& t) {
  out_.put(words_.mtext);
  put_point(out_, t.at);
  if (text_height_given_) {
    out_.put(words_.height);
    out_.put_fixed(t.height);
  }
  out_.put(words_.justify);
  out_.put(words_.keyword);
  out_.put(drawing::justification_name(t.justification));
  out_.put(words_.width);
  out_.put(t.text);
  out_.put("\n\n");
}

// The colour of the curve numbered `index`: the command, the number, Enter.
void ScriptSink::put_colour(std::size_t index) {
  out_.put(words_.color);
  out_.put(std::to_string(drawing::curve_colour(index)));
  out_.put(' ');
}

void ScriptSink::curve_begin(std::size_t index) {
  pieces_ = 0;
  if (colours_) put_colour(index);
  out_.put(words_.pline);
}

void ScriptSink::colour_back() {
  if (!colours_) return;
  out_.put(words_.color);
  out_.put(words_.bylayer);
}

void ScriptSink::piece_begin() {
  // The blank ends the last vertex, the line end the polyline.
  if (pieces_++ > 0) {
    out_.put(" \n");
    out_.put(words_.pline);
  }
}

void ScriptSink::curve_end(const CurveEnd& end) {
  if (!end.drawn) {
    out_.put(no_curve_marker);
  } else if (end.points_after >= 2) {
    // An outside point with a successor began a pline that got no vertex.
    out_.put(" \n");
    out_.put(words_.pline);
    out_.put(no_curve_marker);
  } else {
    out_.put(" \n");
  }
}

void write_script(common::Output& out, const PlotPlan& plan, const RunContext& run) {
  const ScriptWords& words = run.english_names ? english_words : local_words;
  write_header(out, plan.fitted.window, plan.point_count, run.now);
  out.put(words.osnap_off);
  ScriptSink sink(out, run.english_names, plan.text_height_given, plan.placed);
  sink.colour_curves(plan.curves.size() >= 2);
  draw_plot(plan, sink);
  sink.colour_back();
  out.put(words.osnap_on);
}

}  // namespace plotwright
