#pragma once
// Small builders shared by the scene files: world sprites with colliders and UI elements laid
// out on the 1080 x 1920 canvas. They only assemble objects; every number comes from the caller.

#include <string>

#include "platform/common/math.h"
#include "platform/render/sprite.h"

namespace upshot {

class SceneObject;
class UiImage;
class UiLabel;
class UiButton;
class UiSlider;
class SpriteRenderer;

namespace kit {

/// A child object (or a root when `parent` is null) in the parent's scene.
SceneObject& Child(SceneObject& parent, std::string name);
/// A sprite renderer of `size` world units on `object`.
SpriteRenderer& Draw(SceneObject& object, std::string_view sprite, Vec2 size, int order);

/// Anchors of a UI element in its parent: corners as fractions, fixed size unless stretched.
struct Place {
  Vec2 anchor{0.5f, 0.5f};  ///< a point of the parent (fixed-size element)
  Vec2 position;            ///< offset of the pivot from that point, canvas units
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
};
/// A UI element under `parent`, placed at a point of it.
SceneObject& UiNode(SceneObject& parent, std::string name, const Place& place);
/// A UI element stretched over its whole parent.
SceneObject& UiFill(SceneObject& parent, std::string name);
UiImage& Picture(SceneObject& node, std::string_view sprite, Color color = Color::White(),
                 bool raycast = false);
UiLabel& Text(SceneObject& node, std::string text, float fontSize, Color color = Color::White());
/// A label bound to a translation key (its text follows the language in force).
UiLabel& LocalizedText(SceneObject& node, std::string key, float fontSize, Color color = Color::White());
/// A button with its background picture and pressed look.
UiButton& Button(SceneObject& node, std::string_view sprite, std::string_view pressedSprite = {});
/// A display-only gauge: a track picture and a fill picture filled horizontally (or vertically).
UiSlider& Gauge(SceneObject& node, std::string_view track, std::string_view fill, Color fillColor,
                bool vertical = false);

}  // namespace kit
}  // namespace upshot
