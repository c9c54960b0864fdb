#pragma once
// A plain block. A breakable one goes on the first touch of a bullet or the character; an
// unbreakable one only shows a hit effect where it was struck.

#include "platform/core/component.h"

namespace upshot {

struct Template;

class Obstacle final : public Component {
 public:
  const Template* hitVFX = nullptr;    ///< shown at the contact point of an unbreakable block
  const Template* blastVFX = nullptr;  ///< shown where the block breaks
  bool isDestroy = false;              ///< whether the block breaks on contact

  void OnCollisionBegin(const Collision& collision) override;
};

}  // namespace upshot
