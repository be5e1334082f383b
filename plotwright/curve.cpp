#include "curve.hpp"

#include "script_pieces.hpp"

namespace plotwright {

namespace {

bool inside(const Point& p, const PlotWindow& w) {
  return p.x >= w.x.min && p.y >= w.y.min && p.x <= w.x.max && p.y <= w.y.max;
}

// A vertex: a blank ends the word or the vertex before it.
void put_vertex(common::Output& out, const Point& p, const PlotWindow& w, const PlotScale& s) {
  char* at = out.reserve(1 + point_text_room);
  *at = ' ';
  out.commit(put_point_at(at + 1, s.x * (p.x - w.x.min), s.y * (p.y - w.y.min)));
}

}  // namespace

void write_curve(common::Output& out, const Point* first, const PlotWindow& w, const PlotScale& s) {
  out.put("pline");
  bool open = false;  // the polyline begun last has a vertex
  const Point* p = first;
  for (; p->next != nullptr; p = p->next) {
    if (inside(*p, w)) {
      put_vertex(out, *p, w, s);
      open = true;
    } else if (open) {
      // The blank ends the last vertex, the line end the polyline.
      out.put(" \npline");
      open = false;
    }
  }
  if (inside(*p, w)) {
    put_vertex(out, *p, w, s);
    out.put(" \n");
  } else if (open) {
    out.put(" \n");
  } else {
    // Glued to the "pline" without a vertex, this reads as one word that is no
    // command, instead of a polyline with no point.
    out.put("_break(THIS_IS_NOT_ERROR)\n");
  }
}

}  // namespace plotwright
