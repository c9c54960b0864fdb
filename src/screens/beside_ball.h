#pragma once
// Keeps a UI element next to a point of the world (the character) on the screen-space canvas.

#include "platform/common/math.h"

namespace upshot {

class Engine;
class RectTransform;

namespace BesideBall {

/// Puts `rect` (anchored to its canvas's bottom-left corner) at `offset` canvas units from
/// where `world` shows through the main camera, kept `margin` units inside the canvas edges.
/// False (and `rect` untouched) without a camera or a canvas.
bool Place(Engine& engine, RectTransform& rect, Vec3 world, Vec2 offset, float margin = 20);

}  // namespace BesideBall
}  // namespace upshot
