// An SVG picture of what a script draws, by the picture writer that
// plotwright's SVG output uses too.
#pragma once

#include <string>

#include "script_reader.hpp"

namespace script_preview {

struct SvgOptions {
  double max_size_px = 800.0;  // the drawing is fitted into a square of this size
  double margin_px = 20.0;     // white border around the drawing
  // Text height in drawing units of a text whose mtext gives none: the
  // command line then uses the drawing's, 2.5 in a metric drawing.
  double text_height = 2.5;
};

// The whole picture (see svg_picture.hpp). A drawing with nothing in it gives
// an empty white picture.
std::string write_svg(const ScriptReading& reading, const SvgOptions& options = {});

}  // namespace script_preview
