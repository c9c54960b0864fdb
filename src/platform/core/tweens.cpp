/*
 * Turns the free functions that game code calls into tweens on an engine's manager. Each maker
 * passes through one struct that the manager has befriended, since its own makers are private.
 * Tweens of a transform go to the engine of the object that owns it; value tweens, sequences and
 * the call that ends everything look up the current engine, which may be absent.
 */
#include "platform/core/tweens.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/common/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/tween_manager.h"
#include "platform/core/tween_record.h"

namespace upshot {
namespace {

// The error is logged here, so callers only have to test for nullptr and fall back to an empty
// handle.
TweenManager* CurrentManager() {
  if (Engine* engine = Engine::Current()) return &engine->Tweens();
  Log::Error("there is no engine to run tweens; nothing tweened");
  return nullptr;
}

// There is no null path here: the transform's owner must belong to an engine, though that need not
// be the current one.
TweenManager& ManagerOf(const Transform& transform) { return transform.Owner().GetEngine().Tweens(); }

}  // namespace

// The manager keeps its makers private so that these functions stay the one way to make a tween.
struct TweenMaker {
  // Inside this struct the function name Transform hides the class, so parameters spell out
  // upshot::Transform.
  static Tween Transform(TweenKind kind, upshot::Transform& t, Vec3 to, uint8_t axes, float d) {
    return ManagerOf(t).TransformTween(kind, t, to, axes, d);
  }
  static Tween Jump(TweenKind kind, upshot::Transform& t, Vec3 end, float power, int numJumps, float d) {
    return ManagerOf(t).JumpTween(kind, t, end, power, numJumps, d);
  }
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float d) {
    TweenManager* m = CurrentManager();
    // Without a manager the callables are never stored, and the caller gets a default handle.
    return m ? m->To(std::move(getter), std::move(setter), to, d) : Tween{};
  }
  static Tween Value(float from, float to, float d, std::function<void(float)> onUpdate) {
    TweenManager* m = CurrentManager();
    return m ? m->Value(from, to, d, std::move(onUpdate)) : Tween{};
  }
  static Sequence NewSequence() {
    TweenManager* m = CurrentManager();
    return m ? m->NewSequence() : Sequence{};
  }
};

namespace Tweens {
namespace {
constexpr uint8_t kAll = TweenRecord::kAllAxes;
constexpr uint8_t kX = TweenRecord::kAxisX, kY = TweenRecord::kAxisY, kZ = TweenRecord::kAxisZ;
constexpr TweenKind kWorld = TweenKind::Position, kLocal = TweenKind::LocalPosition;
}  // namespace

Tween Move(Transform& t, Vec3 to, float d) { return TweenMaker::Transform(kWorld, t, to, kAll, d); }
// The zeros only fill the vector. MoveX to 5 passes {5, 0, 0} with mask 1, so y and z are not
// targets.
Tween MoveX(Transform& t, float to, float d) { return TweenMaker::Transform(kWorld, t, {to, 0, 0}, kX, d); }
Tween MoveY(Transform& t, float to, float d) { return TweenMaker::Transform(kWorld, t, {0, to, 0}, kY, d); }
Tween MoveZ(Transform& t, float to, float d) { return TweenMaker::Transform(kWorld, t, {0, 0, to}, kZ, d); }
Tween LocalMove(Transform& t, Vec3 to, float d) { return TweenMaker::Transform(kLocal, t, to, kAll, d); }
Tween LocalMoveX(Transform& t, float to, float d) { return TweenMaker::Transform(kLocal, t, {to, 0, 0}, kX, d); }
Tween LocalMoveY(Transform& t, float to, float d) { return TweenMaker::Transform(kLocal, t, {0, to, 0}, kY, d); }
Tween LocalMoveZ(Transform& t, float to, float d) { return TweenMaker::Transform(kLocal, t, {0, 0, to}, kZ, d); }
Tween Scale(Transform& t, Vec3 to, float d) { return TweenMaker::Transform(TweenKind::LocalScale, t, to, kAll, d); }
// Building a Vec3 selects the overload above; a scale of 2 becomes {2, 2, 2}.
Tween Scale(Transform& t, float to, float d) { return Scale(t, Vec3{to, to, to}, d); }

Tween Jump(Transform& t, Vec3 end, float jumpPower, int numJumps, float d) {
  return TweenMaker::Jump(TweenKind::Jump, t, end, jumpPower, numJumps, d);
}

Tween LocalJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float d) {
  return TweenMaker::Jump(TweenKind::LocalJump, t, end, jumpPower, numJumps, d);
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float d) {
  return TweenMaker::To(std::move(getter), std::move(setter), to, d);
}

Tween Value(float from, float to, float d, std::function<void(float)> onUpdate) {
  return TweenMaker::Value(from, to, d, std::move(onUpdate));
}

Sequence NewSequence() { return TweenMaker::NewSequence(); }

void KillAll() {
  // Reaches only the current engine's tweens; with no engine it logs the error and ends nothing.
  if (TweenManager* m = CurrentManager()) m->KillAll();
}

// Asks the target's own engine, so it works without a current one.
int KillTweensOf(const SceneObject& target) { return target.GetEngine().Tweens().KillTweensOf(target); }

}  // namespace Tweens
}  // namespace upshot
