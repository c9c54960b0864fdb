#pragma once
// An upright box of the screen, in screen pixels (origin bottom-left, y up).

#include "platform/common/math.h"

#include <algorithm>

namespace upshot {

struct ScreenBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  /// The box with corners `a` and `b`, in either order.
  static ScreenBox Spanning(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }

  bool Empty() const { return !(x1 > x0 && y1 > y0); }
  bool Contains(const ScreenBox& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
  ScreenBox Intersect(const ScreenBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  bool operator==(const ScreenBox&) const = default;
};

}  // namespace upshot
