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
#include "run/background.h"
#include "run/ghost_recorder.h"
#include "run/magma.h"
#include "run/player.h"
#include "services/google_ad_manager.h"

#include <algorithm>

namespace upshot {

RunState* GameManager::SceneRun() {
  GameManager* gm = Existing();
  return gm ? &gm->run : nullptr;
}

bool GameManager::InRun() {
  const RunState* run = SceneRun();
  return run && run->Running();
}

int GameManager::Level() {
  if (const RunState* run = SceneRun()) return run->Level();
  return std::clamp(Prefs::Get(StoreKey::MapLevel), 1, RunState::kMaxLevel);
}

bool GameManager::InBossScene() {
  const GameManager* gm = Existing();
  return gm && gm->bossScene;
}

void GameManager::OnCreated() {
  // Read and made sound once here: the play button, the level strip, the layout and the lava
  // all go by this one value.
  run.ReadLevel();
  showAdByCount = 0;
}

void GameManager::GameStart() {
  run.StartClimb();
  if (Background* bg = Background::Instance()) bg->HideBottom();
  if (FollowCamera* cam = followCamera.Get()) cam->screenY = tuning.runScreenY;
  if (Player* p = player.Get()) p->isInvincible = false;
  if (Magma* m = magma.Get()) m->ApplyLevelSpeed(run.PaceLevel());
  if (GhostRecorder* ghost = GhostRecorder::Instance()) ghost->Begin();  // ghosts: record this run
}

void GameManager::GameEnd() { PlayVictory(false); }

void GameManager::BossEnd() { PlayVictory(true); }

void GameManager::FreezeForVictory() {
  run.FlyOut();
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

void GameManager::PlayVictory(bool boss) {
  if (!run.Win(boss)) return;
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
        gm->flewOut(boss);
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
  laidOut();
}

void GameManager::LoadMainMap(bool play) {
  Tweens::KillAll();
  GetEngine().LoadScene("Main", play ? kPlayEntry : std::string_view{});
}

void GameManager::LoadBossMap() {
  Tweens::KillAll();
  GetEngine().LoadScene("Boss");
}

bool GameManager::AddAdCount() {
  ++showAdByCount;
  const bool due =
      tuning.adEvery > 0 && showAdByCount % tuning.adEvery == 0 && run.Level() > tuning.adFromLevel;
  if (due)
    if (GoogleAdManager* ads = GoogleAdManager::Instance()) ads->ShowInterstitialAd();
  return due;
}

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
