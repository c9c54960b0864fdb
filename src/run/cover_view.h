#pragma once
// Keeps pictures that stand for the whole play field's backdrop (the background, the lava)
// at least as large as the camera's view, whatever the window's shape: a wide desktop window
// or a tall phone shows the field's background and magma from edge to edge.

#include "platform/common/math.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <vector>

namespace upshot {

class SpriteRenderer;

class CoverView : public Component {
 public:
  struct Cover {
    Ref<SpriteRenderer> sprite;
    Vec2 least;                 ///< the size the scene gave it; never drawn smaller
    float extraWidth = 0;       ///< added to the view's width (a picture that scrolls sideways)
    bool coversHeight = false;  ///< also as high as the view (one that rides with the camera)
    float step = 1;             ///< sizes are whole multiples of this (its tiles), so tiles stay put
  };
  std::vector<Cover> covers;

  void OnLateFrame() override;
};

}  // namespace upshot
