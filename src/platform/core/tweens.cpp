#include "platform/core/tweens.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/common/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/core/tween_manager.h"

namespace upshot::Tweens {
namespace {

TweenManager* CurrentManager() {
  if (Engine* engine = Engine::Current()) return &engine->Tweens();
  Log::Error("there is no engine to run tweens; nothing tweened");
  return nullptr;
}

TweenManager& ManagerOf(const Transform& transform) { return transform.Owner().GetEngine().Tweens(); }

}  // namespace

Tween Move(Transform& t, Vec3 to, float d) { return ManagerOf(t).Move(t, to, d); }
Tween MoveX(Transform& t, float to, float d) { return ManagerOf(t).MoveX(t, to, d); }
Tween MoveY(Transform& t, float to, float d) { return ManagerOf(t).MoveY(t, to, d); }
Tween MoveZ(Transform& t, float to, float d) { return ManagerOf(t).MoveZ(t, to, d); }
Tween LocalMove(Transform& t, Vec3 to, float d) { return ManagerOf(t).LocalMove(t, to, d); }
Tween LocalMoveX(Transform& t, float to, float d) { return ManagerOf(t).LocalMoveX(t, to, d); }
Tween LocalMoveY(Transform& t, float to, float d) { return ManagerOf(t).LocalMoveY(t, to, d); }
Tween LocalMoveZ(Transform& t, float to, float d) { return ManagerOf(t).LocalMoveZ(t, to, d); }
Tween Scale(Transform& t, Vec3 to, float d) { return ManagerOf(t).Scale(t, to, d); }
Tween Scale(Transform& t, float to, float d) { return ManagerOf(t).Scale(t, to, d); }

Tween Jump(Transform& t, Vec3 end, float jumpPower, int numJumps, float d) {
  return ManagerOf(t).Jump(t, end, jumpPower, numJumps, d);
}

Tween LocalJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float d) {
  return ManagerOf(t).LocalJump(t, end, jumpPower, numJumps, d);
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float d) {
  TweenManager* m = CurrentManager();
  return m ? m->To(std::move(getter), std::move(setter), to, d) : Tween{};
}

Tween Value(float from, float to, float d, std::function<void(float)> onUpdate) {
  TweenManager* m = CurrentManager();
  return m ? m->Value(from, to, d, std::move(onUpdate)) : Tween{};
}

Sequence NewSequence() {
  TweenManager* m = CurrentManager();
  return m ? m->NewSequence() : Sequence{};
}

void KillAll() {
  if (TweenManager* m = CurrentManager()) m->KillAll();
}

int KillTweensOf(const SceneObject& target) { return target.GetEngine().Tweens().KillTweensOf(target); }

}  // namespace upshot::Tweens
