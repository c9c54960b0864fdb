#pragma once
// A Box2D body's place in the world's body list. Box2D walks every body of that list several
// times a step, enabled or not, and the order of the list decides the order in which islands
// are solved. A body out of play is taken out of the list (parked) and put back between the
// same neighbours when it returns, so that pooled copies waiting in reserve cost nothing per
// step and the bodies in play are solved in the order they always were. The world keeps the
// slots of all its bodies in one list in Box2D's order, parked or not.

#include <cstdint>

class b2Body;

namespace upshot {

struct BodySlot {
  b2Body* body = nullptr;
  BodySlot* prev = nullptr;  ///< the slot of the body made after this one
  BodySlot* next = nullptr;  ///< the slot of the body made before this one
  bool parked = false;
  uint64_t parkedAtStep = 0;  ///< the world's step count when the body was parked
};

}  // namespace upshot
