#pragma once
// The tween facility as game code reaches it: each call makes a tween on the engine's tween
// manager (the transform's own engine for transform tweens, else Engine::Current()) and
// returns its handle. See tween_manager.h for the rules every tween follows.
//
//   Tweens::Scale(win, 1, 0.5f).SetEase(Ease::OutBack).SetIndependent();
//   Tweens::NewSequence().AppendCallback(stop).AppendInterval(0.5f).Append(Tweens::MoveY(t, 30, 3));

#include <functional>

#include "platform/common/math.h"
#include "platform/core/tween.h"

namespace upshot {

class SceneObject;
class Transform;

namespace Tweens {

/// World position to `to` (world units), over `duration` seconds.
Tween Move(Transform& transform, Vec3 to, float duration);
/// One axis of the world position; the other axes stay free for other code.
Tween MoveX(Transform& transform, float to, float duration);
Tween MoveY(Transform& transform, float to, float duration);
Tween MoveZ(Transform& transform, float to, float duration);
/// Local position to `to` (the parent's units).
Tween LocalMove(Transform& transform, Vec3 to, float duration);
Tween LocalMoveX(Transform& transform, float to, float duration);
Tween LocalMoveY(Transform& transform, float to, float duration);
Tween LocalMoveZ(Transform& transform, float to, float duration);
/// Local scale to `to`, or to the same value on every axis.
Tween Scale(Transform& transform, Vec3 to, float duration);
Tween Scale(Transform& transform, float to, float duration);
/// World position to `end` in `numJumps` hops, each rising `jumpPower` above the straight line.
Tween Jump(Transform& transform, Vec3 end, float jumpPower, int numJumps, float duration);
/// The same in local coordinates.
Tween LocalJump(Transform& transform, Vec3 end, float jumpPower, int numJumps, float duration);
/// Any float: from `getter()` at the first update to `to`, written through `setter`. Give the
/// tween a target (SetTarget) when the callables reach into an object that may be destroyed.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
/// A value from `from` to `to` over `duration` seconds, handed to `onUpdate` at every update.
Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);
/// An empty sequence; its first step runs at the next update.
Sequence NewSequence();

/// Ends every tween without completing it.
void KillAll();
/// Ends every tween that targets `target` without completing it; returns how many.
int KillTweensOf(const SceneObject& target);

}  // namespace Tweens
}  // namespace upshot
