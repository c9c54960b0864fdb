#pragma once
// A HUD element at the screen's edge that the ball can pass under (the height gauge stands
// over the field by the right wall): while the ball is under it, it fades, so that the ball
// and what it is about to hit stay in sight.

#include "platform/common/math.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <vector>

namespace upshot {

class RectTransform;
class UiImage;
class UiLabel;

class FadeOverBall : public Component {
 public:
  // Configured in the scene.
  Ref<SceneObject> ball;
  /// Also faded with this object's own subtree (a reading that stands apart from it).
  std::vector<Ref<SceneObject>> alsoFade;

  struct Tuning {
    float fadedAlpha = 0.25f;  ///< share of its own opacity left while the ball is under it
    float reach = 90;          ///< canvas units around the element that count as under it
    float fadePerSecond = 6;   ///< how fast the opacity moves (real time)
  } tuning;

  /// The share of its own opacity the element shows now (1: unfaded).
  float Opacity() const { return opacity_; }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool BallUnder() const;
  void Apply();

  struct Faded {
    Ref<UiImage> image;
    Ref<UiLabel> label;
    float alpha = 1;
  };
  std::vector<Faded> parts_;
  float opacity_ = 1;
};

}  // namespace upshot
