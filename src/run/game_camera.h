#pragma once
// Fits the follow camera's view to the screen's shape once, so every phone shows the same
// play-field width.

#include "foundation/singleton.h"

namespace upshot {

class FollowCamera;

class GameCamera : public Singleton<GameCamera> {
 public:
  float orthographicsize = 9.6f;    ///< half the view height for the reference shape
  float init_aspect_ratio = 0.5625f;  ///< the reference shape, width / height (9:16)
  float screenHeight = 0;           ///< pixels, taken on the first frame
  float screenWidth = 0;
  float fact_aspect_ratio = 0;      ///< the actual shape, width / height
  FollowCamera* followCamera = nullptr;  ///< own component

  struct Tuning {
    float phoneBelowAspect = 0.7f;  ///< narrower screens keep the reference width
    float wideReduction = 2;        ///< wider screens: orthographicsize minus this
  } tuning;

  /// The lens size for a screen of `width` × `height` pixels.
  float FitSize(float width, float height) const;
  void OnFirstFrame() override;
};

}  // namespace upshot
