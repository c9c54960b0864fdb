#include "screens/panel_window.h"

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "services/back_manager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace upshot {
namespace {

const std::string kShowSound = "Active";
const std::string kHideSound = "UnActive";

void PlayWindowSound(const std::string& name) {
  if (BackManager* audio = BackManager::Instance()) audio->PlaySound(name, 1);
}

/// The hides under way, one per panel. Few panels hide at once, so a short list will do; an
/// entry whose tween has ended (completed, or killed by a scene load) no longer counts.
struct RunningHide {
  Ref<SceneObject> panel;
  Tween tween;
};
std::vector<RunningHide>& RunningHides() {
  static std::vector<RunningHide> hides;
  return hides;
}

RunningHide* FindHide(const SceneObject& panel) {
  auto& hides = RunningHides();
  std::erase_if(hides, [](const RunningHide& h) { return !h.panel || !h.tween.IsActive(); });
  const auto it =
      std::find_if(hides.begin(), hides.end(), [&](const RunningHide& h) { return h.panel == &panel; });
  return it == hides.end() ? nullptr : &*it;
}

void ForgetHide(const Ref<SceneObject>& panel) {
  std::erase_if(RunningHides(), [&](const RunningHide& h) { return h.panel == panel; });
}

/// The completed hide: the panel off and its own steps, in the style's order.
void FinishHide(const Ref<SceneObject>& panel, bool pausesGame, bool stepsFirst,
                const std::function<void()>& ownSteps) {
  ForgetHide(panel);
  if (stepsFirst && ownSteps) ownSteps();
  if (SceneObject* p = panel.Get()) {
    p->SetActive(false);
    if (pausesGame) p->GetEngine().Clock().SetTimeScale(1);
  }
  if (!stepsFirst && ownSteps) ownSteps();
}

}  // namespace

namespace PanelWindow {

Tween Show(SceneObject& panel, SceneObject* win, const WindowStyle& style, std::function<void()> onShown) {
  if (RunningHide* hide = FindHide(panel)) {
    Tween stale = hide->tween;
    ForgetHide(&panel);
    stale.Kill();
  }
  // A window popping in from nothing draws small for its first frames: its large pictures
  // can be made off the frame meanwhile.
  if (style.tweened && win && style.fromZero) panel.GetEngine().WillShow(panel);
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

Tween Hide(SceneObject& panel, SceneObject* win, const WindowStyle& style, std::function<void()> ownSteps) {
  // A second press of a closing panel's button must not pay out or load a scene twice.
  if (const RunningHide* running = FindHide(panel)) return running->tween;
  if (style.sounds) PlayWindowSound(kHideSound);
  const Ref<SceneObject> target = &panel;
  if (style.stepsAtOnce && ownSteps) {
    ownSteps();
    ownSteps = {};
  }
  if (!style.tweened || !win) {
    FinishHide(target, style.pausesGame, style.stepsBeforeDeactivate, ownSteps);
    return {};
  }
  Tween tween = Tweens::Scale(win->GetTransform(), 0, style.seconds)
                    .SetEase(style.hideEase)
                    .SetIndependent(style.independent)
                    .OnComplete([target, style, steps = std::move(ownSteps)] {
                      FinishHide(target, style.pausesGame, style.stepsBeforeDeactivate, steps);
                    });
  RunningHides().push_back({target, tween});
  return tween;
}

bool IsHiding(const SceneObject& panel) { return FindHide(panel) != nullptr; }

}  // namespace PanelWindow
}  // namespace upshot
