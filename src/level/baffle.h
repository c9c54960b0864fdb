#pragma once
// A baffle: bullets glance off it and fly on, mirrored about the contact normal. It is never
// used up. (Bullets stop on everything whose name lacks "Baffle", so its object must carry it.)

#include "platform/core/component.h"

namespace upshot {

class Baffle : public Component {
 public:
  void OnCollisionBegin(const Collision& collision) override;

  /// `direction` mirrored about the line whose normal is `normal` (any length, either sign).
  /// A direction already leaving the surface is kept, so one contact cannot turn it twice.
  static Vec2 Reflect(Vec2 direction, Vec2 normal);
};

}  // namespace upshot
