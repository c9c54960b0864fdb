#include "screens/ui_main_panel.h"

#include <cmath>
#include <string>

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/core/tweens.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "screens/distance_slider.h"
#include "screens/map_level_list.h"

namespace upshot {

namespace {

Player* ScenePlayer() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->player.Get() : nullptr;
}

}  // namespace

bool UIMainPanel::InBossScene() const { return GameManager::IsBossScene(SceneName()); }

void UIMainPanel::ShowCount(const Ref<UiLabel>& label, int count, int& shown) {
  UiLabel* l = label.Get();
  // Formatting allocates, so a label is written only when its number moves.
  if (!l || count == shown) return;
  shown = count;
  l->SetText("x" + std::to_string(count));
}

void UIMainPanel::ShowHealth() {
  if (UiImage* bar = healthPoint.Get()) {
    const float max = static_cast<float>(maxHealthCount);
    bar->SetFill(maxHealthCount > 0 ? static_cast<float>(healthCount) / max : 0);
  }
  ShowCount(healthText, healthCount, shownHealth_);
}

void UIMainPanel::OnFirstFrame() {
  ReadUpgrades();
  if (UiSlider* s = bulletTimeSlider.Get()) s->SetValue(1);
  HideShadow();
}

void UIMainPanel::ReadUpgrades() {
  const int perStep = tuning.bulletsPerUpgradeStep > 0 ? tuning.bulletsPerUpgradeStep : 1;
  maxBulletCount = Prefs::Get(StoreKey::Bullet) / perStep + tuning.baseBullets;
  if (UiSlider* s = bulletSlider.Get()) s->SetValue(1);
  bulletCount = maxBulletCount;
  ShowBullets();
  maxHealthCount = Prefs::Get(StoreKey::Health) + tuning.baseHealth;
  HealthRecovery(true);
}

void UIMainPanel::OnFrame() {
  if (!GameManager::isStart) return;
  const FrameClock& clock = GetEngine().Clock();
  // A paused game (time scale 0) stays paused: the gauge waits, so it cannot empty and set the
  // time scale back to 1 under the pause panel.
  if (isBulletTime && clock.TimeScale() > 0) {
    UiSlider* s = bulletTimeSlider.Get();
    if (s) s->SetValue(s->Value() - tuning.bulletTimeDrainPerSecond * clock.UnscaledDeltaTime());
    if (!s || s->Value() <= 0) BulletTimeStop();
  }
  if (isFull) return;
  UiSlider* gauge = bulletSlider.Get();
  if (!gauge) return;
  gauge->SetValue(gauge->Value() + tuning.recoveryPerSecond * GetEngine().Clock().DeltaTime());
  if (gauge->Value() < gauge->maxValue) return;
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
  isBulletTime = false;
  if (Player* p = ScenePlayer()) p->BulletTimeStop();
}

void UIMainPanel::BulletUse() {
  bulletCount = bulletCount > 0 ? bulletCount - 1 : 0;
  ShowBullets();
  if (bulletCount < maxBulletCount) isFull = false;
}

void UIMainPanel::BulletRecovery(bool isAll) {
  if (isAll) {
    bulletCount = maxBulletCount;
  } else {
    if (Player* p = ScenePlayer()) p->BulletRecoveryTween();
    bulletCount = bulletCount + 1 < maxBulletCount ? bulletCount + 1 : maxBulletCount;
  }
  ShowBullets();
  if (UiSlider* s = bulletSlider.Get()) s->SetValue(0);
  if (bulletCount >= maxBulletCount) isFull = true;
}

void UIMainPanel::HealthHurt() {
  --healthCount;
  ShowHealth();
  if (healthCount <= 0)
    if (Player* p = ScenePlayer()) p->SetDeath();
}

void UIMainPanel::HealthRecovery(bool isAll) {
  healthCount = isAll || healthCount + 1 > maxHealthCount ? maxHealthCount : healthCount + 1;
  ShowHealth();
}

void UIMainPanel::Warning() {
  Ref<SceneObject> overlay = warning;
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
  GameManager::isStart = true;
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
  if (!InBossScene())
    if (MapLevelList* list = mapLevelList.Get()) list->HideList();
  ShowFirstJump();
  Owner().SetActive(true);
}

void UIMainPanel::UnActive() { Owner().SetActive(false); }

}  // namespace upshot
