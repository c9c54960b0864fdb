#include "scenes/main_scene.h"

#include "level/obstacle_manager.h"
#include "level/spawn_split.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/follow_camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "progression/skin.h"
#include "progression/ui_sign_in_panel.h"
#include "progression/ui_store_panel.h"
#include "progression/ui_task_panel.h"
#include "progression/ui_view_ad_panel.h"
#include "progression/upgrade.h"
#include "progression/upgrade_tips.h"
#include "run/background.h"
#include "run/cover_view.h"
#include "run/finish_line.h"
#include "run/game_manager.h"
#include "run/magma.h"
#include "scenes/begin_flow.h"
#include "scenes/draw_order.h"
#include "scenes/main_templates.h"
#include "scenes/main_tuning.h"
#include "scenes/scene_builder.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/begin_ui.h"
#include "scenes/ui/daily_ui.h"
#include "scenes/ui/fail_settle_ui.h"
#include "scenes/ui/loading_ui.h"
#include "scenes/ui/open_box_ui.h"
#include "scenes/ui/signin_ui.h"
#include "scenes/ui/store_ui.h"
#include "scenes/ui/success_settle_ui.h"
#include "scenes/ui/task_ui.h"
#include "scenes/ui/ui_names.h"
#include "scenes/ui/upgrade_ui.h"
#include "scenes/ui/view_ad_ui.h"
#include "screens/ui_begin_panel.h"
#include "screens/ui_fail_settle_panel.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_success_settle_panel.h"
#include "services/ad_btn_manager.h"

#include <iterator>
#include <string>
#include <vector>

namespace upshot {
namespace {

namespace T = main_tuning;
namespace DO = draw_order;

// --- The level's frame: walls, ground, magma, lines ----------------------------------------

SceneObject& BuildFrame(Scene& scene) {
  // Held level with the character during a run, so the side walls always flank the view.
  SceneObject& frame = scene.CreateObject("Frame");
  // Side is the sign of x. With the inner face at 9.6 and a thickness of 1.2 the wall's centre
  // lies at 10.2, so the right wall fills 9.6 to 10.8 and the left one mirrors it.
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& wall = kit::Child(frame, side < 0 ? "LeftWall" : "RightWall");
    wall.SetTag("Obstacle");
    wall.GetTransform().SetLocalPosition({side * (T::kWallInnerX + T::kWallThickness / 2), 0, 0});
    auto& look = kit::Draw(wall, "wall", {T::kWallThickness, T::kWallHeight}, DO::kWall);
    look.drawMode = SpriteRenderer::DrawMode::Tiled;
    look.tileSize = {T::kWallThickness, T::kWallThickness * 4};
    look.flipX = side > 0;
    wall.AddComponent<BoxCollider2D>(Vec2{T::kWallThickness, T::kWallHeight});
  }
  return frame;
}

SceneObject& BuildGround(Scene& scene) {
  // The object rides between y 1.72 (shown) and 0 (sunk); its slab's top meets the standing
  // character's feet when shown.
  SceneObject& bottom = scene.CreateObject("Bottom");
  bottom.GetTransform().SetPosition({0, 1.72f, 0});
  SceneObject& slab = kit::Child(bottom, "Ground");
  const float height = 3;
  // Shown, the slab's centre is at 1.72 - 1.72 - 0.62 - 1.5 = -2.12 and its top at -0.62, one
  // character radius below y 0. Sunk, the top drops to -2.34. The two 1.72 values must change
  // together.
  slab.GetTransform().SetLocalPosition({0, -1.72f - T::kPlayerRadius - height / 2, 0});
  // The picture is 21.2 wide against a collider of 19.2: the extra unit at each side overlaps the
  // walls, in front of them by draw order, so no gap shows in the corners.
  kit::Draw(slab, "ground", {2 * T::kWallInnerX + 2, height}, DO::kGround);
  slab.SetTag("Obstacle");
  slab.SetName("GroundWall");  // the magma leaves it alone
  slab.AddComponent<BoxCollider2D>(Vec2{2 * T::kWallInnerX, height});
  return bottom;
}

Magma& BuildMagma(Scene& scene) {
  SceneObject& root = scene.CreateObject("Magma");
  root.GetTransform().SetLocalPosition({0, -4.5f, 0});
  root.AddComponent<Rigidbody2D>(BodyType::Kinematic);
  auto& trigger = root.AddComponent<BoxCollider2D>(Vec2{4 * T::kWallInnerX, T::kMagmaDepth});
  trigger.SetOffset({0, -T::kMagmaDepth / 2});
  trigger.SetTrigger(true);
  SceneObject& picture = kit::Child(root, "MagmaSprite");
  auto& lava = kit::Draw(picture, "magma", {8 * T::kWallInnerX, 5}, DO::kMagma);
  lava.drawMode = SpriteRenderer::DrawMode::Tiled;
  lava.tileSize = {10, 5};
  lava.pivot = {0.5f, 1};  // the wavy top edge is the surface
  picture.GetTransform().SetLocalPosition({0, 0.6f, 0});
  SceneObject& body = kit::Child(picture, "Body");
  auto& deep = kit::Draw(body, "solid", {8 * T::kWallInnerX, T::kMagmaDepth}, DO::kMagmaBody);
  deep.pivot = {0.5f, 1};
  deep.color = Color::Hex(0x8e1a16);
  body.GetTransform().SetLocalPosition({0, -4.5f, 0});
  auto& magma = root.AddComponent<Magma>();
  magma.magmaSprite = &picture;
  // The picture scrolls by up to its wrap distance to one side: as wide as the view plus
  // twice that, in whole wraps, it covers the view at every step of its scroll.
  const float wrap = magma.tuning.wrapDistance;
  picture.AddComponent<CoverView>().covers = {{&lava, lava.size, 2 * wrap, false, wrap},
                                              {&deep, deep.size, 2 * wrap, false, wrap}};
  magma.tuning.paceBase = T::kMagmaSpeed;
  magma.tuning.paceRampFrom = T::kMagmaRampFrom;
  magma.tuning.pacePerLevel = T::kMagmaSpeedPerLevel;
  magma.tuning.paceMax = T::kMagmaSpeedMax;
  magma.tuning.paceEaseFrom = T::kMagmaEaseFrom;
  magma.tuning.paceEasePerLevel = T::kMagmaEasePerLevel;
  magma.tuning.paceLeast = T::kMagmaSpeedLeast;
  magma.verticalSpeed = magma.SpeedForLevel(1);  // the run's start sets the level's own
  magma.horizontalSpeed = T::kMagmaScroll;
  return magma;
}

SceneObject& BuildLine(Scene& scene, std::string name, std::string_view sprite, float thickness) {
  SceneObject& line = scene.CreateObject(std::move(name));
  // Drawn on a child: the finish line's picture may stand apart from its trigger.
  kit::Draw(kit::Child(line, "Picture"), sprite, {2 * T::kWallInnerX, thickness}, DO::kLevelLine);
  line.AddComponent<BoxCollider2D>(Vec2{2 * T::kWallInnerX, thickness}).SetTrigger(true);
  line.SetActive(false);
  return line;
}

FinishLine& BuildFinishLine(Scene& scene) {
  constexpr float kThickness = 1.2f;
  SceneObject& line = BuildLine(scene, "FinishLine", "finish_line", kThickness);
  auto& finish = line.AddComponent<FinishLine>();
  finish.picture = line.FindChild("Picture");
  finish.tuning.halfThickness = kThickness / 2;
  for (float x : {-5.0f, 0.0f, 5.0f}) {
    SceneObject& burst = kit::Child(line, "Burst");
    burst.GetTransform().SetLocalPosition({x, 0, 0});
    auto& p = burst.AddComponent<ParticleSystem>();
    p.sprite = Sprite::Named("fx_star");
    p.count = 24;
    p.minSpeed = 4;
    p.maxSpeed = 11;
    p.startSize = 0.7f;
    p.startColor = Color::Hex(0xffe066);
    p.endColor = Color::Hex(0x6ee7f2, 0);
    finish.blastList.push_back(&p);
  }
  return finish;
}

ObstacleManager& BuildObstacleManager(Scene& scene, const MainTemplates& t, SceneObject& split,
                                      SceneObject& finish) {
  auto& manager = scene.CreateObject("ObstacleManager").AddComponent<ObstacleManager>();
  // Levels 1 to 5 draw from the first five only: breakable blocks, boxes and springs.
  const Template* const kinds[] = {&t.block, &t.blockMint, &t.blockWide, &t.box,  &t.spring,
                                   &t.stone, &t.steel,     &t.baffle,    &t.gear, &t.blockSky};
  // The decades' weights name the kinds in this order.
  static_assert(std::size(kinds) == T::kObstacleKinds, "one weight for each kind of allList");
  manager.allList.assign(std::begin(kinds), std::end(kinds));
  manager.goldList = {&t.gold};
  manager.enemyList = {&t.bat};
  manager.interval = T::kRowIntervalFirst;
  manager.tuning.firstInterval = T::kRowIntervalFirst;
  manager.tuning.intervalPerLevel = T::kRowIntervalPerLevel;
  manager.tuning.leastInterval = T::kRowIntervalLeast;
  manager.tuning.mostRows = T::kRowsMost;
  manager.tuning.mostRowsEvery = T::kRowsMostEvery;
  for (const T::EarlyMix& early : T::kEarlyMixes)
    manager.tuning.mixes.push_back(
        {early.fromLevel, std::vector<int>(std::begin(early.weights), std::end(early.weights))});
  for (const T::DecadeMix& decade : T::kDecadeMixes)
    manager.tuning.mixes.push_back({decade.fromLevel,
                                    std::vector<int>(std::begin(decade.weights), std::end(decade.weights)),
                                    decade.mostBats, decade.batPace});
  manager.splitLine = &split;
  manager.finishLine = &finish;
  return manager;
}

/// The sign-in, the tasks and the upgrades, with the upgrades' badge; the start screen's flow
/// takes them.
void BuildProgression(BeginFlow& flow, UIBeginPanel& begin, SceneObject& canvas, const UiTheme& theme) {
  flow.signIn = &BuildSignIn(canvas, theme);
  flow.tasks = &BuildTasks(canvas, theme);
  UpgradeParts upgrades = BuildUpgrades(begin.Owner(), theme);
  begin.upgrade = &upgrades.panel;
  Ref<UIBeginPanel> start = &begin;
  upgrades.close.GetComponent<UiButton>()->AddClickListener([start] {
    if (UIBeginPanel* b = start.Get()) b->OpenUpgrade();
  });
  SceneObject& upgradeButton = begin.upgradeBtn->Owner();
  SceneObject& badge = kit::UiNode(upgradeButton, "Badge", {{1, 1}, {-18, -18}, {48, 48}});
  kit::Picture(badge, "start_badge");
  badge.SetActive(false);
  auto& tips = upgradeButton.AddComponent<UpgradeTips>();
  tips.tips = &badge;
  for (Upgrade* entry : upgrades.entries) tips.upgradeList.push_back(entry);
  flow.upgradeTips = &tips;
}

/// The sign-in's first and second box show their balls unlocked in the store at once (the box
/// writes the store keys itself).
void LinkBoxBalls(UISignInPanel& signIn, UIStorePanel& store) {
  signIn.unlockList.clear();
  for (const StoreItem& given : StoreItems::kSignInBoxBalls) {
    Ref<UIStorePanel> items = &store;
    signIn.unlockList.push_back([items, given] {
      if (UIStorePanel* s = items.Get())
        for (const Ref<Skin>& entry : s->ballList)
          if (Skin* ball = entry.Get(); ball && ball->item == given) ball->Unlock();
    });
  }
}

}  // namespace

SceneConfig MainSceneConfig() {
  SceneConfig config;
  config.name = "Main";
  config.level = [](Scene& scene, SceneParts&) {
    const MainTemplates& t = Templates();
    SceneObject& split = BuildLine(scene, "SplitLine", "split_line", 0.4f);
    split.AddComponent<SpawnSplit>();
    FinishLine& finish = BuildFinishLine(scene);
    BuildObstacleManager(scene, t, split, finish.Owner());
  };
  config.field = [](Scene& scene, SceneParts& parts) {
    parts.game->frame = &BuildFrame(scene);
    parts.ground = &BuildGround(scene);
    parts.game->magma = &BuildMagma(scene);
  };
  config.panels = [](SceneParts& parts, const UiTheme& theme) {
    UIBeginPanel& begin = BuildBegin(*parts.canvas, theme);
    parts.registry->Set(&begin);
    // The HUD is drawn over the start screen: the start screen's parts still slide out as a run
    // begins, and its settings button passes over the pause button on its way.
    SceneObject& hud = parts.hud->Owner();
    hud.SetParent(nullptr);
    hud.SetParent(parts.canvas);
    // The finish line's picture keeps below the HUD's band, where it can be seen.
    Scene& scene = hud.GetScene();
    if (SceneObject* line = scene.Find("FinishLine"))
      if (auto* finish = line->GetComponent<FinishLine>())
        if (SceneObject* band = scene.Find(ui_names::kHudBand))
          finish->band = band->GetComponent<RectTransform>();
    // The start screen's flow sits on the canvas, which stays active whatever is shown.
    BeginFlow& flow = parts.canvas->AddComponent<BeginFlow>();
    flow.begin = &begin;
    BuildProgression(flow, begin, *parts.canvas, theme);
    BuildLoading(*parts.canvas, begin, theme);
    GameManager& game = *parts.game;
    game.startBtn = begin.start->GetComponent<UiButton>();
    game.settingBtn = begin.setting->Owner().GetComponent<UiButton>();
    parts.registry->Set(&BuildSuccessSettle(*parts.canvas, begin.coin.Get(), theme, *parts.adButtons));
    parts.registry->Set(&BuildFailSettle(*parts.canvas, theme, *parts.adButtons));
    // The coin counter is drawn over the victory window, which slides it back in and counts the
    // run's coins into it.
    if (RectTransform* counter = begin.coin.Get()) {
      counter->Owner().SetParent(nullptr);
      counter->Owner().SetParent(parts.canvas);
    }
    if (SceneObject* coins = begin.Owner().GetScene().Find(ui_names::kBeginCoinText))
      parts.coinText = coins->GetComponent<UiLabel>();
    // Over the start screen; the offer over the store, which opens it.
    parts.registry->Set(&BuildStore(*parts.canvas, theme, *parts.adButtons));
    LinkBoxBalls(*flow.signIn, *parts.registry->Get<UIStorePanel>());
    UIViewAdPanel& offer = BuildViewAd(*parts.canvas, theme, *parts.adButtons);
    parts.viewAdPanel = &offer;
    flow.store = parts.registry->Get<UIStorePanel>();
    flow.offer = &offer;
    flow.Wire();
    BuildDaily(parts, begin, theme);  // daily: the climb's button, card and flow
    // A boss's box still owed when the game was left opens over everything at the next start.
    BuildRewardBox(parts, theme);
  };
  return config;
}

void BuildMainScene(Scene& scene) { BuildScene(scene, MainSceneConfig()); }

}  // namespace upshot
