/*
 * Compares, each frame, whether the player is aiming with the state now shown, and calls Focus
 * only when the two differ. Turning on notes each follower's layout in homes_ and gives it its
 * aiming size; while on, every frame places the followers again; turning off writes the noted
 * layouts back.
 */
#include "screens/aim_focus.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "screens/beside_ball.h"
#include "screens/ui_main_panel.h"

namespace upshot {

void AimFocus::OnFirstFrame() {
  // The homes are noted at every aim, in play: room for them is made with the scene.
  homes_.reserve(followers.size());
}

void AimFocus::OnFrame() {
  const UIMainPanel* h = hud.Get();
  Player* p = player.Get();
  const bool aiming = GameManager::InRun() && h && h->isBulletTime && p;
  if (aiming != focused_) Focus(aiming);
  // Focus has already run for this frame, so Place clamps to the canvas with the aiming size from
  // the start.
  if (!focused_) return;
  for (const Follower& f : followers)
    if (RectTransform* r = f.rect.Get())
      BesideBall::Place(GetEngine(), *r, p->GetTransform().Position(), f.besideBall);
}

void AimFocus::OnDisabled() {
  // No later frame would end the aim once this is disabled, so the layouts go back here.
  if (focused_) Focus(false);
}

void AimFocus::Focus(bool on) {
  focused_ = on;
  if (SceneObject* t = tint.Get()) t->SetActive(on);
  if (on) {
    homes_.clear();
    for (const Follower& f : followers) {
      const RectTransform* r = f.rect.Get();
      // A missing follower still gets an empty entry, which keeps homes_[i] matched to
      // followers[i].
      homes_.push_back(r ? Home{r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta}
                         : Home{});
      if (RectTransform* moved = f.rect.Get(); moved && f.size.x > 0 && f.size.y > 0)
        moved->sizeDelta = f.size;
    }
    return;
  }
  // A follower added during the aim has no home, hence the second bound.
  for (size_t i = 0; i < followers.size() && i < homes_.size(); ++i)
    if (RectTransform* r = followers[i].rect.Get()) {
      r->anchorMin = homes_[i].anchorMin;
      r->anchorMax = homes_[i].anchorMax;
      r->pivot = homes_[i].pivot;
      r->anchoredPosition = homes_[i].anchoredPosition;
      r->sizeDelta = homes_[i].sizeDelta;
    }
}

}  // namespace upshot
