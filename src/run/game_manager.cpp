#include "run/game_manager.h"

#include <fmt/format.h>

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "level/obstacle_manager.h"
#include "platform/render/camera.h"
#include "platform/core/engine.h"
#include "platform/render/follow_camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/ui_button.h"
#include "run/background.h"
#include "run/magma.h"
#include "run/player.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "services/back_manager.h"
#include "services/google_ad_manager.h"
#include "services/localization.h"

// The panels below are built by other parts of the game; until a panel's header exists, the
// call into it is left out and the run goes on without that panel.
#if __has_include("screens/ui_begin_panel.h")
#include "screens/ui_begin_panel.h"
#define UPSHOT_HAS_BEGIN_PANEL 1
#endif
#if __has_include("screens/ui_pause_panel.h")
#include "screens/ui_pause_panel.h"
#define UPSHOT_HAS_PAUSE_PANEL 1
#endif
#if __has_include("screens/ui_setting_panel.h")
#include "screens/ui_setting_panel.h"
#define UPSHOT_HAS_SETTING_PANEL 1
#endif
#if __has_include("screens/ui_success_settle_panel.h")
#include "screens/ui_success_settle_panel.h"
#define UPSHOT_HAS_SUCCESS_PANEL 1
#endif
#if __has_include("screens/ui_open_box_panel.h")
#include "screens/ui_open_box_panel.h"
#define UPSHOT_HAS_OPEN_BOX_PANEL 1
#endif

namespace upshot {

bool GameManager::IsBossScene(const std::string& sceneName) {
  return sceneName.find("Boss") != std::string::npos;
}

UIMrg* GameManager::Mrg() const {
  if (UIMrg* mrg = uIMrg.Get()) return mrg;
  return UIMrg::Instance();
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
  mapLevel = Prefs::GetInt(StoreKey::MapLevel, 1);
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
  // The ad manager will hide its banner here.
  if (BackManager* back = BackManager::Instance()) back->PlaySound("Start", 1);
  if (mapLevel % 10 == 0) {
    LoadBossMap();
    return;
  }
  if (UIMrg* mrg = Mrg()) {
#ifdef UPSHOT_HAS_BEGIN_PANEL
    if (UIBeginPanel* begin = mrg->uIBeginPanel.Get()) begin->UnActive();
#endif
    if (UIMainPanel* hud = mrg->uIMainPanel.Get()) hud->Active();
  }
  if (Player* p = player.Get()) p->SetReady();
}

void GameManager::OnEvent(const Tool::ClickPauseDownEvent&) {
#ifdef UPSHOT_HAS_PAUSE_PANEL
  if (UIMrg* mrg = Mrg())
    if (UIPausePanel* pause = mrg->uIPausePanel.Get()) pause->Active();
#endif
}

void GameManager::OnEvent(const Tool::ClickSetUpDownEvent&) {
#ifdef UPSHOT_HAS_SETTING_PANEL
  if (UIMrg* mrg = Mrg())
    if (UISettingPanel* settings = mrg->uISettingPanel.Get()) settings->Active();
#endif
}

void GameManager::GameStart() {
  collectedCoin = 0;
  if (Background* bg = Background::Instance()) bg->HideBottom();
  if (FollowCamera* cam = followCamera.Get()) cam->screenY = tuning.runScreenY;
  if (Player* p = player.Get()) p->isInvincible = false;
}

void GameManager::GameEnd() { PlayVictory(false); }

void GameManager::BossEnd() { PlayVictory(true); }

void GameManager::FreezeForVictory() {
  isStart = false;
  if (Player* p = player.Get()) {
    p->SetFly();
    p->SetKinematic();
    p->isInvincible = true;
  }
  // The camera stays where it is while the character flies out of view.
  if (FollowCamera* cam = followCamera.Get()) cam->SetFollow(nullptr);
}

void GameManager::PlayVictory(bool boss) {
  if (!isStart) return;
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
        UIMrg* mrg = UIMrg::Instance();
        if (!mrg) return;
        if (boss) {
#ifdef UPSHOT_HAS_OPEN_BOX_PANEL
          if (UIOpenBoxPanel* box = mrg->uIOpenBoxPanel.Get()) box->Active();
#endif
        } else {
#ifdef UPSHOT_HAS_SUCCESS_PANEL
          if (UISuccessSettlePanel* win = mrg->uISuccessSettlePanel.Get()) win->Active();
#endif
        }
      });
}

void GameManager::LoadGame() {
  if (Player* p = player.Get()) {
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
  if (ObstacleManager* obstacles = ObstacleManager::Instance()) obstacles->Reload();
  // The start screen's coin counter slides away here once the start screen exists.
}

void GameManager::LoadMainMap() {
  Tweens::KillAll();
  GetEngine().LoadScene("Main");
}

void GameManager::LoadBossMap() {
  Tweens::KillAll();
  GetEngine().LoadScene("Boss");
}

void GameManager::UpgradeLevel() {
  ++mapLevel;
  Prefs::SetInt(StoreKey::MapLevel, mapLevel);
}

bool GameManager::AddAdCount() {
  ++showAdByCount;
  const bool due = tuning.adEvery > 0 && showAdByCount % tuning.adEvery == 0 && mapLevel > tuning.adFromLevel;
  if (due)
    if (GoogleAdManager* ads = GoogleAdManager::Instance()) ads->ShowInterstitialAd();
  return due;
}

std::string GameManager::MapLevelClear() const {
  switch (Localization::currentLanguage) {
    case LanguageType::Chinese: return fmt::format("第{}关已完成", mapLevel);
    case LanguageType::ChineseTraditional: return fmt::format("第{}關已完成", mapLevel);
    // Stored in logical order; the label's bidirectional layout puts it on screen.
    case LanguageType::Arabic: return fmt::format("واضح{}المستوى ", mapLevel);
    default: return fmt::format("Level {} Clear", mapLevel);
  }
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
