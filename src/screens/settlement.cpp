#include "screens/settlement.h"

#include <utility>

#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "run/game_manager.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"

namespace upshot::Settlement {

UIMainPanel* Hud() {
  UIMrg* mrg = UIMrg::Instance();
  return mrg ? mrg->uIMainPanel.Get() : nullptr;
}

GameManager* Game() { return GameManager::Instance(); }

void After(SceneObject& panel, float seconds, std::function<void()> step) {
  Tweens::NewSequence().SetTarget(&panel).AppendInterval(seconds).AppendCallback(std::move(step));
}

void ReturnHome(const Ref<SceneObject>& startScreen) {
  if (UIMainPanel* hud = Hud()) hud->UnActive();
  if (SceneObject* start = startScreen.Get()) start->SetActive(true);
  if (GameManager* gm = Game()) gm->LoadGame();
}

// The game has no ad manager yet: no advert is ever ready, and there is no banner to bring back.
void ShowRewardAd(AdType) {}

void ShowBannerView() {}

}  // namespace upshot::Settlement
