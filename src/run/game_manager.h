#pragma once
// The spine of a level: it holds the scene's run state (run/run_state.h), starts and ends the
// run on the character and the camera, resets the level in place for the next attempt and loads
// the scenes.

#include "foundation/singleton.h"
#include "platform/common/math.h"
#include "platform/core/ref.h"
#include "run/run_state.h"

#include <string_view>

namespace upshot {

class UiButton;
class FollowCamera;
class Player;
class Magma;
class RectTransform;
class SceneObject;

class GameManager : public Singleton<GameManager> {
 public:
  // Configured in the scene. The scene's flow (scenes/run_flow.h) answers the buttons.
  Ref<UiButton> startBtn;
  Ref<UiButton> pauseBtn;
  Ref<UiButton> settingBtn;
  Ref<FollowCamera> followCamera;

  /// This scene's run: its phase, level, bullets, health and coins.
  RunState run;
  /// A boss scene (the scene's config says so): the run starts from the boss intro and ends with
  /// the box.
  bool bossScene = false;
  /// The won run's character is on its way out of view: the box (after a boss) or the victory
  /// settlement opens. The scene's flow (scenes/run_flow.h) shows it.
  Signal<bool> flewOut;
  /// The level was laid out afresh for the next attempt (LoadGame): its rows come next.
  Signal<> laidOut;
  /// The character crossed the finish line (each touch): the level's rows go.
  Signal<> finishCrossed;
  /// The entry of a "Main" loaded to go straight into the level's run, as the play button
  /// would, instead of the start screen ("Next level" after a boss); its loading screen takes it.
  static constexpr std::string_view kPlayEntry = "play";

  Ref<Player> player;
  /// Held level with the character during a run in "Main"; put back at the origin by LoadGame.
  Ref<SceneObject> frame;
  Ref<Magma> magma;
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

  /// Reads the level.
  void OnCreated() override;

  /// The run has begun (the character's first jump): the magma takes the level's pace.
  void GameStart();
  /// Victory in "Main": after 0.5 s of game time the character flies up and the victory
  /// settlement opens. Ignored while no run is in progress.
  void GameEnd();
  /// Victory in "Boss": as GameEnd, then the box opening instead of the settlement.
  void BossEnd();
  /// Resets the level in place for the next attempt (does not touch isStart or the panels).
  void LoadGame();
  /// Kills every tween and loads scene "Main" at the end of the frame; `play`: straight into
  /// its run (kPlayEntry).
  void LoadMainMap(bool play = false);
  /// Kills every tween and loads scene "Boss" at the end of the frame.
  void LoadBossMap();
  /// Counts a victory; true when this one is due an interstitial advert (every third, once
  /// the level is above 5).
  bool AddAdCount();
  /// A world point as canvas units relative to the canvas centre; (0, 0) without a camera.
  Vec2 WorldToUgui(Vec3 position) const;

  /// The current scene's run, or nullptr while it has no game manager (no run to be in).
  static RunState* SceneRun();
  /// A run is in play in the current scene.
  static bool InRun();
  /// The level in play: the scene's run's, else the stored one.
  static int Level();
  /// The current scene is a boss scene.
  static bool InBossScene();

 private:
  /// Step A of the victory sequence: stop the run and freeze the character.
  void FreezeForVictory();
  /// The victory sequence shared by GameEnd and BossEnd. A boss victory flies the character up
  /// from this object's height and opens the box; an ordinary one flies from the character's
  /// own height and opens the settlement.
  void PlayVictory(bool boss);
};

}  // namespace upshot
