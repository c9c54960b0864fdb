#pragma once
// The in-run HUD: shows the run's bullets and health (kept by the scene's RunState), runs the
// bullet-time gauge and the bullet recovery gauge, and shows the height gauge, the level strip,
// the hurt warning, the first-jump hint and the shadow cover.

#include "foundation/singleton.h"
#include "platform/core/ref.h"
#include "screens/ui_mrg.h"

namespace upshot {

class DistanceSlider;
class MapLevelList;
class UiImage;
class UiLabel;
class UiSlider;
class RunState;

class UIMainPanel : public Singleton<UIMainPanel, BasePanel> {
 public:
  static constexpr PanelSlot kSlot = PanelSlot::Main;
  Ref<SceneObject> firstJump;      ///< the first-jump hint; dismissing it starts the run
  Ref<UiSlider> bulletTimeSlider;  ///< 1 when bullet time begins, drained while it lasts
  Ref<UiSlider> bulletSlider;      ///< progress towards the next bullet back
  Ref<UiLabel> bulletCountText;    ///< "x" and the bullet count
  bool isFull = false;             ///< bullets at the maximum: the recovery gauge stops
  bool isBulletTime = false;       ///< the bullet-time gauge drains
  Ref<SceneObject> shadow;         ///< full-screen cover: scale 4 covers, 0 reveals
  Ref<DistanceSlider> distanceSlider;
  Ref<MapLevelList> mapLevelList;
  Ref<SceneObject> warning;  ///< hurt warning overlay
  Ref<UiImage> healthPoint;  ///< fill = health / maximum
  Ref<UiLabel> healthText;   ///< "x" and the health

  struct Tuning {
    int bulletsPerUpgradeStep = 3;  ///< bullets = "Bullet" / this + baseBullets
    int baseBullets = 10;
    int baseHealth = 2;  ///< health = "Health" + this
    /// Per second of real time (0.01 a frame at 60 frames a second): aiming lasts the same
    /// ~1.7 s at any display rate, and the slowed game time does not stretch it.
    float bulletTimeDrainPerSecond = 0.6f;
    float recoveryPerSecond = 0.4f;  ///< one bullet per 2.5 s of game time
    float shadowScale = 4;
    float shadowSeconds = 1;
    float warningTo = 10;  ///< the warning counts 0..10 and shows on multiples of 3
    float warningSeconds = 2;
  } tuning;

  void OnFirstFrame() override;
  /// Takes the bullet and health maxima from the "Bullet" and "Health" upgrades: on the first
  /// frame, and again when one is bought between runs, so that the next run has it.
  void ReadUpgrades();
  void OnFrame() override;

  int BulletCount() const;
  int MaxBulletCount() const;
  int HealthCount() const;
  int MaxHealthCount() const;
  /// The scene's run, whose counters this shows (a bare game manager's in a scene without one).
  static RunState* Run();
  /// Gauge to 1; bullet time drains it.
  void BulletTimeBegin();
  /// Gauge stops; the character leaves bullet time.
  void BulletTimeStop();
  /// One bullet spent (never below 0): the run's count (its signal brings the HUD's show).
  void BulletUse();
  /// One bullet back (with the marker over the character), or all of them.
  void BulletRecovery(bool isAll);
  /// One health point lost; the character dies at 0.
  void HealthHurt();
  /// One health point back, or all of them.
  void HealthRecovery(bool isAll);
  /// Four flashes of the warning overlay over 2 s of game time.
  void Warning();

  // What the HUD shows when the run's counters move (the scene's flow connects them).
  /// A bullet was spent: the count, and the recovery gauge runs again.
  void ShowBulletSpent();
  /// Bullets came back: the count (with the marker over the character for one), the recovery
  /// gauge from empty, and it stops when they are full.
  void ShowBulletGiven(bool all);
  /// A health point went: the count and the warning.
  void ShowHurt();
  void ShowHealth();
  void ShowShadow();
  void HideShadow();
  void ShowFirstJump();
  /// Dismisses the hint and starts the run.
  void HideJumpPanel();
  /// Both bullet gauges to 1; outside "Boss" also the height gauge to 0.
  void ResetSlider();
  /// Shows the HUD with its first-jump hint (the level strip waits for the hint).
  void Active() override;
  /// Hides the HUD at once.
  void UnActive() override;

 private:
  /// Re-sets a label only when the number differs from the one it shows.
  static void ShowCount(const Ref<UiLabel>& label, int count, int& shown);
  void ShowBullets();
  bool InBossScene() const;

  int shownBullets_ = -1;  ///< the numbers the labels show (-1: nothing yet)
  int shownHealth_ = -1;
};

}  // namespace upshot
