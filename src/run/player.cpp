#include "run/player.h"

#include "foundation/pool_manager.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/core/engine.h"
#include "platform/core/tweens.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_event_system.h"
#include "run/game_manager.h"
#include "run/player_line.h"
#include "services/back_manager.h"
#include "services/google_ad_manager.h"

namespace upshot {

RunState* Player::Run() { return GameManager::SceneRun(); }

void Player::Play(const char* sound, float volume) {
  if (BackManager* back = BackManager::Instance()) back->PlaySound(sound, volume);
}

void Player::OnCreated() {
  // The clock's own default, not its current step: an earlier scene's bullet time has already
  // cut that, and cutting it again would slow the physics tenfold with every scene load.
  defaultFixedDeltaTime = GetEngine().Clock().DefaultFixedDeltaTime();
  SetSkinIndex(Prefs::Get(StoreKey::NowSkin));
  playerLayer = GetEngine().Physics().NameToLayer("Player");
  invincibleLayer = GetEngine().Physics().NameToLayer("Invincible");
  // Taken now as well as on the first frame: the play button may set the pose before then.
  TakeOwnComponents();
  // The waiting ball wears the chosen skin from the scene's first frame, not only from its
  // first pose change.
  if (animator) animator->SetInteger("SkinNum", skinIndex);
}

void Player::TakeOwnComponents() {
  spriteRenderer = Owner().GetComponent<SpriteRenderer>();
  rig = Owner().GetComponent<Rigidbody2D>();
  animator = Owner().GetComponent<Animator>();
}

void Player::OnFirstFrame() {
  cam = GetEngine().MainCamera();
  TakeOwnComponents();
  SetBullet(Prefs::Get(StoreKey::NowBall));
  if (!bulletTemplate && !bulletList.empty()) bulletTemplate = bulletList.front();
  ReadJumpUpgrade();
  Owner().SetLayer(playerLayer);
}

void Player::ReadJumpUpgrade() { jumpForce = static_cast<float>(Prefs::Get(StoreKey::Jump)) / 10 + 10; }

void Player::OnFrame() {
  if (!GameManager::InRun()) return;
  GameManager* gm = GameManager::Instance();
  const Vec3 position = GetTransform().Position();
  if (!GameManager::InBossScene() && gm)
    if (SceneObject* frame = gm->frame.Get()) frame->GetTransform().SetPosition({0, position.y, 0});

  const Input& input = GetEngine().GetInput();
  if (input.PointerPressed() && !IsPointerOverUI()) BeginAim(false);
  // A release before the first jump would waste a shot on the ground.
  if (input.PointerReleased() && isCompletedFirst && !IsPointerOverUI()) {
    isRotate = false;
    PlayerJump();
  }
  ReadControls(input.GetControls());
  if (isRotate) {
    MoveRotate();
  } else {
    resetTimer += GetEngine().Clock().DeltaTime();
    const float hold = actionType == ActionType::Hurt ? tuning.hurtPoseSeconds : tuning.shootPoseSeconds;
    if (resetTimer > hold) SetFly();
  }
  FirstJump();
}

void Player::BeginAim(bool byControls) {
  BulletTime();
  SetShootReady();
  isRotate = true;
  isAimByControls = byControls;
  // Each aim on keys or a stick starts straight down, the shot that climbs straight up.
  if (byControls) aimDirection = {0, -1};
}

bool Player::IsCharacterUnderUI() const {
  Camera* camera = cam.Get();
  if (!camera) return false;
  const Vec3 screen = camera->WorldToScreenPoint(GetTransform().Position());
  return !UiEventSystem::RaycastAll(GetEngine(), screen.xy()).empty();
}

void Player::ReadControls(const Controls& controls) {
  // Keys and pads have no pointer to test against the UI: the character's own place on screen
  // stands in for it, so a panel over the game (pause, a hint) keeps the aim from starting.
  if (controls.AimPressed() && !IsCharacterUnderUI()) BeginAim(true);
  if (controls.AimReleased() && isCompletedFirst && !IsCharacterUnderUI()) {
    isRotate = false;
    isAimByControls = false;
    PlayerJump();
  }
  // The pad went away mid-aim: nobody let go, so nothing fires.
  if (controls.AimCanceled() && isAimByControls) CancelAim();
}

void Player::CancelAim() {
  isRotate = false;
  isAimByControls = false;
  if (RunState* run = Run()) run->EndBulletTime();
  if (PlayerLine* line = playerLine.Get()) line->HideLine();
}

bool Player::IsPointerOverUI() const { return UiEventSystem::IsPointerOverUI(GetEngine()); }

void Player::BulletTime() {
  RunState* run = Run();
  if (!run || run->Bullets() < 1) return;
  run->BeginBulletTime();
  if (rig) {
    rig->SetKinematic(true);
    rig->SetVelocity({0, 0});
  }
  FrameClock& clock = GetEngine().Clock();
  clock.SetTimeScale(tuning.bulletTimeScale);
  // Physics keeps its step count per real second, so the slowed flight stays smooth.
  clock.SetFixedDeltaTime(defaultFixedDeltaTime * tuning.bulletTimeScale);
}

void Player::BulletTimeStop() {
  if (rig) rig->SetKinematic(false);
  GetEngine().Clock().SetTimeScale(1);
}

Vec3 Player::RecoilVector() const {
  const Quat r = Quat::FromEuler(GetTransform().Euler());
  const float force = jumpForce + addJumpForce;
  return r * Vec3{-force, tuning.recoilSideShare * force, 0};
}

void Player::PlayerJump() {
  const RunState* run = Run();
  if (!run || run->Bullets() <= 0 || !run->Running()) return;
  GetEngine().Clock().SetTimeScale(1);
  const Vec3 v = RecoilVector();
  if (rig) {
    rig->SetKinematic(false);
    rig->SetVelocity({rig->Velocity().x, 0});
    rig->SetAngularVelocity(0);
    rig->AddImpulse({v.x, v.y * jumpOffset});
  }
  Transform& t = GetTransform();
  t.SetLocalScale({-1, v.x < 0 ? -1.0f : 1.0f, 1});
  t.SetRight(v);
  Shoot();
}

void Player::Shoot() {
  RunState* run = Run();
  if (run) run->EndBulletTime();
  SetShoot();
  const Transform& t = GetTransform();
  // The muzzle has turned with the character, so the bullet leaves along the recoil's opposite.
  const Quat rotation = launcher ? Quat::FromEuler(launcher->GetTransform().Euler()) : t.Rotation();
  PoolManager::GetPreparedObject(bulletTemplate, t.Position(), rotation, t.LocalScale());
  if (run) run->SpendBullet();
  ++shotsThisAttempt;
}

void Player::SetShoot() {
  if (PlayerLine* line = playerLine.Get()) line->HideLine();
  resetTimer = 0;
  SetAction(ActionType::Shoot, shootList);
}

void Player::SetShootReady() {
  SetAction(ActionType::ShootReady, shootReadyList);
  const RunState* run = Run();
  if (run && run->Bullets() > 0)
    if (PlayerLine* line = playerLine.Get()) line->ShowLine();
}

void Player::MoveRotate() {
  Camera* camera = cam.Get();
  if (!camera) return;
  Transform& t = GetTransform();
  const Vec3 p = t.Position();
  if (isAimByControls) {
    aimDirection =
        GetEngine().GetInput().GetControls().SteerAim(aimDirection, GetEngine().Clock().UnscaledDeltaTime());
    mousePosition = {p.x + aimDirection.x, p.y + aimDirection.y, 0};
  } else {
    const Vec2 pointer = GetEngine().GetInput().PointerPosition();
    mousePosition = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
  }
  // Mirrored in y so that the sprite stays upright while aiming to the left.
  t.SetLocalScale({1, mousePosition.x < p.x ? -1.0f : 1.0f, 1});
  t.SetRight(Vec3{mousePosition.x - p.x, mousePosition.y - p.y, 0 - p.z}.Normalized());
}

void Player::FirstJump() {
  GoogleAdManager::HideBanner();  // on every running frame: no banner over a level in play
  if (isCompletedFirst) return;
  Play("FirstJump", 1);
  GetEngine().Clock().SetTimeScale(1);
  if (rig) {
    rig->SetKinematic(false);
    rig->AddImpulse({0, tuning.firstJumpImpulse});
  }
  if (GameManager* gm = GameManager::Instance()) gm->GameStart();
  isCompletedFirst = true;
  if (animator) animator->SetEnabled(false);
  SetFly();
}

void Player::SetReady() {
  isCompletedFirst = false;
  shotsThisAttempt = 0;
  // A new attempt owes nothing to the last one: a death while blinking or while aiming would
  // otherwise leave the character slipping past hazards, or slowed and turned to an old finger.
  isRotate = false;
  isInvincible = false;
  Owner().SetLayer(playerLayer);
  GetEngine().Clock().SetTimeScale(1);
  if (animator) animator->SetEnabled(false);
  if (spriteRenderer) spriteRenderer->SetEnabled(true);
  SetAction(ActionType::Ready, readyList);
  if (PlayerLine* line = playerLine.Get()) line->HideLine();
  Transform& t = GetTransform();
  t.SetRotation(Quat::Identity());
  t.SetLocalScale({1, 1, 1});
  if (rig) {
    rig->SetConstraints(Constraints::None);
    rig->SetKinematic(true);
  }
  Owner().SetActive(true);
}

void Player::SetFly() { SetAction(ActionType::Fly, flyList); }

void Player::SetKinematic() {
  if (rig) {
    rig->SetKinematic(true);
    rig->SetVelocity({0, 0});
    rig->SetConstraints(Constraints::FreezeRotation);
  }
  Transform& t = GetTransform();
  t.SetLocalScale({1, 1, 1});
  t.SetRotation(Quat::Identity());
  if (spriteRenderer) spriteRenderer->SetEnabled(true);
}

void Player::SetIdle() {
  if (rig) {
    rig->SetVelocity({0, 0});
    rig->SetConstraints(Constraints::FreezeRotation);
  }
  if (animator) {
    animator->SetInteger("SkinNum", skinIndex);
    animator->SetEnabled(true);
  }
  Transform& t = GetTransform();
  t.SetLocalScale({1, 1, 1});
  t.SetRotation(Quat::Identity());
  if (spriteRenderer) spriteRenderer->SetEnabled(true);
  actionType = ActionType::Idle;
}

void Player::JumpUp(float force) {
  if (rig) rig->SetVelocity({rig->Velocity().x, 0});
  GetTransform().SetRotation(Quat::Identity());
  if (rig) rig->AddImpulse({0, force});
}

void Player::SetBullet(int index) {
  if (index >= 0 && static_cast<size_t>(index) < bulletList.size()) bulletTemplate = bulletList[index];
}

void Player::SetSkin(int index) {
  SetSkinIndex(index);
  SetIdle();
}

void Player::SetSkinIndex(int index) {
  // A stored skin beyond the configured ones (a damaged store, a skin since removed) is the
  // first skin, for the sprite lists and the idle animation alike.
  const bool known = index >= 0 && static_cast<size_t>(index) < readyList.size();
  skinIndex = known || readyList.empty() ? index : 0;
}

void Player::ShowSprite(const std::vector<Sprite>& list) {
  if (!spriteRenderer || list.empty()) return;
  // A stored skin beyond the configured sprites falls back to the first skin.
  const size_t i = skinIndex >= 0 && static_cast<size_t>(skinIndex) < list.size() ? skinIndex : 0;
  spriteRenderer->sprite = list[i];
}

void Player::SetAction(ActionType action, const std::vector<Sprite>& list) {
  ShowSprite(list);
  actionType = action;
}

}  // namespace upshot
