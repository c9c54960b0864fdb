#include "scenes/run_flow.h"

#include "foundation/game_types.h"
#include "foundation/wallet.h"
#include "level/coin.h"
#include "level/obstacle_manager.h"
#include "level/props_manager.h"
#include "level/ui_prop_item.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "progression/daily_flow.h"
#include "run/game_manager.h"
#include "run/ghost_recorder.h"
#include "run/player.h"
#include "screens/ui_begin_panel.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "services/back_manager.h"
#include "services/google_ad_manager.h"

#include <climits>

namespace upshot {

namespace {

/// The worth of the coins still homing in on the character, marked as counted: their landing
/// then adds nothing. A won run takes them at once, so that the settlement shows what is paid.
int TakeFlyingCoins(Engine& engine) {
  long long sum = 0;
  for (Coin* coin : engine.FindComponents<Coin>()) {
    if (coin->isCounted) continue;
    coin->isCounted = true;
    sum += coin->tuning.worth;
  }
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

void ShowAllBuffs() {
  PropsManager* props = PropsManager::Instance();
  if (!props) return;
  // The magnet last, so that its icon stays on top.
  for (BuffType b : {BuffType::Blast, BuffType::Bullet, BuffType::Jump, BuffType::Shield, BuffType::Magnetic})
    props->ShowBuff(b);
}

void HideShieldTimer() {
  if (PropsManager* props = PropsManager::Instance())
    if (UIPropItem* item = props->shieldBuff.Get()) item->Owner().SetActive(false);
}

}  // namespace

void RunFlow::HudAhead() const {
  // The level waits for play: the HUD's screen shade and first-jump hint show at the press.
  if (UIMrg* mrg = Registry())
    if (BasePanel* hud = mrg->At(PanelSlot::Main)) hud->GetEngine().WillShow(hud->Owner());
}

void RunFlow::OnFirstFrame() { HudAhead(); }

UIMrg* RunFlow::Registry() const {
  UIMrg* mrg = registry.Get();
  return mrg ? mrg : UIMrg::Instance();
}

void RunFlow::OnCreated() {
  GameManager* gm = game.Get();
  if (!gm) return;
  Ref<RunFlow> self(this);
  RunState& run = gm->run;
  // The balance is kept above the run: the won run's coins go in with its outcome (and the best
  // finish's ghost), in one commit. Today's climb settles its finish its own way: it never
  // raises the chapter's level nor owes a box.
  run.bank = [&run](int coins, const PrefsBatch& with) {
    if (run.daily.active) {
      if (DailyFlow* daily = DailyFlow::Existing()) daily->Finish(coins);
      return;
    }
    PrefsBatch outcome = with;
    if (GhostRecorder* ghost = GhostRecorder::Instance()) ghost->KeepIfBest(outcome);
    Wallet::Credit(coins, outcome, Wallet::Show::Later);
  };
  run.takeFlyingCoins = [self] { return self ? TakeFlyingCoins(self->GetEngine()) : 0; };
  run.lost.Connect([self] {
    if (UIMrg* mrg = self ? self->Registry() : nullptr) mrg->Show(PanelSlot::FailSettle);
  });
  run.revived.Connect(ShowAllBuffs);
  // The victory's window shows once the character has flown out: its pictures are made ahead
  // meanwhile, so that the frame it pops in on does not make them.
  run.won.Connect([self, &run] {
    if (run.daily.active || !self || !self->game) return;
    if (UIMrg* mrg = self->Registry())
      if (BasePanel* panel = mrg->At(self->game->bossScene ? PanelSlot::OpenBox : PanelSlot::SuccessSettle))
        panel->GetEngine().WillShow(panel->Owner());
  });
  gm->flewOut.Connect([self, &run](bool boss) {
    if (run.daily.active) return;  // the climb's finish opens its own results
    if (UIMrg* mrg = self ? self->Registry() : nullptr)
      mrg->Show(boss ? PanelSlot::OpenBox : PanelSlot::SuccessSettle);
  });
  gm->finishCrossed.Connect([] {
    if (ObstacleManager* obstacles = ObstacleManager::Instance()) obstacles->Clear();
  });
  gm->laidOut.Connect([self] {
    if (ObstacleManager* obstacles = ObstacleManager::Instance()) obstacles->Reload();
    if (UIMrg* mrg = self ? self->Registry() : nullptr)
      if (UIBeginPanel* begin = mrg->Get<UIBeginPanel>()) begin->HideCoin();
    if (self) self->HudAhead();
  });
  if (Player* p = gm->player.Get()) p->shieldEnded.Connect(HideShieldTimer);
  ConnectHud(run);
  ConnectButtons(*gm);
}

void RunFlow::ConnectButtons(GameManager& gm) {
  Ref<RunFlow> self(this);
  // The boss scene starts its run from the boss intro: no play or settings button there.
  if (!gm.bossScene) {
    if (UiButton* b = gm.startBtn.Get())
      b->AddClickListener([self] {
        if (self && self->IsActiveAndEnabled()) self->Play();
      });
    if (UiButton* b = gm.settingBtn.Get())
      b->AddClickListener([self] {
        if (self && self->IsActiveAndEnabled()) self->Settings();
      });
  }
  if (UiButton* b = gm.pauseBtn.Get())
    b->AddClickListener([self] {
      if (self && self->IsActiveAndEnabled()) self->Pause();
    });
}

void RunFlow::ConnectHud(RunState& run) {
  // The HUD is looked up when a signal comes: it may be made after the flow.
  Ref<RunFlow> self(this);
  auto hud = [self]() -> UIMainPanel* {
    UIMrg* mrg = self ? self->Registry() : nullptr;
    return mrg ? mrg->Get<UIMainPanel>() : nullptr;
  };
  run.bulletSpent.Connect([hud] {
    if (UIMainPanel* h = hud()) h->ShowBulletSpent();
  });
  run.bulletGiven.Connect([hud](bool all) {
    if (UIMainPanel* h = hud()) h->ShowBulletGiven(all);
  });
  run.hurt.Connect([hud] {
    if (UIMainPanel* h = hud()) h->ShowHurt();
  });
  run.healed.Connect([hud] {
    if (UIMainPanel* h = hud()) h->ShowHealth();
  });
  run.bulletTimeBegan.Connect([hud] {
    if (UIMainPanel* h = hud()) h->BulletTimeBegin();
  });
  run.bulletTimeEnded.Connect([hud] {
    if (UIMainPanel* h = hud()) h->BulletTimeStop();
  });
}

void RunFlow::OnEnabled() {
  Tool::EventRegister::EventStartListening<Tool::ClickPlayDownEvent>(this);
  Tool::EventRegister::EventStartListening<Tool::ClickPauseDownEvent>(this);
  Tool::EventRegister::EventStartListening<Tool::ClickSetUpDownEvent>(this);
}

void RunFlow::OnDisabled() {
  Tool::EventRegister::EventStopListening<Tool::ClickPlayDownEvent>(this);
  Tool::EventRegister::EventStopListening<Tool::ClickPauseDownEvent>(this);
  Tool::EventRegister::EventStopListening<Tool::ClickSetUpDownEvent>(this);
}

void RunFlow::OnEvent(const Tool::ClickPlayDownEvent&) { Play(); }

void RunFlow::OnEvent(const Tool::ClickPauseDownEvent&) { Pause(); }

void RunFlow::OnEvent(const Tool::ClickSetUpDownEvent&) { Settings(); }

void RunFlow::Play() {
  GameManager* gm = game.Get();
  if (!gm) return;
  GoogleAdManager::HideBanner();
  if (BackManager* back = BackManager::Instance()) back->PlaySound("Start", 1);
  if (gm->run.IsBossLevel() && !gm->run.daily.active) {  // the climb is never a boss
    gm->LoadBossMap();
    return;
  }
  if (UIMrg* mrg = Registry()) {
    mrg->Hide(PanelSlot::Begin);
    mrg->Show(PanelSlot::Main);
  }
  if (Player* p = gm->player.Get()) p->SetReady();
}

void RunFlow::Pause() {
  if (UIMrg* mrg = Registry()) mrg->Show(PanelSlot::Pause);
}

void RunFlow::Settings() {
  if (UIMrg* mrg = Registry()) mrg->Show(PanelSlot::Setting);
}

}  // namespace upshot
