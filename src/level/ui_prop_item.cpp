/*
 * Drains a fill from 1 to 0 and then ends the buff. PropItemInit arms it and OnFrame drains it; a
 * fill of 0 means idle, so the end runs once per start.
 */
#include "level/ui_prop_item.h"

#include "level/level_support.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_image.h"
#include "run/player.h"

namespace upshot {

void UIPropItem::PropItemInit() {
  SetFill(1);
  Owner().SetActive(true);
}

void UIPropItem::PropItemEnd() {
  Player* player = LevelSupport::ScenePlayer();
  // A buff that runs out while the character is dead stays on it for the next attempt.
  if (!player || !player->Owner().ActiveInHierarchy()) return;
  switch (buffType) {
    case BuffType::Magnetic: player->MagneticBuffEnd(); break;
    case BuffType::Jump: player->JumpBuffEnd(); break;
    case BuffType::Shield: player->ShieldEnd(); break;
    default: break;
  }
}

void UIPropItem::OnFrame() {
  if (fill_ <= 0) return;
  const float dt = GetEngine().Clock().DeltaTime();
  // With a timer of 10, a frame of 0.02 s takes 0.002 off. A timer of 0 or less empties the fill
  // at once instead of dividing by zero.
  SetFill(timer > 0 ? fill_ - dt / timer : 0);
  if (fill_ > 0) return;
  PropItemEnd();
  Owner().SetActive(false);
}

void UIPropItem::SetFill(float fill) {
  fill_ = Clamp01(fill);
  if (UiImage* image = rangeImg.Get()) image->SetFill(fill_);
}

}  // namespace upshot
