#pragma once
// The opaque boxes a frame's pictures paint, each with the number of the draw that paints it.
// A draw before such a box is limited to what the boxes after it leave of the screen, so that
// nothing is filled that an opaque picture paints over later in the frame (the world under the
// HUD's band, the background under the lava's depth). Only boxes that reach across the screen
// from one of its edges limit anything: what they leave is still one upright box, a GPU's clip.

#include "platform/common/math.h"
#include "platform/render/screen_box.h"

#include <array>
#include <cstddef>

namespace upshot {

class ScreenCovers {
 public:
  /// Covers kept a frame; more are left out (they only limit less).
  static constexpr size_t kMaxCovers = 8;

  /// Starts a frame on a screen of `screen` px, with no cover.
  void Begin(Vec2 screen);
  /// Whether a box painted opaque would limit the draws before it: one across the whole screen,
  /// from one of its edges.
  bool Worth(const ScreenBox& box) const;
  /// Draw number `step` paints `box` opaque.
  void Add(int step, const ScreenBox& box);
  /// What draw `step` may still show in: the screen less the covers of later draws (empty
  /// when one of them covers it all).
  ScreenBox ClipFor(int step) const;
  size_t Count() const { return count_; }

 private:
  struct Cover {
    int step = 0;
    ScreenBox box;
  };
  std::array<Cover, kMaxCovers> covers_{};
  size_t count_ = 0;
  ScreenBox screen_;
};

}  // namespace upshot
