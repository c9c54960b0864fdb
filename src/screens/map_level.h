#pragma once
// One node of the level strip.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class UiImage;
class UiLabel;

class MapLevel : public Component {
 public:
  Ref<UiImage> BG;            ///< the node's background
  Ref<UiLabel> mapLevelText;  ///< the level number

  /// Shows `level`: the boss sprite without a number on multiples of 10 (0 included), else
  /// passed, current or ahead with its number.
  void MapLevelInfo(int level);
};

}  // namespace upshot
