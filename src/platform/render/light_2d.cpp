/*
 * Draws a light as one additively blended quad of a shared glow sprite. Prepare and Draw size the
 * texture through the same LightPixels, so the size made ahead is the one asked for later.
 */
#include "platform/render/light_2d.h"

#include "platform/render/camera.h"
#include "platform/render/draw_batch.h"
#include "platform/render/draw_context.h"

#include <algorithm>

namespace upshot {
namespace {

const Sprite& GlowSprite() {
  static const Sprite glow = Sprite::Named("fx_glow");
  return glow;
}

/// The pixels of a light's glow, across.
int LightPixels(const Camera& camera, const Light2D& light) {
  return Pixels(2 * light.radius * WorldBasis(camera, light.GetTransform().Position().xy(), 0).ey.Length());
}

}  // namespace

void Light2D::Prepare(DrawPreparation& prep) const {
  // The negated test also turns away a NaN radius, which radius <= 0 would let through.
  if (!prep.camera || !(radius > 0)) return;
  const int px = LightPixels(*prep.camera, *this);
  prep.textures.Prepare(GlowSprite(), px, px, prep.shown);
}

void Light2D::Draw(DrawContext& ctx) {
  if (!ctx.camera) return;
  // At the default scale of 0.05, intensity 1 gives alpha 0.05 and anything from 20 up saturates
  // at 1.
  float alpha = std::min(1.0f, intensity * intensityScale);
  if (!(alpha > 0) || !(radius > 0)) return;
  const Basis basis = WorldBasis(*ctx.camera, GetTransform().Position().xy(), 0);
  const int px = LightPixels(*ctx.camera, *this);
  const SpriteTexture* tex = ctx.textures.Get(GlowSprite(), px, px);
  if (!tex) return;
  Color c = color;
  c.a = alpha;
  ctx.batch.Use(tex->texture, SDL_BLENDMODE_ADD);
  ctx.batch.ShapedQuad(basis, -radius, -radius, radius, radius, Uv{}, ToSdl(c), tex->shape);
}

}  // namespace upshot
