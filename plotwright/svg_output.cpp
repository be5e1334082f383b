#include "svg_output.hpp"

#include <charconv>
#include <span>
#include <string>
#include <string_view>

#include "number_format.hpp"
#include "plot_walk.hpp"
#include "svg_picture.hpp"

namespace plotwright {

namespace {

// A coordinate as the script and the DXF write it, with six decimals, read
// back: the picture is drawn from the same numbers as they are, so that it
// is the one that plotpreview draws from the script to the last pixel.
double as_written(double v) {
  char text[common::number_text_room];
  const char* end = common::put_fixed6(text, v);
  double written = v;
  std::from_chars(text, end, written);
  return written;
}

drawing::Point as_written(drawing::Point p) { return {as_written(p.x), as_written(p.y)}; }

// What one pass over the drawing takes; the rest it passes over.
enum class Pass { extent, lines, polylines, texts };

class SvgSink {
 public:
  SvgSink(Pass pass, drawing::SvgExtent& extent, drawing::SvgPicture* picture,
          common::Output* out)
      : pass_(pass), extent_(extent), picture_(picture), out_(out) {}

  void line(const drawing::Line& l) {
    const drawing::Point points[] = {as_written(l.from), as_written(l.to)};
    if (pass_ == Pass::extent) extent_.line(points);
    if (pass_ == Pass::lines) {
      picture_->line(text_, points);
      hand_over();
    }
  }

  void text(const drawing::Text& t) {
    const std::string_view lines[] = {t.text};
    const drawing::PictureText text{as_written(t.at), t.justification, lines,
                                    as_written(t.height)};
    if (pass_ == Pass::extent) extent_.text(text);
    if (pass_ == Pass::texts) {
      picture_->text(text_, text);
      hand_over();
    }
  }

  void curve_begin() {}

  void piece_begin() {
    if (pass_ == Pass::polylines) picture_->polyline_begin(text_);
  }

  void vertices(std::span<const drawing::Point> block) {
    drawing::Point written[curve_block];
    for (std::size_t i = 0; i < block.size(); ++i) written[i] = as_written(block[i]);
    const std::span<const drawing::Point> points(written, block.size());
    if (pass_ == Pass::extent) extent_.vertices(points);
    if (pass_ == Pass::polylines) {
      picture_->vertices(text_, points);
      hand_over();
    }
  }

  void piece_end() {
    if (pass_ == Pass::extent) extent_.polyline_end();
    if (pass_ == Pass::polylines) picture_->polyline_end(text_);
  }

  void curve_end(const CurveEnd&) {}

  // What is left of the pass's text.
  void finish() {
    if (out_ != nullptr) out_->put(text_);
    text_.clear();
  }

 private:
  // The text gathered goes to the output in pieces of a few dozen KiB.
  void hand_over() {
    if (text_.size() < (1 << 16)) return;
    out_->put(text_);
    text_.clear();
  }

  Pass pass_;
  drawing::SvgExtent& extent_;
  drawing::SvgPicture* picture_;
  common::Output* out_;
  std::string text_;
};

}  // namespace

void write_svg(common::Output& out, const PlotPlan& plan, const RunContext&) {
  drawing::SvgExtent extent;
  {
    SvgSink sink(Pass::extent, extent, nullptr, nullptr);
    draw_plot(plan, sink);
  }
  drawing::SvgPicture picture(extent, {});
  std::string text;
  picture.begin(text);
  out.put(text);
  // The lines and texts come from the plan's axes; only the polylines read
  // the points.
  const struct {
    Pass pass;
    bool present;
    void (drawing::SvgPicture::*begin)(std::string&) const;
    bool curves;
  } groups[] = {
      {Pass::lines, extent.has_lines(), &drawing::SvgPicture::lines_begin, false},
      {Pass::polylines, extent.has_polylines(), &drawing::SvgPicture::polylines_begin, true},
      {Pass::texts, extent.has_texts(), &drawing::SvgPicture::texts_begin, false},
  };
  for (const auto& group : groups) {
    if (!group.present) continue;
    text.clear();
    (picture.*group.begin)(text);
    out.put(text);
    SvgSink sink(group.pass, extent, &picture, &out);
    if (group.curves) {
      draw_curves(plan, sink);
    } else {
      draw_axes(plan, sink);
    }
    sink.finish();
    text.clear();
    picture.group_end(text);
    out.put(text);
  }
  text.clear();
  picture.end(text);
  out.put(text);
}

}  // namespace plotwright
