#pragma once
// The orthographic camera: what part of the world the screen shows, and the conversions
// between world points and screen pixels (origin bottom-left, y up).

#include "platform/core/component.h"

namespace upshot {

class Camera final : public Component {
 public:
  Camera();

  /// Half the view height in world units.
  float orthographicSize = 5;
  Color background = Color::Hex(0x101828);

  Vec2 ScreenSize() const;
  /// World point to screen pixels; z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Screen pixels to a world point; `screen.z` is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// Half the view width in world units, from the screen's shape.
  float HalfWidth() const;
};

}  // namespace upshot
