#pragma once
// The split line's trigger: the character crossing it asks the level generator for the next
// batch of rows.

#include "platform/core/component.h"

namespace upshot {

class SpawnSplit : public Component {
 public:
  void OnTriggerBegin(Collider2D& other) override;
};

}  // namespace upshot
