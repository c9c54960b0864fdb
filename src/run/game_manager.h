#pragma once
// The spine of a level: the state of play everybody reads (isStart, mapLevel), the play button,
// the start and end of a run, the in-place reset for the next attempt and the scene loads.

#include "foundation/event_manager.h"
#include "foundation/events.h"
#include "foundation/singleton.h"
#include "foundation/wallet.h"
#include "platform/common/math.h"
#include "platform/core/ref.h"

#include <string>

namespace upshot {

class UIMrg;
class UiButton;
class FollowCamera;
class Player;
class Magma;
class RectTransform;
class SceneObject;

class GameManager : public Singleton<GameManager>,
                    public Tool::IEventListener<Tool::ClickPlayDownEvent>,
                    public Tool::IEventListener<Tool::ClickPauseDownEvent>,
                    public Tool::IEventListener<Tool::ClickSetUpDownEvent> {
 public:
  // Configured in the scene.
  Ref<UIMrg> uIMrg;
  Ref<UiButton> startBtn;
  Ref<UiButton> pauseBtn;
  Ref<UiButton> settingBtn;
  Ref<FollowCamera> followCamera;

  /// A run is in progress; survives scene loads (every load happens while it is false).
  static inline bool isStart = false;
  /// The current level number, 1-based; a multiple of 10 is a boss level.
  static inline int mapLevel = 1;
  /// The next load of "Main" goes straight into the level's run, as the play button would,
  /// instead of the start screen ("Next level" after a boss); its loading screen takes it.
  static inline bool playOnLoad = false;
  /// The highest level the game lays out: its rows still sit at heights that single-precision
  /// positions hold to a fraction of a unit.
  static constexpr int kMaxMapLevel = 99999;

  Ref<Player> player;
  /// Held level with the character during a run in "Main"; put back at the origin by LoadGame.
  Ref<SceneObject> frame;
  Ref<Magma> magma;
  /// Coins collected in the current run (10 per coin).
  int collectedCoin = 0;
  /// The run's coins went to the store with its win: coins caught after it count no more, so
  /// that the settlement shows what was credited.
  bool coinsBanked = false;
  /// The one way coins caught in the run count (a pickup, a boss's bag): added to
  /// collectedCoin, held at the largest int, and nothing once the win has banked them.
  void AddRunCoins(int coins) {
    if (!coinsBanked) collectedCoin = Wallet::SaturatedAdd(collectedCoin, coins);
  }
  Ref<RectTransform> canvasRect;
  /// Victory settlements counted since this object was created.
  int showAdByCount = 0;

  struct Tuning {
    float endDelay = 0.5f;         ///< seconds between the end of a run and the fly-out
    float flyHeight = 30;          ///< world units the character flies up after a victory
    float flyDuration = 3;         ///< seconds of that flight
    float runScreenY = 0.5f;       ///< camera framing from the top during a run
    float readyScreenY = 0.84f;    ///< camera framing from the top while waiting to start
    float beginCoinHiddenY = 200;  ///< anchored y that slides the start screen's coins away
    float beginCoinSlide = 0.5f;   ///< seconds of that slide
    int adEvery = 3;               ///< every this many victories may show an interstitial
    int adFromLevel = 5;           ///< ... once the level number is above this
  } tuning;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  /// Play button: start the level in place, or load "Boss" at a boss level number.
  void OnEvent(const Tool::ClickPlayDownEvent& e) override;
  /// Pause button: shows the pause panel.
  void OnEvent(const Tool::ClickPauseDownEvent& e) override;
  /// Settings button: shows the settings panel.
  void OnEvent(const Tool::ClickSetUpDownEvent& e) override;

  /// The run has begun (the character's first jump): the magma takes the level's pace.
  void GameStart();
  /// Victory in "Main": after 0.5 s of game time the character flies up and the victory
  /// settlement opens. Ignored while no run is in progress.
  void GameEnd();
  /// Victory in "Boss": as GameEnd, then the box opening instead of the settlement.
  void BossEnd();
  /// The won run's outcome, stored in one commit the moment it is decided: the coins still
  /// flying join the run's coins, and the next level, the run's coins (and after a boss, the
  /// box still owed) go into the store together. The settlement only shows them.
  void BankVictory(bool boss);
  /// Resets the level in place for the next attempt (does not touch isStart or the panels).
  void LoadGame();
  /// Kills every tween and loads scene "Main" at the end of the frame; `play`: straight into
  /// its run (playOnLoad).
  void LoadMainMap(bool play = false);
  /// Kills every tween and loads scene "Boss" at the end of the frame.
  void LoadBossMap();
  /// Advances mapLevel and stores it under "MapLevel" (not again when the won run stored it).
  void UpgradeLevel();
  /// The level after mapLevel (the last level is replayed).
  static int NextMapLevel();
  /// Counts a victory; true when this one is due an interstitial advert (every third, once
  /// mapLevel is above 5).
  bool AddAdCount();
  /// Adds the worth of one coin to collectedCoin.
  void CollectedCoin();
  /// A world point as canvas units relative to the canvas centre; (0, 0) without a camera.
  Vec2 WorldToUgui(Vec3 position) const;

  /// A stored level number as the game can play it: below 1 is level 1, beyond kMaxMapLevel is
  /// kMaxMapLevel, with one warning line when it had to be moved.
  static int SoundMapLevel(int stored);

  /// Whether a scene of this name is a boss scene (its name contains "Boss").
  static bool IsBossScene(const std::string& sceneName);

 private:
  /// The configured registry, or the scene's one when none is configured.
  /// Step A of the victory sequence: stop the run and freeze the character.
  void FreezeForVictory();
  /// The victory sequence shared by GameEnd and BossEnd. A boss victory flies the character up
  /// from this object's height and opens the box; an ordinary one flies from the character's
  /// own height and opens the settlement.
  void PlayVictory(bool boss);
};

}  // namespace upshot
