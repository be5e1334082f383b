/*
 * Walks a source by its form: the file read again when `chunked` is set, else the held blocks.
 */
#include "point_source.hpp"

#include "chunk_draw.hpp"

namespace plotwright {

void visit_source(const PointSource& source, const PointVisit& visit) {
  if (source.chunked) {
    visit_chunks(*source.chunked, visit);
  } else {
    visit_points(source.held, visit);
  }
}

}  // namespace plotwright
