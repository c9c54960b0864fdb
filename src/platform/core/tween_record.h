#pragma once
// The pooled state of one tween. Private to the tween facility: game code holds handles.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/common/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"

namespace upshot {

enum class TweenKind : uint8_t {
  Position,       ///< world position, the axes in `axes`
  LocalPosition,  ///< local position, the axes in `axes`
  LocalScale,
  Float,          ///< a value through `setter`, starting from `getter` (or from `from.x`)
  Jump,           ///< world position along hops
  LocalJump,      ///< local position along hops
  Callback,       ///< a sequence step that only completes
  Sequence,
};

/// A child of a sequence: the child's slot, its generation and its start on the timeline.
struct TweenStep {
  uint32_t index = 0;
  uint32_t generation = 0;
  float at = 0;
};

struct TweenRecord {
  static constexpr uint32_t kNoParent = UINT32_MAX;
  static constexpr uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAllAxes = 7;

  uint32_t slot = 0;        ///< this record's index in the pool
  uint32_t generation = 1;  ///< bumped when the tween ends, so old handles stop matching
  bool alive = false;
  TweenKind kind = TweenKind::Float;
  Ease ease = Ease::Default;
  LoopType loopType = LoopType::Restart;
  uint8_t axes = kAllAxes;  ///< bit 0 x, bit 1 y, bit 2 z
  bool independent = false;
  bool hasTarget = false;
  bool started = false;    ///< the start value has been read
  bool completed = false;  ///< inside a sequence: reached its end in the sequence's current pass
  int loops = 1;           ///< passes in all, -1 endless
  int pass = -1;           ///< the pass evaluated last (sequences reset children on a new one)
  uint32_t parent = kNoParent;

  float duration = 0;  ///< seconds of one pass
  float elapsed = 0;   ///< seconds run on its own clock (top-level tweens only)
  Vec3 from, to;
  float jumpPower = 0;
  int numJumps = 1;

  Ref<SceneObject> target;
  std::function<float()> getter;
  std::function<void(float)> setter;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;

  std::vector<TweenStep> steps;  ///< sequences only, in the order they were added
  float lastStepAt = 0;          ///< where the step added last starts (for Join)
  float stepsEnd = 0;            ///< where the next appended step starts

  bool Endless() const { return loops < 0 && duration > 0; }
  /// Seconds of all passes; for an endless tween, of one.
  float Total() const { return duration > 0 && loops > 1 ? duration * static_cast<float>(loops) : duration; }
};

}  // namespace upshot
