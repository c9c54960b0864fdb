/*
 * Builds the boss level's opening as one sequence: the HUD's shadow shrinks to nothing, the boss
 * moves in along x, then the camera's screenX pans, and the HUD's first jump hint follows.
 */
#include "screens/ui_boss_panel.h"

#include "platform/core/tweens.h"
#include "platform/render/follow_camera.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"

namespace upshot {

namespace {
UIMainPanel* Hud() {
  UIMrg* mrg = UIMrg::Instance();
  return mrg ? mrg->Get<UIMainPanel>() : nullptr;
}
}  // namespace

Sequence UIBossPanel::BossComing() {
  Sequence intro = Tweens::NewSequence().SetTarget(&Owner());
  UIMainPanel* hud = Hud();
  if (SceneObject* shadow = hud ? hud->shadow.Get() : nullptr)
    intro.Append(Tweens::Scale(shadow->GetTransform(), Vec3{0, 0, 0}, tuning.revealSeconds));
  else
    intro.AppendInterval(tuning.revealSeconds);
  if (SceneObject* b = boss.Get())
    intro.Append(Tweens::MoveX(b->GetTransform(), tuning.bossX, tuning.bossSeconds));
  else
    intro.AppendInterval(tuning.bossSeconds);
  // The callback holds its own reference and checks it at every step of the pan.
  const Ref<FollowCamera> camera = followCamera;
  intro.Append(Tweens::Value(tuning.panFrom, tuning.panTo, tuning.panSeconds, [camera](float x) {
                 if (FollowCamera* c = camera.Get()) c->screenX = x;
               }).OnComplete([] {
    if (UIMainPanel* shown = Hud()) shown->ShowFirstJump();
  }));
  return intro;
}

}  // namespace upshot
