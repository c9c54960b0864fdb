#include "scenes/boss_scene.h"

#include "foundation/pool_manager.h"
#include "level/boss.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/follow_camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_slider.h"
#include "run/draw_arrow_for_out_of_sight.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "scenes/boss_templates.h"
#include "scenes/boss_tuning.h"
#include "scenes/draw_order.h"
#include "scenes/main_templates.h"
#include "scenes/main_tuning.h"
#include "scenes/scene_builder.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/boss_ui.h"
#include "scenes/ui/fail_settle_ui.h"
#include "scenes/ui/open_box_ui.h"
#include "scenes/ui/success_settle_ui.h"
#include "scenes/ui/ui_names.h"
#include "screens/distance_slider.h"
#include "screens/map_level_list.h"
#include "screens/ui_boss_panel.h"
#include "screens/ui_fail_settle_panel.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_open_box_panel.h"
#include "screens/ui_success_settle_panel.h"
#include "services/ad_btn_manager.h"

#include <memory>
#include <string>
#include <vector>

namespace upshot {
namespace {

namespace B = boss_tuning;
namespace T = main_tuning;
namespace DO = draw_order;

constexpr int kTiers = Boss::kLastTier + 1;

// --- The boss ------------------------------------------------------------------------------

Sprite BossFrame(int tier, std::string_view frame) {
  return Sprite::Named("boss_" + std::to_string(tier) + "_" + std::string(frame));
}

/// "Status_Int" 0 idle, 1 angry, 2 hurt, 3 death.
std::vector<AnimatorState> TierAnimations(int tier) {
  return {{"Status_Int",
           Boss::kIdle,
           {BossFrame(tier, "idle0"), BossFrame(tier, "idle1")},
           B::kBossFramesPerSecond},
          {"Status_Int",
           Boss::kAngry,
           {BossFrame(tier, "angry0"), BossFrame(tier, "angry1")},
           B::kBossAngryFramesPerSecond},
          {"Status_Int", Boss::kHurt, {BossFrame(tier, "hurt")}, 1},
          {"Status_Int", Boss::kDeath, {BossFrame(tier, "death")}, 1}};
}

void PoolBossItems(PoolManager& pools, const BossTemplates& bt) {
  for (const Template* drop : {&bt.heart, &bt.bullets, &bt.coinBag})
    pools.otherPools.emplace_back(drop, B::kDropPoolSize);
  for (const Template* trap : {&bt.bomb, &bt.spikes})
    pools.obstaclePools.emplace_back(trap, B::kTrapPoolSize);
}

Boss& BuildBoss(Scene& scene, const BossTemplates& bt, const MainTemplates& t) {
  SceneObject& root = scene.CreateObject("Boss");
  root.SetTag("Boss");
  root.GetTransform().SetPosition(B::kBossStart);
  auto& look = kit::Draw(root, "boss_0_idle0", {B::kBossDrawSize, B::kBossDrawSize}, DO::kBoss);
  auto& animator = root.AddComponent<Animator>();
  root.AddComponent<Rigidbody2D>(BodyType::Kinematic);
  root.AddComponent<BoxCollider2D>(B::kBossBodySize);

  auto& boss = root.AddComponent<Boss>();
  for (int tier = 0; tier < kTiers; ++tier) {
    boss.skinList.push_back(BossFrame(tier, "idle0"));
    boss.animatorList.push_back(TierAnimations(tier));
  }
  // A buff box among the drops: in this scene it grants a magnet, a shield or a bullet refill.
  boss.dropItemList = {&bt.heart, &bt.bullets, &bt.coinBag, &t.box};
  boss.trapItemList = {&bt.bomb, &bt.spikes};
  boss.moveSpeed = B::kBossSpeed;
  boss.tuning.healthBase = B::kBossHealthBase;
  boss.tuning.healthPerDecade = B::kBossHealthPerDecade;
  boss.animator = &animator;
  boss.spriteRenderer = &look;

  SceneObject& icon = kit::Child(root, "HurtIcon");
  icon.GetTransform().SetLocalPosition({1.2f, 1.4f, 0});
  kit::Draw(icon, "boss_hurt_icon", {1.1f, 1.1f}, DO::kBossBadge);
  icon.SetActive(false);
  boss.hurtIcon = &icon;
  return boss;
}

// --- The arena: floor, ceiling and walls; no lava, no split or finish line ----------------------

void Slab(SceneObject& parent, std::string name, Vec2 centre, Vec2 size, std::string_view sprite, int order) {
  SceneObject& slab = kit::Child(parent, std::move(name));
  slab.SetTag("Obstacle");
  slab.GetTransform().SetPosition({centre.x, centre.y, 0});
  auto& look = kit::Draw(slab, sprite, size, order);
  look.drawMode = SpriteRenderer::DrawMode::Tiled;
  look.tileSize = {T::kWallThickness * 2, T::kWallThickness * 2};
  slab.AddComponent<BoxCollider2D>(size);
}

void BuildArena(Scene& scene) {
  SceneObject& arena = scene.CreateObject("Arena");
  const float width = 2 * T::kWallInnerX;
  Slab(arena, "GroundWall", {0, B::kFloorTop - B::kFloorThickness / 2}, {width + 2, B::kFloorThickness},
       "ground", DO::kGround);
  Slab(arena, "CeilingWall", {0, B::kCeilingBottom + T::kWallThickness / 2}, {width, T::kWallThickness},
       "wall", DO::kWall);
  const float height = B::kWallTop - B::kWallBottom;
  for (float side : {-1.0f, 1.0f})
    Slab(arena, side < 0 ? "LeftWall" : "RightWall",
         {side * (T::kWallInnerX + T::kWallThickness / 2), (B::kWallTop + B::kWallBottom) / 2},
         {T::kWallThickness, height}, "wall", DO::kWall);
}

// --- The screens -----------------------------------------------------------------------------

/// The camera holds the whole arena in view instead of following the character.
void FrameTheArena(Scene& scene, FollowCamera& camera) {
  SceneObject& view = scene.CreateObject("ArenaView");
  view.GetTransform().SetPosition({0, B::kViewCentreY, 0});
  camera.SetFollow(&view);
  camera.screenY = 0.5f;
  camera.lockX = false;  // the intro pans across the arena
  // ... and no further than its walls' outer faces, whatever the window's width.
  camera.boundsX = true;
  camera.maxX = T::kWallInnerX + T::kWallThickness;
  camera.minX = -camera.maxX;
}

void BuildBossScreens(SceneParts& parts, const UiTheme& theme, Boss& boss) {
  SceneObject& canvas = *parts.canvas;
  // The HUD is up from the start, under its cover; the intro reveals it and offers the jump.
  UIMainPanel& hud = *parts.hud;
  if (SceneObject* hint = hud.firstJump.Get()) hint->SetActive(false);
  // No level strip or height gauge here: the boss's health bar takes the strip's place.
  if (MapLevelList* strip = hud.mapLevelList.Get())
    if (SceneObject* nodes = strip->allList.Get()) nodes->SetActive(false);
  if (DistanceSlider* height = hud.distanceSlider.Get()) height->Owner().SetActive(false);
  if (SceneObject* reading = canvas.GetScene().Find(ui_names::kHeightText)) reading->SetActive(false);
  hud.Owner().SetActive(true);

  boss.slider = &BuildBossBar(canvas, theme);

  SceneObject& arrow = canvas.GetEngine().Instantiate(BossSceneTemplates().arrow, &canvas);
  auto& pointer = kit::Child(canvas, "BossArrow").AddComponent<DrawArrowForOutOfSight>();
  pointer.arrow = &arrow;
  pointer.root = &canvas;
  pointer.boss = &boss.Owner();

  auto& intro = kit::Child(canvas, "UIBossPanel").AddComponent<UIBossPanel>();
  intro.boss = &boss.Owner();
  intro.followCamera = parts.camera;

  // Drawn over the HUD and its cover; the victory settlement follows the box, over it. There
  // is no start screen here, so no coin counter to slide in.
  UIOpenBoxPanel& box = BuildRewardBox(parts, theme);
  UISuccessSettlePanel& victory = BuildSuccessSettle(canvas, nullptr, theme, *parts.adButtons);
  parts.registry->Set(&victory);
  box.successSettlePanel = &victory;
  // A defeat here offers the revive, a new fight or the way home.
  parts.registry->Set(&BuildFailSettle(canvas, theme, *parts.adButtons));
}

}  // namespace

SceneConfig BossSceneConfig() {
  // The boss is made with the level and handed to the screens built later in the same build.
  auto boss = std::make_shared<Ref<Boss>>();
  SceneConfig config;
  config.name = "Boss";
  config.boss = true;
  config.level = [boss](Scene& scene, SceneParts& parts) {
    const BossTemplates& bt = BossSceneTemplates();
    PoolBossItems(*parts.pools, bt);
    *boss = &BuildBoss(scene, bt, Templates());
  };
  config.field = [](Scene& scene, SceneParts& parts) {
    BuildArena(scene);
    parts.player->GetTransform().SetPosition({0, B::kFloorTop + T::kPlayerRadius, 0});
  };
  config.panels = [boss](SceneParts& parts, const UiTheme& theme) {
    FrameTheArena(parts.canvas->GetScene(), *parts.camera);
    if (Boss* b = boss->Get()) BuildBossScreens(parts, theme, *b);
  };
  return config;
}

void BuildBossScene(Scene& scene) { BuildScene(scene, BossSceneConfig()); }

}  // namespace upshot
