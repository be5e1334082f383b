/*
 * Turns drawing pieces into SVG text in two passes. SvgExtent widens a bounding box with each
 * piece and counts the pieces by kind; the SvgPicture constructor derives the scale, the margin
 * offset and the pixel size from that box. The remaining SvgPicture methods append elements to the
 * caller's string, with coordinates passing through pixel_x and pixel_y. Both classes keep a
 * vertex count and a held first vertex between calls, so a polyline may arrive in blocks but must
 * be ended before the next one starts.
 */
#include "svg_picture.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "palette.hpp"
#include "utf8.hpp"

namespace drawing {

namespace {

// Share of the font size that capital letters fill: the text height of the
// drawing is the height of its capitals.
constexpr double cap_share = 0.72;
// Average advance of a character as a share of the font size, for the extent
// of texts.
constexpr double advance_share = 0.6;
// Distance between the baselines of text lines as a multiple of the height.
constexpr double line_pitch = 5.0 / 3.0;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
std::size_t character_count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  }));
}

// The first line takes one height and each further line adds a pitch: three lines of height 3 give
// 3 + 2 * 5 = 13. A text without lines counts as one line, which also keeps count - 1 from
// wrapping.
double block_height(const PictureText& text) {
  const std::size_t count = std::max<std::size_t>(text.lines.size(), 1);
  return text.height + static_cast<double>(count - 1) * line_pitch * text.height;
}

// A pixel coordinate with two decimals; never "-0.00".
void append_number(std::string& out, double value) {
  if (std::fabs(value) < 0.005) value = 0.0;
  // Fixed notation of the largest double needs 309 digits, plus sign, point and two decimals, so
  // the conversion always fits and its error code needs no check.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  out.append(buffer.data(), result.ptr);
}

void append_attribute(std::string& out, std::string_view name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  append_number(out, value);
  out += '"';
}

// Text content for the picture: markup characters escaped; control bytes and
// bytes that are not UTF-8 become "?", and U+FFFE and U+FFFF, which XML 1.0
// does not allow in a document (nor surrogates, which are no UTF-8), become
// U+FFFD, the replacement character.
void append_escaped(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::size_t length = common::utf8_length(text.substr(i));
      if (length == 0) {
        out += '?';
        ++i;
      } else {
        const char32_t code = common::utf8_code(text.substr(i), length);
        if (code == 0xfffe || code == 0xffff) {
          out += "\xEF\xBF\xBD";
        } else {
          out.append(text.substr(i, length));
        }
        i += length;
      }
      continue;
    }
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      // Tabs and line ends fall under the control bytes below too, so one entry of a text's lines
      // stays on one line.
      out += "&gt;";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += '?';
    } else {
      out += c;
    }
    ++i;
  }
}

}  // namespace

// Held to the finite doubles, so that the extent of a text at the edge of
// the range stays a number.
void SvgExtent::include(double x, double y) {
  constexpr double most = std::numeric_limits<double>::max();
  x = std::clamp(x, -most, most);
  y = std::clamp(y, -most, most);
  xmin_ = std::min(xmin_, x);
  xmax_ = std::max(xmax_, x);
  ymin_ = std::min(ymin_, y);
  ymax_ = std::max(ymax_, y);
}

void SvgExtent::line(std::span<const Point> points) {
  for (const Point& p : points) include(p.x, p.y);
  ++lines_;
}

// The count and the held vertex outlive the call, so block boundaries make no difference. The
// first vertex enters the box only when a second arrives; a lone one must not enlarge the picture,
// as nothing is drawn for it.
void SvgExtent::vertices(std::span<const Point> block) {
  for (const Point& p : block) {
    if (polyline_vertices_ == 0) {
      first_vertex_ = p;
    } else {
      if (polyline_vertices_ == 1) include(first_vertex_.x, first_vertex_.y);
      include(p.x, p.y);
    }
    ++polyline_vertices_;
  }
}

// The reset lets the next vertex start a new polyline instead of continuing this one.
void SvgExtent::polyline_end() {
  if (polyline_vertices_ >= 2) ++polylines_;
  polyline_vertices_ = 0;
}

// The rough extent of a text in drawing units, so that it stays in the picture.
void SvgExtent::text(const PictureText& text) {
  // Only the first text sets the height; it becomes the font size of the whole group in
  // texts_begin.
  if (texts_++ == 0) text_height_ = text.height;
  std::size_t widest = 0;
  for (const std::string_view line : text.lines) widest = std::max(widest, character_count(line));
  // Height divided by cap_share is the font size, so 12 characters of height 3 are taken as 12 *
  // 0.6 * 3 / 0.72 = 30 units wide.
  const double width = static_cast<double>(widest) * advance_share * text.height / cap_share;
  const double tall = block_height(text);
  double left = text.at.x;
  if (across(text.justification) == Across::centre) left -= width / 2;
  if (across(text.justification) == Across::right) left -= width;
  double bottom = text.at.y;
  // The y axis points up here, so a text hung from its top reaches downwards from the anchor by
  // the full block height.
  if (down(text.justification) == Down::top) bottom -= tall;
  if (down(text.justification) == Down::middle) bottom -= tall / 2;
  include(left, bottom);
  include(left + width, bottom + tall);
}

SvgPicture::SvgPicture(const SvgExtent& extent, const SvgOptions& options) {
  SvgExtent box = extent;
  // With nothing included the minimum is still +infinity and the maximum -infinity; a single point
  // at the origin gives finite numbers instead.
  if (box.xmin_ > box.xmax_) box.include(0.0, 0.0);
  xmin_ = box.xmin_;
  ymax_ = box.ymax_;
  margin_ = options.margin_px;
  text_height_ = extent.text_height_;
  const double room = std::max(options.max_size_px - 2 * options.margin_px, 1.0);
  const double reach = std::max(box.xmax_ - box.xmin_, box.ymax_ - box.ymin_);
  // From -1e308 to 1e308 the difference overflows. A quarter of each coordinate leaves a
  // difference that fits for any clamped box.
  if (!std::isfinite(reach)) {
    shift_ = -2;
  } else if (reach > 0 && !std::isfinite(room / reach * 4)) {
    // For a tiny extent the scale itself would overflow; this shift brings the reach to between 1
    // and 2.
    shift_ = -std::ilogb(reach);
  }
  const double width = offset(box.xmin_, box.xmax_);
  const double height = offset(box.ymin_, box.ymax_);
  // The smaller ratio makes both sides fit. With the default options room is 760, so a 400 by 200
  // drawing gets scale 1.9 and a picture of 800 by 420 pixels. If both sides are zero the scale
  // stays 1 and only the margins remain.
  if (width > 0 && height > 0) {
    scale_ = std::min(room / width, room / height);
  } else if (width > 0) {
    scale_ = room / width;
  } else if (height > 0) {
    scale_ = room / height;
  }
  // Whole pixels, without a spare one for a rounding residue.
  width_px_ = std::ceil(width * scale_ + 2 * margin_ - 1e-6);
  height_px_ = std::ceil(height * scale_ + 2 * margin_ - 1e-6);
}

// A negative shift is applied before subtracting, since the plain difference may overflow.
// Otherwise the subtraction comes first: with a large positive shift, a coordinate such as 5
// shared by all points would become infinite, and infinity minus infinity is not a number.
double SvgPicture::offset(double from, double to) const {
  if (shift_ < 0) return std::ldexp(to, shift_) - std::ldexp(from, shift_);
  return std::ldexp(to - from, shift_);
}

// scale_ applies to shifted units, so a length has to be shifted before it is multiplied.
double SvgPicture::pixels(double length) const { return std::ldexp(length, shift_) * scale_; }

double SvgPicture::pixel_x(double x) const { return margin_ + offset(xmin_, x) * scale_; }

// Measuring down from ymax_ flips the axis: the highest point lands on the top margin.
double SvgPicture::pixel_y(double y) const { return margin_ + offset(y, ymax_) * scale_; }

// The viewBox equals the width and height, so the coordinates written later are pixels. The white
// rectangle comes first because later elements are painted over it.
void SvgPicture::begin(std::string& out) const {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  append_attribute(out, "width", width_px_);
  append_attribute(out, "height", height_px_);
  out += " viewBox=\"0 0 ";
  append_number(out, width_px_);
  out += ' ';
  append_number(out, height_px_);
  out += "\">\n<rect";
  append_attribute(out, "width", width_px_);
  append_attribute(out, "height", height_px_);
  out += " fill=\"white\"/>\n";
}

void SvgPicture::lines_begin(std::string& out) const {
  out += "<g stroke=\"black\" stroke-width=\"1\" stroke-linecap=\"round\" fill=\"none\">\n";
}

void SvgPicture::grid_begin(std::string& out) const {
  out += "<g stroke=\"#c0c0c0\" stroke-width=\"0.5\" stroke-linecap=\"round\" fill=\"none\">\n";
}

void SvgPicture::line(std::string& out, std::span<const Point> points,
                      std::string_view stroke) const {
  for (std::size_t i = 1; i < points.size(); ++i) {
    out += "<line";
    // An empty or black stroke adds no attribute, and the segment takes the colour of the open
    // group.
    if (!stroke.empty() && stroke != "black") {
      out += " stroke=\"";
      out += stroke;
      out += '"';
    }
    append_attribute(out, "x1", pixel_x(points[i - 1].x));
    append_attribute(out, "y1", pixel_y(points[i - 1].y));
    append_attribute(out, "x2", pixel_x(points[i].x));
    append_attribute(out, "y2", pixel_y(points[i].y));
    out += "/>\n";
  }
}

void SvgPicture::polylines_begin(std::string& out) const {
  out +=
      "<g stroke=\"" + std::string(picture_curve_colour) +
      "\" stroke-width=\"1.5\" stroke-linecap=\"round\" "
      "stroke-linejoin=\"round\" fill=\"none\">\n";
}

// Writes nothing yet, as the polyline may turn out to have one vertex. Only a view of the colour
// is kept, so its characters must stay alive until the second vertex has been handed over.
void SvgPicture::polyline_begin(std::string&, std::string_view stroke) {
  stroke_ = stroke == picture_curve_colour ? std::string_view() : stroke;
}

void SvgPicture::vertices(std::string& out, std::span<const Point> block) {
  const auto append_point = [&](const Point& p) {
    append_number(out, pixel_x(p.x));
    out += ',';
    append_number(out, pixel_y(p.y));
  };
  for (const Point& p : block) {
    // The element begins with the second vertex: one alone draws nothing.
    if (polyline_vertices_ == 0) {
      first_vertex_ = p;
    } else {
      // The second vertex opens the element and writes the held one before itself, leaving the
      // points attribute open for later blocks.
      if (polyline_vertices_ == 1) {
        out += "<polyline";
        if (!stroke_.empty()) {
          out += " stroke=\"";
          out += stroke_;
          out += '"';
        }
        out += " points=\"";
        append_point(first_vertex_);
      }
      out += ' ';
      append_point(p);
    }
    ++polyline_vertices_;
  }
}

void SvgPicture::polyline_end(std::string& out) {
  // The same threshold as in vertices: the tag is closed only if it was opened.
  if (polyline_vertices_ >= 2) out += "\"/>\n";
  polyline_vertices_ = 0;
}

void SvgPicture::texts_begin(std::string& out) const {
  out += "<g font-family=\"DejaVu Sans, Arial, sans-serif\"";
  append_attribute(out, "font-size", pixels(text_height_ / cap_share));
  out += " fill=\"black\">\n";
}

void SvgPicture::text(std::string& out, const PictureText& text) const {
  const double cap_px = pixels(text.height);
  const double pitch_px = pixels(line_pitch * text.height);
  const double block_px = pixels(block_height(text));
  const double x = pixel_x(text.at.x);
  // Pixel y grows downwards, so the first baseline lies one capital height below the top of the
  // block. For two lines of height 3 at scale 1 the block is 8 high; justified at the bottom, the
  // baselines fall at y - 5 and y, the last one on the anchor.
  double baseline = pixel_y(text.at.y) + cap_px;
  if (down(text.justification) == Down::middle) baseline -= block_px / 2;
  if (down(text.justification) == Down::bottom) baseline -= block_px;
  out += "<text";
  append_attribute(out, "x", x);
  append_attribute(out, "y", baseline);
  switch (across(text.justification)) {
    case Across::left:
      out += " text-anchor=\"start\"";
      break;
    case Across::centre:
      out += " text-anchor=\"middle\"";
      break;
    case Across::right:
      out += " text-anchor=\"end\"";
      break;
  }
  // A text of another height than the group's carries its own size.
  if (text.height != text_height_) {
    append_attribute(out, "font-size", pixels(text.height / cap_share));
  }
  out += '>';
  if (text.lines.size() == 1) {
    append_escaped(out, text.lines.front());
  } else {
    for (const std::string_view line : text.lines) {
      out += "<tspan";
      // Each line restates x and y; without them it would run on after the previous one instead of
      // being anchored anew below it.
      append_attribute(out, "x", x);
      append_attribute(out, "y", baseline);
      out += '>';
      append_escaped(out, line);
      out += "</tspan>";
      baseline += pitch_px;
    }
  }
  out += "</text>\n";
}

// Groups are not nested, so this one closing tag serves lines, grid, polylines and texts.
void SvgPicture::group_end(std::string& out) const { out += "</g>\n"; }

void SvgPicture::end(std::string& out) const { out += "</svg>\n"; }

}  // namespace drawing
