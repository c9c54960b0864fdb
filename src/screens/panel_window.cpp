#include "screens/panel_window.h"

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "services/back_manager.h"

#include <string>
#include <utility>

namespace upshot {
namespace {

const std::string kShowSound = "Active";
const std::string kHideSound = "UnActive";

void PlayWindowSound(const std::string& name) {
  if (BackManager* audio = BackManager::Instance()) audio->PlaySound(name, 1);
}

/// The completed hide: the panel off and its own steps, in the style's order.
void FinishHide(const Ref<SceneObject>& panel, bool pausesGame, bool stepsFirst,
                const std::function<void()>& ownSteps) {
  if (stepsFirst && ownSteps) ownSteps();
  if (SceneObject* p = panel.Get()) {
    p->SetActive(false);
    if (pausesGame) p->GetEngine().Clock().SetTimeScale(1);
  }
  if (!stepsFirst && ownSteps) ownSteps();
}

}  // namespace

namespace PanelWindow {

Tween Show(SceneObject& panel, SceneObject* win, const WindowStyle& style,
           std::function<void()> onShown) {
  if (style.pausesGame) panel.GetEngine().Clock().SetTimeScale(0);
  if (style.resetsPanelScale) panel.GetTransform().SetLocalScale(Vec3::One());
  if (style.sounds) PlayWindowSound(kShowSound);
  Tween tween;
  if (style.tweened && win) {
    if (style.fromZero) win->GetTransform().SetLocalScale({0, 0, 0});
    tween = Tweens::Scale(win->GetTransform(), 1, style.seconds)
                .SetEase(style.showEase)
                .SetIndependent(style.independent);
  }
  panel.SetActive(true);
  if (!onShown) return tween;
  if (tween.IsActive())
    tween.OnComplete(std::move(onShown));
  else
    onShown();
  return tween;
}

Tween Hide(SceneObject& panel, SceneObject* win, const WindowStyle& style,
           std::function<void()> ownSteps) {
  if (style.sounds) PlayWindowSound(kHideSound);
  const Ref<SceneObject> target = &panel;
  if (!style.tweened || !win) {
    FinishHide(target, style.pausesGame, style.stepsBeforeDeactivate, ownSteps);
    return {};
  }
  return Tweens::Scale(win->GetTransform(), 0, style.seconds)
      .SetEase(style.hideEase)
      .SetIndependent(style.independent)
      .OnComplete([target, style, steps = std::move(ownSteps)] {
        FinishHide(target, style.pausesGame, style.stepsBeforeDeactivate, steps);
      });
}

}  // namespace PanelWindow
}  // namespace upshot
