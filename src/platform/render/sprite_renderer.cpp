#include "platform/render/sprite_renderer.h"

#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/draw_batch.h"
#include "platform/render/draw_context.h"
#include "platform/render/screen_box.h"

#include <array>
#include <cmath>

namespace upshot {
namespace {

/// A tiled sprite with more cells than this is drawn stretched instead (a broken tile size).
constexpr int kMaxTiles = 4096;

/// Calls fn(start, end, cell) for each piece of [from, to) cut at whole numbers.
template <class Fn>
void ForEachCell(float from, float to, Fn&& fn) {
  float cell = std::floor(from);
  for (float s = from; s < to;) {
    float e = std::min(to, cell + 1);
    if (!(e > s)) break;  // no progress left in float precision
    fn(s, e, cell);
    s = e;
    cell += 1;
  }
}

/// Whether a sprite renderer is drawn in tiles (a broken tile size draws it stretched).
bool Tiled(const SpriteRenderer& r) {
  return r.drawMode == SpriteRenderer::DrawMode::Tiled && r.tileSize.x > 0 && r.tileSize.y > 0 &&
         (std::fabs(r.size.x / r.tileSize.x) + 1) * (std::fabs(r.size.y / r.tileSize.y) + 1) <= kMaxTiles;
}

/// The pixels a sprite renderer asks of its texture: the whole sprite, or one tile.
Vec2 SpritePixels(const SpriteRenderer& r, const Basis& basis) {
  const Vec2 drawn = Tiled(r) ? r.tileSize : r.size;
  return {static_cast<float>(Pixels(drawn.x * basis.ex.Length())),
          static_cast<float>(Pixels(drawn.y * basis.ey.Length()))};
}

/// The pixels a sprite renderer scaled to nothing asks once it has grown to its object's full
/// size (the object's own scale taken as 1).
Vec2 GrownSpritePixels(const Camera& camera, const SpriteRenderer& r) {
  const Transform& t = r.GetTransform();
  const Basis basis =
      t.Parent() ? ObjectBasis(camera, *t.Parent()) : WorldBasis(camera, t.Position().xy(), 0);
  const Vec2 drawn = Tiled(r) ? r.tileSize : r.size;
  return {static_cast<float>(Pixels(drawn.x * basis.ex.Length())),
          static_cast<float>(Pixels(drawn.y * basis.ey.Length()))};
}

/// The picture's corners on the screen, counter-clockwise from its bottom left.
std::array<Vec2, 4> Corners(const SpriteRenderer& r, const Basis& basis) {
  const float x0 = -r.pivot.x * r.size.x, x1 = x0 + r.size.x;
  const float y0 = -r.pivot.y * r.size.y, y1 = y0 + r.size.y;
  return {basis.At(x0, y0), basis.At(x1, y0), basis.At(x1, y1), basis.At(x0, y1)};
}

/// The texture a draw of the renderer through `basis` uses.
const SpriteTexture* TextureOf(DrawContext& ctx, const SpriteRenderer& r, const Basis& basis) {
  const Vec2 px = SpritePixels(r, basis);
  return ctx.textures.Get(r.sprite, static_cast<int>(px.x), static_cast<int>(px.y));
}

/// Whether a drawn picture lets nothing under it through (a texture with no clear or blended
/// pixel, drawn at full alpha, not added to what is there).
bool PaintsOpaque(const SpriteRenderer& r, const SpriteTexture& tex, SDL_Color tint) {
  return tex.opaque && tint.a == 255 && !r.additive;
}

/// The longest run of the picture's local heights [*from, *to) that its texture's opaque rows
/// fill all the way across, through every tile it is drawn in; false when there is none.
bool OpaqueHeights(const SpriteRenderer& r, const AlphaShape& shape, float* from, float* to) {
  if (!(shape.opaqueV1 > shape.opaqueV0) || !(r.size.y > 0)) return false;
  // The opaque rows in a tile's own heights, 0 at its foot (the picture's top row is v = 0).
  const float foot = r.flipY ? shape.opaqueV0 : 1 - shape.opaqueV1;
  const float head = r.flipY ? shape.opaqueV1 : 1 - shape.opaqueV0;
  const float y0 = -r.pivot.y * r.size.y;
  if (!Tiled(r)) {
    *from = y0 + foot * r.size.y;
    *to = y0 + head * r.size.y;
    return true;
  }
  const float ty = r.tileSize.y;
  const float offset = r.GetMaterial().mainTextureOffset.y - std::floor(r.GetMaterial().mainTextureOffset.y);
  float best = 0, runFrom = 0, runTo = -1;
  ForEachCell(offset, offset + r.size.y / ty, [&](float s, float e, float cell) {
    const float a = std::max(s, cell + foot), b = std::min(e, cell + head);
    if (!(b > a)) return;
    if (std::fabs(a - runTo) > 1e-4f) runFrom = a;  // not going on from the last run
    runTo = b;
    if (runTo - runFrom > best) {
      best = runTo - runFrom;
      *from = y0 + (runFrom - offset) * ty;
      *to = y0 + (runTo - offset) * ty;
    }
  });
  return best > 0;
}

}  // namespace

void SpriteRenderer::Prepare(DrawPreparation& prep) const {
  if (!prep.camera || !sprite) return;
  using Shown = TextureCache::Shown;
  Vec2 px = SpritePixels(*this, ObjectBasis(*prep.camera, GetTransform()));
  const bool popping = !(px.x > 0 && px.y > 0);  // scaled to nothing, to pop in
  if (popping) px = GrownSpritePixels(*prep.camera, *this);
  const int w = static_cast<int>(px.x), h = static_cast<int>(px.y);
  if (popping)
    prep.textures.PrepareScaled(sprite, w, h, prep.shown);
  else
    prep.textures.Prepare(sprite, w, h, prep.shown);
  for (const Sprite& other : alternates) prep.textures.Prepare(other, w, h, Shown::Later);
  // The frames an animator on the object will put on it, at the same size.
  if (const auto* animator = Owner().GetComponent<Animator>())
    for (const AnimatorState& state : animator->states)
      for (const Sprite& frame : state.frames) prep.textures.Prepare(frame, w, h, prep.shown);
}

bool SpriteRenderer::HidesScreen(DrawContext& ctx) const {
  // Tiled or not, the picture fills the same outline: tiles meet edge to edge.
  if (!ctx.camera || !sprite || additive || ToSdl(color).a != 255) return false;
  const Basis basis = ObjectBasis(*ctx.camera, GetTransform());
  const std::array<Vec2, 4> quad = Corners(*this, basis);
  // Every corner of the screen on the inner side of each of the quad's edges (either winding).
  const float w = ctx.batch.ScreenWidth(), h = ctx.batch.ScreenHeight();
  const std::array<Vec2, 4> corners{Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}};
  int sign = 0;
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 a = quad[i], b = quad[(i + 1) % 4];
    for (const Vec2 c : corners) {
      const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
      if (s == 0) continue;  // on the edge: still covered
      if (sign == 0) sign = s;
      if (s != sign) return false;
    }
  }
  if (sign == 0) return false;  // a quad of no area
  const SpriteTexture* tex = TextureOf(ctx, *this, basis);
  return tex && tex->opaque;
}

bool SpriteRenderer::OpaqueBox(DrawContext& ctx, ScreenBox* box) const {
  if (!ctx.camera || !sprite || additive || ToSdl(color).a != 255) return false;
  const Basis basis = ObjectBasis(*ctx.camera, GetTransform());
  if (!Upright(basis)) return false;  // only an upright picture paints an upright box
  const std::array<Vec2, 4> quad = Corners(*this, basis);
  const ScreenBox b = ScreenBox::Spanning(quad[0], quad[2]);
  // The texture is looked up only for a box that could cover anything.
  if (ctx.covers && !ctx.covers->Worth(b)) return false;
  const SpriteTexture* tex = TextureOf(ctx, *this, basis);
  if (!tex) return false;
  if (PaintsOpaque(*this, *tex, ToSdl(color))) {
    *box = b;
    return true;
  }
  // A picture with an opaque part all the way across (the lava under its waves, the rock
  // under the grass) covers that part.
  float from = 0, to = 0;
  if (!OpaqueHeights(*this, tex->shape, &from, &to)) return false;
  const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
  const ScreenBox part = ScreenBox::Spanning(basis.At(x0, from), basis.At(x1, to));
  if (ctx.covers && !ctx.covers->Worth(part)) return false;
  *box = part;
  return true;
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (!ctx.camera) return;
  SDL_Color tint = ToSdl(color);
  if (tint.a == 0) return;
  DrawBatch& batch = ctx.batch;
  const Basis basis = ObjectBasis(*ctx.camera, GetTransform());
  // The pivot is the picture's point that sits on the object (a line grows from its start).
  const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
  const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
  if (!batch.Visible(basis.At(x0, y0), basis.At(x1, y0), basis.At(x1, y1), basis.At(x0, y1))) return;
  // Negative scales already mirror the basis; the flags mirror the picture on top of that.
  Uv uv;
  if (flipX) std::swap(uv.left, uv.right);
  if (flipY) std::swap(uv.bottom, uv.top);
  const SpriteTexture* tex = TextureOf(ctx, *this, basis);
  if (!tex) return;
  // An opaque picture replaces what is under it: no blending to pay for.
  const SDL_BlendMode blend = additive                          ? SDL_BLENDMODE_ADD
                              : PaintsOpaque(*this, *tex, tint) ? SDL_BLENDMODE_NONE
                                                                : SDL_BLENDMODE_BLEND;
  batch.Use(tex->texture, blend);
  if (!Tiled(*this)) {
    batch.ShapedQuad(basis, x0, y0, x1, y1, uv, tint, tex->shape);
    return;
  }

  // Texture coordinates in tile repeats, shifted by the material's offset (only its fraction
  // matters, which keeps a long scroll precise).
  Vec2 offset = material_.mainTextureOffset;
  offset = {offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
  const float w = std::fabs(size.x), h = std::fabs(size.y);
  const float tx = tileSize.x, ty = tileSize.y;
  ForEachCell(offset.x, offset.x + w / tx, [&](float u0, float u1, float cu) {
    ForEachCell(offset.y, offset.y + h / ty, [&](float v0, float v1, float cv) {
      Uv cell;
      cell.left = u0 - cu;
      cell.right = u1 - cu;
      cell.bottom = 1 - (v0 - cv);  // the picture's top row is v = 0
      cell.top = 1 - (v1 - cv);
      if (flipX) cell.left = 1 - cell.left, cell.right = 1 - cell.right;
      if (flipY) cell.bottom = 1 - cell.bottom, cell.top = 1 - cell.top;
      batch.ShapedQuad(basis, x0 + (u0 - offset.x) * tx, y0 + (v0 - offset.y) * ty, x0 + (u1 - offset.x) * tx,
                       y0 + (v1 - offset.y) * ty, cell, tint, tex->shape);
    });
  });
}

}  // namespace upshot
