#pragma once
// One point of the victory settlement's chapter map: a level won in this chapter, with its number.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class UiLabel;

class Point : public Component {
 public:
  Ref<UiLabel> levelText;  ///< configured in the scene

  /// Shows the point with `value` written on it.
  void Level(int value);
};

}  // namespace upshot
