#pragma once
// A small "Main" scene for the run's tests: an engine with an in-memory store, a camera, the
// game manager, the character with its aim line and a pooled bullet, and the HUD, all built
// by hand. A test adds what else it needs through `extra`, or builds its own scene.

#include "foundation/pool_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "run/draw_arrow_for_out_of_sight.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "run/player_line.h"
#include "run/player_projectile.h"
#include "scenes/run_flow.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/scene_driver.h"
#include "support/test_services.h"

namespace upshot {

/// The objects of the standard scene that tests look at. Filled by the builder.
struct RunRig {
  Ref<Camera> camera;
  Ref<GameManager> gm;
  Ref<Player> player;
  Ref<Rigidbody2D> body;
  Ref<PlayerLine> line;
  Ref<SceneObject> launcher;
  Ref<SceneObject> bulletAdd;
  Ref<UIMainPanel> hud;
  Ref<UiLabel> bulletText;
  Ref<UiLabel> healthText;
  Ref<UiImage> healthBar;
};

class RunFixture : public ::testing::Test, protected TestServices, protected SceneDriver {
 protected:
  using Builder = std::function<void(Scene&)>;

  using SceneDriver::Run;  // not the test's own Run()

  RunFixture() : SceneDriver(engine) {
    // A play at a boss level loads "Boss": an empty one stands in.
    engine.RegisterScene("Boss", [](Scene&) {});
  }

  /// Registers `build` as "Main" (or `name`) and loads it.
  void Load(Builder build, const std::string& name = "Main") {
    engine.RegisterScene(name, std::move(build));
    engine.LoadScene(name);
  }
  /// Loads the standard scene, then lets `extra` add to it.
  void LoadRun(Builder extra = {}) {
    Load([this, extra](Scene& scene) {
      BuildRun(scene);
      if (extra) extra(scene);
    });
  }

  /// The screen pixel that shows world point `world`.
  Vec2 ScreenOf(Vec3 world) const { return rig.camera->WorldToScreenPoint(world).xy(); }

  /// Dismisses the hint and lets the character make its first jump.
  void StartRun() {
    rig.hud->HideJumpPanel();
    Frame();
  }

  void BuildRun(Scene& scene) {
    SceneObject& camObj = scene.CreateObject("Main Camera");
    rig.camera = &camObj.AddComponent<Camera>();

    SceneObject& pools = scene.CreateObject("PoolManager");
    auto& pm = pools.AddComponent<PoolManager>();
    pm.playerProjectilePools.emplace_back(&BulletTemplate(), 2);

    SceneObject& character = scene.CreateObject("Player");
    character.SetTag("Player");
    rig.body = &character.AddComponent<Rigidbody2D>();
    rig.body->SetGravityScale(0);  // keeps positions readable; impulses show in the velocity
    character.AddComponent<SpriteRenderer>();
    Player& player = character.AddComponent<Player>();
    rig.player = &player;
    player.bulletList = {&BulletTemplate()};
    player.readyList = {Sprite::Named("ready")};
    player.flyList = {Sprite::Named("fly")};
    player.shootReadyList = {Sprite::Named("shoot_ready")};
    player.shootList = {Sprite::Named("shoot")};
    player.hurtList = {Sprite::Named("hurt")};
    SceneObject& launcher = scene.CreateObject("launcher", &character);
    rig.launcher = &launcher;
    player.launcher = &launcher;
    SceneObject& lineObj = scene.CreateObject("PlayerLine", &character);
    PlayerLine& line = lineObj.AddComponent<PlayerLine>();
    line.sprite = &lineObj.AddComponent<SpriteRenderer>();
    line.arrow = &scene.CreateObject("Arrow", &lineObj);
    lineObj.SetActive(false);
    rig.line = &line;
    player.playerLine = &line;
    SceneObject& marker = scene.CreateObject("BulletAdd", &character);
    marker.SetActive(false);
    rig.bulletAdd = &marker;
    player.bulletAdd = &marker;

    SceneObject& hudObj = scene.CreateObject("UIMainPanel");
    UIMainPanel& hud = hudObj.AddComponent<UIMainPanel>();
    rig.hud = &hud;
    hud.firstJump = &scene.CreateObject("FirstJump", &hudObj);
    hud.bulletTimeSlider = &scene.CreateObject("BulletTime", &hudObj).AddComponent<UiSlider>();
    hud.bulletSlider = &scene.CreateObject("BulletGauge", &hudObj).AddComponent<UiSlider>();
    rig.bulletText = &scene.CreateObject("BulletText", &hudObj).AddComponent<UiLabel>();
    hud.bulletCountText = rig.bulletText;
    rig.healthText = &scene.CreateObject("HealthText", &hudObj).AddComponent<UiLabel>();
    hud.healthText = rig.healthText;
    rig.healthBar = &scene.CreateObject("HealthBar", &hudObj).AddComponent<UiImage>();
    hud.healthPoint = rig.healthBar;
    hud.warning = &scene.CreateObject("Warning", &hudObj);

    SceneObject& mrgObj = scene.CreateObject("UIMrg");
    mrgObj.AddComponent<UIMrg>().Set(&hud);

    SceneObject& gmObj = scene.CreateObject("GameManager");
    GameManager& gm = gmObj.AddComponent<GameManager>();
    gm.bossScene = scene.Name() == "Boss";  // as the scene builder's config says
    rig.gm = &gm;
    gm.player = &player;
    // The scene's flow, as the scene builder adds it: the panels answer the run through it.
    RunFlow& flow = gmObj.AddComponent<RunFlow>();
    flow.game = &gm;
  }

  /// A bullet: a small body that flies by itself.
  static const Template& BulletTemplate() {
    static const Template tpl{"Bullet", [](SceneObject& root) {
                                root.SetTag("Bullet");
                                root.AddComponent<Rigidbody2D>(BodyType::Kinematic);
                                root.AddComponent<PlayerProjectile>();
                              }};
    return tpl;
  }

  Engine engine{Wire()};
  RunRig rig;
};

/// Expects two vectors to agree to within `tolerance` on each axis.
inline void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace upshot
