#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "level/bat.h"
#include "level/box.h"
#include "level/gear.h"
#include "level/gold.h"
#include "level/obstacle.h"
#include "level/obstacle_manager.h"
#include "level/spring.h"
#include "platform/box_collider_2d.h"
#include "platform/camera.h"
#include "platform/circle_collider_2d.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics_world.h"
#include "platform/rect_transform.h"
#include "platform/rigidbody_2d.h"
#include "platform/scene_object.h"
#include "platform/ui_button.h"
#include "platform/ui_event_system.h"
#include "run/game_manager.h"
#include "run/magma.h"
#include "run/player.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"

// The settlements are still to come; until their headers exist the pilot has nothing to press
// after a run and simply waits.
#if __has_include("screens/ui_success_settle_panel.h")
#include "screens/ui_success_settle_panel.h"
#define UPSHOT_PILOT_HAS_SUCCESS_PANEL 1
#endif
#if __has_include("screens/ui_fail_settle_panel.h")
#include "screens/ui_fail_settle_panel.h"
#define UPSHOT_PILOT_HAS_FAIL_PANEL 1
#endif

namespace upshot {
namespace {

// --- The pilot's tuning ----------------------------------------------------------------------
// Frames are the backend's frames (1/60 s of real time); distances are world units.

constexpr uint64_t kTapInterval = 30;   ///< frames between two taps on the screens around a run
constexpr uint64_t kHoldFrames = 4;     ///< frames the pointer stays down to aim
constexpr uint64_t kShotGap = 8;        ///< frames from a release to the next press at the least
constexpr float kApexSpeed = 0.4f;      ///< vertical speed at or below which the flight tops out
constexpr float kMagmaAlarm = 5;        ///< this close above the magma it fires at once
constexpr float kMagmaAlarmSpeed = 3;   ///< ... unless it is already rising faster than this
constexpr int kRestBullets = 2;         ///< with this few bullets it waits on a block ...
constexpr float kRestMargin = 12;       ///< ... while the magma is at least this far below
constexpr uint64_t kRestFrames = 10;    ///< standing still this long counts as resting
constexpr float kRestSpeed = 0.05f;     ///< slower than this counts as standing still

constexpr float kRecoilLowest = 30;     ///< recoil directions tried, degrees from +x ...
constexpr float kRecoilHighest = 150;   ///< ... up to this ...
constexpr float kRecoilStep = 5;        ///< ... in these steps
constexpr float kAimReach = 3.5f;       ///< the pointer's distance from the character
constexpr float kScreenMargin = 12;     ///< pixels the pointer keeps from the screen's edges
constexpr float kFlightSeconds = 1.2f;  ///< how far ahead a flight is simulated
constexpr float kFlightStep = 1.0f / 60;
constexpr float kBulletReach = 30;      ///< a bullet's useful range
constexpr float kBulletRadius = 0.24f;
constexpr float kSurveyAbove = 14;      ///< objects further than this above or below are ignored
constexpr float kSurveyBelow = 10;

// Scores, in world units of height gained (a bullet is worth about one recoil's climb).
constexpr float kBulletWorth = 4;
constexpr float kGoldBonus = 1;         ///< coins on top of the bullet back
constexpr float kBoxBonus = 2;          ///< a buff on top of the bullet back
constexpr float kSpringBonus = 8;       ///< a spring throws the character up wherever it is
constexpr float kHazardKillBonus = 2;   ///< a gear or bat gone, on top of the bullet back
constexpr float kBreakBonus = 0.5f;     ///< a block out of the way
constexpr float kHazardPenalty = 25;    ///< flying into a gear or a bat
constexpr float kTiltPenalty = 0.02f;   ///< per degree away from straight up
constexpr float kEdgeX = 6;             ///< flights ending further out than this ...
constexpr float kEdgePenalty = 0.5f;    ///< ... lose this per unit beyond it

bool Shown(const SceneObject* o) { return o && o->ActiveInHierarchy(); }

Vec2 FromDegrees(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)}; }

/// The object's collider as an axis-aligned box (rotated boxes by their bounds).
bool Bounds(const SceneObject& o, Vec2& centre, Vec2& half) {
  const Transform& t = o.GetTransform();
  const Vec3 scale = t.LossyScale();
  centre = t.Position().xy();
  if (const auto* box = o.GetComponent<BoxCollider2D>()) {
    const Vec2 h{box->Size().x * std::abs(scale.x) / 2, box->Size().y * std::abs(scale.y) / 2};
    const float a = t.Euler().z * kDegToRad;
    const float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    half = {c * h.x + s * h.y, s * h.x + c * h.y};
    centre += box->Offset();
    return true;
  }
  if (const auto* circle = o.GetComponent<CircleCollider2D>()) {
    const float r = circle->Radius() * std::max(std::abs(scale.x), std::abs(scale.y));
    half = {r, r};
    centre += circle->Offset();
    return true;
  }
  return false;
}

bool IsHazard(const SceneObject& o) { return o.GetComponent<Gear>() || o.GetComponent<Bat>(); }

/// What the object means to the character, by the component that decides its behaviour.
bool KindOf(const SceneObject& o, int& kind) {
  enum { Solid, Breakable, Gold_, Box_, Spring_, Hazard };
  if (o.GetComponent<Gold>()) kind = o.GetComponent<Gold>()->isDestroy ? Gold_ : Solid;
  else if (o.GetComponent<Box>()) kind = Box_;
  else if (o.GetComponent<Spring>()) kind = Spring_;
  else if (IsHazard(o)) kind = Hazard;
  else if (const auto* block = o.GetComponent<Obstacle>()) kind = block->isDestroy ? Breakable : Solid;
  else if (o.GetComponent<BoxCollider2D>() || o.GetComponent<CircleCollider2D>()) kind = Solid;  // steel, baffles, walls
  else return false;
  return true;
}

/// Where a ray from `from` along unit `d` enters the box, or a negative number if it misses.
float RayHit(Vec2 from, Vec2 d, Vec2 centre, Vec2 half) {
  float enter = 0, leave = 1e9f;
  const float o[2] = {from.x - centre.x, from.y - centre.y};
  const float dir[2] = {d.x, d.y};
  const float h[2] = {half.x, half.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(dir[axis]) < 1e-6f) {
      if (std::abs(o[axis]) > h[axis]) return -1;
      continue;
    }
    float a = (-h[axis] - o[axis]) / dir[axis], b = (h[axis] - o[axis]) / dir[axis];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return -1;
  }
  return enter;
}

bool Overlaps(Vec2 p, float radius, Vec2 centre, Vec2 half) {
  return std::abs(p.x - centre.x) < half.x + radius && std::abs(p.y - centre.y) < half.y + radius;
}

}  // namespace

// --- Frame by frame ----------------------------------------------------------------------------

void Autopilot::Feed(Engine& engine) {
  GameManager* game = engine.FindComponent<GameManager>();
  if (!game) return;  // a scene without a run: nothing to play
  Player* player = game->player.Get();
  Report(engine, player);
  if (Navigate(engine)) return;
  UIMrg* mrg = game->uIMrg.Get();
  UIMainPanel* hud = mrg ? mrg->uIMainPanel.Get() : nullptr;
  if (GameManager::isStart && player && hud && Shown(&player->Owner())) Climb(engine, *player, *hud);
}

void Autopilot::Report(Engine& engine, const Player* player) {
  const uint64_t frame = engine.Clock().FrameCount();
  if (GameManager::isStart && !wasRunning_) runStart_ = frame;
  if (!GameManager::isStart && wasRunning_) {
    const bool won = player && Shown(&player->Owner());
    const uint64_t frames = frame - runStart_;
    Log::Info("pilot: level {} {} after {} frames ({:.1f} s of game time)", GameManager::mapLevel,
              won ? "won" : "lost", frames, engine.Clock().Time());
    phase_ = Phase::Idle;
  }
  wasRunning_ = GameManager::isStart;
}

// --- The screens around a run ----------------------------------------------------------------

bool Autopilot::Navigate(Engine& engine) {
  if (GameManager::isStart) return false;
  const uint64_t frame = engine.Clock().FrameCount();
  if (frame - lastTap_ < kTapInterval && lastTap_ != 0) return true;
  return TapPlay(engine) || DismissHint(engine) || TakeNextLevel(engine) || RestartAfterDeath(engine) || true;
}

bool Autopilot::TapPlay(Engine& engine) {
  GameManager* game = engine.FindComponent<GameManager>();
  UiButton* play = game ? game->startBtn.Get() : nullptr;
  return play && play->interactable && Tap(engine, play->Owner());
}

bool Autopilot::DismissHint(Engine& engine) {
  GameManager* game = engine.FindComponent<GameManager>();
  UIMrg* mrg = game ? game->uIMrg.Get() : nullptr;
  UIMainPanel* hud = mrg ? mrg->uIMainPanel.Get() : nullptr;
  SceneObject* hint = hud ? hud->firstJump.Get() : nullptr;
  return hint && Tap(engine, *hint);
}

bool Autopilot::TakeNextLevel([[maybe_unused]] Engine& engine) {
#ifdef UPSHOT_PILOT_HAS_SUCCESS_PANEL
  GameManager* game = engine.FindComponent<GameManager>();
  UIMrg* mrg = game ? game->uIMrg.Get() : nullptr;
  if (auto* panel = mrg ? mrg->uISuccessSettlePanel.Get() : nullptr)
    return TapButtonIn(engine, panel->Owner(), "Next");
#endif
  return false;
}

bool Autopilot::RestartAfterDeath([[maybe_unused]] Engine& engine) {
#ifdef UPSHOT_PILOT_HAS_FAIL_PANEL
  GameManager* game = engine.FindComponent<GameManager>();
  UIMrg* mrg = game ? game->uIMrg.Get() : nullptr;
  if (auto* panel = mrg ? mrg->uIFailSettlePanel.Get() : nullptr)
    return TapButtonIn(engine, panel->Owner(), "Restart");
#endif
  return false;
}

bool Autopilot::TapButtonIn(Engine& engine, const SceneObject& panel, const char* nameFragment) {
  if (!Shown(&panel)) return false;
  if (const auto* button = panel.GetComponent<UiButton>();
      button && button->interactable && panel.Name().find(nameFragment) != std::string::npos)
    return Tap(engine, panel);
  for (const SceneObject* child : panel.Children())
    if (child && TapButtonIn(engine, *child, nameFragment)) return true;
  return false;
}

bool Autopilot::Tap(Engine& engine, const SceneObject& target) {
  const auto* rect = target.GetComponent<RectTransform>();
  if (!rect || !Shown(&target)) return false;
  const Vec2 centre = rect->ScreenRect().Center();
  // Down and up in one frame: the event system sees a whole tap on this spot.
  engine.GetInput().PointerDown(centre);
  engine.GetInput().PointerUp(centre);
  lastTap_ = engine.Clock().FrameCount();
  if (lastTap_ == 0) lastTap_ = 1;  // 0 means "never"
  return true;
}

// --- Climbing ----------------------------------------------------------------------------------

void Autopilot::Climb(Engine& engine, Player& player, const UIMainPanel& hud) {
  const uint64_t frame = engine.Clock().FrameCount();
  Input& input = engine.GetInput();
  if (phase_ == Phase::Aiming) {
    // Follow the camera, which may still drift, so the pointer stays on the same world point.
    Camera* camera = engine.MainCamera();
    const Vec2 screen = camera ? camera->WorldToScreenPoint(aimAt_).xy() : Vec2{};
    if (frame - phaseFrame_ < kHoldFrames) {
      input.PointerMove(screen);
    } else {
      input.PointerUp(screen);
      phase_ = Phase::Idle;
      lastRelease_ = frame;
    }
    return;
  }
  if (!ReadyToShoot(player, hud, frame)) return;
  Survey(player);
  const Shot shot = ChooseShot(engine, player);
  if (shot.score <= -1e8f) return;
  Camera* camera = engine.MainCamera();
  if (!camera) return;
  aimAt_ = camera->ScreenToWorldPoint({shot.pointer.x, shot.pointer.y, 0}).xy();
  input.PointerDown(shot.pointer);
  phase_ = Phase::Aiming;
  phaseFrame_ = frame;
}

bool Autopilot::ReadyToShoot(const Player& player, const UIMainPanel& hud, uint64_t frame) const {
  if (!player.isCompletedFirst || player.isRotate || hud.bulletCount < 1 || !player.rig) return false;
  if (frame - lastRelease_ < kShotGap) return false;
  const Vec2 v = player.rig->Velocity();
  const float y = player.GetTransform().Position().y;
  const float aboveMagma = y - MagmaSurface();
  if (aboveMagma < kMagmaAlarm && v.y < kMagmaAlarmSpeed) return true;
  const bool still = v.Length() < kRestSpeed;
  auto& self = const_cast<Autopilot&>(*this);
  if (!still) self.restingSince_ = 0;
  else if (self.restingSince_ == 0) self.restingSince_ = frame;
  // Standing on a block with the last bullets and the magma far off: let a bullet come back.
  if (still && hud.bulletCount <= kRestBullets && aboveMagma > kRestMargin) return false;
  return v.y <= kApexSpeed;
}

float Autopilot::MagmaSurface() const {
  // The magma object's origin is its surface; without one nothing rises.
  GameManager* game = GameManager::Instance();
  Magma* magma = game ? game->magma.Get() : nullptr;
  return magma ? magma->GetTransform().Position().y : -1e9f;
}

void Autopilot::Survey(const Player& player) {
  seen_.clear();
  const float y = player.GetTransform().Position().y;
  auto look = [&](const SceneObject& o) {
    int kind = 0;
    Seen s;
    if (!Shown(&o) || !KindOf(o, kind) || !Bounds(o, s.centre, s.half)) return;
    if (s.centre.y - s.half.y > y + kSurveyAbove || s.centre.y + s.half.y < y - kSurveyBelow) return;
    s.kind = static_cast<Kind>(kind);
    seen_.push_back(s);
  };
  if (ObstacleManager* level = ObstacleManager::Instance())
    for (const Ref<SceneObject>& o : level->tempList)
      if (o) look(*o);
  // The side walls ride on the game manager's frame object.
  if (GameManager* game = GameManager::Instance())
    if (const SceneObject* frame = game->frame.Get())
      for (const SceneObject* wall : frame->Children())
        if (wall) look(*wall);
}

Autopilot::Shot Autopilot::ChooseShot(Engine& engine, const Player& player) const {
  Shot best;
  for (float a = kRecoilLowest; a <= kRecoilHighest + 1e-3f; a += kRecoilStep) {
    Vec2 pointer;
    if (!PointerFor(engine, player, a, pointer)) continue;
    const float score = Score(player, a);
    if (score > best.score) best = {a, score, pointer};
  }
  return best;
}

bool Autopilot::PointerFor(Engine& engine, const Player& player, float recoilDegrees, Vec2& screen) const {
  Camera* camera = engine.MainCamera();
  if (!camera) return false;
  // The recoil leaves at a fixed turn from the aim: R(aim) applied to (-1, side share).
  const float turn = std::atan2(player.tuning.recoilSideShare, -1.0f) * kRadToDeg;
  const Vec2 aim = FromDegrees(recoilDegrees - turn);
  const Vec2 size = engine.ScreenSize();
  for (float reach : {kAimReach, kAimReach * 0.5f}) {
    const Vec3 world = player.GetTransform().Position() + Vec3(aim * reach);
    screen = camera->WorldToScreenPoint(world).xy();
    const bool onScreen = screen.x > kScreenMargin && screen.x < size.x - kScreenMargin &&
                          screen.y > kScreenMargin && screen.y < size.y - kScreenMargin;
    if (onScreen && UiEventSystem::RaycastAll(engine, screen).empty()) return true;
  }
  return false;
}

float Autopilot::Score(const Player& player, float recoilDegrees) const {
  const Rigidbody2D& body = *player.rig;
  const Vec2 from = player.GetTransform().Position().xy();
  const float force = (player.jumpForce + player.addJumpForce) / body.Mass();
  const Vec2 d = FromDegrees(recoilDegrees);
  const Vec2 velocity{d.x * force, d.y * force * player.jumpOffset};
  const Vec2 gravity = Engine::Current()->Physics().Gravity() * body.GravityScale();
  const auto* circle = player.Owner().GetComponent<CircleCollider2D>();
  const float radius = circle ? circle->Radius() : 0.5f;

  const Flight flight = Fly(from, velocity, gravity, body.LinearDrag(), radius);
  float score = flight.end.y - from.y;
  score -= std::abs(recoilDegrees - 90) * kTiltPenalty;
  if (std::abs(flight.end.x) > kEdgeX) score -= (std::abs(flight.end.x) - kEdgeX) * kEdgePenalty;
  if (flight.hit) {
    switch (flight.hit->kind) {
      case Kind::Hazard: score -= kHazardPenalty; break;
      case Kind::Spring: score += kSpringBonus; break;
      case Kind::Box: score += kBulletWorth + kBoxBonus; break;
      case Kind::Gold: score += kGoldBonus; break;
      default: break;
    }
  }
  // Near the magma only height counts.
  if (from.y - MagmaSurface() < kMagmaAlarm) return score;
  if (const Seen* target = BulletTarget(from, -d)) {
    switch (target->kind) {
      case Kind::Gold: score += kBulletWorth + kGoldBonus; break;
      case Kind::Box: score += kBulletWorth + kBoxBonus; break;
      case Kind::Spring: score += kBulletWorth + kSpringBonus; break;
      case Kind::Hazard: score += kBulletWorth + kHazardKillBonus; break;
      case Kind::Breakable: score += kBreakBonus; break;
      case Kind::Solid: break;
    }
  }
  return score;
}

Autopilot::Flight Autopilot::Fly(Vec2 from, Vec2 velocity, Vec2 gravity, float drag, float radius) const {
  Flight flight{from, nullptr};
  Vec2 p = from, v = velocity;
  for (float t = 0; t < kFlightSeconds; t += kFlightStep) {
    // Box2D's order: gravity, then drag, then the move.
    v += gravity * kFlightStep;
    v = v * (1.0f / (1.0f + kFlightStep * drag));
    p += v * kFlightStep;
    for (const Seen& s : seen_) {
      if (Overlaps(p, radius, s.centre, s.half)) {
        flight.hit = &s;
        return flight;
      }
    }
    flight.end = p;
    if (v.y <= 0) break;
  }
  return flight;
}

const Autopilot::Seen* Autopilot::BulletTarget(Vec2 from, Vec2 direction) const {
  const Seen* nearest = nullptr;
  float nearestAt = kBulletReach;
  for (const Seen& s : seen_) {
    const Vec2 half{s.half.x + kBulletRadius, s.half.y + kBulletRadius};
    const float at = RayHit(from, direction, s.centre, half);
    if (at > 0 && at < nearestAt) {
      nearestAt = at;
      nearest = &s;
    }
  }
  return nearest;
}

}  // namespace upshot
