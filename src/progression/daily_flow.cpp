#include "progression/daily_flow.h"

#include "foundation/event_manager.h"
#include "foundation/events.h"
#include "foundation/prefs.h"
#include "foundation/wallet.h"
#include "level/obstacle_manager.h"
#include "progression/daily_climb.h"
#include "progression/ui_daily_panel.h"
#include "run/game_manager.h"
#include "run/ghost_racer.h"
#include "run/ghost_recorder.h"
#include "run/ghost_share.h"
#include "screens/map_level_list.h"
#include "screens/settlement.h"
#include "screens/ui_begin_panel.h"
#include "screens/ui_main_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace upshot {

namespace {

/// The climb is a part of the scene's run: a fresh scene plays none.
RunState::Daily* SceneDaily() {
  RunState* run = GameManager::SceneRun();
  return run ? &run->daily : nullptr;
}

}  // namespace

void DailyFlow::OnCreated() {
  // Whatever the last scene was doing, this one starts on the player's own level.
  ObstacleManager::daily.reset();
  GhostRecorder::daily.reset();
}

bool DailyFlow::InClimb() const {
  const RunState::Daily* daily = SceneDaily();
  return daily && daily->active;
}

void DailyFlow::Open() {
  // Not over a climb, nor under a run that has begun.
  if (InClimb() || GameManager::InRun()) return;
  UIDailyPanel* card = panel.Get();
  if (!card) return;
  const std::chrono::sys_days today = DailyClimb::Today();
  DailyCard view;
  view.today = today;
  const ObstacleManager* level = ObstacleManager::Instance();
  view.rows = DailyClimb::ShapeFor(today, level ? static_cast<int>(level->allList.size()) : 0).rows;
  view.best = DailyClimb::Best(today);
  view.streak = DailyClimb::StreakOn(today);
  view.week = DailyClimb::LastWeek(today);
  const GhostTarget target{GhostTarget::Kind::Daily, 0, DailyClimb::SeedFor(today)};
  if (GhostRacer::shared && GhostRacer::shared->target == target)
    view.rivalCentiseconds = GhostRacer::shared->centiseconds;
  card->Show(view);
}

void DailyFlow::Enter() {
  day_ = DailyClimb::Today();
  ObstacleManager* level = ObstacleManager::Instance();
  const DailyClimb::Shape shape =
      DailyClimb::ShapeFor(day_, level ? static_cast<int>(level->allList.size()) : 0);
  const uint64_t seed = DailyClimb::SeedFor(day_);
  ObstacleManager::daily = ObstacleManager::DailyLayout{shape.rows, shape.templates, seed};
  GhostRecorder::daily = GhostRecorder::Daily{seed, DailyClimb::GhostKey(day_)};
  // The pace of the level as long as the climb (a level lays out its number plus ten rows).
  if (RunState::Daily* daily = SceneDaily())
    *daily = {true, level ? std::max(shape.rows - level->tuning.extraRows, 1) : 1};
  wasPlaying_ = false;
  beginGone_ = false;
  if (level) level->Reload();
}

void DailyFlow::Leave() {
  if (RunState::Daily* daily = SceneDaily()) daily->active = false;
  ObstacleManager::daily.reset();
  GhostRecorder::daily.reset();
  if (ObstacleManager* level = ObstacleManager::Instance()) level->Reload();
}

void DailyFlow::Climb() {
  UIDailyPanel* card = panel.Get();
  if (card) card->UnActive();
  if (!InClimb()) {
    Enter();
    // As the play button: the start screen goes, the HUD comes and the character gets ready.
    Tool::EventManager::TriggerEvent(Tool::ClickPlayDownEvent{});
    return;
  }
  // Again from the ground, as the next level is started after a victory.
  if (UIMainPanel* hud = Settlement::Hud()) {
    hud->ResetSlider();
    hud->Active();
  }
  if (GameManager* gm = Settlement::Game()) gm->LoadGame();
}

void DailyFlow::Home() {
  UIDailyPanel* card = panel.Get();
  if (!InClimb()) {
    if (card) card->UnActive();
    return;
  }
  if (card) Settlement::GoHome(card->Owner(), tuning.homeDelay, [card] { card->UnActive(); });
}

void DailyFlow::ShareGhost() {
  const std::chrono::sys_days today = InClimb() ? day_ : DailyClimb::Today();
  const std::chrono::year_month_day date(today);
  const std::string stem =
      fmt::format("upshot-daily-{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  GhostShare::Tell(GhostShare::Share(DailyClimb::GhostKey(today), stem));
}

int DailyFlow::Height() {
  const GhostRecorder* recorder = GhostRecorder::Instance();
  float top = 0;
  if (recorder)
    for (const Vec2& p : recorder->Samples()) top = std::max(top, p.y);
  return static_cast<int>(std::floor(top));
}

void DailyFlow::Defeat() {
  DailyClimb::Attempt attempt;
  attempt.height = Height();
  DailyClimb::Settle(day_, attempt, 0);
}

void DailyFlow::Finish(int coins) {
  GhostRecorder* recorder = GhostRecorder::Instance();
  DailyClimb::Attempt attempt;
  attempt.finished = true;
  attempt.centiseconds = recorder ? recorder->Centiseconds() : 0;
  PrefsBatch with;
  if (recorder) recorder->KeepIfBest(with);
  DailyClimb::PruneGhosts(day_, with);
  const DailyClimb::Outcome outcome = DailyClimb::Settle(day_, attempt, coins, with);
  Wallet::ShowCredit(Wallet::SaturatedAdd(coins, outcome.rewardCoins));

  DailyCard view;
  view.today = day_;
  view.attempt = attempt;
  view.best = DailyClimb::Best(day_);
  view.newBest = outcome.newBest;
  view.streak = outcome.streak;
  view.rewardCoins = outcome.rewardCoins;
  view.week = DailyClimb::LastWeek(day_);
  if (const GhostRacer* racer = GhostRacer::Instance()) view.rivalCentiseconds = racer->RivalCentiseconds();
  Ref<UIDailyPanel> card = panel;
  Settlement::After(Owner(), tuning.resultsDelay, [card, view] {
    if (UIDailyPanel* c = card.Get()) c->Show(view);
  });
}

void DailyFlow::OnFrame() {
  if (!InClimb()) return;
  const UIBeginPanel* b = begin.Get();
  const bool beginShown = b && b->Owner().ActiveInHierarchy();
  if (!beginShown) beginGone_ = true;
  // Home from a defeat (or the card) brings the start screen back: the climb is over.
  if (beginGone_ && beginShown && !GameManager::InRun()) {
    Leave();
    return;
  }
  // The chapter's level strip says nothing of the day's climb.
  if (UIMainPanel* hud = Settlement::Hud())
    if (MapLevelList* strip = hud->mapLevelList.Get())
      if (const SceneObject* nodes = strip->allList.Get(); nodes && nodes->ActiveSelf()) strip->HideList();
  const GhostRecorder* recorder = GhostRecorder::Instance();
  // A run that stops while still recording did not finish (a finish stops the recording).
  if (wasPlaying_ && !GameManager::InRun() && recorder && recorder->Recording()) Defeat();
  wasPlaying_ = GameManager::InRun();
}

}  // namespace upshot
