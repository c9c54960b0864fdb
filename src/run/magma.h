#pragma once
// The rising lava under the character: swallows obstacles it reaches and kills the character
// unless the shield is up.

#include "platform/common/math.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class Magma : public Component {
 public:
  Ref<SceneObject> magmaSprite;  ///< the lava picture (a child), scrolled sideways without end
  float verticalSpeed = 0.5f;    ///< rise, world units per second of game time
  float horizontalSpeed = 1;     ///< sideways scroll of magmaSprite
  /// Set while a new player has not fired yet (the first-run guide): the lava stays where it
  /// is, and a fall into it throws the character back up unharmed.
  bool waitsForShot = false;

  struct Tuning {
    /// The picture jumps back by this much once it has scrolled this far from where it started:
    /// a whole number of its tiles (two of 10), so the jump does not show.
    float wrapDistance = 20;
    Vec3 startPosition{0, -4.5f, 0};  ///< local position of a fresh attempt
    float shieldBounce = 10;          ///< upward push when the shield takes the touch
    float levelsPerSpeedUnit = 25;    ///< ChangeSpeed: speed = mapLevel / this
    float shieldGrace = 0.6f;         ///< seconds the shield's bounce has to carry the character out
    // The rise for a level (SpeedForLevel): `paceBase` up to level `paceRampFrom`, then
    // `pacePerLevel` more for every level beyond, up to `paceMax`.
    float paceBase = 0.6f;
    int paceRampFrom = 3;
    float pacePerLevel = 0.9f;
    float paceMax = 2.8f;
    // Beyond level `paceEaseFrom` the rise slows by `paceEasePerLevel` a level, down to
    // `paceLeast`: later levels pack their rows closer, so the same pace in rows is fewer units.
    int paceEaseFrom = 0;
    float paceEasePerLevel = 0;
    float paceLeast = 0;
  } tuning;

  /// Back to the start of an attempt (the picture is left alone).
  void SetInitPosition();
  /// Rising speed from the level number (level 10 gives 0.4).
  void ChangeSpeed();
  /// The rise for `level` by the tuning's pace.
  float SpeedForLevel(int level) const;
  /// Sets the rise for `level`; the run's start calls it, as levels change in place between runs.
  void ApplyLevelSpeed(int level) { verticalSpeed = SpeedForLevel(level); }
  /// The character touched the lava: the shield bounces it once, otherwise it dies.
  void PlayerDeath();

  void OnCreated() override;
  void OnFrame() override;
  void OnTriggerBegin(Collider2D& other) override;
  void OnTriggerStay(Collider2D& other) override;

 private:
  Vec3 pictureStart_;    ///< magmaSprite's local position when the lava was created
  float graceEnds_ = 0;  ///< game time until which a character still in the lava is spared
};

}  // namespace upshot
