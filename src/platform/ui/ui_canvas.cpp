#include "platform/ui/ui_canvas.h"

#include "platform/core/engine.h"
#include "platform/render/draw_context.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"

#include <algorithm>
#include <cmath>

namespace upshot {

// Pointer casts find the canvases in the engine's roster rather than among every component.
UiCanvas::UiCanvas() : Drawable(Space::Screen) { JoinRoster(Engine::kCanvasRoster); }

float UiCanvas::ScaleFactor() const {
  const Vec2 screen = GetEngine().ScreenSize();
  // A minimised window or a broken configuration must not divide by zero or take log(0);
  // one pixel per unit keeps every conversion finite until the size is sane again.
  if (!(screen.x > 0 && screen.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0)) return 1;
  // Blending the logarithms makes the match symmetric: halfway between a screen twice as wide
  // and one half as tall as the reference is scale 1, not 1.25 as a linear blend would give.
  if (screenMatch == ScreenMatch::Expand)
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = Clamp01(matchWidthOrHeight);
  return std::exp2(Lerp(logWidth, logHeight, match));
}

Vec2 UiCanvas::Size() const {
  const Vec2 screen = GetEngine().ScreenSize();
  const float scale = ScaleFactor();
  return {screen.x > 0 ? screen.x / scale : 0, screen.y > 0 ? screen.y / scale : 0};
}

namespace {

/// A button that cannot be pressed draws its picture darker.
constexpr float kDisabledButtonDim = 0.6f;

/// Calls visit(element, dim) for `object`'s UI elements, then its children's, back to front:
/// the order they are drawn in.
template <class Visit>
void WalkTree(SceneObject& object, float dim, bool isRoot, Visit&& visit) {
  if (!object.ActiveInHierarchy()) return;
  // A nested canvas draws in its own turn, by its own order.
  if (!isRoot && object.GetComponent<UiCanvas>()) return;
  if (const UiButton* button = object.GetComponent<UiButton>(); button && !button->interactable)
    dim *= kDisabledButtonDim;
  if (object.GetComponent<RectTransform>()) {
    for (const auto& c : object.Components()) {
      if (!c->Enabled()) continue;
      if (Drawable* element = Drawable::Of(*c); element && element->DrawSpace() == Drawable::Space::InLayer)
        visit(*element, dim);
    }
  }
  for (SceneObject* child : object.Children()) WalkTree(*child, dim, false, visit);
}

}  // namespace

void UiCanvas::Draw(DrawContext& ctx) {
  WalkTree(Owner(), 1.0f, true, [&](Drawable& element, float dim) {
    ctx.dim = dim;
    element.DrawInTurn(ctx);
  });
  ctx.dim = 1;
}

void UiCanvas::FindCovers(DrawContext& ctx, ScreenCovers& covers) {
  WalkTree(Owner(), 1.0f, true, [&](Drawable& element, float dim) {
    ctx.dim = dim;
    element.FindCovers(ctx, covers);
  });
  ctx.dim = 1;
}

}  // namespace upshot
