#include "run/game_manager.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "run/background.h"
#include "run/daily_run.h"
#include "run/ghost_recorder.h"
#include "run/magma.h"
#include "run/player.h"
#include "run/run_level.h"
#include "run/run_screens.h"
#include "services/back_manager.h"
#include "services/google_ad_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

namespace upshot {

bool GameManager::IsBossScene(const std::string& sceneName) {
  return sceneName.find("Boss") != std::string::npos;
}

int GameManager::SoundMapLevel(int stored) {
  const int sound = std::clamp(stored, 1, kMaxMapLevel);
  if (sound != stored) Log::Warn("stored MapLevel {} cannot be played; playing level {}", stored, sound);
  return sound;
}

void GameManager::OnCreated() {
  // The boss scene starts its run from the boss intro: no play or settings button there.
  if (!IsBossScene(SceneName())) {
    if (UiButton* b = startBtn.Get())
      b->AddClickListener([] { Tool::EventManager::TriggerEvent(Tool::ClickPlayDownEvent{}); });
    if (UiButton* b = settingBtn.Get())
      b->AddClickListener([] { Tool::EventManager::TriggerEvent(Tool::ClickSetUpDownEvent{}); });
  }
  if (UiButton* b = pauseBtn.Get())
    b->AddClickListener([] { Tool::EventManager::TriggerEvent(Tool::ClickPauseDownEvent{}); });
  // Read and made sound once here: the play button, the level strip, the layout and the lava
  // all go by this one value.
  mapLevel = SoundMapLevel(Prefs::Get(StoreKey::MapLevel));
  showAdByCount = 0;
}

void GameManager::OnEnabled() {
  Tool::EventRegister::EventStartListening<Tool::ClickPlayDownEvent>(this);
  Tool::EventRegister::EventStartListening<Tool::ClickPauseDownEvent>(this);
  Tool::EventRegister::EventStartListening<Tool::ClickSetUpDownEvent>(this);
}

void GameManager::OnDisabled() {
  Tool::EventRegister::EventStopListening<Tool::ClickPlayDownEvent>(this);
  Tool::EventRegister::EventStopListening<Tool::ClickPauseDownEvent>(this);
  Tool::EventRegister::EventStopListening<Tool::ClickSetUpDownEvent>(this);
}

void GameManager::OnEvent(const Tool::ClickPlayDownEvent&) {
  GoogleAdManager::HideBanner();
  if (BackManager* back = BackManager::Instance()) back->PlaySound("Start", 1);
  if (mapLevel % 10 == 0 && !DailyRun::active) {  // daily: the climb is never a boss
    LoadBossMap();
    return;
  }
  RunScreens::Hide(uIMrg, PanelSlot::Begin);
  RunScreens::Show(uIMrg, PanelSlot::Main);
  if (Player* p = player.Get()) p->SetReady();
}

void GameManager::OnEvent(const Tool::ClickPauseDownEvent&) { RunScreens::Show(uIMrg, PanelSlot::Pause); }

void GameManager::OnEvent(const Tool::ClickSetUpDownEvent&) { RunScreens::Show(uIMrg, PanelSlot::Setting); }

void GameManager::GameStart() {
  collectedCoin = 0;
  coinsBanked = false;
  if (Background* bg = Background::Instance()) bg->HideBottom();
  if (FollowCamera* cam = followCamera.Get()) cam->screenY = tuning.runScreenY;
  if (Player* p = player.Get()) p->isInvincible = false;
  if (Magma* m = magma.Get()) m->ApplyLevelSpeed(DailyRun::active ? DailyRun::paceLevel : mapLevel);  // daily
  if (GhostRecorder* ghost = GhostRecorder::Instance()) ghost->Begin();  // ghosts: record this run
}

void GameManager::GameEnd() { PlayVictory(false); }

void GameManager::BossEnd() { PlayVictory(true); }

void GameManager::FreezeForVictory() {
  isStart = false;
  if (Player* p = player.Get()) {
    // A finish crossed with the finger down: the flight and the settlement run at full speed
    // (the release that would have ended the slowed time fires nothing once the run is over).
    if (p->isRotate) p->CancelAim();
    p->SetFly();
    p->SetKinematic();
    p->isInvincible = true;
  }
  // The camera stays where it is while the character flies out of view.
  if (FollowCamera* cam = followCamera.Get()) cam->SetFollow(nullptr);
}

void GameManager::BankVictory(bool boss) {
  const long long coins = static_cast<long long>(collectedCoin) + RunLevel::TakeFlyingCoins();
  collectedCoin = static_cast<int>(std::min<long long>(coins, INT_MAX));
  if (DailyRun::active) {  // daily: the climb's own commit, never MapLevel or the box
    if (DailyRun::onFinish) DailyRun::onFinish(collectedCoin);
    coinsBanked = true;
    return;
  }
  PrefsBatch outcome;
  outcome.SetInt(StoreKey::MapLevel, NextMapLevel());
  if (boss) outcome.SetInt(StoreKey::BossBoxLevel, mapLevel);
  if (GhostRecorder* ghost = GhostRecorder::Instance())
    ghost->KeepIfBest(outcome);  // ghosts: the best finish
  RunLevel::Bank(collectedCoin, outcome);
  coinsBanked = true;
}

void GameManager::PlayVictory(bool boss) {
  if (!isStart) return;
  BankVictory(boss);
  Ref<GameManager> self(this);
  Tweens::NewSequence()
      .AppendCallback([self] {
        if (GameManager* gm = self.Get()) gm->FreezeForVictory();
      })
      .AppendInterval(tuning.endDelay)
      .AppendCallback([self, boss] {
        GameManager* gm = self.Get();
        if (!gm) return;
        if (Player* p = gm->player.Get()) {
          Transform& t = p->GetTransform();
          const float fromY = boss ? gm->GetTransform().Position().y : t.Position().y;
          Tweens::MoveY(t, fromY + gm->tuning.flyHeight, gm->tuning.flyDuration);
        }
        // The box opening (boss) or the victory settlement; the daily climb opens its own results.
        if (!DailyRun::active)
          RunScreens::Show(gm->uIMrg, boss ? PanelSlot::OpenBox : PanelSlot::SuccessSettle);
      });
}

void GameManager::LoadGame() {
  if (Player* p = player.Get()) {
    // The victory's fly-out may still run (home pressed at once): it must not carry the
    // character off the new level.
    Tweens::KillTweensOf(p->Owner());
    p->GetTransform().SetPosition({0, 0, 0});
    p->SetReady();
  }
  if (SceneObject* f = frame.Get()) f->GetTransform().SetPosition({0, 0, 0});
  if (Magma* m = magma.Get()) m->SetInitPosition();
  if (Background* bg = Background::Instance()) bg->ShowBottom();
  if (FollowCamera* cam = followCamera.Get()) {
    if (Player* p = player.Get()) cam->SetFollow(&p->Owner());
    cam->screenY = tuning.readyScreenY;
  }
  RunLevel::Reload();
  RunScreens::HideBeginCoin(uIMrg);
}

void GameManager::LoadMainMap(bool play) {
  Tweens::KillAll();
  playOnLoad = play;
  GetEngine().LoadScene("Main");
}

void GameManager::LoadBossMap() {
  Tweens::KillAll();
  GetEngine().LoadScene("Boss");
}

int GameManager::NextMapLevel() {
  // The last level is replayed rather than stepping past what can be laid out.
  return std::min(mapLevel, kMaxMapLevel - 1) + 1;
}

void GameManager::UpgradeLevel() {
  mapLevel = NextMapLevel();
  // A won run stored it with its coins already; a second commit would add nothing.
  if (Prefs::Get(StoreKey::MapLevel) != mapLevel) Prefs::SetInt(StoreKey::MapLevel, mapLevel);
}

bool GameManager::AddAdCount() {
  ++showAdByCount;
  const bool due = tuning.adEvery > 0 && showAdByCount % tuning.adEvery == 0 && mapLevel > tuning.adFromLevel;
  if (due)
    if (GoogleAdManager* ads = GoogleAdManager::Instance()) ads->ShowInterstitialAd();
  return due;
}

void GameManager::CollectedCoin() { collectedCoin += 10; }

Vec2 GameManager::WorldToUgui(Vec3 position) const {
  Camera* cam = GetEngine().MainCamera();
  RectTransform* canvas = canvasRect.Get();
  const Vec2 screen = GetEngine().ScreenSize();
  if (!cam || !canvas || screen.x <= 0 || screen.y <= 0) return {};
  const Vec3 p = cam->WorldToScreenPoint(position);
  const Vec2 size = canvas->Size();
  return {(p.x - screen.x * 0.5f) / screen.x * size.x, (p.y - screen.y * 0.5f) / screen.y * size.y};
}

}  // namespace upshot
