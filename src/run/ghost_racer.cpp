/*
 * Keeps two stored paths, the player's best and a shared one, in step with the run being recorded.
 * Both hooks lead to Refresh, which reloads the paths when the recorder has begun another run,
 * then has Place put each body, trail and marker where its path stands at the recorder's elapsed
 * time. The recorder is the only clock, so whatever holds its time holds the ghosts too.
 */
#include "run/ghost_racer.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/core/scene_object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_label.h"
#include "run/draw_arrow_for_out_of_sight.h"
#include "run/game_manager.h"
#include "run/ghost_recorder.h"
#include "run/player.h"

#include <fmt/format.h>

#include <algorithm>

namespace upshot {
namespace {

// The own ghost pale blue, a friend's pale gold: told apart at a glance.
constexpr Color kOwnTint = Color::Hex(0xbfe3ff);
constexpr Color kRivalTint = Color::Hex(0xffe08a);

}  // namespace

bool GhostRacer::Enabled() { return Prefs::Get(StoreKey::Ghosts) != 0; }

bool GhostRacer::OwnShown() const {
  const SceneObject* b = own.body.Get();
  return b && b->ActiveSelf();
}

bool GhostRacer::RivalShown() const {
  const SceneObject* b = rival.body.Get();
  return b && b->ActiveSelf();
}

// Both slots are emptied first, so a ghost of the previous target can't linger. They hold copies:
// a friend's ghost opened in mid-run, or a best just stored, is raced from the next run.
void GhostRacer::Load() {
  const GhostTarget target = GhostRecorder::CurrentTarget();
  ownRun_.reset();
  rivalRun_.reset();
  if (std::optional<GhostRun> best = GhostRecorder::Stored(GhostRecorder::CurrentKey());
      best && best->target == target)
    ownRun_ = std::move(best);
  if (shared && shared->target == target) rivalRun_ = shared;
}

void GhostRacer::OnPhysicsStep() { Refresh(); }

void GhostRacer::OnLateFrame() { Refresh(); }

void GhostRacer::Refresh() {
  GhostRecorder* recorder = GhostRecorder::Instance();
  if (!recorder) return;
  if (recorder->Runs() != seenRuns_) {
    seenRuns_ = recorder->Runs();
    Load();
  }
  // A finish ends the recording, and that alone hides both ghosts.
  const bool show = recorder->Recording() && GameManager::InRun() && Enabled();
  const float t = recorder->Elapsed();
  ownAt_ = Place(own, ownRun_, t, show, kOwnTint);
  rivalAt_ = Place(rival, rivalRun_, t, show, kRivalTint);
  // The friend's result beside the race, without a name: only its time.
  const int says = show && rivalRun_ ? rivalRun_->centiseconds : -1;
  // The field starts at -2, which matches neither a time nor -1, so the first pass sets the label
  // either way. A time of 1420 reads "14.20".
  if (UiLabel* label = rivalTime.Get(); label && says != rivalShownFor_) {
    rivalShownFor_ = says;
    label->Owner().SetActive(says >= 0);
    if (says >= 0)
      LocalizedText::Show(*label, "daily.rival", fmt::format("{}.{:02}", says / 100, says % 100));
  }
}

void GhostRacer::Hide(View& view) {
  if (SceneObject* b = view.body.Get()) b->SetActive(false);
  if (SceneObject* m = view.marker.Get()) m->SetActive(false);
}

// Past the end of its path the ghost stays at its last position. A hidden one returns (0, 0), so a
// caller can't tell it from a ghost at the origin by the place alone.
Vec2 GhostRacer::Place(View& view, const std::optional<GhostRun>& run, float seconds, bool show, Color tint) {
  SceneObject* body = view.body.Get();
  if (!show || !run || !body) {
    Hide(view);
    return {};
  }
  const Vec2 at = run->At(seconds);
  body->SetActive(true);
  body->GetTransform().SetPosition({at.x, at.y, 0});
  // The copy wears the character's pose of the moment: the same skin, never a second look.
  const GameManager* game = GameManager::Instance();
  const Player* player = game ? game->player.Get() : nullptr;
  const SpriteRenderer* pose = player ? player->spriteRenderer : nullptr;
  auto dress = [&](SpriteRenderer& look, float alpha) {
    if (pose) look.sprite = pose->sprite;
    look.color = {tint.r, tint.g, tint.b, alpha};
  };
  if (auto* look = body->GetComponent<SpriteRenderer>()) dress(*look, tuning.alpha);
  for (size_t i = 0; i < view.trail.size(); ++i) {
    SpriteRenderer* look = view.trail[i].Get();
    if (!look) continue;
    const float back = seconds - tuning.trailSpacing * static_cast<float>(i + 1);
    const Vec2 p = run->At(back);
    look->GetTransform().SetPosition({p.x, p.y, 0});
    // With the default tuning the copies fade 0.52, 0.39, 0.26 and so on, never below 0. A copy
    // whose time is not yet above 0 is transparent, or the whole trail would pile up on the
    // starting point.
    dress(*look,
          back > 0 ? std::max(tuning.alpha - tuning.trailAlphaStep * static_cast<float>(i + 1), 0.0f) : 0.0f);
  }
  if (DrawArrowForOutOfSight* arrows = pointer.Get())
    if (view.marker) {
      // The arrow is placed before it is clamped; the other way round, its placing would undo
      // KeepInSight.
      arrows->DrawArrow(view.marker, {at.x, at.y, 0});
      DrawArrowForOutOfSight::SetArrowColor(view.marker, tint);
      if (SceneObject* m = view.marker.Get(); m && m->ActiveSelf()) KeepInSight(*m);
    }
  return at;
}

void GhostRacer::KeepInSight(SceneObject& marker) const {
  auto* rect = marker.GetComponent<RectTransform>();
  UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
  if (!canvas || canvas->ScaleFactor() <= 0) return;
  const Vec2 size = canvas->Size();
  float top = size.y;
  if (const RectTransform* b = band.Get(); b && b->Owner().ActiveInHierarchy())
    top = std::min(top, canvas->ScreenToCanvas({0, b->ScreenRect().y}).y);
  const float m = tuning.markerMargin;
  Vec2& p = rect->anchoredPosition;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. With a margin of 46 on a canvas 1080 wide, x stays within 46 to 1034.
  p.x = std::clamp(p.x, m, std::max(m, size.x - m));
  p.y = std::clamp(p.y, m, std::max(m, top - m));
}

}  // namespace upshot
