/*
 * Owns the pool of tween records and plays them. Update advances the tweens without a parent; Goto
 * turns a time into a pass and a progress, and either applies a value or has a sequence place its
 * children the same way. User callbacks may make or kill tweens at nearly every step, so ending a
 * tween only marks its slot, and Recycle resets slots once busy_ is back at 0. After a call that
 * may run user code, check alive before going on.
 */
#include "platform/core/tween_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/common/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace upshot {
namespace {


/// Counts a callback as running, so that ended slots (which may hold that very callback) are
/// not recycled under it, even if it throws.
class BusyScope {
 public:
  explicit BusyScope(int& busy) : busy_(busy) { ++busy_; }
  ~BusyScope() { --busy_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int& busy_;
};

float CheckDuration(float seconds) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  Log::Warn("a tween's duration must be 0 or more seconds, not {}; it ends at its first update",
            seconds);
  return 0;
}

// Zero, negative, infinite and NaN steps all count as no time, so a clock never runs backwards.
float CheckDelta(float seconds) { return seconds > 0 && std::isfinite(seconds) ? seconds : 0; }

bool MovesTransform(TweenKind kind) {
  return kind != TweenKind::Float && kind != TweenKind::Callback && kind != TweenKind::Sequence;
}

Vec3 ReadTransform(TweenKind kind, const Transform& t) {
  switch (kind) {
    case TweenKind::Position:
    case TweenKind::Jump:
      return t.Position();
    case TweenKind::LocalScale:
      return t.LocalScale();
    default:
      return t.LocalPosition();
  }
}

/// The masked axes moved from `from` toward `to`; the others keep `current`.
Vec3 Mix(Vec3 current, const TweenRecord& r, float eased) {
  // Axes outside the mask pass through, so one tween can move x while another moves y of the same
  // object.
  if (r.axes & TweenRecord::kAxisX) current.x = Lerp(r.from.x, r.to.x, eased);
  if (r.axes & TweenRecord::kAxisY) current.y = Lerp(r.from.y, r.to.y, eased);
  if (r.axes & TweenRecord::kAxisZ) current.z = Lerp(r.from.z, r.to.z, eased);
  return current;
}

/// The straight line from start to end with a parabolic hop on top of each of its parts.
Vec3 JumpPoint(const TweenRecord& r, float eased) {
  Vec3 p = r.from + (r.to - r.from) * eased;
  const float hops = eased * static_cast<float>(r.numJumps);
  // With two jumps, eased 0.25 gives hops 0.5 and phase 0.5, and 4 * 0.5 * 0.5 = 1 adds the full
  // jumpPower. From 1 on the phase is held at 0, so a curve that overshoots adds no extra hop.
  const float phase = eased >= 1 ? 0 : hops - std::floor(hops);
  p.y += r.jumpPower * 4 * phase * (1 - phase);
  return p;
}

}  // namespace

TweenManager::TweenManager() : serial_(nextSerial_++) { live_.push_back(this); }

// Handles left behind no longer find this serial and become inert.
TweenManager::~TweenManager() { std::erase(live_, this); }

TweenManager* TweenManager::FindLive(uint32_t serial) {
  if (serial == 0) return nullptr;
  for (TweenManager* m : live_)
    if (m->serial_ == serial) return m;
  return nullptr;
}

TweenRecord* TweenManager::Resolve(uint32_t index, uint32_t generation) {
  if (index >= records_.size()) return nullptr;
  TweenRecord& r = records_[index];
  return r.alive && r.generation == generation ? &r : nullptr;
}

Tween TweenManager::HandleOf(const TweenRecord& record) const {
  return Tween(serial_, record.slot, record.generation);
}

// Takes a recycled slot first and grows the pool only when none is free. Recycle has already reset
// such a slot, so only what differs from the defaults is set here.
TweenRecord& TweenManager::Allocate(TweenKind kind, float duration) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(records_.size());
    records_.emplace_back().slot = index;
  }
  TweenRecord& r = records_[index];
  r.alive = true;
  r.kind = kind;
  r.duration = duration;
  // A sequence's timeline runs evenly unless told otherwise; its children carry the easing.
  r.ease = kind == TweenKind::Sequence ? Ease::Linear : Ease::Default;
  running_.push_back(index);
  return r;
}

// ---- Making tweens ----------------------------------------------------------------------

Tween TweenManager::TransformTween(TweenKind kind, Transform& transform, Vec3 to, uint8_t axes,
                                   float duration) {
  // The start value is read later, in Begin, so a tween waiting in a sequence starts from where
  // earlier steps left the object.
  TweenRecord& r = Allocate(kind, CheckDuration(duration));
  r.target = &transform.Owner();
  r.hasTarget = true;
  r.to = to;
  r.axes = axes;
  return HandleOf(r);
}

Tween TweenManager::JumpTween(TweenKind kind, Transform& t, Vec3 end, float power, int numJumps,
                              float d) {
  Tween handle = TransformTween(kind, t, end, TweenRecord::kAllAxes, d);
  if (numJumps < 1) Log::Warn("a jump tween needs at least one hop, not {}; making one", numJumps);
  TweenRecord& r = records_[handle.index_];
  r.jumpPower = power;
  r.numJumps = std::max(numJumps, 1);
  return handle;
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float d) {
  if (!getter || !setter) {
    Log::Error("a tween through a setter needs both a getter and a setter; nothing tweened");
    return {};
  }
  TweenRecord& r = Allocate(TweenKind::Float, CheckDuration(d));
  r.getter = std::move(getter);
  r.setter = std::move(setter);
  r.to.x = to;
  return HandleOf(r);
}

// Without a getter, Begin leaves `from` as given here.
Tween TweenManager::Value(float from, float to, float d, std::function<void(float)> onUpdate) {
  TweenRecord& r = Allocate(TweenKind::Float, CheckDuration(d));
  r.setter = std::move(onUpdate);
  r.from.x = from;
  r.to.x = to;
  return HandleOf(r);
}

Sequence TweenManager::NewSequence() { return Sequence(HandleOf(Allocate(TweenKind::Sequence, 0))); }

// ---- Sequences --------------------------------------------------------------------------

bool TweenManager::CanAdopt(const TweenRecord& seq, TweenRecord& child) {
  if (&child == &seq || child.parent != TweenRecord::kNoParent) {
    Log::Error("a tween can belong to one sequence only, once; not added");
    return false;
  }
  if (child.started) {
    Log::Error("a tween that has already run cannot join a sequence; not added");
    return false;
  }
  // Climbs from the sequence through its ancestors. With B already in A, adding A to B finds A
  // above B and is refused; otherwise the parent chain would form a loop.
  for (uint32_t up = seq.parent; up != TweenRecord::kNoParent; up = records_[up].parent)
    if (up == child.slot) {
      Log::Error("a sequence cannot contain itself; not added");
      return false;
    }
  if (child.loops < 0) {
    Log::Warn("a tween inside a sequence cannot loop endlessly; it runs once");
    child.loops = 1;
  }
  return true;
}

void TweenManager::AddStep(TweenRecord& seq, TweenRecord& child, float at) {
  child.parent = seq.slot;
  // Makes the next Recycle take the child out of running_; until then Update passes it over
  // because it has a parent.
  prune_ = true;
  seq.steps.push_back({child.slot, child.generation, at});
  seq.lastStepAt = at;
  seq.stepsEnd = std::max(seq.stepsEnd, at + child.Total());
  seq.duration = seq.stepsEnd;
}

// ---- Running ----------------------------------------------------------------------------

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  scaledDelta = CheckDelta(scaledDelta);
  unscaledDelta = CheckDelta(unscaledDelta);
  {
    BusyScope busy(busy_);
    // Tweens made by callbacks land beyond `n` and first run at the next update.
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
      TweenRecord& r = records_[running_[i]];
      if (r.alive && r.parent == TweenRecord::kNoParent)
        Advance(r, r.independent ? unscaledDelta : scaledDelta);
    }
  }
  // Must stand outside the scope above, as Recycle does nothing while busy_ is above 0.
  Recycle();
}

void TweenManager::Advance(TweenRecord& r, float delta) {
  if (r.hasTarget && !r.target) {
    Die(r);
    return;
  }
  if (!r.started) {
    Begin(r);
    if (!r.alive) return;
  }
  r.elapsed += delta;
  if (r.Endless()) {
    // Wrapping keeps the clock precise forever; two passes per period keep a yoyo's direction.
    const float period = 2 * r.duration;
    // For a duration of 2 the period is 4: elapsed 4.5 becomes 0.5, the same point of a pass in
    // the same direction.
    if (r.elapsed >= period) r.elapsed = std::fmod(r.elapsed, period);
    Goto(r, r.elapsed, true);
    return;
  }
  const float total = r.Total();
  const bool done = r.elapsed >= total;
  Goto(r, done ? total : r.elapsed, true);
  if (done && r.alive) Complete(r);
}

void TweenManager::Begin(TweenRecord& r) {
  // Set before the getter runs, so a getter that kills this tween with completion does not begin
  // it a second time.
  r.started = true;
  if (MovesTransform(r.kind)) {
    if (SceneObject* o = r.target.Get()) r.from = ReadTransform(r.kind, o->GetTransform());
  } else if (r.kind == TweenKind::Float && r.getter) {
    BusyScope busy(busy_);
    r.from.x = r.getter();
  } else if (r.kind == TweenKind::Sequence) {
    // Children may have been given loops after they were added.
    float end = r.stepsEnd;
    for (const TweenStep& step : r.steps)
      if (const TweenRecord* c = Resolve(step.index, step.generation)) end = std::max(end, step.at + c->Total());
    r.duration = end;
  }
}

// Places the tween at an absolute time, which lets a sequence drive its children forwards and
// back. With `fire` off the value still changes, but onUpdate and onComplete stay silent.
void TweenManager::Goto(TweenRecord& r, float time, bool fire) {
  if (!r.started) {
    Begin(r);
    if (!r.alive) return;
  }
  int pass = 0;
  // A tween of zero length keeps this and lands on its end value at once.
  float progress = 1;
  if (r.duration > 0) {
    const int lastPass = r.Endless() ? INT_MAX : std::max(r.loops, 1) - 1;
    if (!r.Endless() && time >= r.Total()) {
      // At the full time the division below would point past the last pass; this holds that pass
      // at progress 1.
      pass = lastPass;
    } else {
      // Time 2.5 at duration 2 is pass 1 with progress 0.25; on a yoyo that pass runs backward,
      // which makes it 0.75.
      pass = std::min(static_cast<int>(time / r.duration), lastPass);
      progress = Clamp01((time - static_cast<float>(pass) * r.duration) / r.duration);
    }
  }
  const bool backward = r.loopType == LoopType::Yoyo && pass % 2 == 1;
  if (backward) progress = 1 - progress;
  if (r.kind == TweenKind::Sequence)
    GotoSequence(r, pass, EaseAt(r.ease, progress) * r.duration, backward, fire);
  else
    Apply(r, EaseAt(r.ease, progress));
  if (r.alive && fire && r.onUpdate) Invoke(r.onUpdate);
}

void TweenManager::Apply(TweenRecord& r, float eased) {
  if (r.kind == TweenKind::Float) {
    if (r.setter) {
      BusyScope busy(busy_);
      r.setter(Lerp(r.from.x, r.to.x, eased));
    }
    return;
  }
  if (!MovesTransform(r.kind)) return;
  SceneObject* o = r.target.Get();
  if (!o) return;
  Transform& t = o->GetTransform();
  const bool whole = r.axes == TweenRecord::kAllAxes;
  switch (r.kind) {
    case TweenKind::Position:
      // With all axes in the mask, Mix overwrites everything, so the current world position need
      // not be composed.
      t.SetPosition(Mix(whole ? Vec3{} : t.Position(), r, eased));
      break;
    case TweenKind::LocalPosition:
      t.SetLocalPosition(Mix(t.LocalPosition(), r, eased));
      break;
    case TweenKind::LocalScale:
      t.SetLocalScale(Mix(t.LocalScale(), r, eased));
      break;
    case TweenKind::Jump:
      t.SetPosition(JumpPoint(r, eased));
      break;
    case TweenKind::LocalJump:
      t.SetLocalPosition(JumpPoint(r, eased));
      break;
    default:
      break;
  }
}

// Brings the children to `position` on the sequence's timeline. `completed` marks a child as done
// for this pass while it stays alive, so that a later pass can play it again.
void TweenManager::GotoSequence(TweenRecord& seq, int pass, float position, bool backward,
                                bool fire) {
  const size_t n = seq.steps.size();
  if (pass != seq.pass) {
    const int previous = seq.pass;
    // Steps near the end of a forward pass that the last update skipped still run before the
    // next pass begins.
    const bool previousForward = seq.loopType == LoopType::Restart || previous % 2 == 0;
    if (previous >= 0 && previousForward) {
      // seq.pass still holds `previous` here, so the inner call goes straight to the steps and
      // does not recurse again.
      GotoSequence(seq, previous, seq.duration, false, fire);
      if (!seq.alive) return;
    }
    seq.pass = pass;
    // Last step first, so the earliest step writes last: for one object moved from 0 to 5 and then
    // from 5 to 9, rewinding writes 5, then 0. The other order would leave it at 5.
    for (size_t i = n; i-- > 0;) {
      const TweenStep step = seq.steps[i];
      TweenRecord* c = Resolve(step.index, step.generation);
      if (!c) continue;
      c->completed = false;
      // A new forward pass starts from the start values; a yoyo's way back starts where it is.
      if (previous >= 0 && !backward && c->started) {
        Goto(*c, 0, false);
        if (!seq.alive) return;
      }
    }
  }
  if (backward) {
    // Last to first again: at position 3, a step at 4 clamps to its start, and then a 2 s step at
    // 2 goes to 1 s, so the step in progress has the final say.
    for (size_t i = n; i-- > 0;) {
      const TweenStep step = seq.steps[i];
      TweenRecord* c = Resolve(step.index, step.generation);
      if (!c || !c->started) continue;
      if (c->hasTarget && !c->target) {
        Die(*c);
        continue;
      }
      Goto(*c, std::clamp(position - step.at, 0.0f, c->Total()), false);
      if (!seq.alive) return;
    }
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const TweenStep step = seq.steps[i];
    TweenRecord* c = Resolve(step.index, step.generation);
    if (!c || c->completed || position < step.at) continue;
    if (c->hasTarget && !c->target) {
      Die(*c);
      continue;
    }
    const float total = c->Total();
    const float local = std::min(position - step.at, total);
    Goto(*c, local, fire);
    if (!seq.alive) return;
    // A callback step has no length, so it completes on the first update that reaches its time.
    if (local >= total && c->alive) {
      c->completed = true;
      if (fire && c->onComplete) Invoke(c->onComplete);
      if (!seq.alive) return;
    }
  }
}

void TweenManager::Complete(TweenRecord& r) {
  // Ending first makes the handle inert inside the callback: IsActive is false there and a Kill
  // finds nothing.
  Die(r);
  // The callback stays in the ended slot until it is recycled, which waits for it to return.
  if (r.onComplete) Invoke(r.onComplete);
}

void TweenManager::Die(TweenRecord& r) {
  // A slot must enter ended_ once per life; a second entry would put it on free_ twice and give
  // two tweens the same record.
  if (!r.alive) return;
  r.alive = false;
  if (++r.generation == 0) r.generation = 1;
  ended_.push_back(r.slot);
  prune_ = true;
  if (r.kind != TweenKind::Sequence) return;
  for (const TweenStep& step : r.steps)
    if (TweenRecord* c = Resolve(step.index, step.generation)) Die(*c);
}

void TweenManager::Kill(TweenRecord& r, bool complete) {
  if (complete) {
    // An endless tween completes at the end of its first pass.
    if (r.loops < 0) r.loops = 1;
    {
      // Held throughout, because a callback may kill other tweens, and the Recycle in that call
      // must not reset this record while it is in use.
      BusyScope busy(busy_);
      if (!r.started) Begin(r);
      Goto(r, r.Total(), true);
      if (r.alive) Complete(r);
    }
  } else {
    Die(r);
  }
  Recycle();
}

void TweenManager::Invoke(const std::function<void()>& callback) {
  BusyScope busy(busy_);
  callback();
}

void TweenManager::KillAll() {
  // Die runs no callbacks, so records_ does not grow under this loop, and slots already ended are
  // passed over.
  for (TweenRecord& r : records_) Die(r);
  Recycle();
}

int TweenManager::KillTweensOf(const SceneObject& target) {
  int count = 0;
  for (TweenRecord& r : records_)
    if (r.alive && r.hasTarget && r.target == &target) {
      Die(r);
      ++count;
    }
  Recycle();
  return count;
}

size_t TweenManager::RunningCount() const {
  size_t count = 0;
  for (uint32_t i : running_)
    if (records_[i].alive && records_[i].parent == TweenRecord::kNoParent) ++count;
  return count;
}

void TweenManager::Recycle() {
  // When called from inside a callback the work is put off; prune_ stays set, so a later call does
  // it.
  if (busy_ > 0 || !prune_) return;
  BusyScope busy(busy_);  // destroying a callback's captures may run code that makes tweens
  prune_ = false;
  // Comes before slots go to free_: Allocate lists an index in running_ again, so a stale entry
  // would advance the slot's next tween twice per update.
  std::erase_if(running_, [this](uint32_t i) {
    return !records_[i].alive || records_[i].parent != TweenRecord::kNoParent;
  });
  for (size_t k = 0; k < ended_.size(); ++k) {
    const uint32_t i = ended_[k];
    TweenRecord& r = records_[i];
    const uint32_t generation = r.generation;
    std::vector<TweenStep> steps = std::move(r.steps);
    steps.clear();  // keeps its capacity for the slot's next sequence
    r = TweenRecord{};
    r.slot = i;
    // The generation outlives the reset; starting it over could make an old handle match the
    // slot's next tween.
    r.generation = generation;
    r.steps = std::move(steps);
    free_.push_back(i);
  }
  ended_.clear();
}

}  // namespace upshot
