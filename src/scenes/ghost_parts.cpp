#include "scenes/ghost_parts.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_label.h"
#include "run/draw_arrow_for_out_of_sight.h"
#include "run/game_manager.h"
#include "run/ghost_racer.h"
#include "run/ghost_recorder.h"
#include "run/player.h"
#include "scenes/draw_order.h"
#include "scenes/main_tuning.h"
#include "scenes/scene_builder.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "scenes/ui/ui_theme.h"

namespace upshot {
namespace {

namespace T = main_tuning;
namespace DO = draw_order;

constexpr int kTrailCopies = 4;
constexpr float kMarkerSize = 78;

GhostRacer::View BuildView(SceneObject& holder, SceneObject& canvas, const char* name, const Player& player) {
  GhostRacer::View view;
  SceneObject& body = kit::Child(holder, name);
  // Behind the character and its aim line, so the player's own ball always reads first.
  const int order = DO::kPlayerTrail - 1;
  auto& look = kit::Draw(body, "player_0_ready", {T::kPlayerDrawSize, T::kPlayerDrawSize}, order);
  // Added to what lies behind: a pale glow on the dark field, never a dark blot over a block.
  look.additive = true;
  // Every pose the character can wear, loaded with the scene.
  for (const auto* poses :
       {&player.readyList, &player.flyList, &player.shootReadyList, &player.shootList, &player.hurtList})
    look.alternates.insert(look.alternates.end(), poses->begin(), poses->end());
  for (int i = 0; i < kTrailCopies; ++i) {
    SceneObject& copy = kit::Child(body, "Trail" + std::to_string(i));
    const float size = T::kPlayerDrawSize * (0.8f - 0.12f * static_cast<float>(i));
    auto& trail = kit::Draw(copy, "player_0_ready", {size, size}, order - 1);
    trail.additive = true;
    trail.alternates = look.alternates;
    view.trail.push_back(&trail);
  }
  body.SetActive(false);
  view.body = &body;

  // Placed by its screen point from the canvas's bottom-left corner, as the boss's arrow is.
  SceneObject& marker =
      kit::UiNode(canvas, std::string("Ghost") + name + "Marker", {{0, 0}, {}, {kMarkerSize, kMarkerSize}});
  kit::Picture(marker, "ghost_marker");
  marker.SetActive(false);
  view.marker = &marker;
  return view;
}

}  // namespace

void BuildGhosts(SceneParts& parts) {
  parts.game->Owner().AddComponent<GhostRecorder>();
  SceneObject& holder = parts.game->Owner().GetScene().CreateObject("Ghosts");
  auto& racer = holder.AddComponent<GhostRacer>();
  racer.own = BuildView(holder, *parts.canvas, "Own", *parts.player);
  racer.rival = BuildView(holder, *parts.canvas, "Rival", *parts.player);
  // Only its placing at the screen's edge is used: disabled, it follows no target of its own
  // and is not the arrow the boss's pointer copies.
  auto& pointer = holder.AddComponent<DrawArrowForOutOfSight>();
  pointer.root = parts.canvas;
  pointer.SetEnabled(false);
  racer.pointer = &pointer;
  if (SceneObject* band = holder.GetScene().Find(ui_names::kHudBand))
    racer.band = band->GetComponent<RectTransform>();
  // A friend's time, under the band while their ghost is raced (clear of the guide's Skip).
  SceneObject& time =
      kit::UiNode(*parts.canvas, "GhostRivalTime", {{0.5f, 1}, {-90, -T::kHudBandHeight - 50}, {560, 64}});
  TextStyle style = GameTheme().body;
  style.color = GameTheme().gold;
  racer.rivalTime = &ui_layout::Styled(time, "", style);
  time.SetActive(false);
}

}  // namespace upshot
