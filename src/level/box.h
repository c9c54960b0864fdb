#pragma once
// A reward box: opens on the first touch of a bullet or the character and grants a random buff
// and a bullet.

#include "platform/core/component.h"

namespace upshot {

struct Template;

class Box final : public Component {
 public:
  const Template* blastVFX = nullptr;  ///< shown where the box opens

  void OnCollisionBegin(const Collision& collision) override;
};

}  // namespace upshot
