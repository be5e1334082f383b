#include "dxf_writer.hpp"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "palette.hpp"
#include "plot_walk.hpp"
#include "utf8.hpp"

namespace plotwright {

namespace {

using drawing::Layer;

constexpr Layer all_layers[] = {Layer::axes, Layer::ticks, Layer::tick_numbers, Layer::axis_names,
                                Layer::curve};

// A group: its code right-aligned in three places as AutoCAD writes it, then
// the value, each on a line of its own.
void put_group(common::Output& out, std::string_view code, std::string_view value) {
  out.put(code);
  out.put('\n');
  out.put(value);
  out.put('\n');
}

void put_number(common::Output& out, std::string_view code, double value) {
  out.put(code);
  out.put('\n');
  out.commit(put_dxf_real(out.reserve(common::number_text_room), value));
  out.put('\n');
}

void put_integer(common::Output& out, std::string_view code, int value) {
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%d", value);
  put_group(out, code, std::string_view(text, static_cast<std::size_t>(length)));
}

// A point as the groups 10 and 20 (or 11 and 21, ...), `first` naming the x.
void put_point(common::Output& out, std::string_view x_code, std::string_view y_code,
               drawing::Point p) {
  put_number(out, x_code, p.x);
  put_number(out, y_code, p.y);
}

void put_header_point(common::Output& out, std::string_view name, drawing::Point p) {
  put_group(out, "  9", name);
  put_point(out, " 10", " 20", p);
}

// A point of the header that the reference gives three coordinates.
void put_header_point_3d(common::Output& out, std::string_view name, drawing::Point p) {
  put_header_point(out, name, p);
  put_group(out, " 30", "0.0");
}

// The drawing's units, for a reader that scales a drawing inserted into
// another by them: $INSUNITS (1 inches, 4 millimetres) and $MEASUREMENT (0
// imperial, 1 metric). Both came after R12: a reader that takes only R12's
// variables may pass them over. Without units nothing is written.
void put_units(common::Output& out, DrawingUnits units) {
  if (units == DrawingUnits::none) return;
  const bool metric = units == DrawingUnits::millimetres;
  put_group(out, "  9", "$INSUNITS");
  put_group(out, " 70", metric ? "4" : "1");
  put_group(out, "  9", "$MEASUREMENT");
  put_group(out, " 70", metric ? "1" : "0");
}

void put_header(common::Output& out, const PlotPlan& plan) {
  put_group(out, "  0", "SECTION");
  put_group(out, "  2", "HEADER");
  put_group(out, "  9", "$ACADVER");
  put_group(out, "  1", "AC1009");
  put_group(out, "  9", "$DWGCODEPAGE");
  put_group(out, "  3", "ANSI_1252");
  put_header_point_3d(out, "$INSBASE", {0, 0});
  // A reader that honours them shows the whole plot at once.
  put_header_point_3d(out, "$EXTMIN", plan.extent.min);
  put_header_point_3d(out, "$EXTMAX", plan.extent.max);
  put_header_point(out, "$LIMMIN", plan.extent.min);
  put_header_point(out, "$LIMMAX", plan.extent.max);
  put_group(out, "  9", "$TEXTSIZE");
  put_number(out, " 40", plan.text_height);
  put_units(out, plan.units);
  put_group(out, "  0", "ENDSEC");
}

void put_tables(common::Output& out, const PlotPlan& plan) {
  put_group(out, "  0", "SECTION");
  put_group(out, "  2", "TABLES");

  // The view of the drawing when it is opened: the extents with a margin of
  // a tenth, seen from above, not turned. A reader shows the rectangle of the
  // view height and height times aspect, fitted to its window. Halves first,
  // so that an extent as wide as the doubles stays a number; the view is at
  // least min_view high and its aspect between min_aspect and 1/min_aspect,
  // so that both stay numbers that six decimals show within a few percent.
  constexpr double min_view = 1e-5;
  constexpr double min_aspect = 1e-5;
  const Extent& e = plan.extent;
  const drawing::Point centre = {e.min.x / 2 + e.max.x / 2, e.min.y / 2 + e.max.y / 2};
  const double half_width = std::max(e.max.x / 2 - e.min.x / 2, 0.0);
  const double half_height = std::max(e.max.y / 2 - e.min.y / 2, 0.0);
  const double view_height =
      std::max({std::min(2.2 * half_height, DBL_MAX), half_width * min_aspect * 2.2, min_view});
  const double aspect = std::max(half_width / view_height * 2.2, min_aspect);
  put_group(out, "  0", "TABLE");
  put_group(out, "  2", "VPORT");
  put_group(out, " 70", "1");
  put_group(out, "  0", "VPORT");
  put_group(out, "  2", "*ACTIVE");
  put_group(out, " 70", "0");
  put_point(out, " 10", " 20", {0, 0});
  put_point(out, " 11", " 21", {1, 1});
  put_point(out, " 12", " 22", centre);
  put_group(out, " 16", "0.0");  // the direction of the view: from above
  put_group(out, " 26", "0.0");
  put_group(out, " 36", "1.0");
  put_group(out, " 17", "0.0");  // its target: the origin
  put_group(out, " 27", "0.0");
  put_group(out, " 37", "0.0");
  put_number(out, " 40", view_height);
  put_number(out, " 41", aspect);
  put_group(out, " 50", "0.0");  // the snap's angle
  put_group(out, " 51", "0.0");  // the view's twist
  put_group(out, "  0", "ENDTAB");

  put_group(out, "  0", "TABLE");
  put_group(out, "  2", "LTYPE");
  put_group(out, " 70", "1");
  put_group(out, "  0", "LTYPE");
  put_group(out, "  2", "CONTINUOUS");
  put_group(out, " 70", "0");
  put_group(out, "  3", "Solid line");
  put_group(out, " 72", "65");
  put_group(out, " 73", "0");
  put_group(out, " 40", "0.0");
  put_group(out, "  0", "ENDTAB");

  // The grid's and the frame's layers only in a drawing that has them.
  const bool grid = plan.axes && plan.grid;
  const bool frame = plan.axes && plan.frame;
  put_group(out, "  0", "TABLE");
  put_group(out, "  2", "LAYER");
  const std::vector<std::string> curve_layers = dxf_curve_layers(plan);
  put_integer(out, " 70",
              static_cast<int>(std::size(all_layers) - 1 + curve_layers.size() +
                               (plan.legend.empty() ? 0 : 1) + (grid ? 1 : 0) +
                               (frame ? 1 : 0)) +
                  1);
  // Layer 0 is in every drawing; a reader may want it in the table.
  put_group(out, "  0", "LAYER");
  put_group(out, "  2", "0");
  put_group(out, " 70", "0");
  put_group(out, " 62", "7");
  put_group(out, "  6", "CONTINUOUS");
  const auto put_layer = [&out](std::string_view name, int colour) {
    put_group(out, "  0", "LAYER");
    put_group(out, "  2", name);
    put_group(out, " 70", "0");
    put_integer(out, " 62", colour);
    put_group(out, "  6", "CONTINUOUS");
  };
  for (const Layer layer : all_layers) {
    if (layer != Layer::curve) put_layer(dxf_layer(layer), dxf_colour(layer));
  }
  for (std::size_t i = 0; i < curve_layers.size(); ++i) {
    put_layer(curve_layers[i], drawing::curve_colour(i));
  }
  if (!plan.legend.empty()) put_layer(dxf_layer(Layer::legend), dxf_colour(Layer::legend));
  if (grid) put_layer(dxf_layer(Layer::grid), dxf_colour(Layer::grid));
  if (frame) put_layer(dxf_layer(Layer::frame), dxf_colour(Layer::frame));
  put_group(out, "  0", "ENDTAB");

  // Texts take their height from the entity; the styles' is 0.
  put_group(out, "  0", "TABLE");
  put_group(out, "  2", "STYLE");
  put_group(out, " 70", "2");
  for (const DxfStyle& style : {dxf_latin_style, dxf_wide_style}) {
    put_group(out, "  0", "STYLE");
    put_group(out, "  2", style.name);
    put_group(out, " 70", "0");
    put_group(out, " 40", "0.0");
    put_group(out, " 41", "1.0");
    put_group(out, " 50", "0.0");
    put_group(out, " 71", "0");
    put_number(out, " 42", plan.text_height);
    put_group(out, "  3", style.font);
    put_group(out, "  4", "");
  }
  put_group(out, "  0", "ENDTAB");

  put_group(out, "  0", "ENDSEC");
}

// TEXT's horizontal (72) and vertical (73) alignment of a justification.
struct Alignment {
  const char* horizontal;  // 0 left, 1 centre, 2 right
  const char* vertical;    // 1 bottom, 2 middle, 3 top
};

Alignment alignment(drawing::Justification j) {
  static const char* const horizontal[] = {"0", "1", "2"};
  static const char* const vertical[] = {"3", "2", "1"};
  return {horizontal[static_cast<int>(drawing::across(j))],
          vertical[static_cast<int>(drawing::down(j))]};
}

class DxfSink {
 public:
  DxfSink(common::Output& out, const std::vector<std::string>& curve_layers)
      : out_(out), curve_layers_(curve_layers) {}
  DxfSink with_output(common::Output& out, const CurveState& state) const {
    DxfSink sink(out, curve_layers_);
    sink.layer_ = layer_;
    sink.started_ = state.in_piece && state.piece_vertices >= 2;
    sink.have_first_ = state.in_piece && state.piece_vertices == 1;
    sink.first_ = state.first_vertex;
    return sink;
  }
  common::Output& output() const { return out_; }

  void line(const drawing::Line& l) {
    put_group(out_, "  0", "LINE");
    put_group(out_, "  8", dxf_layer(l.layer));
    if (l.curve >= 0) put_integer(out_, " 62", drawing::curve_colour(static_cast<std::size_t>(l.curve)));
    put_point(out_, " 10", " 20", l.from);
    put_point(out_, " 11", " 21", l.to);
  }

  // The insertion point and the alignment point are the same: a reader that
  // places by either puts the text where the script does.
  void text(const drawing::Text& t) {
    const Alignment a = alignment(t.justification);
    put_group(out_, "  0", "TEXT");
    put_group(out_, "  8", dxf_layer(t.layer));
    put_point(out_, " 10", " 20", t.at);
    put_number(out_, " 40", t.height);
    put_group(out_, "  1", dxf_text(t.text));
    const DxfStyle& style = dxf_style(t.text);
    if (style.name != dxf_latin_style.name) put_group(out_, "  7", style.name);
    put_group(out_, " 72", a.horizontal);
    put_group(out_, " 73", a.vertical);
    put_point(out_, " 11", " 21", t.at);
  }

  void curve_begin(std::size_t index) { layer_ = curve_layers_[index]; }

  void piece_begin() {
    started_ = false;
    have_first_ = false;
  }

  // A piece's entity begins with its second vertex: a piece of one vertex,
  // which AutoCAD's pline draws as nothing, is left out.
  void vertices(std::span<const drawing::Point> block) {
    if (!started_) {
      if (!have_first_) {
        first_ = block.front();
        have_first_ = true;
        block = block.subspan(1);
        if (block.empty()) return;
      }
      put_group(out_, "  0", "POLYLINE");
      put_group(out_, "  8", layer_);
      put_group(out_, " 66", "1");
      put_point(out_, " 10", " 20", {0, 0});
      put_dxf_vertices(out_, std::span<const drawing::Point>(&first_, 1), layer_);
      started_ = true;
    }
    put_dxf_vertices(out_, block, layer_);
  }

  void piece_end() {
    if (!started_) return;
    put_group(out_, "  0", "SEQEND");
    put_group(out_, "  8", layer_);
  }

  void curve_end(const CurveEnd&) {}

 private:
  common::Output& out_;
  const std::vector<std::string>& curve_layers_;
  std::string_view layer_ = "CURVE";  // of the curve under way
  bool started_ = false;     // the piece's POLYLINE is written
  bool have_first_ = false;  // its first vertex is held back
  drawing::Point first_;
};

}  // namespace

char* put_dxf_real(char* at, double v) {
  if (!(std::fabs(v) >= 1e240)) return common::put_fixed6(at, v);
  // As AutoCAD writes its own large values: 1.0000000000000000E+300.
  const std::to_chars_result r =
      std::to_chars(at, at + common::number_text_room, v, std::chars_format::scientific, 16);
  char* end = r.ptr;
  for (char* c = at; c != end; ++c) {
    if (*c == 'e') *c = 'E';
  }
  return end;
}

char* put_dxf_vertex(char* at, drawing::Point p, std::string_view layer) {
  static constexpr std::string_view head = "  0\nVERTEX\n  8\n";
  static constexpr std::string_view after_layer = "\n 10\n";
  static constexpr std::string_view middle = "\n 20\n";
  at = std::copy(head.begin(), head.end(), at);
  at = std::copy(layer.begin(), layer.end(), at);
  at = std::copy(after_layer.begin(), after_layer.end(), at);
  at = put_dxf_real(at, p.x);
  at = std::copy(middle.begin(), middle.end(), at);
  at = put_dxf_real(at, p.y);
  *at++ = '\n';
  return at;
}

namespace {

// The written forms of the characters of `text`, in order, to `take`, which
// returns false to stop.
template <class Take>
void each_written_form(std::string_view text, Take take) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '^') {
      if (!take(std::string_view("^ "))) return;
      ++i;
      continue;
    }
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      if (!take(text.substr(i, 1))) return;
      ++i;
      continue;
    }
    char32_t code = byte;
    std::size_t length = 1;
    if (byte >= 0x80) {
      length = common::utf8_length(text.substr(i));
      code = length == 0 ? U'?' : common::utf8_code(text.substr(i), length);
      if (length == 0) length = 1;
    }
    if (code < 0x20 || code == 0x7f || code > 0xffff) code = U'?';
    if (code == U'?') {
      if (!take(std::string_view("?"))) return;
    } else {
      char form[7] = {'\\', 'U', '+'};
      for (int k = 0; k < 4; ++k) form[3 + k] = digits[(code >> (12 - 4 * k)) & 0xf];
      if (!take(std::string_view(form, sizeof form))) return;
    }
    i += length;
  }
}

}  // namespace

std::string dxf_text(std::string_view text) {
  std::string out;
  out.reserve(std::min(text.size(), dxf_string_room));
  each_written_form(text, [&](std::string_view form) {
    if (out.size() + form.size() > dxf_string_room) return false;
    out += form;
    return true;
  });
  return out;
}

bool dxf_text_is_cut(std::string_view text) {
  std::size_t length = 0;
  each_written_form(text, [&](std::string_view form) {
    length += form.size();
    return length <= dxf_string_room;
  });
  return length > dxf_string_room;
}

std::vector<std::string> dxf_warnings(const PlotPlan& plan) {
  std::vector<std::string> warnings;
  if (!plan.axes) return warnings;
  const std::pair<const AxisPlan*, const char*> axes[] = {{&plan.x, "x"}, {&plan.y, "y"}};
  for (const auto& [axis, letter] : axes) {
    if (axis->name && dxf_text_is_cut(axis->name->text)) {
      warnings.push_back(std::string("the ") + letter + " axis name is cut to " +
                         std::to_string(dxf_string_room) + " characters in the DXF");
    }
  }
  return warnings;
}

const DxfStyle& dxf_style(std::string_view text) {
  // A UTF-8 lead byte of C4 or more starts a character of U+0100 or beyond.
  const bool latin = std::none_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0xc4 && static_cast<unsigned char>(c) < 0xf5;
  });
  return latin ? dxf_latin_style : dxf_wide_style;
}

std::string_view dxf_layer(Layer layer) {
  switch (layer) {
    case Layer::axes:
      return "AXES";
    case Layer::ticks:
      return "TICKS";
    case Layer::tick_numbers:
      return "TICK_NUMBERS";
    case Layer::axis_names:
      return "AXIS_NAMES";
    case Layer::curve:
      return "CURVE";
    case Layer::legend:
      return "LEGEND";
    case Layer::grid:
      return "GRID";
    case Layer::frame:
      return "FRAME";
  }
  return "0";
}

int dxf_colour(Layer layer) {
  switch (layer) {
    case Layer::axes:
      return 7;  // white on a dark background, black on a light one
    case Layer::ticks:
      return 8;  // grey
    case Layer::tick_numbers:
      return 7;  // black on paper, as every text
    case Layer::axis_names:
      return 7;
    case Layer::curve:
      return 1;  // red
    case Layer::legend:
      return 7;  // the names; each line carries its curve's colour
    case Layer::grid:
      return 9;  // light grey: behind the curve, lighter than the ticks' 8
    case Layer::frame:
      return 7;  // as the axes
  }
  return 7;
}

namespace {

// `name` reduced to the characters of an R12 layer's name.
std::string layer_name_of(std::string_view name) {
  std::string layer;
  for (const char c : name) {
    if (layer.size() == dxf_layer_room) break;
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') {
      layer += static_cast<char>(u - 'a' + 'A');
    } else if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '$' || u == '-' ||
               u == '_') {
      layer += c;
    } else if ((u & 0xc0) != 0x80) {
      layer += '_';  // one for each character, not for each byte
    }
  }
  return layer;
}

}  // namespace

std::vector<std::string> dxf_curve_layers(const PlotPlan& plan) {
  std::vector<std::string> taken = {"0"};
  for (const Layer layer : all_layers) {
    if (layer != Layer::curve) taken.emplace_back(dxf_layer(layer));
  }
  taken.emplace_back(dxf_layer(Layer::legend));
  const auto free = [&taken](const std::string& name) {
    return !name.empty() && std::find(taken.begin(), taken.end(), name) == taken.end();
  };
  // The numbered layers of the curves without a name stay theirs.
  std::vector<std::string> numbered;
  for (std::size_t i = 0; i < plan.curves.size(); ++i) {
    numbered.push_back(i == 0 ? std::string("CURVE") : "CURVE_" + std::to_string(i + 1));
    if (plan.curves[i].name.empty()) taken.push_back(numbered.back());
  }
  std::vector<std::string> layers;
  for (std::size_t i = 0; i < plan.curves.size(); ++i) {
    std::string layer = layer_name_of(plan.curves[i].name);
    if (plan.curves[i].name.empty()) {
      layer = numbered[i];
    } else if (!free(layer)) {
      layer = numbered[i];
      for (int n = 2; !free(layer); ++n) layer = numbered[i] + "_" + std::to_string(n);
      taken.push_back(layer);
    } else {
      taken.push_back(layer);
    }
    layers.push_back(layer);
  }
  return layers;
}

void write_dxf(common::Output& out, const PlotPlan& plan, const RunContext&) {
  put_header(out, plan);
  put_tables(out, plan);
  put_group(out, "  0", "SECTION");
  put_group(out, "  2", "ENTITIES");
  const std::vector<std::string> curve_layers = dxf_curve_layers(plan);
  DxfSink sink(out, curve_layers);
  draw_plot(plan, sink);
  put_group(out, "  0", "ENDSEC");
  put_group(out, "  0", "EOF");
}

}  // namespace plotwright
