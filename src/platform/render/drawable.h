#pragma once
// The one face the renderer draws through: sprites, particles, lights and UI canvases, images
// and labels are drawables. A drawable joins the engine's drawable roster when it is made, so
// the renderer walks what is in play without asking every component what it is; a new kind of
// picture overrides these hooks and the renderer needs no edit.

#include "platform/core/component.h"

#include <cstdint>

namespace upshot {

class ScreenCovers;
class Sprite;
struct DrawContext;
struct DrawPreparation;
struct ScreenBox;

class Drawable : public Component {
 public:
  /// Where a drawable draws. World: through the main camera, after the clear, by DrawOrder.
  /// Screen: after the whole world, by DrawOrder (a UI canvas, which draws its own tree).
  /// InLayer: only as part of a screen drawable's walk (a UI image or label on a canvas).
  enum class Space : uint8_t { World, Screen, InLayer };

  Space DrawSpace() const { return space_; }
  /// Higher orders draw on top; equal orders draw in creation order.
  virtual int DrawOrder() const { return 0; }
  /// Whether the renderer should list it this frame at all (a sprite renderer without a sprite,
  /// a burst with no particle alive: no).
  virtual bool HasPicture() const { return true; }
  /// Asks `prep.textures` for every picture the drawable may show at the sizes it shows them,
  /// once per scene load, shown or hidden (so the scene's frames rasterize nothing).
  virtual void Prepare(DrawPreparation& prep) const { (void)prep; }
  /// Adds the drawable's triangles to `ctx.batch`.
  virtual void Draw(DrawContext& ctx) = 0;
  /// Whether, drawn first, it covers every pixel of the screen with an opaque picture (the
  /// clear under it can go).
  virtual bool HidesScreen(DrawContext& ctx) const {
    (void)ctx;
    return false;
  }
  /// The upright screen box it paints with no pixel that lets anything through, when it would
  /// be drawn now; false for a picture with clear or blended pixels, or turned.
  virtual bool OpaqueBox(DrawContext& ctx, ScreenBox* box) const {
    (void)ctx;
    (void)box;
    return false;
  }
  /// Adds what it paints opaque to `covers`, numbering its draws from `ctx.step` on as
  /// DrawInTurn does: one (its OpaqueBox), or one for each drawable it draws (a canvas).
  virtual void FindCovers(DrawContext& ctx, ScreenCovers& covers);
  /// Draws it limited to what later opaque pictures leave uncovered, and counts its draws.
  virtual void DrawInTurn(DrawContext& ctx);
  /// The sprite an Animator on the same object flips through, or nullptr when it has none.
  virtual Sprite* AnimatedSprite() { return nullptr; }

  /// The drawable among the object's components, in their order, whose AnimatedSprite() is
  /// some sprite; nullptr when none has one.
  static Drawable* AnimatedOn(const SceneObject& object);
  /// `component` as a drawable, or nullptr when it is none (a roster check, no cast search).
  static Drawable* Of(Component& component);

 protected:
  explicit Drawable(Space space);

 private:
  Space space_;
};

}  // namespace upshot
