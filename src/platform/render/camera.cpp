/*
 * Converts between world points and screen pixels, and finds the main camera as the first in the
 * engine's roster. Both conversions scale by the screen height, which spans 2 * orthographicSize
 * units.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"

namespace upshot {

// The engine finds the main camera in its roster rather than among every component.
Camera::Camera() { JoinRoster(Engine::kCameraRoster); }

Camera* Engine::MainCamera() {
  Camera* found = nullptr;
  ForEachInRoster(kCameraRoster, [&](Component& c) {
    if (!found) found = static_cast<Camera*>(&c);
  });
  return found;
}

Vec2 Camera::ScreenSize() const { return GetEngine().ScreenSize(); }

float Camera::HalfWidth() const {
  Vec2 s = ScreenSize();
  return s.y > 0 ? orthographicSize * s.x / s.y : orthographicSize;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 s = ScreenSize();
  Vec3 eye = GetTransform().Position();
  Vec3 local = GetTransform().Rotation().Inverse() * (world - eye);
  // At 1000 px high and orthographicSize 5 a unit is 100 px, so a point 2 units right of the eye
  // lands 200 px right of centre.
  float pixelsPerUnit = s.y / (2 * orthographicSize);
  return {s.x * 0.5f + local.x * pixelsPerUnit, s.y * 0.5f + local.y * pixelsPerUnit, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 s = ScreenSize();
  // A screen of no height gives scale 0 instead of dividing by zero.
  float unitsPerPixel = s.y > 0 ? (2 * orthographicSize) / s.y : 0;
  Vec3 local{(screen.x - s.x * 0.5f) * unitsPerPixel, (screen.y - s.y * 0.5f) * unitsPerPixel, screen.z};
  return GetTransform().Position() + GetTransform().Rotation() * local;
}

}  // namespace upshot
