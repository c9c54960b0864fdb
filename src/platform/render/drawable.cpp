#include "platform/render/drawable.h"

#include "platform/core/engine.h"
#include "platform/render/draw_context.h"
#include "platform/render/screen_covers.h"

namespace upshot {

// Joining the roster is what makes a component a drawable to the renderer: only this class
// joins it, so a component found in it is one.
Drawable::Drawable(Space space) : space_(space) { JoinRoster(Engine::kDrawableRoster); }

Drawable* Drawable::Of(Component& component) {
  return component.InRoster(Engine::kDrawableRoster) ? static_cast<Drawable*>(&component) : nullptr;
}

void Drawable::FindCovers(DrawContext& ctx, ScreenCovers& covers) {
  ScreenBox box;
  if (OpaqueBox(ctx, &box)) covers.Add(ctx.step, box);
  ++ctx.step;
}

void Drawable::DrawInTurn(DrawContext& ctx) {
  ctx.ClipToTurn();
  Draw(ctx);
  ++ctx.step;
}

Drawable* Drawable::AnimatedOn(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (Drawable* drawable = Of(*c); drawable && drawable->AnimatedSprite()) return drawable;
  return nullptr;
}

}  // namespace upshot
