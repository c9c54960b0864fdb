#pragma once
// The aim line: a child of the character along its right axis that grows in three steps while
// the finger is held.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class SpriteRenderer;

class PlayerLine : public Component {
 public:
  Ref<SpriteRenderer> sprite;  ///< the line, drawn with an explicit size (world units)
  Ref<SceneObject> arrow;      ///< the arrow head at the end of the line (a child of the line)
  bool isGrow = false;         ///< shown and allowed to grow
  float timer = 0;             ///< game time since the last growth step

  struct Tuning {
    float startWidth = 0.45f;
    float height = 0.29f;
    float arrowStartX = 0.6f;
    float step = 0.5f;           ///< width (and arrow x) added per growth step
    float stepSeconds = 0.05f;   ///< a step waits longer than this (game time)
    float growWhileAtMost = 1.85f;  ///< no step once the width is above this
  } tuning;

  /// Start size, shown, growing.
  void ShowLine();
  /// Hidden, not growing.
  void HideLine();
  void OnFrame() override;
};

}  // namespace upshot
