#pragma once
// Draws the ghosts the player races: the best finish kept for what is being played, and a
// friend's shared ghost when it was played on the same. Each is a faint copy of the character
// with a short fading trail, and a small marker at the screen's edge while it is off screen.
// Ghosts are only drawn: they have no body and touch nothing in play.

#include "foundation/singleton.h"
#include "run/ghost_run.h"

#include <optional>
#include <vector>

namespace upshot {

class DrawArrowForOutOfSight;
class RectTransform;
class UiLabel;
class SpriteRenderer;

class GhostRacer : public Singleton<GhostRacer> {
 public:
  /// One ghost's looks, built by the scene.
  struct View {
    Ref<SceneObject> body;  ///< the faint copy (its SpriteRenderer takes the character's pose)
    std::vector<Ref<SpriteRenderer>> trail;  ///< nearest first: each a step further back, fainter
    Ref<SceneObject> marker;                 ///< a UI element under the canvas, pointing up
  };
  View own;    ///< the player's own best
  View rival;  ///< a friend's, from a file or a link
  /// Places the markers at the screen's edge (a disabled one of the scene's: only its placing is used).
  Ref<DrawArrowForOutOfSight> pointer;
  /// "Friend's ghost: 14.20 s" under the HUD's band while a friend's ghost is raced.
  Ref<UiLabel> rivalTime;
  /// The HUD's opaque top band: a marker keeps below it, where it can be seen (none: the screen's top).
  Ref<RectTransform> band;

  struct Tuning {
    float alpha = 0.65f;           ///< the copy's strength (added to what lies behind)
    float trailSpacing = 0.05f;    ///< seconds of the ghost's run between trail copies
    float trailAlphaStep = 0.13f;  ///< each copy further back this much fainter
    float markerMargin = 46;       ///< canvas units from the marker's centre to the edge it keeps to
  } tuning;

  /// A friend's ghost opened from a file or a link: raced whenever what it was played on is.
  static inline std::optional<GhostRun> shared;
  /// The settings' switch (on unless the player turned it off).
  static bool Enabled();

  /// Whether the view is drawn now, and where (for the tests and the state dump).
  bool OwnShown() const;
  bool RivalShown() const;
  Vec2 OwnAt() const { return ownAt_; }
  Vec2 RivalAt() const { return rivalAt_; }
  /// The finish time of the ghost raced now: the own best's, and the friend's (-1 when none).
  int OwnCentiseconds() const { return ownRun_ ? ownRun_->centiseconds : -1; }
  int RivalCentiseconds() const { return rivalRun_ ? rivalRun_->centiseconds : -1; }

  /// Each physics step, after the recorder's: the ghosts stand where the run's time will be
  /// once the step is taken, as the character will.
  void OnPhysicsStep() override;
  /// Each frame too, for what changes without a step (the switch, a paused run).
  void OnLateFrame() override;

 private:
  void Refresh();
  /// A new run began: the ghosts of its target are taken (copies, once per run).
  void Load();
  /// Puts `view` at `run`'s place `seconds` in, or hides it; returns where it went.
  Vec2 Place(View& view, const std::optional<GhostRun>& run, float seconds, bool show, Color tint);
  static void Hide(View& view);
  /// Keeps a marker placed on the screen's edge wholly on screen and clear of the band.
  void KeepInSight(SceneObject& marker) const;

  std::optional<GhostRun> ownRun_, rivalRun_;
  Vec2 ownAt_, rivalAt_;
  int seenRuns_ = 0;
  int rivalShownFor_ = -2;  ///< the time rivalTime says (-1: hidden), so it is written once a run
};

}  // namespace upshot
