#pragma once
// The built-in pilot (--autoplay): plays from the start screen using pointer input only, as a
// player would. It taps the play button and the first-jump hint, then climbs: whenever the
// character hangs at the top of its flight it presses, holds a few frames and releases with
// the pointer placed so that the recoil throws it through an opening above. It reads the world
// through the scene (the character, the level's objects, the magma, the camera) and draws no
// random numbers of its own, so one seed decides a whole game. Tests and the balance checks
// lean on it; with --verbose it logs how each run ended.

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"

namespace upshot {

class Engine;
class GameManager;
class Player;
class SceneObject;
class UIMainPanel;

class Autopilot {
 public:
  /// Looks at the game and feeds the pointer input for the frame about to run. Call once per
  /// frame, after the input's previous frame was forgotten and before the engine steps.
  void Feed(Engine& engine);

 private:
  /// What a level object means to the character (by its component, not its looks).
  enum class Kind { Solid, Breakable, Gold, Box, Spring, Hazard };
  /// A level object as the pilot sees it: an axis-aligned box around its collider.
  struct Seen {
    Vec2 centre, half;
    Kind kind;
  };
  /// One considered release: the recoil's direction (degrees) and how good it looks.
  struct Shot {
    float recoilDegrees = 90;
    float score = -1e9f;
    Vec2 pointer;  ///< where the pointer goes, screen pixels
  };
  /// Where a simulated flight ends and what it met first.
  struct Flight {
    Vec2 end;
    const Seen* hit = nullptr;
  };
  /// What a release would start from: the character's place and how its body flies.
  struct Launch {
    Vec2 from;
    float speed = 0;       ///< velocity the recoil gives, units per second
    float lift = 1;        ///< factor on the vertical part (the character's jumpOffset)
    Vec2 gravity;
    float drag = 0;
    float radius = 0.5f;
    bool nearMagma = false;
  };

  // Screens around the run.
  bool Navigate(Engine& engine);
  bool TapPlay(Engine& engine);
  bool DismissHint(Engine& engine);
  /// At the victory settlement: next level. Does nothing while the game has no such panel.
  bool TakeNextLevel(Engine& engine);
  /// At the defeat settlement: restart. Does nothing while the game has no such panel.
  bool RestartAfterDeath(Engine& engine);
  bool TapButtonIn(Engine& engine, const SceneObject& panel, const char* nameFragment);
  bool Tap(Engine& engine, const SceneObject& target);

  // Climbing.
  void Climb(Engine& engine, Player& player, const UIMainPanel& hud);
  bool ReadyToShoot(const Player& player, const UIMainPanel& hud, uint64_t frame);
  void Survey(const GameManager& game, const Player& player);
  Shot ChooseShot(Engine& engine, const Player& player) const;
  Launch LaunchOf(Engine& engine, const Player& player) const;
  float Score(const Launch& launch, float recoilDegrees) const;
  Flight Fly(const Launch& launch, Vec2 velocity) const;
  const Seen* BulletTarget(Vec2 from, Vec2 direction) const;
  bool PointerFor(Engine& engine, const Player& player, float recoilDegrees, Vec2& screen) const;
  float MagmaSurface() const;
  static bool Classify(const SceneObject& object, Kind& kind);

  /// Notes when a run starts and how it ends (logged as information lines).
  void Report(Engine& engine, const Player* player);

  enum class Phase { Idle, Aiming };
  Phase phase_ = Phase::Idle;
  uint64_t phaseFrame_ = 0;  ///< frame the current phase began
  uint64_t lastTap_ = 0;
  uint64_t lastRelease_ = 0;
  uint64_t restingSince_ = 0;  ///< frame since which the character has stood still (0: moving)
  Vec2 aimAt_;
  std::vector<Seen> seen_;  ///< the level's active objects, refreshed before each decision
  Ref<GameManager> game_;   ///< the scene's game manager, found once per scene
  bool wasRunning_ = false;
  uint64_t runStart_ = 0;
};

}  // namespace upshot
