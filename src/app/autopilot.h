#pragma once
// The built-in pilot (--autoplay): plays from the start screen using pointer input only, as a
// player would. It taps the play button and the first-jump hint, then climbs: whenever the
// character tops out it presses, holds a few frames and releases with the pointer placed so
// that the recoil throws it through an opening above (the recoil goes against the pointer, the
// bullet toward it, so a shot may also pick off gold, boxes and springs below or beside it).
// It reads the world through the scene (the character, the level's objects, the magma, the
// camera) and draws no random numbers, so one seed decides a whole game. Tests and the balance
// checks lean on it; with --verbose it logs how each run ended. In the boss scene it stays low
// and shoots the boss whenever a hit would count, and the traps and the boss that come close;
// it claims the box by advert.

#include "app/pilot_tuning.h"
#include "app/pilot_world.h"
#include "platform/common/math.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace upshot {

class Boss;
class Camera;
class Engine;
class GameManager;
class Player;
class SceneObject;
class UIMainPanel;

class Autopilot {
 public:
  /// Room for the UI a tap could hit is made here, so that a decision in play allocates nothing.
  Autopilot() { uiRects_.reserve(kUiRects); }
  /// Looks at the game and feeds the pointer input for the frame about to run. Call once per
  /// frame, after the input's previous frame was forgotten and before the engine steps.
  void Feed(Engine& engine);
  /// The player takes over: the run under way is played to its end (at once between runs),
  /// then the screens are left to them (the browser test shares the won level's ghost by touch).
  void LeaveAfterRun() { leaving_ = true; }

 private:
  /// One considered release: the recoil's direction and how good it looks.
  struct Shot {
    float recoilDegrees = 90;
    float score = -1e9f;
    Vec2 pointer;  ///< where the pointer goes, screen pixels
  };
  /// A recoil direction tried, with the aim that gives it.
  struct Direction {
    float degrees = 90;
    Vec2 recoil;  ///< unit vector of the recoil
    Vec2 aim;     ///< unit vector from the character toward the pointer
  };
  /// What a release would start from.
  struct Launch {
    Vec2 from;
    float speed = 0;  ///< the recoil's speed, units per second
    float lift = 1;   ///< factor on its vertical part (the character's jumpOffset)
    PilotWorld::Motion motion;
    bool nearMagma = false;
  };

  // The screens around a run.
  /// An advert of the simulated network with its countdown over: a tap on its close button,
  /// as a player closes it. Headless adverts close by themselves and never wait here.
  bool CloseAdvert(Engine& engine);
  bool Navigate(Engine& engine);
  /// At an open victory settlement: the double-coins advert, once (see pilot_tuning::TakesDouble).
  bool TakeDouble(Engine& engine);
  /// Taps the button at `path` if it is shown and takes taps.
  bool TapButton(Engine& engine, std::string_view path);
  /// TapButton on the victory's window, once it is open.
  bool TapVictoryButton(Engine& engine, std::string_view path);
  bool DismissHint(Engine& engine);
  /// Claims the day's sign-in and closes its panel, one tap a call; false when it is not open.
  bool TakeSignIn(Engine& engine);
  /// On the start screen (see pilot_tuning::BuysUpgrades): opens the upgrades when one is
  /// affordable, buys the cheapest affordable step, one tap a call, and closes them again.
  bool BuyUpgrades(Engine& engine);
  /// After a victory, home rather than the next level when the coins will buy an upgrade.
  /// Today's climb, when the pilot is told to play it: its card's climb button, else Daily.
  bool PlayDaily(Engine& engine);
  bool GoHomeToUpgrade(Engine& engine);
  bool Tap(Engine& engine, const SceneObject& target);
  /// The boss's box: claimed by advert once one is ready, else (or when that brought nothing)
  /// skipped. False while no box is shown.
  bool OpenBox(Engine& engine);

  // The boss fight: shots at the boss while it can be hurt, at a trap coming close, and at a
  // boss that comes close (the recoil carries the character away from it).
  bool FightBoss(Engine& engine, Player& player, const UIMainPanel& hud);
  /// The world point worth a bullet now, if any.
  bool BossTarget(Engine& engine, const Player& player, const UIMainPanel& hud, const Boss& boss,
                  Vec3& target) const;
  /// Follows the boss's movement, to lead the shots.
  void WatchBoss(Engine& engine, const Boss& boss);

  // Climbing.
  void Climb(Engine& engine, Player& player, const UIMainPanel& hud);
  void HoldAim(Engine& engine, uint64_t frame);
  bool ReadyToShoot(const Player& player, const UIMainPanel& hud, uint64_t frame);
  void Survey(const Player& player);
  /// The best-scoring release over the recoil directions tried.
  Shot ChooseShot(Engine& engine, const Player& player, const Launch& launch);
  /// The directions tried, for the character's recoil turn (worked out again only when it changes).
  const std::array<Direction, pilot_tuning::kRecoilDirections>& Directions(const Player& player);
  Launch LaunchOf(Engine& engine, const Player& player) const;
  /// How good a release with this recoil direction looks, in world units of height.
  float Score(const Launch& launch, const Direction& direction) const;
  /// Where the pointer must be for that recoil, aiming from `at`: on screen and off the HUD's
  /// buttons (uiRects_, taken for this decision).
  bool PointerFor(const Camera& camera, Vec2 screenSize, Vec3 at, Vec2 aim, Vec2& screen) const;
  float MagmaSurface() const;
  /// Whether a bat on the chase is within the alarm distance of the character.
  bool ChaserNear(const Player& player) const;

  /// Notes when a run starts and logs how it ended (an information line).
  void Report(Engine& engine, const Player* player);

  enum class Phase { Idle, Aiming };
  Phase phase_ = Phase::Idle;
  uint64_t phaseFrame_ = 0;  ///< frame the current phase began
  uint64_t lastTap_ = 0;     ///< 0: never
  uint64_t lastRelease_ = 0;
  uint64_t restingSince_ = 0;  ///< frame since which the character has stood still (0: moving)
  Vec3 aimAt_;                 ///< the world point the pointer holds while aiming
  PilotWorld world_;           ///< the level around the character, refreshed before each decision
  static constexpr size_t kUiRects = 64;  ///< more than a screen of play shows
  std::vector<Rect> uiRects_;  ///< what a tap on the screen would hit, taken before each decision
  std::array<Direction, pilot_tuning::kRecoilDirections> directions_{};
  bool directionsReady_ = false;
  float directionsShare_ = 0;  ///< the recoil side share directions_ was worked out for
  Ref<GameManager> game_;      ///< the scene's game manager, found once per scene
  Ref<Boss> boss_;             ///< the boss of a boss scene, found once it is there
  Vec2 bossLast_;              ///< where the boss was last frame
  Vec2 bossVelocity_;          ///< its smoothed velocity, units per second of game time
  bool bossSeen_ = false;
  uint64_t boxSeenAt_ = 0;     ///< frame the box was first seen open (0: not yet)
  uint64_t boxClaimedAt_ = 0;  ///< frame the box's advert was asked for (0: not yet)

  bool wasRunning_ = false;
  bool leaving_ = false;       ///< the player has taken over once no run is under way
  bool doubleTried_ = false;   ///< the double was pressed at this victory
  uint64_t runStart_ = 0;      ///< frame the current run began
  float runStartTime_ = 0;     ///< game time it began
  float closestMagma_ = 1e9f;  ///< the character's least height above the magma in this run
};

}  // namespace upshot
