#pragma once
// The character: a small armed ball that climbs by the recoil of its shots. While the finger is
// held, time slows to a tenth and it turns to the finger; on release it fires one pooled bullet
// and the recoil throws it the other way. Movement and aiming live in player.cpp; hits, death,
// revive and buffs in player_damage.cpp.

#include "foundation/game_types.h"
#include "platform/common/math.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "platform/render/sprite.h"

#include <vector>

namespace upshot {

class Animator;
class Camera;
class ParticleSystem;
class PlayerLine;
class Rigidbody2D;
class SpriteRenderer;
class RunState;
class Controls;
struct Template;

class Player : public Component {
 public:
  /// The shield went (used up early or timed out): its HUD timer goes with it.
  Signal<> shieldEnded;
  Ref<Camera> cam;                           ///< the main camera, taken on the first frame
  Ref<SceneObject> trail;                    ///< shown while the jump buff lasts
  Ref<SceneObject> launcher;                 ///< the muzzle (a child): its world rotation is the bullet's
  const Template* bulletTemplate = nullptr;  ///< the bullet in use, from bulletList by "NowBall"
  std::vector<const Template*> bulletList;   ///< one bullet template per ball look
  Ref<PlayerLine> playerLine;                ///< the aim line
  const Template* deathEffect = nullptr;     ///< spawned where the character dies
  Ref<SceneObject> bulletAdd;                ///< the "+1 bullet" marker that rises over the character
  Rigidbody2D* rig = nullptr;                ///< own body, taken on the first frame
  float jumpForce = 10.1f;                   ///< base recoil impulse; "Jump" / 10 + 10 on the first frame
  float jumpOffset = 1;                      ///< factor on the vertical part of the recoil impulse
  float defaultFixedDeltaTime = 0.02f;       ///< the physics step found when the character was created
  Vec3 mousePosition;                        ///< the pointer's world position while aiming
  bool isRotate = false;                     ///< aiming in progress
  /// The aim is held on the keyboard or a gamepad, not by the pointer: it follows aimDirection.
  bool isAimByControls = false;
  Vec2 aimDirection{0, -1};                  ///< where keys or a stick point the aim (unit, y up)
  bool isCompletedFirst = false;             ///< this attempt's first jump has been made
  int shotsThisAttempt = 0;                  ///< shots fired since the attempt was set ready
  int skinIndex = 0;                         ///< index into the sprite lists and "SkinNum"
  SpriteRenderer* spriteRenderer = nullptr;  ///< own renderer, taken on the first frame
  /// One sprite per skin for each action (indexed by skinIndex).
  std::vector<Sprite> readyList, flyList, shootReadyList, shootList, hurtList;
  ActionType actionType = ActionType::Idle;
  Animator* animator = nullptr;           ///< own animator (idle animation), taken on the first frame
  float resetTimer = 0;                   ///< game time since the last shot
  std::vector<Sprite> buffIconList;       ///< buff icons, indexed by BuffType value
  Ref<SpriteRenderer> buffIcon;           ///< the icon that pops above the character
  Ref<SceneObject> magnet;                ///< the magnet field (tag "Magnet")
  float addJumpForce = 0;                 ///< extra recoil while the jump buff lasts
  Ref<SceneObject> shield;                ///< the shield's look
  Ref<ParticleSystem> shieldParticle;     ///< burst when the shield takes a hit
  const Template* blastEffect = nullptr;  ///< the nova of the blast buff
  bool isProtected = false;               ///< the shield is up
  bool isInvincible = false;              ///< hits are ignored
  int invincibleLayer = 0;                ///< physics layer "Invincible"
  int playerLayer = 0;                    ///< physics layer "Player"

  struct Tuning {
    float bulletTimeScale = 0.1f;   ///< time scale while aiming
    float firstJumpImpulse = 20;    ///< straight up, at the start of a run
    float recoilSideShare = 0.1f;   ///< share of F turned 90 degrees from the recoil
    float shootPoseSeconds = 0.5f;  ///< after a shot, the fly sprite returns after this
    float hurtPoseSeconds = 1.5f;   ///< ... or after this when the hurt sprite shows
    float blinkInterval = 0.2f;     ///< seconds between flips of the sprite after a hit
    int blinkFlips = 6;             ///< flips of the sprite after a hit
    float jumpBuffForce = 5;        ///< addJumpForce while the jump buff lasts
    float reviveLift = 2;           ///< world units the character is lifted on revive
    float reviveImpulse = 20;       ///< upward impulse on revive
    float buffIconSeconds = 1;      ///< the buff icon grows for this long, then vanishes
    float bulletAddRise = 1;        ///< local y the bullet marker rises to
    float bulletAddSeconds = 0.5f;  ///< ... over this long
  } tuning;

  void OnCreated() override;
  void OnFirstFrame() override;
  /// Takes the jump force from the "Jump" upgrade: on the first frame, and again when the
  /// upgrade is bought, so that the next run has it.
  void ReadJumpUpgrade();
  void OnFrame() override;

  // Movement and aiming (player.cpp).
  /// Enters bullet time when a bullet is left: body hangs, time scale 0.1, physics step a tenth.
  void BulletTime();
  /// Leaves bullet time: body dynamic, time scale 1 (the physics step stays as it is).
  void BulletTimeStop();
  /// Ends an aim without a shot (the pad went away, the attempt ended under the finger): no
  /// more turning, the line hidden, bullet time over.
  void CancelAim();
  /// The release: recoil impulse away from the aim, then the shot. Needs a bullet and a run.
  void PlayerJump();
  /// The first jump of an attempt (once): impulse (0, 20) and GameManager::GameStart.
  void FirstJump();
  /// Ready pose: waiting, kinematic, upright, aim line hidden, object active.
  void SetReady();
  void SetFly();
  /// Frozen upright: kinematic, no velocity, rotation frozen.
  void SetKinematic();
  /// The idle animation (the store); keeps the kinematic flag.
  void SetIdle();
  /// Clears the vertical velocity, stands upright and pushes up by `force`.
  void JumpUp(float force);
  /// Chooses the bullet of ball `index` (ignored outside bulletList).
  void SetBullet(int index);
  void SetSkin(int index);
  /// Whether the pointer is over a UI element (allocates: call only on press or release).
  bool IsPointerOverUI() const;
  /// Whether a UI element covers the character on screen (allocates: press or release only).
  bool IsCharacterUnderUI() const;
  void SetShootReady();
  /// Turns the character to the pointer.
  void MoveRotate();
  void Shoot();
  void SetShoot();
  /// The recoil vector for the character's current rotation: R(−F, 0.1 F) with F the base
  /// plus buff force.
  Vec3 RecoilVector() const;

  // Damage, buffs and revive (player_damage.cpp).
  /// A hit: ignored while invincible, taken by the shield, else hurt sprite, blinking and one
  /// health point.
  void SetHurt();
  /// 1.2 s of blinking invulnerability on game time.
  Routine DoBlinks();
  /// Death: object off, death effect, run stopped, defeat settlement.
  void SetDeath();
  /// Revive after an advert: lifted, pushed up, every buff, full health, run resumed.
  void Resurrect();
  void MagneticBuffStart();
  void JumpBuffStart();
  void ShieldStart();
  void BlastNova();
  void BulletRecovery();
  void MagneticBuffEnd();
  void JumpBuffEnd();
  void ShieldEnd();
  /// The "+1 bullet" marker rises once.
  void BulletRecoveryTween();
  /// Pops buff icon `index` (a BuffType value; ignored outside buffIconList).
  void ShowBuffIcon(int index);
  void ShowTrail();
  void HideTrail();

 private:
  /// skinIndex = `index`, or skin 0 when the sprite lists have no such skin.
  void SetSkinIndex(int index);
  /// The sprite of `list` at skinIndex (skin 0 when out of range); shown if there is one.
  void ShowSprite(const std::vector<Sprite>& list);
  void SetAction(ActionType action, const std::vector<Sprite>& list);
  void TakeOwnComponents();
  /// Starts aiming as a press of the pointer does; `byControls`: held on a key or a pad.
  void BeginAim(bool byControls);
  /// Keys and pads: the aim begins, fires on its release, or ends without a shot when the pad
  /// holding it goes away.
  void ReadControls(const Controls& controls);
  /// The scene's run: its bullets and health.
  static RunState* Run();
  static void Play(const char* sound, float volume);
};

}  // namespace upshot
