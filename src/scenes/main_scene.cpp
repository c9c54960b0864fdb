#include "scenes/main_scene.h"

#include <string>

#include "foundation/pool_manager.h"
#include "level/coin_animation.h"
#include "level/coin_manager.h"
#include "level/obstacle_manager.h"
#include "level/props_manager.h"
#include "level/ui_prop_item.h"
#include "level/spawn_split.h"
#include "platform/render/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/core/engine.h"
#include "platform/render/follow_camera.h"
#include "platform/system/localization_package.h"
#include "platform/render/particle_system.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/rect_transform.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_event_system.h"
#include "run/background.h"
#include "run/finish_line.h"
#include "run/game_camera.h"
#include "run/game_manager.h"
#include "run/magma.h"
#include "run/player.h"
#include "run/player_line.h"
#include "scenes/main_templates.h"
#include "scenes/main_tuning.h"
#include "scenes/main_ui.h"
#include "scenes/scene_kit.h"
#include "screens/distance_slider.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "services/back_manager.h"
#include "services/localization.h"

namespace upshot {
namespace {

namespace T = main_tuning;

constexpr int kSkins = 5;

std::vector<Sprite> SkinSprites(std::string_view pose) {
  std::vector<Sprite> list;
  for (int s = 0; s < kSkins; ++s) list.push_back(Sprite::Named("player_" + std::to_string(s) + "_" + std::string(pose)));
  return list;
}

// --- The character -------------------------------------------------------------------------

Player& BuildPlayer(Scene& scene, const MainTemplates& t) {
  SceneObject& root = scene.CreateObject("Player");
  root.SetTag("Player");
  root.SetLayer(scene.GetEngine().Physics().NameToLayer("Player"));
  kit::Draw(root, "player_0_ready", {T::kPlayerDrawSize, T::kPlayerDrawSize}, 25);
  auto& animator = root.AddComponent<Animator>();
  for (int s = 0; s < kSkins; ++s) {
    std::string base = "player_" + std::to_string(s) + "_idle";
    animator.states.push_back({"SkinNum", s, {Sprite::Named(base + "0"), Sprite::Named(base + "1")}, 2.5f});
  }
  auto& body = root.AddComponent<Rigidbody2D>(BodyType::Kinematic);
  body.SetMass(T::kPlayerMass);
  body.SetGravityScale(T::kPlayerGravityScale);
  body.SetLinearDrag(T::kPlayerLinearDrag);
  root.AddComponent<CircleCollider2D>(T::kPlayerRadius).SetMaterial({0.2f, 0.05f});

  auto& player = root.AddComponent<Player>();
  player.readyList = SkinSprites("ready");
  player.flyList = SkinSprites("fly");
  player.shootReadyList = SkinSprites("shoot_ready");
  player.shootList = SkinSprites("shoot");
  player.hurtList = SkinSprites("hurt");
  for (const Template& b : t.bullets) player.bulletList.push_back(&b);
  player.deathEffect = &t.death;
  player.blastEffect = &t.nova;
  player.buffIconList = {Sprite::Named("buff_magnet"), Sprite::Named("buff_jump"), Sprite::Named("buff_shield"),
                         Sprite::Named("buff_blast"), Sprite::Named("buff_bullet")};

  SceneObject& launcher = kit::Child(root, "Launcher");
  launcher.GetTransform().SetLocalPosition({0.7f, 0, 0});
  player.launcher = &launcher;

  SceneObject& lineObject = kit::Child(root, "PlayerLine");
  lineObject.GetTransform().SetLocalPosition({0.85f, 0, 0});
  auto& lineSprite = kit::Draw(lineObject, "aim_line", {0.45f, 0.29f}, 24);
  lineSprite.pivot = {0, 0.5f};  // grows away from the character
  SceneObject& arrow = kit::Child(lineObject, "Arrow");
  kit::Draw(arrow, "aim_arrow", {0.5f, 0.5f}, 24);
  auto& line = lineObject.AddComponent<PlayerLine>();
  line.sprite = &lineSprite;
  line.arrow = &arrow;
  lineObject.SetActive(false);
  player.playerLine = &line;

  SceneObject& magnet = kit::Child(root, "Magnet");
  magnet.SetTag("Magnet");
  // The field reaches gold blocks (on the default layer) and nothing the character collects.
  magnet.SetLayer(scene.GetEngine().Physics().NameToLayer("Nova"));
  kit::Draw(magnet, "magnet_field", {2 * T::kMagnetRadius, 2 * T::kMagnetRadius}, 5).color = Color::Hex(0x9ff5ff, 0.5f);
  magnet.AddComponent<CircleCollider2D>(T::kMagnetRadius).SetTrigger(true);
  magnet.SetActive(false);
  player.magnet = &magnet;

  SceneObject& shield = kit::Child(root, "Shield");
  kit::Draw(shield, "shield", {T::kShieldDrawSize, T::kShieldDrawSize}, 26);
  shield.SetActive(false);
  player.shield = &shield;
  SceneObject& burst = kit::Child(root, "ShieldBurst");
  auto& burstParticles = burst.AddComponent<ParticleSystem>();
  burstParticles.sprite = Sprite::Named("fx_ring");
  burstParticles.count = 10;
  burstParticles.startColor = Color::Hex(0x9ff5ff);
  player.shieldParticle = &burstParticles;

  SceneObject& trail = kit::Child(root, "Trail");
  auto& streak = kit::Draw(trail, "trail", {0.9f, 2.6f}, 20);
  streak.color = Color::Hex(0xffe066, 0.8f);
  trail.GetTransform().SetLocalPosition({0, -1.3f, 0});
  trail.SetActive(false);
  player.trail = &trail;

  SceneObject& icon = kit::Child(root, "BuffIcon");
  icon.GetTransform().SetLocalPosition({0, 1.5f, 0});
  icon.GetTransform().SetLocalScale({0, 0, 0});
  player.buffIcon = &kit::Draw(icon, "buff_magnet", {1.1f, 1.1f}, 27);

  SceneObject& bulletAdd = kit::Child(root, "BulletAdd");
  kit::Draw(bulletAdd, "ui_bullet", {0.7f, 0.7f}, 27);
  bulletAdd.SetActive(false);
  player.bulletAdd = &bulletAdd;
  return player;
}

// --- The level's frame: walls, ground, magma, lines ----------------------------------------

SceneObject& BuildFrame(Scene& scene) {
  // Held level with the character during a run, so the side walls always flank the view.
  SceneObject& frame = scene.CreateObject("Frame");
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& wall = kit::Child(frame, side < 0 ? "LeftWall" : "RightWall");
    wall.SetTag("Obstacle");
    wall.GetTransform().SetLocalPosition({side * (T::kWallInnerX + T::kWallThickness / 2), 0, 0});
    auto& look = kit::Draw(wall, "wall", {T::kWallThickness, T::kWallHeight}, 8);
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
  slab.GetTransform().SetLocalPosition({0, -1.72f - T::kPlayerRadius - height / 2, 0});
  kit::Draw(slab, "ground", {2 * T::kWallInnerX + 2, height}, 9);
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
  auto& lava = kit::Draw(picture, "magma", {8 * T::kWallInnerX, 5}, 35);
  lava.drawMode = SpriteRenderer::DrawMode::Tiled;
  lava.tileSize = {10, 5};
  lava.pivot = {0.5f, 1};  // the wavy top edge is the surface
  picture.GetTransform().SetLocalPosition({0, 0.6f, 0});
  SceneObject& body = kit::Child(picture, "Body");
  auto& deep = kit::Draw(body, "solid", {8 * T::kWallInnerX, T::kMagmaDepth}, 34);
  deep.pivot = {0.5f, 1};
  deep.color = Color::Hex(0x8e1a16);
  body.GetTransform().SetLocalPosition({0, -4.5f, 0});
  auto& magma = root.AddComponent<Magma>();
  magma.magmaSprite = &picture;
  magma.verticalSpeed = T::MagmaSpeedFor(1);  // set for the level at the start of each run
  magma.horizontalSpeed = T::kMagmaScroll;
  return magma;
}

SceneObject& BuildLine(Scene& scene, std::string name, std::string_view sprite, float thickness) {
  SceneObject& line = scene.CreateObject(std::move(name));
  kit::Draw(line, sprite, {2 * T::kWallInnerX, thickness}, 7);
  line.AddComponent<BoxCollider2D>(Vec2{2 * T::kWallInnerX, thickness}).SetTrigger(true);
  line.SetActive(false);
  return line;
}

FinishLine& BuildFinishLine(Scene& scene) {
  SceneObject& line = BuildLine(scene, "FinishLine", "finish_line", 1.2f);
  auto& finish = line.AddComponent<FinishLine>();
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

// --- Cameras and background ---------------------------------------------------------------

FollowCamera& BuildCamera(Scene& scene, SceneObject& player) {
  SceneObject& root = scene.CreateObject("Main Camera");
  root.GetTransform().SetPosition({0, 10, -10});
  auto& camera = root.AddComponent<Camera>();
  camera.orthographicSize = T::kCameraSize;
  camera.background = Color::Hex(0x141034);
  auto& follow = root.AddComponent<FollowCamera>();
  follow.followTarget = &player;
  follow.screenY = 0.84f;
  follow.lensOrthographicSize = T::kCameraSize;
  follow.damping = T::kCameraDamping;
  root.AddComponent<GameCamera>().orthographicsize = T::kCameraSize;

  // The background rides with the camera; its texture scrolls with the character instead.
  SceneObject& holder = kit::Child(root, "Background");
  holder.GetTransform().SetLocalPosition({0, 0, 10});
  holder.AddComponent<Background>();
  SceneObject& bg = kit::Child(holder, "BG");
  auto& tile = kit::Draw(bg, "background", {3 * T::kCameraSize, 2.4f * T::kCameraSize}, -100);
  tile.drawMode = SpriteRenderer::DrawMode::Tiled;
  tile.tileSize = {8, 8};
  return follow;
}

// --- Pools -----------------------------------------------------------------------------------

void BuildPools(Scene& scene, const MainTemplates& t) {
  auto& pools = scene.CreateObject("PoolManager").AddComponent<PoolManager>();
  for (const Template& b : t.bullets) pools.playerProjectilePools.emplace_back(&b, T::kBulletPoolSize);
  for (const Template* fx : {&t.hitSpark, &t.blockBreak, &t.goldBreak, &t.boxBreak, &t.batDeath, &t.springPop,
                             &t.springHit, &t.death, &t.nova})
    pools.VFXPools.emplace_back(fx, T::kEffectPoolSize);
  for (const Template* o : {&t.block, &t.blockMint, &t.blockWide, &t.box, &t.spring, &t.stone, &t.steel, &t.baffle,
                            &t.gear, &t.blockSky})
    pools.obstaclePools.emplace_back(o, T::kObstaclePoolSize);
  pools.obstaclePools.emplace_back(&t.gold, T::kGoldPoolSize);
  pools.obstaclePools.emplace_back(&t.bat, T::kEnemyPoolSize);
  pools.otherPools.emplace_back(&t.coin, T::kCoinPoolSize);
}

ObstacleManager& BuildObstacleManager(Scene& scene, const MainTemplates& t, SceneObject& split, SceneObject& finish) {
  auto& manager = scene.CreateObject("ObstacleManager").AddComponent<ObstacleManager>();
  // Levels 1 to 5 draw from the first five only: breakable blocks, boxes and springs.
  manager.allList = {&t.block, &t.blockMint, &t.blockWide, &t.box,  &t.spring,
                     &t.stone, &t.steel,     &t.baffle,    &t.gear, &t.blockSky};
  manager.goldList = {&t.gold};
  manager.enemyList = {&t.bat};
  manager.interval = T::kRowInterval;
  manager.splitLine = &split;
  manager.finishLine = &finish;
  return manager;
}

}  // namespace

void BuildMainScene(Scene& scene) {
  const MainTemplates& t = Templates();
  SceneObject& managers = scene.CreateObject("GameManager");
  ConfigurePhysicsLayers(managers);
  auto& game = managers.AddComponent<GameManager>();

  BuildPools(scene, t);
  SceneObject& split = BuildLine(scene, "SplitLine", "split_line", 0.4f);
  split.AddComponent<SpawnSplit>();
  FinishLine& finish = BuildFinishLine(scene);
  BuildObstacleManager(scene, t, split, finish.Owner());

  SceneObject& audio = scene.CreateObject("BackManager");
  auto& source = audio.AddComponent<AudioSource>();
  source.volume = 0.55f;
  audio.AddComponent<BackManager>();

  SceneObject& language = scene.CreateObject("Localization");
  auto& package = language.AddComponent<LocalizationPackage>();
  language.AddComponent<Localization>().localizationPackage = &package;

  Player& player = BuildPlayer(scene, t);
  SceneObject& frame = BuildFrame(scene);
  SceneObject& bottom = BuildGround(scene);
  Magma& magma = BuildMagma(scene);
  FollowCamera& follow = BuildCamera(scene, player.Owner());
  follow.Owner().GetComponentInChildren<Background>()->bottom = &bottom;

  scene.CreateObject("EventSystem").AddComponent<UiEventSystem>();
  MainUi ui = BuildMainUi(scene);
  auto& registry = ui.canvas->AddComponent<UIMrg>();
  registry.uIMainPanel = ui.hud;
  ui.hud->distanceSlider->player = &player.Owner();
  // Levels change in place between runs, so the magma takes its pace as each run starts.
  if (SceneObject* hint = ui.hud->firstJump.Get())
    if (auto* button = hint->GetComponent<UiButton>())
      button->AddClickListener([lava = Ref<Magma>(&magma)] {
        if (Magma* m = lava.Get()) m->verticalSpeed = T::MagmaSpeedFor(GameManager::mapLevel);
      });
  // The start screen leaves when play is pressed (its own panel behaviour comes later).
  ui.startBtn->AddClickListener([begin = Ref<SceneObject>(ui.beginPanel)] {
    if (begin) begin->SetActive(false);
  });

  auto& props = scene.CreateObject("PropsManager").AddComponent<PropsManager>();
  props.magneticBuff = ui.magneticBuff;
  props.jumpBuff = ui.jumpBuff;
  props.shieldBuff = ui.shieldBuff;
  for (SceneObject* tip : ui.buffTips) props.buffTipsList.push_back(tip);

  auto& coins = scene.CreateObject("CoinManager").AddComponent<CoinManager>();
  coins.totalCoinText = ui.coinText;
  SceneObject& flights = scene.CreateObject("CoinAnimation");
  flights.AddComponent<CoinAnimation>().mCoinTemplate = {&t.flyingCoin};

  game.uIMrg = &registry;
  game.startBtn = ui.startBtn;
  game.settingBtn = ui.settingBtn;
  game.pauseBtn = ui.pauseBtn;
  game.followCamera = &follow;
  game.player = &player;
  game.frame = &frame;
  game.magma = &magma;
  game.canvasRect = ui.canvas->GetComponent<RectTransform>();
}

}  // namespace upshot
