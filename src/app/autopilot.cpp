#include "app/autopilot.h"

#include "app/pilot_tuning.h"
#include "foundation/wallet.h"
#include "level/bat.h"
#include "level/boss.h"
#include "level/boss_drop.h"
#include "level/boss_trap.h"
#include "level/obstacle_manager.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_event_system.h"
#include "progression/day.h"
#include "progression/upgrade.h"
#include "run/game_manager.h"
#include "run/magma.h"
#include "run/player.h"
#include "scenes/main_tuning.h"
#include "scenes/ui/ui_names.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_success_settle_panel.h"

#include <algorithm>
#include <cmath>

namespace upshot {
namespace {

namespace P = pilot_tuning;
using Kind = PilotWorld::Kind;

bool Shown(const SceneObject* o) { return o && o->ActiveInHierarchy(); }

Vec2 FromDegrees(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)}; }

/// What touching the thing with the character's body is worth beyond the height.
float TouchWorth(Kind kind) {
  switch (kind) {
    case Kind::Hazard:
      return -P::kHazardPenalty;
    case Kind::Spring:
      return P::kSpringBonus;
    case Kind::Box:
      return P::kBulletWorth + P::kBoxBonus;
    case Kind::Gold:
      return P::kGoldBonus;
    case Kind::Breakable:
    case Kind::Solid:
      return 0;
  }
  return 0;
}

/// What hitting the thing with the bullet is worth.
float ShotWorth(Kind kind) {
  switch (kind) {
    case Kind::Gold:
      return P::kBulletWorth + P::kGoldBonus;
    case Kind::Box:
      return P::kBulletWorth + P::kBoxBonus;
    case Kind::Spring:
      return P::kBulletWorth + P::kSpringBonus;
    case Kind::Hazard:
      return P::kBulletWorth + P::kHazardKillBonus;
    case Kind::Breakable:
      return P::kBreakBonus;
    case Kind::Solid:
      return 0;
  }
  return 0;
}

}  // namespace

// --- Frame by frame ----------------------------------------------------------------------------

void Autopilot::Feed(Engine& engine) {
  if (!game_) game_ = engine.FindComponent<GameManager>();
  GameManager* game = game_.Get();
  if (!game) return;  // a scene without a run: nothing to play
  Player* player = game->player.Get();
  Report(engine, player);
  if (leaving_ && !GameManager::InRun()) return;
  if (CloseAdvert(engine)) return;
  if (Navigate(engine)) return;
  UIMrg* mrg = UIMrg::Existing();
  UIMainPanel* hud = mrg ? mrg->Get<UIMainPanel>() : nullptr;
  if (!player || !hud || !Shown(&player->Owner())) return;
  if (FightBoss(engine, *player, *hud)) return;
  Climb(engine, *player, *hud);
}

void Autopilot::Report(Engine& engine, const Player* player) {
  const uint64_t frame = engine.Clock().FrameCount();
  if (!GameManager::InRun() && wasRunning_) {
    const bool won = player && Shown(&player->Owner());
    Log::Info("pilot: level {} {} after {} frames ({:.1f} s of game time, magma {:.1f} below at the closest)",
              GameManager::Level(), won ? "won" : "lost", frame - runStart_,
              engine.Clock().Time() - runStartTime_, closestMagma_);
    phase_ = Phase::Idle;
  }
  if (GameManager::InRun() && !wasRunning_) {
    // scripts/balance stops a process here once it has played its levels: by now the coins of
    // the last win are banked and the upgrades they bought are stored.
    Log::Info("pilot: level {} begins", GameManager::Level());
    doubleTried_ = false;
    runStart_ = frame;
    runStartTime_ = engine.Clock().Time();
    closestMagma_ = 1e9f;
  }
  // The first jump starts from just above the magma; count from when the run is under way.
  if (GameManager::InRun() && player && frame - runStart_ > P::kSettleFrames)
    closestMagma_ = std::min(closestMagma_, player->GetTransform().Position().y - MagmaSurface());
  wasRunning_ = GameManager::InRun();
}

// --- The screens around a run ----------------------------------------------------------------

bool Autopilot::CloseAdvert(Engine& engine) {
  auto* network = dynamic_cast<SimulatedAdsSdk*>(engine.GetServices().overlay);
  if (!network || !network->Overlay().CountdownOver()) return false;
  Vec2 min, size;
  AdOverlay::CloseButton(engine.ScreenSize(), min, size);
  const Vec2 centre = min + size * 0.5f;
  engine.GetInput().PointerDown(centre);
  engine.GetInput().PointerUp(centre);
  return true;
}

bool Autopilot::Navigate(Engine& engine) {
  if (GameManager::InRun()) return false;
  // Between runs only the screens matter; spaced taps let each screen settle first.
  const uint64_t frame = engine.Clock().FrameCount();
  if (lastTap_ != 0 && frame - lastTap_ < P::kTapInterval) return true;
  // The hint first: a start screen that slides away may still show its play button meanwhile.
  // After a victory the next level, after a defeat the same level again, as a player would.
  // The box is claimed by advert, or skipped.
  if (!DismissHint(engine) && !TakeSignIn(engine) && !OpenBox(engine) && !TakeDouble(engine) &&
      !GoHomeToUpgrade(engine) && !TapVictoryButton(engine, ui_names::kSuccessNextButton) &&
      !TapButton(engine, ui_names::kFailRestartButton) && !BuyUpgrades(engine) && !PlayDaily(engine))
    TapButton(engine, ui_names::kPlayButton);
  return true;
}

namespace {

/// The upgrade entries of the start screen, in list order.
std::vector<const Upgrade*> UpgradeEntries(Engine& engine) {
  std::vector<const Upgrade*> entries;
  SceneObject* list = engine.ActiveScene() ? engine.ActiveScene()->Find(ui_names::kUpgradeList) : nullptr;
  if (list)
    for (SceneObject* entry : list->Children())
      if (const Upgrade* u = entry->GetComponent<Upgrade>()) entries.push_back(u);
  return entries;
}

/// The cheapest step that `coins` buy, or none.
const Upgrade* CheapestAffordable(const std::vector<const Upgrade*>& entries, long long coins) {
  const Upgrade* best = nullptr;
  for (const Upgrade* u : entries)
    if (!u->IsMaxLevel() && u->price <= coins && (!best || u->price < best->price)) best = u;
  return best;
}

}  // namespace

bool Autopilot::PlayDaily(Engine& engine) {
  return P::PlaysDaily() &&
         (TapButton(engine, ui_names::kDailyClimb) || TapButton(engine, ui_names::kDailyButton));
}

bool Autopilot::GoHomeToUpgrade(Engine& engine) {
  if (!P::BuysUpgrades()) return false;
  const long long coins = static_cast<long long>(Wallet::Coins()) + (game_ ? game_->run.Coins() : 0);
  return CheapestAffordable(UpgradeEntries(engine), coins) && TapButton(engine, ui_names::kSuccessHomeButton);
}

bool Autopilot::BuyUpgrades(Engine& engine) {
  if (!P::BuysUpgrades()) return false;
  Scene* scene = engine.ActiveScene();
  SceneObject* play = scene ? scene->Find(ui_names::kPlayButton) : nullptr;
  if (!Shown(play)) return false;  // the start screen is not in yet
  const Upgrade* step = CheapestAffordable(UpgradeEntries(engine), Wallet::Coins());
  const bool open = Shown(scene->Find(ui_names::kUpgradePanel));
  if (open && step) {
    SceneObject* button = scene->Find(std::string(ui_names::kUpgradeList) + "/" + step->Owner().Name() + "/" +
                                      std::string(ui_names::kUpgradeBuyButton));
    return button && Tap(engine, *button);
  }
  // Open the upgrades to buy, or close them when nothing more is affordable.
  return (open || step) && TapButton(engine, ui_names::kUpgradeButton);
}

bool Autopilot::TakeSignIn(Engine& engine) {
  // The day's sign-in opens over the start screen: take what is due, then close it.
  Scene* scene = engine.ActiveScene();
  SceneObject* panel = scene ? scene->Find(ui_names::kSignInPanel) : nullptr;
  if (!Shown(panel)) return false;
  if (SceneObject* box = scene->Find(ui_names::kSignInBoxClaim); Shown(box)) return Tap(engine, *box);
  if (SceneObject* days = scene->Find(ui_names::kSignInDays))
    for (SceneObject* entry : days->Children())
      if (const Day* day = entry->GetComponent<Day>();
          day && day->isToday && day->button && day->button->interactable)
        return Tap(engine, *entry);
  SceneObject* close = scene->Find(ui_names::kSignInClose);
  return close && Tap(engine, *close);
}
bool Autopilot::OpenBox(Engine& engine) {
  SceneObject* skip = engine.ActiveScene() ? engine.ActiveScene()->Find(ui_names::kOpenBoxSkip) : nullptr;
  if (!Shown(skip)) return false;
  const uint64_t frame = engine.Clock().FrameCount();
  // The prize grows before its advert button shows: look at it a moment first.
  if (boxSeenAt_ == 0) boxSeenAt_ = frame;
  if (frame - boxSeenAt_ < P::kBoxLookFrames) return true;
  // Claim by advert once, when one is ready; skip if it brought nothing after a fair wait.
  if (boxClaimedAt_ == 0) {
    for (std::string_view path : {ui_names::kOpenBoxClaim, ui_names::kOpenBoxCoinClaim}) {
      SceneObject* claim = engine.ActiveScene()->Find(path);
      const auto* button = claim ? claim->GetComponent<UiButton>() : nullptr;
      if (Shown(claim) && button && button->interactable && Tap(engine, *claim)) {
        boxClaimedAt_ = frame;
        return true;
      }
    }
  } else if (frame - boxClaimedAt_ < P::kAdvertWait) {
    return true;
  }
  return Tap(engine, *skip);
}

bool Autopilot::TakeDouble(Engine& engine) {
  if (!P::TakesDouble() || doubleTried_) return false;
  // An advert that grants nothing leaves the next level.
  if (!TapVictoryButton(engine, ui_names::kSuccessDoubleButton)) return false;
  doubleTried_ = true;
  return true;
}

bool Autopilot::TapVictoryButton(Engine& engine, std::string_view path) {
  UIMrg* mrg = game_ ? UIMrg::Existing() : nullptr;
  const UISuccessSettlePanel* victory = mrg ? mrg->Get<UISuccessSettlePanel>() : nullptr;
  // Pressed once the settlement takes presses, as a person waits for its window: while the
  // window pops in, its buttons sit shrunk together and a tap meant for one lands on another.
  return victory && victory->IsOpen() && TapButton(engine, path);
}

bool Autopilot::TapButton(Engine& engine, std::string_view path) {
  // The pilot finds the screens' buttons by the same paths as a scripted tap.
  SceneObject* target = engine.ActiveScene() ? engine.ActiveScene()->Find(path) : nullptr;
  const auto* button = target ? target->GetComponent<UiButton>() : nullptr;
  return button && button->interactable && Tap(engine, *target);
}

bool Autopilot::DismissHint(Engine& engine) {
  SceneObject* hint = engine.ActiveScene() ? engine.ActiveScene()->Find(ui_names::kFirstJump) : nullptr;
  return hint && Tap(engine, *hint);
}

bool Autopilot::Tap(Engine& engine, const SceneObject& target) {
  const auto* rect = target.GetComponent<RectTransform>();
  if (!rect || !Shown(&target)) return false;
  const Vec2 centre = rect->ScreenRect().Center();
  // Down and up in one frame: the event system sees a whole tap on this spot.
  engine.GetInput().PointerDown(centre);
  engine.GetInput().PointerUp(centre);
  lastTap_ = std::max<uint64_t>(engine.Clock().FrameCount(), 1);
  return true;
}

// --- The boss fight ---------------------------------------------------------------------------

bool Autopilot::FightBoss(Engine& engine, Player& player, const UIMainPanel& hud) {
  if (!GameManager::InBossScene()) return false;
  if (!boss_) boss_ = engine.FindComponent<Boss>();
  const uint64_t frame = engine.Clock().FrameCount();
  if (phase_ == Phase::Aiming) {
    HoldAim(engine, frame);
    return true;
  }
  const Boss* boss = boss_.Get();
  if (!boss || !Shown(&boss->Owner())) return true;  // beaten: the box and the settlement follow
  WatchBoss(engine, *boss);
  if (!player.isCompletedFirst || player.isRotate || hud.BulletCount() < 1) return true;
  if (frame - lastRelease_ < P::ShotGap()) return true;
  Vec3 target;
  if (!BossTarget(engine, player, hud, *boss, target)) return true;
  Camera* camera = engine.MainCamera();
  if (!camera) return true;
  // A point a little way toward the target keeps the pointer on screen; the aim only needs the
  // direction.
  const Vec3 from = player.GetTransform().Position();
  const Vec2 toward = (target - from).xy();
  const float distance = toward.Length();
  if (distance <= 0) return true;
  aimAt_ = from + Vec3(toward * (std::min(distance, P::kBossAimReach) / distance));
  const Vec2 pointer = camera->WorldToScreenPoint(aimAt_).xy();
  if (!UiEventSystem::RaycastAll(engine, pointer).empty()) return true;  // over a button: no aim
  engine.GetInput().PointerDown(pointer);
  phase_ = Phase::Aiming;
  phaseFrame_ = frame;
  return true;
}

void Autopilot::WatchBoss(Engine& engine, const Boss& boss) {
  const Vec2 at = boss.GetTransform().Position().xy();
  const float dt = engine.Clock().DeltaTime();
  if (bossSeen_ && dt > 0) bossVelocity_ = bossVelocity_ * 0.7f + (at - bossLast_) * (0.3f / dt);
  bossLast_ = at;
  bossSeen_ = true;
}

bool Autopilot::BossTarget(Engine& engine, const Player& player, const UIMainPanel& hud, const Boss& boss,
                           Vec3& target) const {
  const Vec3 at = player.GetTransform().Position();
  float nearest = P::kTrapWatch;
  bool found = false;
  // Short of bullets or health, a shot at the matching drop picks it up: the first one wanted.
  const bool lowBullets = hud.BulletCount() <= P::kBossLowBullets;
  const bool hurt = game_ && game_->run.Health() < game_->run.MaxHealth();
  const BossDrop* wanted = nullptr;
  // One walk of the traps and drops in play finds both, the nearest trap coming close first.
  engine.ForEachInRoster(Engine::kTargetRoster, [&](Component& c) {
    if (c.Owner().IsPendingDestroy()) return;
    if (const BossTrap* trap = Engine::As<BossTrap>(c)) {
      const Vec3 p = trap->GetTransform().Position();
      const float d = (p - at).xy().Length();
      if (d < nearest) {
        nearest = d;
        target = p;
        found = true;
      }
    } else if (const BossDrop* drop = wanted ? nullptr : Engine::As<BossDrop>(c)) {
      if ((drop->kind == BossDrop::Kind::Bullets && lowBullets) ||
          (drop->kind == BossDrop::Kind::Health && hurt))
        wanted = drop;
    }
  });
  if (found) return true;
  if (wanted) {
    target = wanted->GetTransform().Position();
    return true;
  }
  const Vec3 b = boss.GetTransform().Position();
  const float distance = (b - at).xy().Length();
  if (!boss.isIdle) {
    if (distance > P::kBossDodge) return false;
    // Too close to hurt it: a shot away from open room throws the character into it, up and to
    // the far side of the boss.
    const Vec3 room{b.x > 0 ? -P::kDodgeToX : P::kDodgeToX, P::kDodgeToY, 0};
    target = at - (room - at);
    return true;
  }
  if (hud.BulletCount() <= P::kBossLowBullets && distance > P::kBossSureRange) return false;
  // Lead it by the bullet's flight time.
  const Vec2 lead = bossVelocity_ * (distance / main_tuning::kBulletSpeed);
  target = b + Vec3{lead.x, lead.y, 0};
  return true;
}

// --- Climbing ----------------------------------------------------------------------------------

void Autopilot::Climb(Engine& engine, Player& player, const UIMainPanel& hud) {
  const uint64_t frame = engine.Clock().FrameCount();
  if (phase_ == Phase::Aiming) {
    HoldAim(engine, frame);
    return;
  }
  Camera* camera = engine.MainCamera();
  if (!camera || !ReadyToShoot(player, hud, frame)) return;
  Survey(player);
  const Launch launch = LaunchOf(engine, player);
  const Shot shot = ChooseShot(engine, player, launch);
  if (shot.score <= Shot{}.score) return;  // no spot for the pointer in any direction
  // Nothing worth a bullet (boxed in under a block, say): the picture changes as it falls.
  if (shot.score < P::kWorthwhile && !launch.nearMagma) return;
  aimAt_ = camera->ScreenToWorldPoint({shot.pointer.x, shot.pointer.y, 0});
  engine.GetInput().PointerDown(shot.pointer);
  phase_ = Phase::Aiming;
  phaseFrame_ = frame;
}

void Autopilot::HoldAim(Engine& engine, uint64_t frame) {
  Camera* camera = engine.MainCamera();
  if (!camera) return;
  // The camera may still drift: keep the pointer on the same world point.
  const Vec2 screen = camera->WorldToScreenPoint(aimAt_).xy();
  if (frame - phaseFrame_ < P::HoldFrames()) {
    engine.GetInput().PointerMove(screen);
    return;
  }
  engine.GetInput().PointerUp(screen);
  phase_ = Phase::Idle;
  lastRelease_ = frame;
}

bool Autopilot::ReadyToShoot(const Player& player, const UIMainPanel& hud, uint64_t frame) {
  if (!player.isCompletedFirst || player.isRotate || hud.BulletCount() < 1 || !player.rig) return false;
  if (frame - lastRelease_ < P::ShotGap()) return false;
  const Vec2 v = player.rig->Velocity();
  const float aboveMagma = player.GetTransform().Position().y - MagmaSurface();
  if (aboveMagma < P::kMagmaAlarm && v.y < P::kMagmaAlarmSpeed) return true;
  // A bat closing in does not wait for the top of a flight: it would land its bite first.
  if (ChaserNear(player)) return true;
  if (v.Length() >= P::kRestSpeed)
    restingSince_ = 0;
  else if (restingSince_ == 0)
    restingSince_ = frame;
  // Standing on a block with the last bullets and the magma far off: let a bullet come back.
  const bool resting = restingSince_ != 0 && frame - restingSince_ >= P::kRestFrames;
  if (resting && hud.BulletCount() <= P::kRestBullets && aboveMagma > P::kRestMargin) return false;
  return v.y <= P::kApexSpeed;
}

float Autopilot::MagmaSurface() const {
  // The magma object's origin is its surface; without one nothing rises.
  const Magma* magma = game_ ? game_->magma.Get() : nullptr;
  return magma ? magma->GetTransform().Position().y : -1e9f;
}

bool Autopilot::ChaserNear(const Player& player) const {
  const ObstacleManager* level = ObstacleManager::Instance();
  if (!level) return false;
  const Vec2 at = player.GetTransform().Position().xy();
  for (const Ref<SceneObject>& o : level->tempList) {
    const SceneObject* object = o.Get();
    if (!object || !object->ActiveInHierarchy()) continue;
    const Bat* bat = object->GetComponent<Bat>();
    if (bat && bat->isFollow && (object->GetTransform().Position().xy() - at).Length() < P::kChaserAlarm)
      return true;
  }
  return false;
}

void Autopilot::Survey(const Player& player) {
  world_.Clear();
  const float y = player.GetTransform().Position().y;
  auto look = [&](const SceneObject& o) {
    const float oy = o.GetTransform().Position().y;
    if (oy > y + P::kSurveyAbove || oy < y - P::kSurveyBelow) return;
    world_.Add(o);
  };
  if (ObstacleManager* level = ObstacleManager::Instance())
    for (const Ref<SceneObject>& o : level->tempList)
      if (o) look(*o);
  // The side walls ride on the game manager's frame object.
  if (const SceneObject* frame = game_ ? game_->frame.Get() : nullptr)
    for (const SceneObject* wall : frame->Children())
      if (wall) world_.Add(*wall);
}

Autopilot::Shot Autopilot::ChooseShot(Engine& engine, const Player& player, const Launch& launch) {
  Shot best;
  const Camera* camera = engine.MainCamera();
  if (!camera) return best;
  // Nothing on the screen moves while the directions are weighed: its UI is walked once.
  UiEventSystem::TargetRects(engine, uiRects_);
  const Vec3 at = player.GetTransform().Position();
  for (const Direction& direction : Directions(player)) {
    Vec2 pointer;
    if (!PointerFor(*camera, engine.ScreenSize(), at, direction.aim, pointer)) continue;
    const float score = Score(launch, direction);
    if (score > best.score) best = {direction.degrees, score, pointer};
  }
  return best;
}

const std::array<Autopilot::Direction, P::kRecoilDirections>& Autopilot::Directions(const Player& player) {
  const float share = player.tuning.recoilSideShare;
  if (directionsReady_ && share == directionsShare_) return directions_;
  // The recoil leaves at a fixed turn from the aim: the aim's rotation applied to (-1, side share).
  const float turn = std::atan2(share, -1.0f) * kRadToDeg;
  size_t i = 0;
  for (float a = P::kRecoilLowest; a <= P::kRecoilHighest + 1e-3f && i < directions_.size();
       a += P::kRecoilStep)
    directions_[i++] = {a, FromDegrees(a), FromDegrees(a - turn)};
  directionsReady_ = true;
  directionsShare_ = share;
  return directions_;
}

Autopilot::Launch Autopilot::LaunchOf(Engine& engine, const Player& player) const {
  const Rigidbody2D& body = *player.rig;
  Launch launch;
  launch.from = player.GetTransform().Position().xy();
  launch.speed = (player.jumpForce + player.addJumpForce) / body.Mass();
  launch.lift = player.jumpOffset;
  launch.motion.gravity = engine.Physics().Gravity() * body.GravityScale();
  launch.motion.drag = body.LinearDrag();
  const auto* circle = player.Owner().GetComponent<CircleCollider2D>();
  launch.motion.radius = circle ? circle->Radius() : 0.5f;
  launch.nearMagma = launch.from.y - MagmaSurface() < P::kMagmaAlarm;
  return launch;
}

bool Autopilot::PointerFor(const Camera& camera, Vec2 size, Vec3 at, Vec2 aim, Vec2& screen) const {
  for (float reach : {P::kAimReach, P::kAimReach * 0.5f}) {
    screen = camera.WorldToScreenPoint(at + Vec3(aim * reach)).xy();
    const bool onScreen = screen.x > P::kScreenMargin && screen.x < size.x - P::kScreenMargin &&
                          screen.y > P::kScreenMargin && screen.y < size.y - P::kScreenMargin;
    // A press on the HUD's buttons would not aim.
    if (onScreen &&
        std::none_of(uiRects_.begin(), uiRects_.end(), [&](const Rect& r) { return r.Contains(screen); }))
      return true;
  }
  return false;
}

float Autopilot::Score(const Launch& launch, const Direction& direction) const {
  const float recoilDegrees = direction.degrees;
  const Vec2 d = direction.recoil;
  const PilotWorld::Flight flight =
      world_.Fly(launch.from, {d.x * launch.speed, d.y * launch.speed * launch.lift}, launch.motion);
  // Where it ends, not how high it peaks: a flight that bumps a ceiling and drops is a poor one.
  float score = flight.end.y - launch.from.y;
  score += P::kClearanceWeight * world_.Clearance(flight.end, launch.motion.radius, P::kClearanceReach);
  score -= std::abs(recoilDegrees - 90) * P::kTiltPenalty;
  if (std::abs(flight.end.x) > P::kEdgeX) score -= (std::abs(flight.end.x) - P::kEdgeX) * P::kEdgePenalty;
  if (flight.hit) score += TouchWorth(flight.hit->kind);
  if (launch.nearMagma) return score;  // near the magma only height counts
  // The bullet leaves against the recoil.
  if (const PilotWorld::Shape* target = world_.BulletTarget(launch.from, -d, P::kBulletReach)) {
    score += ShotWorth(target->kind);
    // A bat on the chase follows wherever the character flies: only a bullet stops it.
    if (target->chasing) score += P::kChaserBonus;
  }
  return score;
}

}  // namespace upshot
