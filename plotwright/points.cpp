/*
 * Stores points block by block and walks them back, with `count` alone telling where the next
 * point goes and how far the last block is filled.
 */
#include "points.hpp"

#include <new>

#include "error.hpp"

namespace plotwright {

void append(Points& points, double x, double y) {
  // A block takes 131071 points, so a count of 131071 gives 0 here and opens the second block.
  const std::size_t at = static_cast<std::size_t>(points.count % points_per_block);
  if (at == 0) {
    std::unique_ptr<PointBlock> block(new (std::nothrow) PointBlock);
    if (block == nullptr) throw common::Error("System memory is low");
    try {
      points.blocks.push_back(std::move(block));
    } catch (const std::bad_alloc&) {
      throw common::Error("System memory is low");
    }
  }
  PointBlock& block = *points.blocks.back();
  block.x[at] = x;
  block.y[at] = y;
  // Counted last, so a failed allocation leaves the count as it was.
  ++points.count;
}

void visit_points(const Points& points, const PointVisit& visit) {
  std::uint64_t left = points.count;
  for (const std::unique_ptr<PointBlock>& block : points.blocks) {
    // The last block may be partly filled, and its values past `left` were never set.
    const std::size_t n = left < points_per_block ? static_cast<std::size_t>(left) : points_per_block;
    visit({block->x, block->y, n});
    left -= n;
  }
}

void widen_bounds(std::optional<PlotWindow>& bounds, PointSpan span) {
  for (std::size_t i = 0; i < span.count; ++i) widen_bounds(bounds, span.x[i], span.y[i]);
}

}  // namespace plotwright
