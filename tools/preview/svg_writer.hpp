// An SVG picture of what a script draws.
#pragma once

#include <string>

#include "script_reader.hpp"

namespace script_preview {

struct SvgOptions {
  double max_size_px = 800.0;  // the drawing is fitted into a square of this size
  double margin_px = 20.0;     // white border around the drawing
  // Text height in drawing units. The scripts set none, so the command line
  // uses its default, 2.5 in a metric drawing.
  double text_height = 2.5;
};

// The whole picture: the drawing's y axis points up, lines and polylines as
// thin strokes, texts placed by their justification, on a white background.
// A drawing with nothing in it gives an empty white picture.
std::string write_svg(const ScriptReading& reading, const SvgOptions& options = {});

}  // namespace script_preview
