/*
 * Gathers images and labels once, on the first frame, each with the alpha it has then. Every frame
 * after that tests the ball's screen point against the element's widened rectangle and moves one
 * shared opacity towards its goal, which Apply multiplies into the noted alphas. Parts added later
 * do not fade.
 */
#include "screens/fade_over_ball.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"

#include <algorithm>

namespace upshot {
namespace {

void Collect(SceneObject& object, std::vector<Ref<UiImage>>& images, std::vector<Ref<UiLabel>>& labels) {
  if (UiImage* image = object.GetComponent<UiImage>()) images.push_back(image);
  if (UiLabel* label = object.GetComponent<UiLabel>()) labels.push_back(label);
  for (SceneObject* child : object.Children())
    if (child) Collect(*child, images, labels);
}

}  // namespace

void FadeOverBall::OnFirstFrame() {
  std::vector<Ref<UiImage>> images;
  std::vector<Ref<UiLabel>> labels;
  Collect(Owner(), images, labels);
  for (const Ref<SceneObject>& other : alsoFade)
    if (SceneObject* o = other.Get()) Collect(*o, images, labels);
  // All alphas are noted before the first Apply. An object reached twice is entered twice without
  // fading twice, since Apply starts from the noted alpha and not the current one.
  for (const Ref<UiImage>& image : images) parts_.push_back({image, {}, image->color.a});
  for (const Ref<UiLabel>& label : labels) parts_.push_back({{}, label, label->color.a});
}

bool FadeOverBall::BallUnder() const {
  const SceneObject* b = ball.Get();
  const Camera* camera = GetEngine().MainCamera();
  const RectTransform* rect = Owner().GetComponent<RectTransform>();
  const UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
  // A hidden ball or a missing camera counts as not under, so the element returns to full opacity.
  if (!b || !b->ActiveInHierarchy() || !camera || !canvas) return false;
  const Vec2 at = camera->WorldToScreenPoint(b->GetTransform().Position()).xy();
  const Rect area = rect->ScreenRect();
  // The rectangle is in screen pixels and the reach in canvas units: at a scale factor of 2, 90
  // becomes 180.
  const float reach = tuning.reach * canvas->ScaleFactor();
  return at.x >= area.x - reach && at.x <= area.x + area.width + reach && at.y >= area.y - reach &&
         at.y <= area.y + area.height + reach;
}

void FadeOverBall::OnFrame() {
  const float goal = BallUnder() ? tuning.fadedAlpha : 1;
  // The exact comparison works because the min and max below land on the goal itself.
  if (goal == opacity_) return;
  // Real time: the gauge fades as fast while the ball aims in slowed time.
  const float step = tuning.fadePerSecond * GetEngine().Clock().UnscaledDeltaTime();
  // At 6 per second, going from 1 to 0.25 takes 0.125 seconds.
  opacity_ = goal < opacity_ ? std::max(goal, opacity_ - step) : std::min(goal, opacity_ + step);
  Apply();
}

void FadeOverBall::Apply() {
  for (const Faded& part : parts_) {
    if (UiImage* image = part.image.Get()) image->color.a = part.alpha * opacity_;
    if (UiLabel* label = part.label.Get()) label->color.a = part.alpha * opacity_;
  }
}

}  // namespace upshot
