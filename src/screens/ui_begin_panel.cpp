#include "screens/ui_begin_panel.h"

#include "foundation/prefs.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/rect_transform.h"
#include "screens/begin_links.h"
#include "screens/rect_tweens.h"
#include "screens/ui_mrg.h"
#include "services/back_manager.h"

namespace upshot {
namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

void SlideX(const Ref<RectTransform>& rect, float to, float seconds) {
  if (RectTransform* r = rect.Get()) RectTweens::AnchorPosX(*r, to, seconds);
}

void SlideY(const Ref<RectTransform>& rect, float to, float seconds) {
  if (RectTransform* r = rect.Get()) RectTweens::AnchorPosY(*r, to, seconds);
}

}  // namespace

void UIBeginPanel::StopSlides() {
  // A slide in and a slide out never pull one part both ways (the way home from a settlement
  // may come while the last slide-out runs), and a play button still waiting stays hidden.
  bgOut_.Kill();
  for (const Ref<SceneObject>* part : {&logo, &start})
    if (SceneObject* o = part->Get()) Tweens::KillTweensOf(*o);
  for (const Ref<RectTransform>* part : {&setting, &coin, &store, &sign, &task, &bg, &upgradeBtn})
    if (RectTransform* r = part->Get()) Tweens::KillTweensOf(r->Owner());
}

void UIBeginPanel::Initialize() {
  Prefs::QuietMoment();
  upgradeTips = BeginLinks::TipsOf(upgradeBtn);
  StopSlides();
  Owner().SetActive(true);
  if (SceneObject* l = logo.Get()) {
    l->GetTransform().SetLocalScale(Vec3::One());
    l->SetActive(true);
  }
  const float s = tuning.slideIn;
  SlideY(setting, tuning.setting.in, s);
  SlideY(coin, tuning.coin.in, s);
  SlideX(store, tuning.store.in, s);
  SlideX(sign, tuning.sign.in, s);
  SlideX(task, tuning.task.in, s);
  SlideY(bg, tuning.bgIn, s);
  SlideX(upgradeBtn, tuning.upgradeBtn.in, s);
  // The play button waits for the slide, so that a level never starts under a moving screen.
  Ref<SceneObject> play = start;
  Tweens::NewSequence()
      .AppendInterval(s)
      .AppendCallback([play, tips = upgradeTips] {
        SetShown(play, true);
        BeginLinks::ShowUpgradeTips(tips);
      })
      .SetTarget(start.Get());
}

void UIBeginPanel::Active() { Owner().SetActive(true); }

void UIBeginPanel::UnActive() {
  SetShown(upgrade, false);
  isOpenUpgrade = false;
  StopSlides();
  const float s = tuning.slideOut;
  if (SceneObject* l = logo.Get()) Tweens::Scale(l->GetTransform(), 0, s);
  SlideY(setting, tuning.setting.out, s);
  SlideY(coin, tuning.coin.out, s);
  SlideX(store, tuning.store.out, s);
  SlideX(sign, tuning.sign.out, s);
  SlideX(task, tuning.task.out, s);
  SetShown(start, false);
  SlideX(upgradeBtn, tuning.upgradeBtn.out, s);
  RectTransform* back = bg.Get();
  if (!back) {
    Owner().SetActive(false);
    return;
  }
  Ref<SceneObject> self = &Owner();
  bgOut_ = RectTweens::AnchorPosY(*back, BgOutY(), tuning.bgSlideOut).OnComplete([self] {
    if (SceneObject* o = self.Get()) o->SetActive(false);
  });
}

float UIBeginPanel::BgOutY() const {
  // Canvas units, as the anchored position is: the screen's pixels would fall short of the
  // top on a window smaller than the canvas.
  float height = GetEngine().ScreenSize().y;
  if (RectTransform* back = bg.Get())
    if (SceneObject* parent = back->Owner().Parent())
      if (auto* area = parent->GetComponent<RectTransform>()) height = area->Size().y;
  return height + tuning.bgOutMargin;
}

// The store opens by its registry slot; the coin offer, the sign-in and the tasks sit above the
// screens and open through BeginLinks.
void UIBeginPanel::OpenStore() {
  if (Leaving()) return;
  if (UIMrg* mrg = UIMrg::Instance()) mrg->Show(PanelSlot::Store);
}

void UIBeginPanel::OpenViewAd() {
  if (!Leaving()) BeginLinks::OpenViewAd(viewAdPanel);
}

void UIBeginPanel::OpenSign() {
  if (!Leaving()) BeginLinks::OpenSignIn(uISignInPanel);
}

void UIBeginPanel::OpenTask() {
  if (!Leaving()) BeginLinks::OpenTasks(taskPanel);
}
void UIBeginPanel::HideTask() { BeginLinks::HideTasks(taskPanel); }

void UIBeginPanel::OpenUpgrade() {
  if (Leaving()) return;
  if (BackManager* audio = BackManager::Instance()) audio->PlaySound("Click", 1);
  isOpenUpgrade = !isOpenUpgrade;
  SetShown(upgrade, isOpenUpgrade);
  if (isOpenUpgrade)
    BeginLinks::HideUpgradeTips(upgradeTips);
  else
    BeginLinks::ShowUpgradeTips(upgradeTips);
}

void UIBeginPanel::ShowTaskTips() { SetShown(taskTips, true); }

void UIBeginPanel::HideTaskTips() { SetShown(taskTips, false); }

void UIBeginPanel::HideCoin() { SlideY(coin, tuning.coin.out, tuning.slideOut); }

}  // namespace upshot
