#include "point_reader.hpp"

#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "error.hpp"
#include "number_scan.hpp"

namespace plotwright {

namespace {

// The free part of the newest block.
struct PointPool {
  Point* next = nullptr;
  Point* end = nullptr;
};

Point* new_point(PointPool& pool, PointList& list) {
  if (pool.next == pool.end) {
    std::unique_ptr<PointBlock> block(new (std::nothrow) PointBlock);
    if (block == nullptr) throw common::Error("System memory is low");
    block->previous = std::move(list.blocks);
    list.blocks = std::move(block);
    pool.next = list.blocks->points;
    pool.end = pool.next + points_per_block;
  }
  return pool.next++;
}

bool read_pair(common::Input& in, std::string& token, double& x, double& y) {
  return common::scan_lf(in, x, token) && common::scan_lf(in, y, token);
}

void widen(PlotWindow& bounds, double x, double y) {
  if (x > bounds.x.max) bounds.x.max = x;
  if (x < bounds.x.min) bounds.x.min = x;
  if (y > bounds.y.max) bounds.y.max = y;
  if (y < bounds.y.min) bounds.y.min = y;
}

PlotWindow bounds_of(double x, double y) { return {{x, x}, {y, y}}; }

}  // namespace

PointTable read_points(common::Input& in, std::int32_t max_points) {
  PointTable table;
  PointList& list = table.points;
  PlotWindow& bounds = table.bounds;
  PointPool pool;
  std::string token;
  double x = 0.0;
  double y = 0.0;
  if (!read_pair(in, token, x, y)) throw common::Error("Input file is empty");
  Point* tail = new_point(pool, list);
  *tail = {x, y, nullptr};
  list.head = tail;
  list.point_count = 1;
  bool bounded = std::isfinite(x) && std::isfinite(y);
  if (bounded) bounds = bounds_of(x, y);
  while (read_pair(in, token, x, y)) {
    Point* point = new_point(pool, list);
    *point = {x, y, nullptr};
    tail->next = point;
    tail = point;
    if (std::isfinite(x) && std::isfinite(y)) {
      if (bounded) {
        widen(bounds, x, y);
      } else {
        bounds = bounds_of(x, y);
        bounded = true;
      }
    }
    if (list.point_count >= max_points) throw common::Error("Amount of points is too large");
    ++list.point_count;
  }
  if (list.point_count < 2) throw common::Error("Amount of points must be two or greater");
  if (!bounded) throw common::Error("Input file has no point with finite x and y");
  return table;
}

}  // namespace plotwright
