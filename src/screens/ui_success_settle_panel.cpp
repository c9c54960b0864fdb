#include "screens/ui_success_settle_panel.h"

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "run/game_manager.h"
#include "screens/panel_window.h"
#include "screens/point.h"
#include "screens/settlement.h"
#include "screens/ui_main_panel.h"
#include "services/back_manager.h"
#include "services/google_ad_manager.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace upshot {

using Settlement::SetShown;

void UISuccessSettlePanel::OnCreated() {
  GoogleAdManager::RegisterGrant(AdType::Double, *this, [this] { DoubleCollected(); });
  // After a boss both ways on load "Main" (Home at once, Next two seconds later), and the
  // advert's reward may arrive after that: the coins it earned are the player's all the same.
  GoogleAdManager::RegisterLastingGrant(AdType::Double, [] {
    if (const int paid = PayOwedDouble(); paid > 0) Wallet::ShowCredit(paid);
  });
}

void UISuccessSettlePanel::OnDestroyed() { GoogleAdManager::UnregisterGrant(AdType::Double, *this); }

void UISuccessSettlePanel::Active() {
  isDoubleAsked_ = false;
  isDoublePaid_ = false;
  if (BackManager* audio = BackManager::Instance()) audio->PlaySound("Success", 1);
  BoxProgress();
}

void UISuccessSettlePanel::BoxProgress() {
  // The window waits closed while the box fills; it pops in afterwards.
  if (SceneObject* w = win.Get()) w->GetTransform().SetLocalScale({0, 0, 0});
  Owner().SetActive(true);
  if (InBossScene()) {
    SetShown(boxPanel, false);
    ShowActive();
    return;
  }
  SetShown(boxPanel, true);
  const int chapters = RunState::kChapterLevels;
  // The level just won is the share of its chapter done before it, plus one level's worth.
  const int before = (GameManager::Level() - 1) % chapters;
  const float from = static_cast<float>(before) / chapters;
  Ref<UiSlider> bar = slider;
  Ref<UiLabel> percent = progressText;
  Ref<UISuccessSettlePanel> self(this);
  Tweens::Value(from, from + 1.0f / chapters, tuning.boxSeconds,
                [bar, percent](float value) {
                  if (UiSlider* s = bar.Get()) s->SetValue(value);
                  // A hair over, so that 0.9 reads 90% and not the 89% of its float.
                  if (UiLabel* l = percent.Get())
                    l->SetText(fmt::format("{}%", static_cast<int>(value * 100 + 1e-3f)));
                })
      .SetTarget(&Owner())
      .OnComplete([self] {
        if (UISuccessSettlePanel* panel = self.Get()) {
          SetShown(panel->boxPanel, false);
          panel->ShowActive();
        }
      });
}

void UISuccessSettlePanel::ShowActive() {
  // Twice nothing is nothing: no advert is offered for it.
  const GameManager* gm = Settlement::Game();
  SetShown(doubleBtn, gm && gm->run.Coins() > 0);
  if (RectTransform* counter = coin.Get()) {
    Ref<RectTransform> rect(counter);
    Tweens::To([rect] { return rect ? rect->anchoredPosition.y : 0.0f; },
               [rect](float y) {
                 if (RectTransform* r = rect.Get()) r->anchoredPosition.y = y;
               },
               tuning.coinShownY, tuning.coinSlideSeconds)
        .SetTarget(&counter->Owner());
  }
  Ref<UISuccessSettlePanel> self(this);
  PanelWindow::Show(Owner(), win.Get(), WindowStyle::SuccessSettle(), [self] {
    if (UISuccessSettlePanel* panel = self.Get()) panel->ShowSettle();
  });
}

void UISuccessSettlePanel::ShowSettle() {
  GameManager* gm = Settlement::Game();
  if (!gm) return;
  if (UiLabel* title = mapLevelText.Get())
    LocalizedText::Show(*title, "victory.level_clear", std::to_string(gm->run.Level()));
  for (const Ref<Point>& point : mapPointList)
    if (Point* p = point.Get()) p->Owner().SetActive(false);
  const int level = gm->run.Level();
  const bool boss = RunState::IsBossLevel(level);
  SetShown(mapBoss, boss);
  SetShown(mapCommon, !boss);
  if (boss) ShowBossLook(level);
  // Started before the level number goes up: its first step reads the level just won.
  if (!boss) StartRoutine(LightMapPoint(RunState::LevelInChapter(level)));
  CountCoins(0, gm->run.Coins());
  // Only the number in play: the won run stored it with its coins.
  gm->run.RaiseLevel();
  gm->AddAdCount();
  Open();
}

Routine UISuccessSettlePanel::LightMapPoint(int value) {
  const int level = GameManager::Level();
  const Wait step(tuning.pointInterval);
  for (int i = 0; i < value; ++i) {
    if (i < static_cast<int>(mapPointList.size()))
      if (Point* p = mapPointList[i].Get()) p->Level(i + level - value + 1);
    co_await step;
  }
}

void UISuccessSettlePanel::CountCoins(int from, int to) {
  // A count still running is stopped first, or two tweens would write to the same label; doubling
  // the coins can interrupt the first count this way.
  count_.Kill();
  Ref<UiLabel> label = collectedText;
  if (UiLabel* l = label.Get()) l->SetText(std::to_string(from));
  count_ = Tweens::Value(static_cast<float>(from), static_cast<float>(to), tuning.countSeconds,
                         [label](float value) {
                           if (UiLabel* l = label.Get())
                             l->SetText(std::to_string(static_cast<long long>(std::floor(value))));
                         })
               .SetTarget(&Owner())
               .OnComplete([label, to] {
                 // The last text comes from the integer itself, since a float cannot hold every
                 // large whole number exactly.
                 if (UiLabel* l = label.Get()) l->SetText(Common::GetStrByIntger(to));
               });
}

void UISuccessSettlePanel::ViewAd() {
  GameManager* gm = Settlement::Game();
  if (!IsOpen() || !gm) return;
  isDoubleAsked_ = true;
  // Owed in the store before the advert plays, so that its reward pays it whether or not this
  // panel is still there when the reward arrives, and the payment clears it in the same commit.
  const int single = gm->run.Coins();
  Prefs::SetInt(StoreKey::DoubleOwed, Wallet::SaturatedAdd(single, single) - single);
  Settlement::ShowRewardAd(AdType::Double);
}

int UISuccessSettlePanel::PayOwedDouble() {
  const int extra = Prefs::Get(StoreKey::DoubleOwed);
  if (extra <= 0) return 0;
  Wallet::Credit(extra, PrefsBatch().SetInt(StoreKey::DoubleOwed, 0), Wallet::Show::Later);
  return extra;
}

void UISuccessSettlePanel::DoubleCollected() {
  GameManager* gm = Settlement::Game();
  // Paid once per settlement, for an advert asked for from it: also when its reward arrives
  // after Next was pressed, while the level is being changed.
  if (!gm || !isDoubleAsked_ || isDoublePaid_) return;
  isDoublePaid_ = true;
  const int extra = PayOwedDouble();
  if (extra <= 0) return;
  const int single = gm->run.Coins();
  gm->run.AddPaidCoins(extra);
  if (!IsOpen()) {
    Wallet::ShowCredit(extra);
    return;
  }
  CountCoins(single, gm->run.Coins());
  SetShown(doubleBtn, false);
  NextLevel();
}

void UISuccessSettlePanel::NextLevel() {
  if (!Leave()) return;
  if (UIMainPanel* hud = Settlement::Hud()) hud->ResetSlider();
  UnActive();
  GetCoin();
  const bool boss = InBossScene();
  const float cover = tuning.coverDelay;
  Settlement::After(Owner(), cover, [] {
    if (UIMainPanel* hud = Settlement::Hud()) hud->ShowShadow();
  });
  Settlement::After(Owner(), cover + tuning.coverSeconds, [boss] {
    GameManager* gm = Settlement::Game();
    if (!gm) return;
    if (boss) {
      // The next level is played at once, as after any other victory: no start screen between.
      gm->LoadMainMap(/*play=*/true);
      return;
    }
    UIMainPanel* hud = Settlement::Hud();
    if (hud) hud->Active();
    // Raised and stored when the window popped in: this is the level to play next.
    if (!gm->run.IsBossLevel()) {
      gm->LoadGame();
      if (hud) hud->HideShadow();
    } else {
      gm->LoadBossMap();
    }
  });
}

void UISuccessSettlePanel::GetCoin() {
  // Stored when the level was won (and the double when its reward came): leaving only shows it.
  if (GameManager* gm = Settlement::Game()) Wallet::ShowCredit(gm->run.Coins());
}

void UISuccessSettlePanel::BackHome() {
  if (!Leave()) return;
  // The run's coins are the player's whichever way they leave, after a boss too (where the way
  // home loads "Main" at once, without closing the window).
  GetCoin();
  Settlement::GoHome(Owner(), tuning.homeDelay, [this] { UnActive(); });
}

void UISuccessSettlePanel::UnActive() {
  // RefillHud is handed over as the step that follows the hide, so the HUD is not refilled while
  // the window is still closing.
  PanelWindow::Hide(Owner(), win.Get(), WindowStyle::SuccessSettle(), Settlement::RefillHud);
}

}  // namespace upshot
