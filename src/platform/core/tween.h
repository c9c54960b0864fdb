#pragma once
// Handles of tweens and sequences. A handle is a small copyable value: an index into its
// manager's pool plus the generation the slot had, so once the tween has finished or been
// killed (and its slot reused) the handle is inert and every call on it does nothing.
//
//   Tweens::MoveY(transform, 5, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// Builder calls are meant for the moment a tween is made; they also work later on a live one.

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/core/tween_ease.h"

namespace upshot {

class SceneObject;
class TweenManager;
struct TweenRecord;

enum class LoopType : uint8_t {
  Restart,  ///< each pass starts again from the start value
  Yoyo,     ///< every second pass runs backwards
};

class Tween {
 public:
  /// An inert handle (no tween).
  Tween() = default;

  Tween& SetEase(Ease ease);
  /// `loops` passes in all, or -1 for no end; a tween inside a sequence cannot loop endlessly.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Runs on real time instead of game time, so it moves while the game is paused or slowed.
  /// Ignored inside a sequence, which runs its children on its own clock.
  Tween& SetIndependent(bool independent = true);
  /// Ends the tween silently once `target` is destroyed (transform tweens target their object).
  Tween& SetTarget(SceneObject* target);
  /// Runs once when the tween reaches its end (not when it is killed without completing).
  Tween& OnComplete(std::function<void()> callback);
  /// Runs after each update of the value.
  Tween& OnUpdate(std::function<void()> callback);

  /// Ends the tween now; with `complete` it first jumps to its end and runs its completion.
  void Kill(bool complete = false);
  /// True until the tween completes or is killed; a sequence's child, until its sequence ends.
  bool IsActive() const;

  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenManager;
  friend class Sequence;
  Tween(uint32_t manager, uint32_t index, uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}
  /// The live manager and record behind the handle, or nulls.
  TweenRecord* Find(TweenManager** manager = nullptr) const;

  uint32_t manager_ = 0;  ///< the serial number of the manager (0 = none)
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

/// A tween made of other tweens, intervals and callbacks placed on one timeline. Its steps
/// must be added before its first update; killing it kills its children. Its timeline runs
/// evenly unless SetEase eases it as a whole; each child keeps its own easing.
class Sequence : public Tween {
 public:
  Sequence() = default;

  /// Adds `tween` after everything added so far. The tween now runs only as part of this
  /// sequence; one that has already started, or belongs to another sequence, is refused.
  Sequence& Append(Tween tween);
  /// Adds a pause of `seconds` after everything added so far.
  Sequence& AppendInterval(float seconds);
  /// Adds a call of `callback` after everything added so far.
  Sequence& AppendCallback(std::function<void()> callback);
  /// Adds `tween` starting together with the step added last.
  Sequence& Join(Tween tween);
  /// Adds `tween` starting `atSeconds` after the start of the sequence.
  Sequence& Insert(float atSeconds, Tween tween);

  // The builder calls of Tween, returning the sequence so that a chain may go on appending.
  Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
  Sequence& SetIndependent(bool independent = true) { Tween::SetIndependent(independent); return *this; }
  Sequence& SetTarget(SceneObject* target) { Tween::SetTarget(target); return *this; }
  Sequence& OnComplete(std::function<void()> callback) { Tween::OnComplete(std::move(callback)); return *this; }
  Sequence& OnUpdate(std::function<void()> callback) { Tween::OnUpdate(std::move(callback)); return *this; }

 private:
  friend class TweenManager;
  explicit Sequence(Tween tween) : Tween(tween) {}
};

}  // namespace upshot
