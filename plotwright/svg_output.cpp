// The SVG picture of a plan. The picture's size and scale come from the
// extent of everything it draws, and its vertices are written in pixels, so
// the whole drawing is walked once for the extent before the first vertex
// can be written; the groups then follow in their order: the lines, the
// polylines, the texts.
//
// The lines and texts come from the plan's axes and legend, which are
// walked as often as needed without reading a point. The curves are walked once for the
// extent; held points are walked a second time in memory for the polylines,
// while a curve whose table is read again from its file is walked once in
// all: the same walk that finds the extent keeps its vertices, as the script
// and the DXF write them, in a scratch file (VertexSpool), from which the
// polylines are written. So a table in a file is read twice in all, the
// reader's pass for its bounds and this one, and the memory taken stays the
// same for a table of any length.
#include "svg_output.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "error.hpp"
#include "number_format.hpp"
#include "palette.hpp"
#include "platform.hpp"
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

// The vertices of the curves' pieces in the order they are drawn, kept in a
// scratch file (platform::open_scratch) as the two doubles of each, a pair
// of NaN after each piece, and before each curve an infinite x with the
// curve's number as y; a vertex is finite, so it never reads as a mark. A failed write or read of the file raises Error(`error`), the
// output's own message; the file is gone once the spool is.
class VertexSpool {
 public:
  VertexSpool(const std::string& output_name, std::string error)
      : file_(platform::open_scratch(output_name)), error_(std::move(error)) {
    if (file_ == nullptr) throw common::Error(error_);
    buffer_.reserve(buffer_points);
  }
  VertexSpool(const VertexSpool&) = delete;
  VertexSpool& operator=(const VertexSpool&) = delete;
  ~VertexSpool() { std::fclose(file_); }

  void vertices(std::span<const drawing::Point> block) {
    for (const drawing::Point& p : block) {
      PLOTWRIGHT_CHECK(!std::isnan(p.x));
      buffer_.push_back(p);
      if (buffer_.size() == buffer_points) write_buffer();
    }
  }

  void piece_end() {
    buffer_.push_back(piece_end_mark);
    if (buffer_.size() == buffer_points) write_buffer();
  }

  void curve_begin(std::size_t index) {
    buffer_.push_back({std::numeric_limits<double>::infinity(), static_cast<double>(index)});
    if (buffer_.size() == buffer_points) write_buffer();
  }

  // The pieces kept, in order, through `picture` (polyline_begin with the
  // colour of its curve, vertices in blocks, polyline_end) into `out`, in
  // parts of a few dozen KiB.
  void write_pieces(drawing::SvgPicture& picture, common::Output& out) {
    write_buffer();
    if (std::fflush(file_) != 0) throw common::Error(error_);
    std::rewind(file_);
    std::string text;
    bool piece_open = false;
    std::string_view stroke;
    for (;;) {
      buffer_.resize(buffer_points);
      const std::size_t got =
          std::fread(buffer_.data(), sizeof(drawing::Point), buffer_points, file_);
      if (got == 0) break;
      std::size_t from = 0;
      for (std::size_t i = 0; i < got; ++i) {
        if (std::isinf(buffer_[i].x)) {
          PLOTWRIGHT_CHECK(!piece_open && i == from);
          stroke = drawing::picture_colour(
              drawing::curve_colour(static_cast<std::size_t>(buffer_[i].y)));
          from = i + 1;
          continue;
        }
        if (!std::isnan(buffer_[i].x)) continue;
        if (!piece_open) picture.polyline_begin(text, stroke);
        if (i > from) picture.vertices(text, std::span(buffer_.data() + from, i - from));
        picture.polyline_end(text);
        piece_open = false;
        from = i + 1;
        hand_over(text, out);
      }
      if (got > from) {
        if (!piece_open) picture.polyline_begin(text, stroke);
        piece_open = true;
        picture.vertices(text, std::span(buffer_.data() + from, got - from));
        hand_over(text, out);
      }
    }
    if (std::ferror(file_) != 0) throw common::Error(error_);
    PLOTWRIGHT_CHECK(!piece_open);
    buffer_.clear();
    out.put(text);
  }

 private:
  static constexpr std::size_t buffer_points = std::size_t{1} << 14;
  static constexpr drawing::Point piece_end_mark{std::numeric_limits<double>::quiet_NaN(),
                                                 std::numeric_limits<double>::quiet_NaN()};

  static void hand_over(std::string& text, common::Output& out) {
    if (text.size() < (1 << 16)) return;
    out.put(text);
    text.clear();
  }

  void write_buffer() {
    if (!buffer_.empty() &&
        std::fwrite(buffer_.data(), sizeof(drawing::Point), buffer_.size(), file_) !=
            buffer_.size()) {
      throw common::Error(error_);
    }
    buffer_.clear();
  }

  std::FILE* file_;
  std::string error_;
  std::vector<drawing::Point> buffer_;
};

// What one pass over the drawing takes; the rest it passes over.
enum class Pass { extent, grid, lines, polylines, texts };

class SvgSink {
 public:
  // A sink of `pass`; the extent's pass also keeps the curves' vertices in
  // `spool` unless it is nullptr.
  SvgSink(Pass pass, drawing::SvgExtent& extent, drawing::SvgPicture* picture,
          common::Output* out, VertexSpool* spool = nullptr)
      : pass_(pass), extent_(extent), picture_(picture), out_(out), spool_(spool) {}

  void line(const drawing::Line& l) {
    const drawing::Point points[] = {as_written(l.from), as_written(l.to)};
    const bool grid = l.layer == drawing::Layer::grid;
    if (pass_ == Pass::extent) {
      extent_.line(points);
      if (grid) ++grid_lines_;
    }
    if (pass_ == (grid ? Pass::grid : Pass::lines)) {
      picture_->line(text_, points,
                     l.curve >= 0 ? drawing::picture_colour(drawing::curve_colour(
                                        static_cast<std::size_t>(l.curve)))
                                  : std::string_view());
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

  void curve_begin(std::size_t index) {
    stroke_ = drawing::picture_colour(drawing::curve_colour(index));
    if (pass_ == Pass::extent && spool_ != nullptr) spool_->curve_begin(index);
  }

  void piece_begin() {
    if (pass_ == Pass::polylines) picture_->polyline_begin(text_, stroke_);
  }

  void vertices(std::span<const drawing::Point> block) {
    drawing::Point written[curve_block];
    for (std::size_t i = 0; i < block.size(); ++i) written[i] = as_written(block[i]);
    const std::span<const drawing::Point> points(written, block.size());
    if (pass_ == Pass::extent) {
      extent_.vertices(points);
      if (spool_ != nullptr) spool_->vertices(points);
    }
    if (pass_ == Pass::polylines) {
      picture_->vertices(text_, points);
      hand_over();
    }
  }

  void piece_end() {
    if (pass_ == Pass::extent) {
      extent_.polyline_end();
      if (spool_ != nullptr) spool_->piece_end();
    }
    if (pass_ == Pass::polylines) picture_->polyline_end(text_);
  }

  void curve_end(const CurveEnd&) {}

  // The grid lines that the extent's pass met.
  std::size_t grid_lines() const { return grid_lines_; }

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
  VertexSpool* spool_;
  std::string text_;
  std::string_view stroke_;  // of the curve under way
  std::size_t grid_lines_ = 0;
};

// True when a curve of `plan` is read again from its file for each walk.
bool reads_a_file(const PlotPlan& plan) {
  for (const CurvePlan& curve : plan.curves) {
    if (curve.source->chunked) return true;
  }
  return false;
}

}  // namespace

void write_svg(common::Output& out, const PlotPlan& plan, const RunContext& run) {
  drawing::SvgExtent extent;
  std::optional<VertexSpool> spool;
  if (reads_a_file(plan)) spool.emplace(run.output_name, out.write_error());
  bool grid = false;
  {
    SvgSink sink(Pass::extent, extent, nullptr, nullptr, spool ? &*spool : nullptr);
    draw_plot(plan, sink);
    grid = sink.grid_lines() > 0;
  }
  drawing::SvgPicture picture(extent, {});
  std::string text;
  picture.begin(text);
  out.put(text);
  // The grid, light, lies under everything else.
  const struct {
    Pass pass;
    bool present;
    void (drawing::SvgPicture::*begin)(std::string&) const;
    bool curves;
  } groups[] = {
      {Pass::grid, grid, &drawing::SvgPicture::grid_begin, false},
      {Pass::lines, extent.has_lines(), &drawing::SvgPicture::lines_begin, false},
      {Pass::polylines, extent.has_polylines(), &drawing::SvgPicture::polylines_begin, true},
      {Pass::texts, extent.has_texts(), &drawing::SvgPicture::texts_begin, false},
  };
  for (const auto& group : groups) {
    if (!group.present) continue;
    text.clear();
    (picture.*group.begin)(text);
    out.put(text);
    if (group.curves && spool) {
      spool->write_pieces(picture, out);
    } else {
      SvgSink sink(group.pass, extent, &picture, &out);
      if (group.curves) {
        draw_curves(plan, sink);
      } else {
        draw_axes(plan, sink);
        draw_legend(plan, sink);
      }
      sink.finish();
    }
    text.clear();
    picture.group_end(text);
    out.put(text);
  }
  text.clear();
  picture.end(text);
  out.put(text);
}

}  // namespace plotwright
