#include "svg_output.hpp"

#include <span>
#include <string>
#include <string_view>

#include "svg_picture.hpp"

namespace plotwright {

namespace {

// What one pass over the drawing takes; the rest it passes over.
enum class Pass { extent, lines, polylines, texts };

class SvgSink {
 public:
  SvgSink(Pass pass, drawing::SvgExtent& extent, drawing::SvgPicture* picture,
          common::Output* out)
      : pass_(pass), extent_(extent), picture_(picture), out_(out) {}

  void line(const drawing::Line& l) {
    const drawing::Point points[] = {l.from, l.to};
    if (pass_ == Pass::extent) extent_.line(points);
    if (pass_ == Pass::lines) {
      picture_->line(text_, points);
      hand_over();
    }
  }

  void text(const drawing::Text& t) {
    const std::string_view lines[] = {t.text};
    const drawing::PictureText text{t.at, t.justification, lines, t.height};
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
    if (pass_ == Pass::extent) extent_.vertices(block);
    if (pass_ == Pass::polylines) {
      picture_->vertices(text_, block);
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

void write_svg(common::Output& out, const PlotPlan& plan) {
  drawing::SvgExtent extent;
  {
    SvgSink sink(Pass::extent, extent, nullptr, nullptr);
    draw_plot(plan, sink);
  }
  drawing::SvgPicture picture(extent, {});
  std::string text;
  picture.begin(text);
  out.put(text);
  const struct {
    Pass pass;
    bool present;
    void (drawing::SvgPicture::*begin)(std::string&) const;
  } groups[] = {
      {Pass::lines, extent.has_lines(), &drawing::SvgPicture::lines_begin},
      {Pass::polylines, extent.has_polylines(), &drawing::SvgPicture::polylines_begin},
      {Pass::texts, extent.has_texts(), &drawing::SvgPicture::texts_begin},
  };
  for (const auto& group : groups) {
    if (!group.present) continue;
    text.clear();
    (picture.*group.begin)(text);
    out.put(text);
    SvgSink sink(group.pass, extent, &picture, &out);
    draw_plot(plan, sink);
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
