#pragma once
// A heavy block that never breaks: a hit frees its body, knocks it along the contact normal and
// freezes it again 1 second later.

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/physics/rigidbody_2d.h"

namespace upshot {

struct Template;

class Steel : public Component {
 public:
  const Template* hitVFX = nullptr;  ///< shown where a bullet hits
  Rigidbody2D* rig = nullptr;        ///< own body, looked up on the first frame

  struct Tuning {
    float freezeAfter = 1;  ///< seconds of game time a hit leaves the block free
  } tuning;

  void OnCreated() override;
  /// A copy handed out again starts as its template made it, whatever its last use left.
  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnCollisionBegin(const Collision& collision) override;
  /// Fixes the body in place: position and rotation frozen.
  void Freeze();

 private:
  Routine FreezeLater();

  Constraints initialConstraints_ = Constraints::None;  ///< the body's constraints as built
};

}  // namespace upshot
