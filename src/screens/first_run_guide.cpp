#include "screens/first_run_guide.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "run/game_manager.h"
#include "run/magma.h"
#include "run/player.h"
#include "screens/beside_ball.h"

namespace upshot {

bool FirstRunGuide::IsDone() { return Prefs::Get(StoreKey::FirstRunGuide) != 0; }

void FirstRunGuide::OnCreated() {
  if (RectTransform* h = hint.Get()) h->Owner().SetActive(false);
  if (SceneObject* s = skipButton.Get()) s->SetActive(false);
}

void FirstRunGuide::Skip() {
  if (showing_) End(/*learned=*/true);
}

void FirstRunGuide::Begin() {
  showing_ = true;
  if (Magma* m = magma.Get()) m->waitsForShot = true;
  if (RectTransform* h = hint.Get()) h->Owner().SetActive(true);
  if (SceneObject* s = skipButton.Get()) s->SetActive(true);
}

void FirstRunGuide::End(bool learned) {
  showing_ = false;
  if (Magma* m = magma.Get()) m->waitsForShot = false;
  if (RectTransform* h = hint.Get()) h->Owner().SetActive(false);
  if (SceneObject* s = skipButton.Get()) s->SetActive(false);
  if (learned) Prefs::SetInt(StoreKey::FirstRunGuide, 1);
}

void FirstRunGuide::OnFrame() {
  Player* p = player.Get();
  if (!p) return;
  if (!showing_) {
    // The run of the teaching level has begun (the first-jump hint is gone) and nothing has
    // been fired yet: a fresh attempt of a player who has not learned the shot.
    if (GameManager::InRun() && GameManager::Level() == tuning.level && p->shotsThisAttempt == 0 &&
        !GameManager::InBossScene() && !IsDone())
      Begin();
    return;
  }
  if (p->shotsThisAttempt > 0) {
    End(/*learned=*/true);
    return;
  }
  // An attempt that ended before its first shot (a bat, the finish) teaches again next time.
  if (!GameManager::InRun()) {
    End(/*learned=*/false);
    return;
  }
  if (RectTransform* h = hint.Get())
    BesideBall::Place(GetEngine(), *h, p->GetTransform().Position(), tuning.besideBall);
}

}  // namespace upshot
