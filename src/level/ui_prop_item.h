#pragma once
// A HUD buff timer: an icon whose fill drains over the buff's duration (game time, so bullet
// time stretches it). When it runs out the buff ends on the character and the icon hides.

#include "foundation/game_types.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class UiImage;

class UIPropItem : public Component {
 public:
  BuffType buffType = BuffType::Magnetic;  ///< which buff the icon times
  Ref<UiImage> rangeImg;                   ///< its fill amount shows the time left
  float timer = 10;                        ///< the buff's duration in seconds (the scene sets it)

  /// Starts or restarts the full duration (durations never add up) and shows the icon.
  void PropItemInit();
  /// Ends the buff on the character, unless the character's object is inactive (then the buff
  /// stays on it and only the icon goes).
  void PropItemEnd();
  void OnFrame() override;
  /// The fill left, 0..1.
  float Fill() const { return fill_; }

 private:
  void SetFill(float fill);
  float fill_ = 0;
};

}  // namespace upshot
