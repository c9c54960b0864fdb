#include "run/player_line.h"

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace upshot {

void PlayerLine::ShowLine() {
  if (SpriteRenderer* s = sprite.Get()) s->size = {tuning.startWidth, tuning.height};
  if (SceneObject* a = arrow.Get()) a->GetTransform().SetLocalPosition({tuning.arrowStartX, 0, 0});
  Owner().SetActive(true);
  isGrow = true;
}

void PlayerLine::HideLine() {
  isGrow = false;
  Owner().SetActive(false);
}

void PlayerLine::OnFrame() {
  // The timer also runs while the line is not growing, so the first step may come at once.
  timer += GetEngine().Clock().DeltaTime();
  SpriteRenderer* s = sprite.Get();
  if (!s || timer <= tuning.stepSeconds || !isGrow || s->size.x > tuning.growWhileAtMost) return;
  timer = 0;
  s->size = {s->size.x + tuning.step, tuning.height};
  if (SceneObject* a = arrow.Get()) {
    Transform& t = a->GetTransform();
    t.SetLocalPosition({t.LocalPosition().x + tuning.step, 0, 0});
  }
}

}  // namespace upshot
