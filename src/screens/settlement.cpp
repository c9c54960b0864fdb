/*
 * Helpers that look up the HUD, game manager and ad manager at each call and skip the step when
 * one is absent. GoHome ties them together: it acts at once after a boss, and otherwise closes the
 * panel and leaves the rest to a delayed step.
 */
#include "screens/settlement.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "run/game_manager.h"
#include "screens/distance_slider.h"
#include "screens/ui_begin_panel.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "services/google_ad_manager.h"

#include <utility>

namespace upshot::Settlement {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

UIMainPanel* Hud() {
  UIMrg* mrg = UIMrg::Instance();
  return mrg ? mrg->Get<UIMainPanel>() : nullptr;
}

GameManager* Game() { return GameManager::Instance(); }

// A HUD whose gauge reference is empty also counts as 0.
int ClimbedPercent() {
  UIMainPanel* hud = Hud();
  const DistanceSlider* gauge = hud ? hud->distanceSlider.Get() : nullptr;
  return gauge ? gauge->Percent() : 0;
}

// The sequence has the panel as its target, which is what ends the wait when the panel goes.
void After(SceneObject& panel, float seconds, std::function<void()> step) {
  Tweens::NewSequence().SetTarget(&panel).AppendInterval(seconds).AppendCallback(std::move(step));
}

void RefillHud() {
  if (UIMainPanel* hud = Hud()) {
    hud->HealthRecovery(true);
    hud->BulletRecovery(true);
  }
}

void GoHome(SceneObject& panel, float delay, const std::function<void()>& close) {
  ShowBannerView();
  if (UIMainPanel* hud = Hud()) hud->ResetSlider();
  // Returns before close runs, so the settlement's own way out is not played here.
  if (GameManager::InBossScene()) {
    if (GameManager* gm = Game()) gm->LoadMainMap();
    return;
  }
  close();
  // Captures nothing and looks each object up again, since this runs `delay` seconds later.
  After(panel, delay, [] {
    UIMrg* mrg = UIMrg::Instance();
    if (UIMainPanel* hud = mrg ? mrg->Get<UIMainPanel>() : nullptr) hud->UnActive();
    if (UIBeginPanel* begin = mrg ? mrg->Get<UIBeginPanel>() : nullptr) begin->Initialize();
    if (GameManager* gm = Game()) gm->LoadGame();
  });
}

void ShowRewardAd(AdType type) {
  if (GoogleAdManager* ads = GoogleAdManager::Kept()) ads->ShowRewardAd(type);
}

void ShowBannerView() {
  if (GoogleAdManager* ads = GoogleAdManager::Kept()) ads->ShowBannerView();
}

}  // namespace upshot::Settlement
