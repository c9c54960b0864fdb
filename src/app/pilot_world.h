#pragma once
// The built-in pilot's picture of the level around the character: each object as the shape of
// its collider (a turned box or a circle) with what it means to the character, and the few
// predictions the pilot makes over them: where a flight goes, what a bullet meets first, how
// much open room there is above a point.

#include "platform/common/math.h"

#include <vector>

namespace upshot {

class SceneObject;

class PilotWorld {
 public:
  /// What an object does when the character or a bullet meets it (by its behaviour).
  enum class Kind { Solid, Breakable, Gold, Box, Spring, Hazard };
  struct Shape {
    Vec2 centre;
    Vec2 half;        ///< half extents along the shape's own axes (a circle: its radius in x)
    Vec2 axis{1, 0};  ///< the shape's own x axis in the world
    bool round = false;
    Kind kind = Kind::Solid;
    Vec2 bound;            ///< half extents of its axis-aligned bounding box
    bool chasing = false;  ///< a bat awake and coming after the character
  };
  /// How the character's body flies: its radius, gravity and linear drag.
  struct Motion {
    float radius = 0.5f;
    Vec2 gravity;
    float drag = 0;
  };
  struct Flight {
    Vec2 end;                    ///< where the followed flight ends
    float top = 0;               ///< the highest point it reaches
    const Shape* hit = nullptr;  ///< the first non-solid thing it touches (transient)
  };

  /// Room for a crowded stretch of a late level, so that surveying it does not allocate.
  PilotWorld() { shapes_.reserve(kShapesAtStart); }

  void Clear() { shapes_.clear(); }
  /// Adds an active object by its collider and behaviour; false (and nothing added) for one
  /// that means nothing to the character.
  bool Add(const SceneObject& object);
  const std::vector<Shape>& Shapes() const { return shapes_; }

  /// Follows a flight from `from` at `velocity` up to its top, sliding along solid things and
  /// stopping at anything else; a flight that meets a ceiling is followed until it has dropped.
  Flight Fly(Vec2 from, Vec2 velocity, const Motion& motion) const;
  /// The first shape a bullet from `from` along unit `direction` would pass well inside of,
  /// within `reach`; nullptr if none (transient).
  const Shape* BulletTarget(Vec2 from, Vec2 direction, float reach) const;
  /// The open height above `from` for a body of `radius`, up to `reach`.
  float Clearance(Vec2 from, float radius, float reach) const;

  /// Whether a body of `radius` at `p` overlaps `shape`; if so, `normal` points from the shape
  /// toward the body and `depth` is how far they overlap.
  static bool Touches(Vec2 p, float radius, const Shape& shape, Vec2& normal, float& depth);

 private:
  static constexpr size_t kShapesAtStart = 256;
  std::vector<Shape> shapes_;
};

}  // namespace upshot
