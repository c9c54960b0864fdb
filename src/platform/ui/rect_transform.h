#pragma once
// The layout rectangle of a UI object, relative to its parent's rectangle (or the canvas). The
// object's Transform still carries its local scale and rotation.

#include "platform/core/component.h"
#include "platform/render/draw_space.h"

namespace upshot {

class UiCanvas;

/// An axis-aligned rectangle in canvas units, origin bottom-left.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform final : public Component {
 public:
  /// Anchors as fractions of the parent rectangle (equal corners = a fixed-size element).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle that `anchoredPosition` places, as fractions of its size.
  Vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor point, canvas units.
  Vec2 anchoredPosition;
  /// Size beyond what the anchors span (the whole size for a fixed-size element).
  Vec2 sizeDelta{100, 100};

  /// The layout rectangle in canvas units (origin bottom-left of the canvas), placed in the
  /// parent's layout rectangle; no Transform scale or rotation of any object is applied. The
  /// parent is the nearest ancestor with a RectTransform, or the canvas (its full rectangle);
  /// an object with the canvas itself gets the full canvas rectangle.
  Rect GetRect() const;
  Vec2 Size() const {
    Rect r = GetRect();
    return {r.width, r.height};
  }
  /// Sets the size of a fixed-size element.
  void SetSize(Vec2 size) { sizeDelta = size; }
  /// Sets the layout width in canvas units whatever the horizontal anchors span; the pivot
  /// keeps its place and the height is untouched.
  void SetWidth(float width);
  /// The canvas this element belongs to (the nearest on this object or an ancestor), or nullptr.
  UiCanvas* Canvas() const;
  /// The product of the x and y local scales of this object and of every ancestor below the
  /// canvas object (the canvas object's own scale is not part of it).
  Vec2 CumulativeScale() const;
  /// Where the element shows on screen, in pixels (origin bottom-left): GetRect() with the
  /// local scale of this object applied about its pivot, then that of each ancestor below the
  /// canvas object about the ancestor's pivot (an ancestor without a RectTransform uses the
  /// pivot of its nearest laid-out ancestor, the canvas centre at the top), then multiplied by
  /// the canvas's ScaleFactor(). Rotations and Transform positions are not included; a negative
  /// scale mirrors but the rectangle keeps a non-negative width and height. What the renderer
  /// fills and what the pointer hits.
  Rect ScreenRect() const;
  /// The element's frame on screen: pixels from its ScreenRect()'s bottom-left corner, turned
  /// about its pivot by the object's rotation. `rect` gets the rectangle with a positive size;
  /// `mirrorX`/`mirrorY` tell whether a negative scale turned it over.
  Basis ScreenBasis(Rect* rect, bool* mirrorX, bool* mirrorY) const;
  /// Stretches the element over its whole parent.
  void Fill() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
};

}  // namespace upshot
