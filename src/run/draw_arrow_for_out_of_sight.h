#pragma once
// Keeps an arrow at the screen's edge pointing at a target that is off screen (the boss).

#include "platform/common/math.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class DrawArrowForOutOfSight : public Component {
 public:
  Ref<SceneObject> arrow;  ///< the arrow original (a UI element pointing up, anchored bottom-left)
  Ref<SceneObject> root;   ///< the UI canvas under which arrows are made
  Ref<SceneObject> boss;   ///< the target

  Ref<SceneObject> arrowObject;  ///< the arrow made so far (none once destroyed)

  void OnCreated() override;
  void OnPhysicsStep() override;

  /// Hides `arrowObject` while `position` is on screen; otherwise places it (making it first if
  /// needed) on the screen's edge towards `position`. Returns the arrow in use, or none.
  Ref<SceneObject> DrawArrow(Ref<SceneObject> arrowObject, Vec3 position);
  /// Where the line from the screen centre towards (x, y) leaves the screen (pixels); (x, y)
  /// itself when inside.
  static Vec2 CalculateIntersectionBetter(float x, float y, float width, float height);
  /// Whether (x, y) lies strictly inside the screen.
  static bool CheckInView(float x, float y, float width, float height);
  /// Tints the arrow's image; false if there is no arrow or no image.
  static bool SetArrowColor(Ref<SceneObject> arrowObject, Color color);

 private:
  Ref<SceneObject> original_;  ///< the arrow original in use
  Ref<SceneObject> canvas_;    ///< the canvas in use
};

}  // namespace upshot
