// An SVG picture of a drawing, written in two passes over its pieces: the
// first (SvgExtent) finds the extent of everything drawn, which fixes the
// scale and the size of the picture; the second (SvgPicture) writes the
// pieces, grouped by kind: first the lines, then the polylines, then the
// texts. A writer that streams its drawing hands it over once per pass and
// group, and nothing of it needs to be kept; one that would rather not walk
// the drawing again (a curve read from a file) may keep the pieces of a
// group from the first pass and hand them over in the second.
//
// The drawing's y axis points up, the picture's down. Lines are thin black
// strokes, polylines blue, texts placed by their justification, on a white
// background. A polyline of one vertex draws nothing, as in AutoCAD.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "drawing.hpp"

namespace drawing {

struct SvgOptions {
  double max_size_px = 800.0;  // the drawing is fitted into a square of this size
  double margin_px = 20.0;     // white border around the drawing
};

// One text of the picture: its lines, from the top down, placed at `at` by
// `justification`; `height` is the height of its capitals in drawing units.
struct PictureText {
  Point at;
  Justification justification = Justification::tl;
  std::span<const std::string_view> lines;
  double height = 0.0;
};

// The first pass: what the picture holds and how far it reaches.
class SvgExtent {
 public:
  // A line command's points: a segment between each pair of neighbours.
  void line(std::span<const Point> points);
  // The vertices of a polyline, in one call or in blocks, then its end. A
  // polyline of one vertex counts for nothing.
  void vertices(std::span<const Point> block);
  void polyline_end();
  void text(const PictureText& text);

  bool has_lines() const { return lines_ > 0; }
  bool has_polylines() const { return polylines_ > 0; }
  bool has_texts() const { return texts_ > 0; }

 private:
  friend class SvgPicture;
  void include(double x, double y);
  double xmin_ = std::numeric_limits<double>::infinity();
  double xmax_ = -std::numeric_limits<double>::infinity();
  double ymin_ = std::numeric_limits<double>::infinity();
  double ymax_ = -std::numeric_limits<double>::infinity();
  std::size_t lines_ = 0;
  std::size_t polylines_ = 0;
  std::size_t texts_ = 0;
  double text_height_ = 0.0;  // of the first text
  std::size_t polyline_vertices_ = 0;  // of the polyline under way
  Point first_vertex_;                 // held until a second one shows it is drawn
};

// The second pass, into `out` (appended to). Call, in this order: begin;
// when the extent has lines, lines_begin, line for each, group_end; when it
// has polylines, polylines_begin, for each polyline polyline_begin, vertices
// (in blocks), polyline_end, then group_end; when it has texts, texts_begin,
// text for each, group_end; end. The pieces must be those of the first pass.
class SvgPicture {
 public:
  SvgPicture(const SvgExtent& extent, const SvgOptions& options);

  void begin(std::string& out) const;
  void lines_begin(std::string& out) const;
  // A group of lines in light grey, for a grid behind the other pieces: its
  // lines count among the extent's lines and are written with line.
  void grid_begin(std::string& out) const;
  // `stroke`: the line's colour, where it is not the group's (black).
  void line(std::string& out, std::span<const Point> points,
            std::string_view stroke = {}) const;
  void polylines_begin(std::string& out) const;
  // `stroke`: the polyline's colour, where it is not the group's
  // (picture_curve_colour of palette.hpp); empty or that colour: the group's.
  void polyline_begin(std::string& out, std::string_view stroke = {});
  void vertices(std::string& out, std::span<const Point> block);
  void polyline_end(std::string& out);
  void texts_begin(std::string& out) const;
  void text(std::string& out, const PictureText& text) const;
  void group_end(std::string& out) const;
  void end(std::string& out) const;

  // Pixels of the picture for drawing units.
  double pixel_x(double x) const;
  double pixel_y(double y) const;

 private:
  // (to - from) times 2^shift_, without overflow on the way.
  double offset(double from, double to) const;
  // A length in drawing units, in pixels.
  double pixels(double length) const;

  // pixel x = margin + (x - xmin) * scale, pixel y = margin + (ymax - y) *
  // scale, worked out on the coordinates multiplied by 2^shift_: 0 for a
  // drawing of ordinary size, less for one whose extent is beyond the doubles
  // (from -1e308 to 1e308), more for one so small that the scale would be.
  // Every number of the picture is then finite, and for ordinary drawings
  // exactly what it is without the shift.
  double xmin_ = 0.0;
  double ymax_ = 0.0;
  int shift_ = 0;
  double scale_ = 1.0;  // pixels per drawing unit times 2^-shift_
  double margin_ = 0.0;
  double width_px_ = 0.0;
  double height_px_ = 0.0;
  double text_height_ = 0.0;  // of the texts' group
  std::size_t polyline_vertices_ = 0;  // of the polyline under way
  Point first_vertex_;
  std::string_view stroke_;  // of the polyline under way, when not the group's
};

}  // namespace drawing
