#pragma once
// The boss of every tenth level: it roams the arena (or chases the character once its health
// runs low), takes one hit per recovery while idle, hurts the character on touch, drops an item
// each time it recovers, adds traps once angry, and ends the level in victory when it dies.
// All its timing runs on the frame clock, so bullet time slows it too.

#include "platform/common/math.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"

#include <vector>

namespace upshot {

class SpriteRenderer;
class UiSlider;
struct Template;

class Boss : public Component {
 public:
  /// Values of the animator's "Status_Int".
  enum StatusValue { kIdle = 0, kAngry = 1, kHurt = 2, kDeath = 3 };

  // Configured in the scene.
  std::vector<Sprite> skinList;                          ///< looks by tier
  std::vector<std::vector<AnimatorState>> animatorList;  ///< animation sets by tier
  std::vector<const Template*> dropItemList;             ///< one dropped on each recovery
  std::vector<const Template*> trapItemList;             ///< trapCount released per angry recovery
  float moveSpeed = 3;                                   ///< world units per second
  Ref<SceneObject> hurtIcon;                             ///< shown from a hit until the next recovery
  Ref<UiSlider> slider;                                  ///< health bar, 0..1

  bool isFollow = false;  ///< chasing the character instead of roaming (never cleared)
  Vec3 targetPosition;    ///< current roaming target; its configured value is the first one
  int health = 0;         ///< hits still needed
  Ref<Animator> animator;
  Ref<SpriteRenderer> spriteRenderer;
  int trapCount = 0;     ///< traps per angry recovery
  float timer = 0;       ///< seconds since the last hit, anger or death
  bool isIdle = false;   ///< idle and vulnerable
  bool isAngry = false;  ///< never cleared
  bool isDeath = false;

  struct Tuning {
    float recoverSeconds = 1;  ///< non-idle time after a hit, anger or death
    Vec2 roamMin{-8, 1.5f};    ///< where roaming and drops may head
    Vec2 roamMax{8, 15};
    float retargetMinY = -1.5f;  ///< a recovery or a touch may also send it this low
    Vec2 clampMin{-9, -3};       ///< the arena the boss is kept in
    Vec2 clampMax{9, 16};
    float dropJumpHeight = 1;  ///< the hop of a dropped item
    float dropJumpSeconds = 0.5f;
    int chaseFromHealth = 5;  ///< an angry hit that finds this much health or less starts the chase
    int healthBase = 5;       ///< a boss's hits: this plus `healthPerDecade` for each ten levels
    int healthPerDecade = 5;
  } tuning;

  /// The look index for boss level `level`: level / 10 - 1 below 50, else 4.
  static int Tier(int level);
  /// The last tier: every boss from level 50 on looks like it.
  static constexpr int kLastTier = 4;
  /// Hits a boss of level `level` takes: level / 10 * healthPerDecade + healthBase, at least 1.
  int MaxHealth(int level) const;
  /// Traps per angry recovery at the current level: 1 up to 10, 3 above 40, else 2.
  static int TrapCount();

  void OnFirstFrame() override { Init(); }
  void OnFrame() override;
  /// The arena clamp, after every other update of the frame (also before the run starts).
  void OnLateFrame() override;
  /// A bullet hits it; the character's body is hurt (not once the boss is dying) and sends it on.
  void OnCollisionBegin(const Collision& collision) override;

  /// The tier's look and animations, trap count, full health and a full bar.
  void Init();
  /// Recovery, a second after the boss stopped being idle: idle again, a drop, a new target,
  /// then either the end of the fight or, when angry, the traps.
  void Status();
  /// One frame of roaming toward targetPosition; a new target once it is reached.
  void RandomMove();
  void SetIdle();
  void RandomDropItem();
  void RandomTrap();
  /// A new roaming target anywhere the recovery may send it.
  void ChangeTarget();
  /// A bullet hit; ignored unless idle.
  void SetHurt();
  void SetAngry();
  /// One point of damage, with the bar and, at 0, death.
  void Hurt();
  void SetDeath();

 private:
  void SetStatus(int value);
  /// Leaves the idle state for one recovery period.
  void Busy();
  Vec3 RandomPoint(float minY);
  int maxHealth_ = 1;
};

}  // namespace upshot
