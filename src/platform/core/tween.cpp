/*
 * Turns calls on small handles into changes of pooled records. Each call looks its record up
 * afresh through Find, so a stale handle changes nothing and chaining still works. A sequence's
 * timeline is laid out here before it starts: Append and Join are Insert at a time read from the
 * record, and the manager links the steps.
 */
#include "platform/core/tween.h"

#include <cmath>

#include "platform/common/log.h"
#include "platform/core/tween_manager.h"

namespace upshot {

TweenRecord* Tween::Find(TweenManager** manager) const {
  // Looked up by serial number, not by pointer, so a handle may outlive its manager.
  TweenManager* m = TweenManager::FindLive(manager_);
  TweenRecord* r = m ? m->Resolve(index_, generation_) : nullptr;
  if (manager) *manager = r ? m : nullptr;
  return r;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenRecord* r = Find()) r->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenRecord* r = Find();
  if (!r) return *this;
  if (loops == 0 || loops < -1) {
    Log::Warn("a tween runs at least once; {} loops read as 1", loops);
    loops = 1;
  }
  // CanAdopt corrects loops set before the tween was added; this covers loops set afterwards.
  if (loops < 0 && r->parent != TweenRecord::kNoParent) {
    Log::Warn("a tween inside a sequence cannot loop endlessly; it runs once");
    loops = 1;
  }
  r->loops = loops;
  r->loopType = type;
  return *this;
}

Tween& Tween::SetIndependent(bool independent) {
  if (TweenRecord* r = Find()) r->independent = independent;
  return *this;
}

Tween& Tween::SetTarget(SceneObject* target) {
  TweenRecord* r = Find();
  if (!r) return *this;
  if (r->kind != TweenKind::Float && r->kind != TweenKind::Sequence && r->kind != TweenKind::Callback) {
    // A transform tween moves its own object; retargeting would move another one.
    Log::Warn("a transform tween keeps the transform's object as its target");
    return *this;
  }
  r->target = target;
  // Tells a tween without a target from one whose target was destroyed; only the second kind is
  // ended for it. Passing nullptr therefore unbinds the tween.
  r->hasTarget = target != nullptr;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenRecord* r = Find()) r->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenRecord* r = Find()) r->onUpdate = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  TweenManager* m = nullptr;
  if (TweenRecord* r = Find(&m)) m->Kill(*r, complete);
}

bool Tween::IsActive() const { return Find() != nullptr; }

namespace {

/// The sequence behind a handle while it may still take steps, or nullptr.
TweenRecord* OpenSequence(TweenRecord* r) {
  if (!r) return nullptr;
  if (r->kind != TweenKind::Sequence) {
    Log::Error("only a sequence takes steps; this tween is not one");
    return nullptr;
  }
  if (r->started) {
    Log::Error("a sequence takes no steps once it has started; step not added");
    return nullptr;
  }
  return r;
}

}  // namespace

// A Sequence passed as a Tween loses nothing, since the handle's fields are all in the base, so
// sequences nest through this same call.
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  TweenManager* m = nullptr;
  TweenRecord* seq = OpenSequence(Find(&m));
  if (!seq) return *this;
  TweenManager* childManager = nullptr;
  TweenRecord* child = tween.Find(&childManager);
  if (!child || childManager != m) {
    Log::Warn("a sequence cannot take a tween that has ended or belongs to another engine");
    return *this;
  }
  if (!std::isfinite(atSeconds) || atSeconds < 0) {
    Log::Warn("a sequence step cannot start at {} s; it starts at 0", atSeconds);
    atSeconds = 0;
  }
  if (m->CanAdopt(*seq, *child)) m->AddStep(*seq, *child, atSeconds);
  return *this;
}

Sequence& Sequence::Append(Tween tween) {
  // stepsEnd is the latest end so far, not the end of the last step: after a 2 s step at 0 and a
  // 0.5 s step inserted at 1, the next starts at 2.
  if (const TweenRecord* seq = Find()) return Insert(seq->stepsEnd, tween);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  // AppendInterval leaves lastStepAt alone, so a Join after an interval starts with the step
  // before that interval.
  if (const TweenRecord* seq = Find()) return Insert(seq->lastStepAt, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenRecord* seq = OpenSequence(Find());
  if (!seq) return *this;
  if (!std::isfinite(seconds) || seconds < 0) {
    Log::Warn("a sequence interval cannot last {} s; skipped", seconds);
    return *this;
  }
  seq->stepsEnd += seconds;
  seq->duration = seq->stepsEnd;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  TweenManager* m = nullptr;
  TweenRecord* seq = OpenSequence(Find(&m));
  if (!seq || !callback) return *this;
  // A callback step is a record of zero length; its onComplete runs when the sequence reaches its
  // time.
  TweenRecord& step = m->Allocate(TweenKind::Callback, 0);
  step.onComplete = std::move(callback);
  m->AddStep(*seq, step, seq->stepsEnd);
  return *this;
}

}  // namespace upshot
