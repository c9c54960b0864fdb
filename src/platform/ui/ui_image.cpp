#include "platform/ui/ui_image.h"

#include "platform/render/draw_batch.h"
#include "platform/render/draw_context.h"
#include "platform/render/screen_box.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

namespace upshot {

void UiImage::Prepare(DrawPreparation& prep) const {
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (!rt || !sprite) return;
  const Rect drawn = rt->ScreenRect(), laid = rt->GetRect();
  const UiCanvas* canvas = rt->Canvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  const int w = std::max(Pixels(drawn.width), Pixels(laid.width * scale));
  const int h = std::max(Pixels(drawn.height), Pixels(laid.height * scale));
  // A hidden element belongs to a panel not shown yet: its large pictures wait for its show.
  const TextureCache::Shown shown =
      prep.shown == TextureCache::Shown::Later ? TextureCache::Shown::OnFirstShow : prep.shown;
  // An element scaled away from its layout is in a scale tween (a panel popping in or out, a
  // screen cover): the whole tween draws from loaded textures.
  if (Pixels(drawn.width) != Pixels(laid.width * scale) ||
      Pixels(drawn.height) != Pixels(laid.height * scale))
    prep.textures.PrepareScaled(sprite, w, h, shown);
  else
    prep.textures.Prepare(sprite, w, h, shown);
  for (const Sprite& other : alternates) prep.textures.Prepare(other, w, h, TextureCache::Shown::Later);
}

bool UiImage::OpaqueBox(DrawContext& ctx, ScreenBox* box) const {
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (!rt || preserveAspect || Dimmed(color, ctx.dim).a != 255) return false;
  if (fillMethod != FillMethod::None && Clamp01(fillAmount) < 1) return false;
  Rect r;
  bool mirrorX = false, mirrorY = false;
  const Basis basis = rt->ScreenBasis(&r, &mirrorX, &mirrorY);
  if (!(r.width > 0 && r.height > 0)) return false;
  if (!Upright(basis)) return false;  // only an upright picture paints an upright box
  const ScreenBox painted = ScreenBox::Spanning(basis.At(0, 0), basis.At(r.width, r.height));
  if (ctx.covers && !ctx.covers->Worth(painted)) return false;
  if (sprite) {  // without one, a plain colour rectangle
    const SpriteTexture* tex = ctx.textures.Get(sprite, Pixels(r.width), Pixels(r.height));
    if (!tex || !tex->opaque) return false;
  }
  *box = painted;
  return true;
}

void UiImage::Draw(DrawContext& ctx) {
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (!rt) return;
  SDL_Color tint = Dimmed(color, ctx.dim);
  if (tint.a == 0) return;
  Rect r;
  bool mirrorX = false, mirrorY = false;
  const Basis basis = rt->ScreenBasis(&r, &mirrorX, &mirrorY);
  if (!(r.width > 0 && r.height > 0)) return;

  SDL_Texture* texture = nullptr;  // an image without a sprite is a plain coloured rectangle
  const AlphaShape* shape = nullptr;
  bool opaque = true;
  float x0 = 0, y0 = 0, w = r.width, h = r.height;
  if (sprite) {
    const SpriteTexture* tex = ctx.textures.Get(sprite, Pixels(w), Pixels(h));
    if (!tex) return;
    texture = tex->texture;
    shape = &tex->shape;
    opaque = tex->opaque;
    if (preserveAspect) {
      // Fit the picture's shape inside the rectangle, placed by the pivot like the layout is.
      const float aspect = ctx.textures.Aspect(sprite);
      if (w / h > aspect) {
        float fitted = h * aspect;
        x0 = (w - fitted) * rt->pivot.x;
        w = fitted;
      } else {
        float fitted = w / aspect;
        y0 = (h - fitted) * rt->pivot.y;
        h = fitted;
      }
    }
  }
  Uv uv;
  if (mirrorX) std::swap(uv.left, uv.right);
  if (mirrorY) std::swap(uv.bottom, uv.top);
  DrawBatch& batch = ctx.batch;
  // An opaque picture replaces what is under it: no blending to pay for.
  batch.Use(texture, opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const auto quad = [&](float a0, float b0, float a1, float b1, const Uv& part) {
    if (shape)
      batch.ShapedQuad(basis, a0, b0, a1, b1, part, tint, *shape);
    else
      batch.Quad(basis, a0, b0, a1, b1, part, tint);
  };

  const float fill = Clamp01(fillAmount);
  const auto fraction = [&](float fa, float fb) {  // a point of the image, in fractions
    return basis.At(x0 + fa * w, y0 + fb * h);
  };
  switch (fillMethod) {
    case FillMethod::None:
      quad(x0, y0, x0 + w, y0 + h, uv);
      break;
    case FillMethod::Horizontal:
      if (fill <= 0) return;
      quad(x0, y0, x0 + w * fill, y0 + h, {uv.left, uv.U(fill), uv.bottom, uv.top});
      break;
    case FillMethod::Vertical:
      if (fill <= 0) return;
      quad(x0, y0, x0 + w, y0 + h * fill, {uv.left, uv.right, uv.bottom, uv.V(fill)});
      break;
    case FillMethod::Radial360: {
      if (fill <= 0) return;
      // A fan from the centre, clockwise from twelve o'clock. Rays meet the rectangle's edge in
      // the unit square, whose outline bends only at multiples of 45 degrees.
      const float end = fill * 360.0f;
      const auto edge = [](float degrees) {
        float sx = std::sin(degrees * kDegToRad), sy = std::cos(degrees * kDegToRad);
        float t = 0.5f / std::max(std::fabs(sx), std::fabs(sy));
        return Vec2{0.5f + sx * t, 0.5f + sy * t};
      };
      const auto vertex = [&](Vec2 f) {
        return batch.Vertex(fraction(f.x, f.y), uv.U(f.x), uv.V(f.y), tint);
      };
      const int centre = vertex({0.5f, 0.5f});
      int previous = vertex(edge(0));
      for (float a = 45;; a += 45) {
        float at = std::min(a, end);
        int next = vertex(edge(at));
        batch.Triangle(centre, previous, next);
        previous = next;
        if (at >= end) break;
      }
      break;
    }
  }
}

}  // namespace upshot
