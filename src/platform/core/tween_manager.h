#pragma once
// Tweens: values that move from where they are to a target over a duration. Game code makes
// them through the Tweens:: functions (tweens.h); the engine owns one manager and advances it.
//
// A tween reads its start value at its first update (not when it is made) and moves to an
// absolute target. Durations are seconds of scaled game time unless the tween is independent.
// A tween made during an update (in a callback) first runs at the next update. A tween whose
// target object is destroyed ends silently; one whose target is merely inactive keeps running.
//
// The records live in a pool that grows but never shrinks, and slots are reused, so running
// tweens cost no allocation per frame. Callbacks are kept in std::function, which may allocate
// once when a tween is made. Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/common/math.h"
#include "platform/core/tween.h"
#include "platform/core/tween_record.h"

namespace upshot {

class SceneObject;
class Transform;

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Advances every running tween; independent ones use the unscaled delta (seconds).
  void Update(float scaledDelta, float unscaledDelta);
  /// Ends every tween at once, without completing it (no callbacks run).
  void KillAll();
  /// Ends every tween that targets `target`, without completing it; returns how many.
  int KillTweensOf(const SceneObject& target);
  /// Top-level tweens and sequences still running (children of sequences not counted).
  size_t RunningCount() const;

 private:
  friend class Tween;
  friend class Sequence;
  friend struct TweenMaker;  // tweens.cpp: the only way tweens are made

  // Making. Transform tweens target the transform's object; `to` is in world or local units.
  /// A position or scale tween (`kind`) towards `to` on the `axes` mask.
  Tween TransformTween(TweenKind kind, Transform& transform, Vec3 to, uint8_t axes, float duration);
  /// `numJumps` hops (at least one) rising `jumpPower` above the straight line to `end`.
  Tween JumpTween(TweenKind kind, Transform& transform, Vec3 end, float jumpPower, int numJumps,
                  float duration);
  Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
  Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);
  Sequence NewSequence();

  /// The live manager with this serial number, or nullptr (handles outlive managers safely).
  static TweenManager* FindLive(uint32_t serial);
  TweenRecord* Resolve(uint32_t index, uint32_t generation);

  TweenRecord& Allocate(TweenKind kind, float duration);
  Tween HandleOf(const TweenRecord& record) const;

  // Running.
  void Advance(TweenRecord& r, float delta);
  /// Puts `r` at `time` seconds of its own timeline; `fire` runs callbacks (off when a yoyo
  /// sequence plays backwards or rewinds).
  void Goto(TweenRecord& r, float time, bool fire);
  void Begin(TweenRecord& r);
  void Apply(TweenRecord& r, float eased);
  void GotoSequence(TweenRecord& seq, int pass, float position, bool backward, bool fire);
  /// Ends `r` as completed and runs its completion.
  void Complete(TweenRecord& r);
  /// Ends `r` (and its children) without callbacks.
  void Die(TweenRecord& r);
  void Kill(TweenRecord& r, bool complete);
  void Invoke(const std::function<void()>& callback);
  /// Returns ended slots to the free list, once no callback is running.
  void Recycle();

  // Sequence building.
  void AddStep(TweenRecord& seq, TweenRecord& child, float at);
  bool CanAdopt(const TweenRecord& seq, TweenRecord& child);

  static inline uint32_t nextSerial_ = 1;
  static inline std::vector<TweenManager*> live_;
  uint32_t serial_;

  std::deque<TweenRecord> records_;  ///< deque: records stay put while callbacks add more
  std::vector<uint32_t> free_;
  std::vector<uint32_t> ended_;    ///< slots ended since the last recycle
  std::vector<uint32_t> running_;  ///< top-level slots in start order
  int busy_ = 0;                   ///< nesting of updates and callbacks
  bool prune_ = false;             ///< running_ holds ended or adopted slots
};

}  // namespace upshot
