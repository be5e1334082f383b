#include "svg_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace script_preview {
namespace {

// Share of the font size that capital letters fill: the text height of the
// drawing is the height of its capitals.
constexpr double cap_share = 0.72;
// Average advance of a character as a share of the font size, for the extent
// of texts.
constexpr double advance_share = 0.6;
// Distance between the baselines of text lines as a multiple of the height.
constexpr double line_pitch = 5.0 / 3.0;

struct Box {
  double xmin = std::numeric_limits<double>::infinity();
  double xmax = -std::numeric_limits<double>::infinity();
  double ymin = std::numeric_limits<double>::infinity();
  double ymax = -std::numeric_limits<double>::infinity();
};

// Held to the finite doubles, so that the extent of a text at the edge of
// the range stays a number.
void include(Box& box, double x, double y) {
  constexpr double most = std::numeric_limits<double>::max();
  x = std::clamp(x, -most, most);
  y = std::clamp(y, -most, most);
  box.xmin = std::min(box.xmin, x);
  box.xmax = std::max(box.xmax, x);
  box.ymin = std::min(box.ymin, y);
  box.ymax = std::max(box.ymax, y);
}

bool is_empty(const Box& box) { return box.xmin > box.xmax; }

// The placement of the picture: pixel x = margin + (x - xmin) * scale, pixel y
// = margin + (ymax - y) * scale, worked out on the coordinates multiplied by
// 2^shift: shift 0 for a drawing of ordinary size, less for one whose extent
// is beyond the doubles (from -1e308 to 1e308), more for one so small that
// the scale would be. Every number of the picture is then finite, and for
// ordinary drawings exactly what it is without the shift.
struct Frame {
  Box box;
  int shift = 0;
  double scale = 1.0;  // pixels per drawing unit times 2^-shift
  double margin = 0.0;
  double width_px = 0.0;
  double height_px = 0.0;
};

// (to - from) times 2^shift, without overflow on the way.
double offset(const Frame& frame, double from, double to) {
  if (frame.shift < 0) return std::ldexp(to, frame.shift) - std::ldexp(from, frame.shift);
  return std::ldexp(to - from, frame.shift);
}

double pixel_x(const Frame& frame, double x) {
  return frame.margin + offset(frame, frame.box.xmin, x) * frame.scale;
}

double pixel_y(const Frame& frame, double y) {
  return frame.margin + offset(frame, y, frame.box.ymax) * frame.scale;
}

// A length in drawing units, in pixels.
double pixels(const Frame& frame, double length) {
  return std::ldexp(length, frame.shift) * frame.scale;
}

enum class Across { left, centre, right };
enum class Down { top, middle, bottom };

Across across(Justification justification) {
  switch (justification) {
    case Justification::tl:
    case Justification::ml:
    case Justification::bl:
      return Across::left;
    case Justification::tc:
    case Justification::mc:
    case Justification::bc:
      return Across::centre;
    case Justification::tr:
    case Justification::mr:
    case Justification::br:
      return Across::right;
  }
  return Across::left;
}

Down down(Justification justification) {
  switch (justification) {
    case Justification::tl:
    case Justification::tc:
    case Justification::tr:
      return Down::top;
    case Justification::ml:
    case Justification::mc:
    case Justification::mr:
      return Down::middle;
    case Justification::bl:
    case Justification::bc:
    case Justification::br:
      return Down::bottom;
  }
  return Down::top;
}

std::size_t character_count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  }));
}

double block_height(const Text& text, double height) {
  const std::size_t count = std::max<std::size_t>(text.lines.size(), 1);
  return height + static_cast<double>(count - 1) * line_pitch * height;
}

// The rough extent of a text in drawing units, so that it stays in the picture.
void include_text(Box& box, const Text& text, double height) {
  std::size_t widest = 0;
  for (const std::string& line : text.lines) widest = std::max(widest, character_count(line));
  const double width = static_cast<double>(widest) * advance_share * height / cap_share;
  const double tall = block_height(text, height);
  double left = text.insertion.x;
  if (across(text.justification) == Across::centre) left -= width / 2;
  if (across(text.justification) == Across::right) left -= width;
  double bottom = text.insertion.y;
  if (down(text.justification) == Down::top) bottom -= tall;
  if (down(text.justification) == Down::middle) bottom -= tall / 2;
  include(box, left, bottom);
  include(box, left + width, bottom + tall);
}

Frame frame_for(const ScriptReading& reading, const SvgOptions& options) {
  Frame frame;
  frame.margin = options.margin_px;
  for (const Line& line : reading.lines) {
    for (const Vertex& point : line.points) include(frame.box, point.x, point.y);
  }
  for (const Polyline& polyline : reading.polylines) {
    for (const Vertex& vertex : polyline.vertices) include(frame.box, vertex.x, vertex.y);
  }
  for (const Text& text : reading.texts) include_text(frame.box, text, options.text_height);
  if (is_empty(frame.box)) include(frame.box, 0.0, 0.0);
  const double room = std::max(options.max_size_px - 2 * options.margin_px, 1.0);
  const double extent = std::max(frame.box.xmax - frame.box.xmin, frame.box.ymax - frame.box.ymin);
  if (!std::isfinite(extent)) {
    frame.shift = -2;
  } else if (extent > 0 && !std::isfinite(room / extent * 4)) {
    frame.shift = -std::ilogb(extent);
  }
  const double width = offset(frame, frame.box.xmin, frame.box.xmax);
  const double height = offset(frame, frame.box.ymin, frame.box.ymax);
  if (width > 0 && height > 0) {
    frame.scale = std::min(room / width, room / height);
  } else if (width > 0) {
    frame.scale = room / width;
  } else if (height > 0) {
    frame.scale = room / height;
  }
  // Whole pixels, without a spare one for a rounding residue.
  frame.width_px = std::ceil(width * frame.scale + 2 * frame.margin - 1e-6);
  frame.height_px = std::ceil(height * frame.scale + 2 * frame.margin - 1e-6);
  return frame;
}

// A pixel coordinate with two decimals; never "-0.00".
void append_number(std::string& out, double value) {
  if (std::fabs(value) < 0.005) value = 0.0;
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

// Length of the well-formed UTF-8 sequence that starts text, or 0.
std::size_t utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong form
    if (lead == 0xed) high = 0x9f;  // no surrogate
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

// Text content for the picture: markup characters escaped; control bytes and
// bytes that are not UTF-8 become "?".
void append_escaped(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::size_t length = utf8_length(text.substr(i));
      if (length == 0) {
        out += '?';
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += '?';
    } else {
      out += c;
    }
    ++i;
  }
}

void append_text(std::string& out, const Frame& frame, const Text& text, double height) {
  const double cap_px = pixels(frame, height);
  const double pitch_px = pixels(frame, line_pitch * height);
  const double block_px = pixels(frame, block_height(text, height));
  const double x = pixel_x(frame, text.insertion.x);
  double baseline = pixel_y(frame, text.insertion.y) + cap_px;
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
  out += '>';
  if (text.lines.size() == 1) {
    append_escaped(out, text.lines.front());
  } else {
    for (const std::string& line : text.lines) {
      out += "<tspan";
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

}  // namespace

std::string write_svg(const ScriptReading& reading, const SvgOptions& options) {
  const Frame frame = frame_for(reading, options);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  append_attribute(out, "width", frame.width_px);
  append_attribute(out, "height", frame.height_px);
  out += " viewBox=\"0 0 ";
  append_number(out, frame.width_px);
  out += ' ';
  append_number(out, frame.height_px);
  out += "\">\n<rect";
  append_attribute(out, "width", frame.width_px);
  append_attribute(out, "height", frame.height_px);
  out += " fill=\"white\"/>\n";
  if (!reading.lines.empty()) {
    out += "<g stroke=\"black\" stroke-width=\"1\" stroke-linecap=\"round\" fill=\"none\">\n";
    for (const Line& line : reading.lines) {
      // A line command draws one segment between each pair of neighbours.
      for (std::size_t i = 1; i < line.points.size(); ++i) {
        out += "<line";
        append_attribute(out, "x1", pixel_x(frame, line.points[i - 1].x));
        append_attribute(out, "y1", pixel_y(frame, line.points[i - 1].y));
        append_attribute(out, "x2", pixel_x(frame, line.points[i].x));
        append_attribute(out, "y2", pixel_y(frame, line.points[i].y));
        out += "/>\n";
      }
    }
    out += "</g>\n";
  }
  if (!reading.polylines.empty()) {
    out +=
        "<g stroke=\"#1f4e9a\" stroke-width=\"1.5\" stroke-linecap=\"round\" "
        "stroke-linejoin=\"round\" fill=\"none\">\n";
    for (const Polyline& polyline : reading.polylines) {
      // A single vertex becomes no object; the reading holds none such.
      if (polyline.vertices.size() < 2) continue;
      out += "<polyline points=\"";
      const auto append_point = [&](const Vertex& vertex) {
        append_number(out, pixel_x(frame, vertex.x));
        out += ',';
        append_number(out, pixel_y(frame, vertex.y));
      };
      for (std::size_t i = 0; i < polyline.vertices.size(); ++i) {
        if (i > 0) out += ' ';
        append_point(polyline.vertices[i]);
      }
      out += "\"/>\n";
    }
    out += "</g>\n";
  }
  if (!reading.texts.empty()) {
    out += "<g font-family=\"DejaVu Sans, Arial, sans-serif\"";
    append_attribute(out, "font-size", pixels(frame, options.text_height / cap_share));
    out += " fill=\"black\">\n";
    for (const Text& text : reading.texts) append_text(out, frame, text, options.text_height);
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

}  // namespace script_preview
