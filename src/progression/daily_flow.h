#pragma once
// The way through today's climb: the start screen's Daily button opens its card; its climb
// button lays out the day's rows (the date's own seed, ordinary rows only) and plays them as a
// run whose finish settles the day (best, streak, reward, ghost: one commit) instead of a
// level's; a defeat keeps its height at once. Home, from the card or a defeat, puts the
// player's own level back.

#include "foundation/singleton.h"

#include <chrono>

namespace upshot {

class UIBeginPanel;
class UIDailyPanel;

class DailyFlow : public Singleton<DailyFlow> {
 public:
  // Configured in the scene.
  Ref<UIDailyPanel> panel;
  Ref<UIBeginPanel> begin;

  struct Tuning {
    float resultsDelay = 0.5f;  ///< seconds from the finish to the card, as the victory waits
    float homeDelay = 0.3f;     ///< seconds from the card's home to the start screen
  } tuning;

  /// A scene loaded fresh lays out the player's own level.
  void OnCreated() override;
  /// Notices a climb's defeat, and the start screen's return after one.
  void OnFrame() override;

  /// The start screen's Daily button: today's card, on the way in.
  void Open();
  /// The card's climb (or retry) button.
  void Climb();
  /// The card's home button.
  void Home();
  /// The card's share button: today's best ghost, as a file or a link.
  void ShareGhost();
  /// A finish of the climb, with the coins caught (the scene's flow banks it here).
  void Finish(int coins);
  /// Whether today's climb is in play (or its card shows after one).
  bool InClimb() const;

 private:
  /// Today's climb in place of the player's level: its layout, ghost key and pace.
  void Enter();
  /// The player's own level again.
  void Leave();
  /// The run ended without a finish: its height is kept.
  void Defeat();
  /// The highest the character reached this run, whole units.
  static int Height();

  std::chrono::sys_days day_{};
  bool wasPlaying_ = false;
  bool beginGone_ = false;
};

}  // namespace upshot
