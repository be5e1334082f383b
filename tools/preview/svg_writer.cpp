/*
 * Builds the SVG string in two passes over the reading: the first measures every line, polyline
 * and text into an extent, the second writes them through a picture made from that extent. Lines
 * come first, then polylines, then texts, so later groups paint over earlier ones.
 */
#include "svg_writer.hpp"

#include <string_view>
#include <vector>

#include "palette.hpp"
#include "svg_picture.hpp"

namespace script_preview {

std::string write_svg(const ScriptReading& reading, const SvgOptions& options) {
  // The lines of each text, as the picture takes them.
  std::vector<std::vector<std::string_view>> text_lines;
  // Each text gets an entry, even one without lines, so index i here matches reading.texts[i]. The
  // views point into the reading's own strings.
  for (const Text& text : reading.texts) {
    text_lines.emplace_back(text.lines.begin(), text.lines.end());
  }
  // Both passes build their texts here, so the height measured is the height drawn.
  const auto picture_text = [&](std::size_t i) {
    const Text& text = reading.texts[i];
    return drawing::PictureText{text.insertion, text.justification, text_lines[i],
                                text.height.value_or(options.text_height)};
  };

  drawing::SvgExtent extent;
  for (const Line& line : reading.lines) extent.line(line.points);
  for (const Polyline& polyline : reading.polylines) {
    extent.vertices(polyline.vertices);
    extent.polyline_end();
  }
  for (std::size_t i = 0; i < reading.texts.size(); ++i) extent.text(picture_text(i));

  drawing::SvgPicture picture(extent, {options.max_size_px, options.margin_px});
  std::string out;
  picture.begin(out);
  // Without this check an empty drawing would hold empty groups.
  if (extent.has_lines()) {
    picture.lines_begin(out);
    for (const Line& line : reading.lines) {
      picture.line(out, line.points,
                   line.colour ? drawing::picture_colour(*line.colour) : std::string_view());
    }
    picture.group_end(out);
  }
  if (extent.has_polylines()) {
    picture.polylines_begin(out);
    for (const Polyline& polyline : reading.polylines) {
      // No colour passes an empty view, which leaves the group's stroke in force.
      picture.polyline_begin(
          out, polyline.colour ? drawing::picture_colour(*polyline.colour) : std::string_view());
      picture.vertices(out, polyline.vertices);
      picture.polyline_end(out);
    }
    picture.group_end(out);
  }
  if (extent.has_texts()) {
    picture.texts_begin(out);
    for (std::size_t i = 0; i < reading.texts.size(); ++i) picture.text(out, picture_text(i));
    picture.group_end(out);
  }
  picture.end(out);
  return out;
}

}  // namespace script_preview
