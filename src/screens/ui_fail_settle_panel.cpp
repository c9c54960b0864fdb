/*
 * Takes the defeat window from its pop-in to one of three ways out. Active pops the window in, and
 * only its callback runs ShowSettle, which fills the texts and starts the routine that lights the
 * chapter map. Revive, restart and home each ask Leave first and do nothing when it refuses.
 * Revive closes the window without a refill, whereas UnActive, used by the other two, also passes
 * RefillHud.
 */
#include "screens/ui_fail_settle_panel.h"

#include "platform/core/scene_object.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "screens/panel_window.h"
#include "screens/settlement.h"
#include "screens/ui_main_panel.h"
#include "services/back_manager.h"
#include "services/google_ad_manager.h"

#include <string>

namespace upshot {

using Settlement::SetShown;

void UIFailSettlePanel::OnCreated() {
  // ViewAd only asks for the advert; the revive itself arrives through this grant. The lambda
  // holds a bare this, so OnDestroyed has to drop the registration.
  GoogleAdManager::RegisterGrant(AdType::Resurrect, *this, [this] { Resurrect(); });
}

void UIFailSettlePanel::OnDestroyed() { GoogleAdManager::UnregisterGrant(AdType::Resurrect, *this); }

void UIFailSettlePanel::Active() {
  Open();
  Ref<UIFailSettlePanel> self(this);
  PanelWindow::Show(Owner(), win.Get(), WindowStyle::FailSettle(), [self] {
    UIFailSettlePanel* panel = self.Get();
    // Left before the window was in (restart or home pressed at once): nothing more to show.
    if (!panel || !panel->IsOpen()) return;
    if (BackManager* audio = BackManager::Instance()) audio->PlaySound("Fail", 1);
    panel->ShowSettle();
  });
}

void UIFailSettlePanel::ShowSettle() {
  // Not cleared, and how far up the level the character got: the height gauge's share.
  const int level = GameManager::Level();
  if (UiLabel* title = mapLevelText.Get())
    LocalizedText::Show(*title, "defeat.level_failed", std::to_string(level));
  // 0 marks a boss level and switches to the boss picture; any other value is the number of map
  // points to light.
  const int inChapter = RunState::LevelInChapter(level);
  if (UiLabel* climbed = climbedText.Get()) {
    // A boss level has no height to climb: its picture shows the boss instead.
    climbed->Owner().SetActive(inChapter != 0);
    if (inChapter != 0)
      LocalizedText::Show(*climbed, "defeat.climbed", std::to_string(Settlement::ClimbedPercent()));
  }
  // An earlier defeat may have left points lit, so all are hidden and put back to icon 0 before
  // the routine starts.
  for (const Ref<UiImage>& point : mapPointList) {
    UiImage* p = point.Get();
    if (!p) continue;
    if (!mapIconList.empty()) p->sprite = mapIconList[0];
    p->Owner().SetActive(false);
  }
  SetShown(mapBoss, inChapter == 0);
  SetShown(mapCommon, inChapter != 0);
  if (inChapter == 0) ShowBossLook(level);
  if (inChapter != 0) StartRoutine(LightMapPoint(inChapter));
}

// With value 3, points 0 and 1 keep icon 0 and point 2, the level just lost, gets icon 1.
Routine UIFailSettlePanel::LightMapPoint(int value) {
  const Wait step(tuning.pointInterval);
  for (int i = 0; i < value; ++i) {
    if (i < static_cast<int>(mapPointList.size()))
      if (UiImage* p = mapPointList[i].Get()) {
        p->Owner().SetActive(true);
        if (i == value - 1 && mapIconList.size() > 1) p->sprite = mapIconList[1];
      }
    co_await step;
  }
}

void UIFailSettlePanel::ViewAd() {
  if (IsOpen()) Settlement::ShowRewardAd(AdType::Resurrect);
}

void UIFailSettlePanel::Resurrect() {
  if (!Leave()) return;
  // Closing only: health comes back with the revive itself, and the bullets stay as they were.
  PanelWindow::Hide(Owner(), win.Get(), WindowStyle::FailSettle());
  // Game and player are looked up when the delay ends, not captured now, so a missing one just
  // drops the revive.
  Settlement::After(Owner(), tuning.reviveDelay, [] {
    GameManager* gm = Settlement::Game();
    if (Player* p = gm ? gm->player.Get() : nullptr) p->Resurrect();
  });
}

void UIFailSettlePanel::Restart() {
  if (!Leave()) return;
  if (UIMainPanel* hud = Settlement::Hud()) hud->ResetSlider();
  // A boss restart loads its map again, so it returns without hiding the window or refilling the
  // HUD here.
  if (InBossScene()) {
    if (GameManager* gm = Settlement::Game()) gm->LoadBossMap();
    return;
  }
  UnActive();
  Settlement::After(Owner(), tuning.leaveDelay, [] {
    if (GameManager* gm = Settlement::Game()) gm->LoadGame();
    if (UIMainPanel* hud = Settlement::Hud()) hud->Active();
  });
}

void UIFailSettlePanel::BackHome() {
  if (Leave()) Settlement::GoHome(Owner(), tuning.leaveDelay, [this] { UnActive(); });
}

void UIFailSettlePanel::UnActive() {
  PanelWindow::Hide(Owner(), win.Get(), WindowStyle::FailSettle(), Settlement::RefillHud);
}

}  // namespace upshot
