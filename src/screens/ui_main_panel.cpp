/*
 * Shows the run's counters and turns elapsed time and hits into changes of them. The counts live
 * in RunState: the use, hurt and recovery methods only ask it for a change, and the matching Show
 * methods draw the result when its signals reach them. OnFrame drives both gauges during a run,
 * bullet time on real time and recovery on game time. The flag isFull, kept by the bullet Show
 * methods, holds the recovery gauge still. Without a game manager the counts read 0 and the
 * requests do nothing.
 */
#include "screens/ui_main_panel.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/core/engine.h"
#include "platform/core/tweens.h"
#include "platform/input/input.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "screens/distance_slider.h"
#include "screens/map_level_list.h"

#include <cmath>
#include <string>

namespace upshot {

namespace {

Player* ScenePlayer() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->player.Get() : nullptr;
}

}  // namespace

bool UIMainPanel::InBossScene() const { return GameManager::InBossScene(); }

// The pointer leads into the game manager itself and is valid only as long as that object, so
// callers fetch it afresh instead of keeping it.
RunState* UIMainPanel::Run() {
  GameManager* gm = GameManager::Instance();
  return gm ? &gm->run : nullptr;
}

namespace {

/// One of the run's counters; 0 without an engine.
int RunCount(int (RunState::*count)() const) {
  const RunState* run = UIMainPanel::Run();
  return run ? (run->*count)() : 0;
}

}  // namespace

int UIMainPanel::BulletCount() const { return RunCount(&RunState::Bullets); }
int UIMainPanel::MaxBulletCount() const { return RunCount(&RunState::MaxBullets); }
int UIMainPanel::HealthCount() const { return RunCount(&RunState::Health); }
int UIMainPanel::MaxHealthCount() const { return RunCount(&RunState::MaxHealth); }

void UIMainPanel::ShowBullets() { ShowCount(bulletCountText, BulletCount(), shownBullets_); }

void UIMainPanel::ShowCount(const Ref<UiLabel>& label, int count, int& shown) {
  UiLabel* l = label.Get();
  // Formatting allocates, so a label is written only when its number moves.
  if (!l || count == shown) return;
  // This writes back to the caller's shown member; its start value of -1 lets a first count of 0
  // through.
  shown = count;
  l->SetText("x" + std::to_string(count));
}

void UIMainPanel::ShowHealth() {
  const int health = HealthCount();
  const int max = MaxHealthCount();
  if (UiImage* bar = healthPoint.Get())
    bar->SetFill(max > 0 ? static_cast<float>(health) / static_cast<float>(max) : 0);
  ShowCount(healthText, health, shownHealth_);
}

void UIMainPanel::OnFirstFrame() {
  ReadUpgrades();
  if (UiSlider* s = bulletTimeSlider.Get()) s->SetValue(1);
  HideShadow();
}

void UIMainPanel::ReadUpgrades() {
  // Keeps the division below from a zero or negative step. With the default step of 3, a stored 7
  // gives 7 / 3 = 2, plus 10 base bullets, so 12.
  const int perStep = tuning.bulletsPerUpgradeStep > 0 ? tuning.bulletsPerUpgradeStep : 1;
  RunState* run = Run();
  if (run) run->SetMaxBullets(Prefs::Get(StoreKey::Bullet) / perStep + tuning.baseBullets);
  if (UiSlider* s = bulletSlider.Get()) s->SetValue(1);
  ShowBullets();
  if (run) run->SetMaxHealth(Prefs::Get(StoreKey::Health) + tuning.baseHealth);
  // Comes after the new maximum is set, so that the full heal is measured against it.
  HealthRecovery(true);
  ShowHealth();
}

void UIMainPanel::OnFrame() {
  if (!GameManager::InRun()) return;
  const FrameClock& clock = GetEngine().Clock();
  // A paused game (time scale 0) stays paused: the gauge waits, so it cannot empty and set the
  // time scale back to 1 under the pause panel.
  if (isBulletTime && clock.TimeScale() > 0) {
    UiSlider* s = bulletTimeSlider.Get();
    if (s) s->SetValue(s->Value() - tuning.bulletTimeDrainPerSecond * clock.UnscaledDeltaTime());
    // With no slider there is nothing to time bullet time by, so it ends on its first unpaused
    // frame.
    if (!s || s->Value() <= 0) BulletTimeStop();
  }
  if (isFull) return;
  UiSlider* gauge = bulletSlider.Get();
  if (!gauge) return;
  // Game time slows this gauge during slowed play and stops it in a pause, unlike the drain above.
  gauge->SetValue(gauge->Value() + tuning.recoveryPerSecond * GetEngine().Clock().DeltaTime());
  if (gauge->Value() < gauge->maxValue) return;
  // The gauge is not emptied here: the run's signal leads to ShowBulletGiven, which sets it to 0.
  // If that link were cut, the gauge would stay at its maximum and ask for a bullet every frame.
  BulletRecovery(false);
  // A finger (or an aim key or button) waiting on the screen aims as soon as a bullet is back.
  const Input& input = GetEngine().GetInput();
  const bool waiting = input.TouchCount() > 0 && input.FirstTouchPhase() == TouchPhase::Stationary;
  if (waiting || input.GetControls().AimHeld())
    if (Player* p = ScenePlayer()) p->BulletTime();
}

void UIMainPanel::BulletTimeBegin() {
  if (UiSlider* s = bulletTimeSlider.Get()) s->SetValue(1);
  isBulletTime = true;
}

void UIMainPanel::BulletTimeStop() {
  // Dropped before the player is told, so the drain in OnFrame stops even when there is no player.
  isBulletTime = false;
  if (Player* p = ScenePlayer()) p->BulletTimeStop();
}

void UIMainPanel::BulletUse() {
  if (RunState* run = Run()) run->SpendBullet();
}

void UIMainPanel::ShowBulletSpent() {
  ShowBullets();
  const RunState* run = Run();
  if (run && !run->BulletsFull()) isFull = false;
}

void UIMainPanel::BulletRecovery(bool isAll) {
  if (RunState* run = Run()) run->GiveBullet(isAll);
}

void UIMainPanel::ShowBulletGiven(bool all) {
  if (!all)
    if (Player* p = ScenePlayer()) p->BulletRecoveryTween();
  ShowBullets();
  // Progress towards the next bullet is lost here, even when the bullet came from somewhere other
  // than the gauge.
  if (UiSlider* s = bulletSlider.Get()) s->SetValue(0);
  const RunState* run = Run();
  if (run && run->BulletsFull()) isFull = true;
}

void UIMainPanel::HealthHurt() {
  RunState* run = Run();
  // Hurt's answer alone decides the death; drawing the loss is left to ShowHurt.
  if (run && run->Hurt())
    if (Player* p = ScenePlayer()) p->SetDeath();
}

void UIMainPanel::ShowHurt() {
  Warning();
  ShowHealth();
}

void UIMainPanel::HealthRecovery(bool isAll) {
  if (RunState* run = Run()) run->Heal(isAll);
}

void UIMainPanel::Warning() {
  Ref<SceneObject> overlay = warning;
  // Counting 0 to 10 in 2 seconds gives each whole number 0.2 s, so the overlay shows during 0, 3,
  // 6 and 9. The last value, 10, leaves remainder 1 and so ends hidden; an end value divisible by
  // 3 would leave the overlay on.
  Tweens::Value(0, tuning.warningTo, tuning.warningSeconds, [overlay](float v) {
    if (SceneObject* o = overlay.Get()) o->SetActive(static_cast<int>(std::floor(v)) % 3 == 0);
  }).SetEase(Ease::Linear);
}

void UIMainPanel::ShowShadow() {
  if (SceneObject* s = shadow.Get())
    Tweens::Scale(s->GetTransform(), tuning.shadowScale, tuning.shadowSeconds);
}

void UIMainPanel::HideShadow() {
  if (SceneObject* s = shadow.Get()) Tweens::Scale(s->GetTransform(), 0, tuning.shadowSeconds);
}

void UIMainPanel::ShowFirstJump() {
  if (SceneObject* f = firstJump.Get()) f->SetActive(true);
}

void UIMainPanel::HideJumpPanel() {
  if (SceneObject* f = firstJump.Get()) f->SetActive(false);
  if (RunState* run = Run()) run->Begin();
  if (!InBossScene())
    if (MapLevelList* list = mapLevelList.Get()) list->InitMapList();
}

void UIMainPanel::ResetSlider() {
  if (UiSlider* s = bulletSlider.Get()) s->SetValue(1);
  if (UiSlider* s = bulletTimeSlider.Get()) s->SetValue(1);
  if (!InBossScene())
    if (DistanceSlider* d = distanceSlider.Get()) d->ResetSlider();
}

void UIMainPanel::Active() {
  // The strip comes back in HideJumpPanel, which skips the boss scene in the same way.
  if (!InBossScene())
    if (MapLevelList* list = mapLevelList.Get()) list->HideList();
  ShowFirstJump();
  Owner().SetActive(true);
}

void UIMainPanel::UnActive() { Owner().SetActive(false); }

}  // namespace upshot
