// The plot as a DXF drawing, in the R12 form (AC1009) that every CAD program
// reads: ASCII group codes and values, a header with the extents and the
// text height, the linetype, layer, style and viewport tables, and the
// entities.
//
// Every value line stays within what AutoCAD reads: a string of at most 255
// characters (dxf_string_room), a text cut on a whole character where it would
// be longer, and numbers too large for six decimals in a line of that length
// written with an exponent.
//
// Each kind of piece has its layer with its own colour. Axes and tick marks
// are LINEs, names and tick numbers single-line TEXTs with the justification
// of the script, and each piece of the curve that AutoCAD's pline would draw
// (two vertices or more) is a POLYLINE with its VERTEXes and a SEQEND: R12's
// polyline needs no vertex count ahead, so a piece of any length streams
// through in one pass. Coordinates carry the six decimals of the script.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing.hpp"
#include "number_format.hpp"
#include "output.hpp"
#include "plan.hpp"

namespace plotwright {

// The most characters of a value line: AutoCAD refuses a file that holds a
// longer string.
inline constexpr std::size_t dxf_string_room = 255;

// The number `v` at `at`, which has common::number_text_room bytes of room, as
// the script writes it, with six decimals; a number of 1e240 or more in size,
// whose six decimals would not fit a line of dxf_string_room characters, in
// exponent form with seventeen digits, which read back as the same double.
// Returns the end of the text.
char* put_dxf_real(char* at, double v);

// The most that the text of one VERTEX takes.
inline constexpr std::size_t dxf_vertex_room = 64 + 2 * common::number_text_room;

// The most characters of a layer's name in R12.
inline constexpr std::size_t dxf_layer_room = 31;

// One VERTEX on the layer `layer` (of at most dxf_layer_room characters) at
// `p`, at `at`, which has dxf_vertex_room bytes of room; returns the end of
// the text.
char* put_dxf_vertex(char* at, drawing::Point p, std::string_view layer = "CURVE");

// The VERTEXes of `block` on `layer` into `out`: a buffer with Output's
// reserve and commit (one reservation of dxf_vertex_room per vertex). Holds
// no state of its own, so blocks of one piece may be formatted into separate
// buffers and joined in order.
template <class Text>
void put_dxf_vertices(Text& out, std::span<const drawing::Point> block,
                      std::string_view layer = "CURVE") {
  for (const drawing::Point& p : block)
    out.commit(put_dxf_vertex(out.reserve(dxf_vertex_room), p, layer));
}

// The layer of each curve of `plan`, in order: CURVE for the first, CURVE_2,
// CURVE_3, ... for the others; a curve with a name takes its name reduced to
// what an R12 layer's name holds (letters made capitals, every character but
// A-Z, 0-9, $, - and _ made _, at most dxf_layer_room characters). A name
// that reduces to nothing or to the layer of another piece or curve keeps
// its number's layer, with _2, _3, ... after it until it is free.
std::vector<std::string> dxf_curve_layers(const PlotPlan& plan);

// A text value for a DXF before R2007, which are not UTF-8: printable ASCII
// as it is, but the caret, which starts a control character, as "^ "; every
// other character of the UTF-8 `text` (and the backslash) as \U+XXXX, which
// AutoCAD and the other readers show as that character; a byte that is no
// part of a UTF-8 character, a control character and a character beyond
// U+FFFF become "?". At most dxf_string_room characters: the characters that
// would go past it are left out, each written form whole or not at all.
std::string dxf_text(std::string_view text);

// True when dxf_text leaves characters of `text` out.
bool dxf_text_is_cut(std::string_view text);

// A warning for each axis name of `plan` that the DXF cuts (see dxf_text).
std::vector<std::string> dxf_warnings(const PlotPlan& plan);

// A text style of the DXF: its name and its font file.
struct DxfStyle {
  std::string_view name;
  std::string_view font;
};

// The style of the tick numbers and of names in Latin-1: AutoCAD's own
// default, which every reader knows.
inline constexpr DxfStyle dxf_latin_style = {"STANDARD", "txt"};

// The style of names that hold a character beyond Latin-1 (Cyrillic, Greek,
// CJK, ...): AutoCAD draws it with the TrueType font Arial, which holds
// Latin, Greek and Cyrillic; LibreCAD takes a font by the style's name and
// finds azomix, its font with Latin, Greek, Cyrillic and 6,070 CJK
// characters, where its default font draws boxes for them.
inline constexpr DxfStyle dxf_wide_style = {"AZOMIX", "arial.ttf"};

// The style of a TEXT of the UTF-8 `text`: dxf_wide_style where it holds a
// character beyond U+00FF, else dxf_latin_style.
const DxfStyle& dxf_style(std::string_view text);

// The DXF layer of a kind of piece, and its colour (AutoCAD's colour index).
std::string_view dxf_layer(drawing::Layer layer);
int dxf_colour(drawing::Layer layer);

// The whole drawing of `plan` to `out`; it takes nothing of `run`.
void write_dxf(common::Output& out, const PlotPlan& plan, const RunContext& run);

}  // namespace plotwright
