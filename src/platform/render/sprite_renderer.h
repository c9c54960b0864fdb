#pragma once
// Draws a sprite at its object's world placement.

#include "platform/render/drawable.h"
#include "platform/render/sprite.h"

#include <vector>

namespace upshot {

/// The renderer's material: the main texture offset scrolls a tiled picture (in texture
/// repeats: 1 = one whole tile).
struct Material {
  Vec2 mainTextureOffset;
};

class SpriteRenderer : public Drawable {
 public:
  SpriteRenderer() : Drawable(Space::World) {}

  enum class DrawMode { Simple, Tiled };

  Sprite sprite;
  /// Other sprites game code puts on this renderer in play (a character's poses), drawn at its
  /// size: loaded with the scene like the one it starts with.
  std::vector<Sprite> alternates;
  /// Drawn width and height in world units (before the object's scale).
  Vec2 size{1, 1};
  /// The point of the picture that sits on the object's position, as fractions of its size
  /// (0.5, 0.5 = centre; 0, 0.5 = left middle, so a growing line grows from its start).
  Vec2 pivot{0.5f, 0.5f};
  /// Simple stretches the sprite over `size`; Tiled repeats it every `tileSize` units.
  DrawMode drawMode = DrawMode::Simple;
  Vec2 tileSize{1, 1};
  bool flipX = false;
  bool flipY = false;
  Color color = Color::White();
  /// Higher orders draw on top; equal orders draw in creation order.
  int sortingOrder = 0;
  /// Additive blending (glows, sparks).
  bool additive = false;

  Material& GetMaterial() { return material_; }
  const Material& GetMaterial() const { return material_; }

  int DrawOrder() const override { return sortingOrder; }
  bool HasPicture() const override { return static_cast<bool>(sprite); }
  void Prepare(DrawPreparation& prep) const override;
  void Draw(DrawContext& ctx) override;
  bool HidesScreen(DrawContext& ctx) const override;
  bool OpaqueBox(DrawContext& ctx, ScreenBox* box) const override;
  Sprite* AnimatedSprite() override { return &sprite; }

 private:
  Material material_;
};

}  // namespace upshot
