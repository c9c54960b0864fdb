/*
 * Assembles a playing scene in one pass: it makes the managers, pools, services, character,
 * camera, canvas and panels, and records the shared ones in a SceneParts as it goes. Later steps
 * take earlier results from there, so the order of the calls is also the order of dependencies.
 * The config's level, field and panels callbacks run between these steps and work on the same
 * SceneParts. Links that need both ends, such as the first-run guide's to the player, are made
 * near the end.
 */
#include "scenes/scene_builder.h"

#include "foundation/base_panel.h"
#include "foundation/pool_manager.h"
#include "level/coin_animation.h"
#include "level/coin_manager.h"
#include "level/props_manager.h"
#include "level/ui_prop_item.h"
#include "platform/ads/ad_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/localization_package.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "run/background.h"
#include "run/cover_view.h"
#include "run/game_camera.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "run/player_line.h"
#include "scenes/draw_order.h"
#include "scenes/ghost_parts.h"
#include "scenes/main_templates.h"
#include "scenes/main_tuning.h"
#include "scenes/run_flow.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/hud_ui.h"
#include "scenes/ui/pause_ui.h"
#include "scenes/ui/setting_ui.h"
#include "scenes/ui/ui_names.h"
#include "scenes/ui/ui_theme.h"
#include "screens/aim_focus.h"
#include "screens/distance_slider.h"
#include "screens/fade_over_ball.h"
#include "screens/first_run_guide.h"
#include "screens/ui_app_events.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_pause_panel.h"
#include "screens/ui_setting_panel.h"
#include "services/ad_btn_manager.h"
#include "services/back_manager.h"
#include "services/google_ad_manager.h"
#include "services/localization.h"

#include <string>

namespace upshot {
namespace {

namespace T = main_tuning;
namespace DO = draw_order;

constexpr int kSkins = 5;

// The index in the list is the skin's number: "ready" gives player_0_ready up to player_4_ready.
// The character's pose lists are filled this way, so one index picks the same skin in each.
std::vector<Sprite> SkinSprites(std::string_view pose) {
  std::vector<Sprite> list;
  for (int s = 0; s < kSkins; ++s)
    list.push_back(Sprite::Named("player_" + std::to_string(s) + "_" + std::string(pose)));
  return list;
}

// --- The character -------------------------------------------------------------------------

Player& BuildPlayer(Scene& scene, const MainTemplates& t) {
  SceneObject& root = scene.CreateObject("Player");
  root.SetTag("Player");
  root.SetLayer(scene.GetEngine().Physics().NameToLayer("Player"));
  auto& look = kit::Draw(root, "player_0_ready", {T::kPlayerDrawSize, T::kPlayerDrawSize}, DO::kPlayer);
  auto& animator = root.AddComponent<Animator>();
  // One state per skin, pairing "SkinNum" with the skin's number and its two idle frames: skin 3
  // gets player_3_idle0 and player_3_idle1.
  for (int s = 0; s < kSkins; ++s) {
    std::string base = "player_" + std::to_string(s) + "_idle";
    animator.states.push_back({"SkinNum", s, {Sprite::Named(base + "0"), Sprite::Named(base + "1")}, 2.5f});
  }
  // A kinematic body is not moved by gravity or forces, so the character stays put at first; the
  // mass, gravity scale and drag below matter once the body is made dynamic.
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
  // Gathers the 25 pose sprites (5 poses of 5 skins) as alternates of the character's one
  // renderer. A new pose list has to join this loop too.
  for (const auto* poses :
       {&player.readyList, &player.flyList, &player.shootReadyList, &player.shootList, &player.hurtList})
    look.alternates.insert(look.alternates.end(), poses->begin(), poses->end());
  // Takes the templates' own addresses, the same ones BuildPools gives to the pools, so the
  // templates must outlive the player and must not move in memory.
  for (const Template& b : t.bullets) player.bulletList.push_back(&b);
  player.deathEffect = &t.death;
  player.blastEffect = &t.nova;
  player.buffIconList = {Sprite::Named("buff_magnet"), Sprite::Named("buff_jump"),
                         Sprite::Named("buff_shield"), Sprite::Named("buff_blast"),
                         Sprite::Named("buff_bullet")};

  SceneObject& launcher = kit::Child(root, "Launcher");
  launcher.GetTransform().SetLocalPosition({0.7f, 0, 0});
  player.launcher = &launcher;

  SceneObject& lineObject = kit::Child(root, "PlayerLine");
  lineObject.GetTransform().SetLocalPosition({0.85f, 0, 0});
  auto& lineSprite = kit::Draw(lineObject, "aim_line", {0.45f, 0.29f}, DO::kAimLine);
  lineSprite.pivot = {0, 0.5f};  // grows away from the character
  SceneObject& arrow = kit::Child(lineObject, "Arrow");
  kit::Draw(arrow, "aim_arrow", {0.5f, 0.5f}, DO::kAimLine);
  // Behind the ball, pointing away from the aim: the way the recoil will throw it.
  SceneObject& recoil = kit::Child(lineObject, "Recoil");
  // Local to the line, which itself sits at 0.85: 0.85 - 2.05 puts the arrow at -1.2 on the
  // character's x axis, on the far side from the aim.
  recoil.GetTransform().SetLocalPosition({-2.05f, 0, 0});
  SpriteRenderer& recoilLook = kit::Draw(recoil, "aim_arrow", {0.9f, 0.9f}, DO::kAimLine);
  recoilLook.flipX = true;
  recoilLook.color = Color::Hex(0xffc93c);
  auto& line = lineObject.AddComponent<PlayerLine>();
  line.sprite = &lineSprite;
  line.arrow = &arrow;
  lineObject.SetActive(false);
  player.playerLine = &line;

  SceneObject& magnet = kit::Child(root, "Magnet");
  magnet.SetTag("Magnet");
  // The field reaches gold blocks (on the default layer) and nothing the character collects.
  magnet.SetLayer(scene.GetEngine().Physics().NameToLayer("Nova"));
  // The picture is drawn at twice the radius, the diameter, so that it spans the same circle as
  // the trigger added below.
  kit::Draw(magnet, "magnet_field", {2 * T::kMagnetRadius, 2 * T::kMagnetRadius}, DO::kMagnetField).color =
      Color::Hex(0x9ff5ff, 0.5f);
  magnet.AddComponent<CircleCollider2D>(T::kMagnetRadius).SetTrigger(true);
  magnet.SetActive(false);
  player.magnet = &magnet;

  SceneObject& shield = kit::Child(root, "Shield");
  kit::Draw(shield, "shield", {T::kShieldDrawSize, T::kShieldDrawSize}, DO::kShield);
  shield.SetActive(false);
  player.shield = &shield;
  // The burst is a child of the character, not of the shield, so hiding the shield does not cut
  // its particles off.
  SceneObject& burst = kit::Child(root, "ShieldBurst");
  auto& burstParticles = burst.AddComponent<ParticleSystem>();
  burstParticles.sprite = Sprite::Named("fx_ring");
  burstParticles.count = 10;
  burstParticles.startColor = Color::Hex(0x9ff5ff);
  player.shieldParticle = &burstParticles;

  SceneObject& trail = kit::Child(root, "Trail");
  auto& streak = kit::Draw(trail, "trail", {0.9f, 2.6f}, DO::kPlayerTrail);
  streak.color = Color::Hex(0xffe066, 0.8f);
  trail.GetTransform().SetLocalPosition({0, -1.3f, 0});
  trail.SetActive(false);
  player.trail = &trail;

  SceneObject& icon = kit::Child(root, "BuffIcon");
  icon.GetTransform().SetLocalPosition({0, 1.5f, 0});
  // Zero scale keeps the icon invisible while its object stays active; it shows once something
  // scales it up.
  icon.GetTransform().SetLocalScale({0, 0, 0});
  player.buffIcon = &kit::Draw(icon, "buff_magnet", {1.1f, 1.1f}, DO::kPlayerBadge);
  // Reads the list filled above, so it must stay after that step, or the icon would have no
  // alternates.
  player.buffIcon->alternates = player.buffIconList;

  SceneObject& bulletAdd = kit::Child(root, "BulletAdd");
  kit::Draw(bulletAdd, "ui_bullet", {0.7f, 0.7f}, DO::kPlayerBadge);
  bulletAdd.SetActive(false);
  player.bulletAdd = &bulletAdd;
  return player;
}

// --- Cameras and background ---------------------------------------------------------------

FollowCamera& BuildCamera(Scene& scene, SceneObject& player) {
  SceneObject& root = scene.CreateObject("Main Camera");
  root.GetTransform().SetPosition({0, 10, -10});
  auto& camera = root.AddComponent<Camera>();
  // Camera, FollowCamera and GameCamera each get this size separately, so a change has to reach
  // all three or they start out disagreeing.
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
  // The camera starts at z -10, so a local z of 10 puts the background at world z 0 while it stays
  // attached to the camera.
  holder.GetTransform().SetLocalPosition({0, 0, 10});
  holder.AddComponent<Background>();
  SceneObject& bg = kit::Child(holder, "BG");
  auto& tile = kit::Draw(bg, "background", {3 * T::kCameraSize, 2.4f * T::kCameraSize}, DO::kBackground);
  tile.drawMode = SpriteRenderer::DrawMode::Tiled;
  // Has to be set before the cover below is made, as that reads it: 2 * 8 gives 16, the width of
  // two whole tiles.
  tile.tileSize = {8, 8};
  // Wider than a phone's view for a desktop window, taller for a tall phone.
  bg.AddComponent<CoverView>().covers = {{&tile, tile.size, 0, /*coversHeight=*/true, 2 * tile.tileSize.x}};
  return follow;
}

// --- Pools -----------------------------------------------------------------------------------

PoolManager& BuildPools(Scene& scene, const MainTemplates& t) {
  auto& pools = scene.CreateObject("PoolManager").AddComponent<PoolManager>();
  for (const Template& b : t.bullets) pools.playerProjectilePools.emplace_back(&b, T::kBulletPoolSize);
  pools.VFXPools.emplace_back(&t.hitSpark, T::kHitSparkPoolSize);
  for (const Template* fx :
       {&t.blockBreak, &t.goldBreak, &t.boxBreak, &t.batDeath, &t.springPop, &t.springHit, &t.death, &t.nova})
    pools.VFXPools.emplace_back(fx, T::kEffectPoolSize);
  // These ten share one pool size; gold and the bat follow separately because each has a size
  // constant of its own.
  for (const Template* o : {&t.block, &t.blockMint, &t.blockWide, &t.box, &t.spring, &t.stone, &t.steel,
                            &t.baffle, &t.gear, &t.blockSky})
    pools.obstaclePools.emplace_back(o, T::kObstaclePoolSize);
  pools.obstaclePools.emplace_back(&t.gold, T::kGoldPoolSize);
  pools.obstaclePools.emplace_back(&t.bat, T::kEnemyPoolSize);
  pools.otherPools.emplace_back(&t.coin, T::kCoinPoolSize);
  return pools;
}

// --- Services, UI and the managers that tie them -----------------------------------------------

AdBtnManager& BuildServices(Scene& scene) {
  // Only the first scene's manager stays: it carries its adverts across every scene load.
  const AdSettings* ads = scene.GetEngine().GetServices().adSettings;
  AddAdManager(scene, ads ? *ads : AdSettings{});
  AdBtnManager& adButtons = scene.CreateObject("AdBtnManager").AddComponent<AdBtnManager>();

  SceneObject& audio = scene.CreateObject("BackManager");
  auto& source = audio.AddComponent<AudioSource>();
  source.volume = 0.55f;
  audio.AddComponent<BackManager>();

  BuildLocalization(scene);
  return adButtons;
}

/// The key and gamepad focus frame, on a canvas of its own over the panels.
void BuildFocus(Scene& scene) {
  SceneObject& canvas = scene.CreateObject("FocusCanvas");
  auto& focusCanvas = canvas.AddComponent<UiCanvas>();
  focusCanvas.sortingOrder = 1;
  focusCanvas.screenMatch = UiCanvas::ScreenMatch::Expand;  // as the panels' canvas
  canvas.AddComponent<RectTransform>().Fill();
  SceneObject& frame = scene.CreateObject("Focus", &canvas);
  frame.AddComponent<RectTransform>();
  UiImage& look = frame.AddComponent<UiImage>();
  look.sprite = Sprite::Named("focus_frame");
  look.raycastTarget = false;  // it must not cover the button it shows
  // Only the image is switched off. The object stays active, so the UiFocus added next can still
  // run and switch the image on.
  look.SetEnabled(false);
  frame.AddComponent<UiFocus>();
}

/// The component `path` names, or null when the scene has no such object or component.
template <class C>
C* At(Scene& scene, std::string_view path) {
  // The search sees only objects that exist at the time of the call, so a caller has to come after
  // the builder of the object it names.
  SceneObject* object = scene.Find(path);
  return object ? object->GetComponent<C>() : nullptr;
}

// Has to follow the HUD and the scene's own panels: timers and tips are looked up by path, the
// coin label and offer panel come from parts. A timer the scene lacks stays null, and missing tips
// leave an empty list.
void BuildBuffsAndCoins(Scene& scene, const SceneParts& parts) {
  auto& props = scene.CreateObject("PropsManager").AddComponent<PropsManager>();
  props.magneticBuff = At<UIPropItem>(scene, ui_names::kMagnetTimer);
  props.jumpBuff = At<UIPropItem>(scene, ui_names::kJumpTimer);
  props.shieldBuff = At<UIPropItem>(scene, ui_names::kShieldTimer);
  if (SceneObject* tips = scene.Find(ui_names::kBuffTips))
    for (SceneObject* tip : tips->Children()) props.buffTipsList.push_back(tip);

  auto& coins = scene.CreateObject("CoinManager").AddComponent<CoinManager>();
  coins.totalCoinText = parts.coinText;
  coins.viewAdPanel = parts.viewAdPanel;
  SceneObject& flights = scene.CreateObject("CoinAnimation");
  flights.AddComponent<CoinAnimation>().mCoinTemplate = {&Templates().flyingCoin};
}

/// Pause and settings, over every other panel, and the device's back key and window events
/// that reach them. Every scene has them: the run can be paused in both.
void BuildPauseAndSettings(Scene& scene, SceneParts& parts, const UiTheme& theme) {
  // The settings can open over the pause panel, so they are made after it and drawn over it.
  UIPausePanel& pause = BuildPause(*parts.canvas, theme);
  UISettingPanel& settings = BuildSetting(*parts.canvas, theme);
  // The link is made here because the settings panel does not exist yet when BuildPause runs.
  pause.settingPanel = &settings;
  parts.registry->Set(&settings);
  parts.registry->Set(&pause);
  auto& device = scene.CreateObject("AppEvents").AddComponent<UIAppEvents>();
  device.pausePanel = &pause;
  device.panels = {&pause, &settings};
}

}  // namespace

Localization& BuildLocalization(Scene& scene) {
  SceneObject& language = scene.CreateObject("Localization");
  auto& package = language.AddComponent<LocalizationPackage>();
  Localization& localization = language.AddComponent<Localization>();
  localization.localizationPackage = &package;
  return localization;
}

SceneObject& BuildCanvas(Scene& scene) {
  SceneObject& canvas = scene.CreateObject(std::string(ui_names::kCanvas));
  // Every panel fits whole in any window; a desktop's landscape window gets wide margins.
  canvas.AddComponent<UiCanvas>().screenMatch = UiCanvas::ScreenMatch::Expand;
  canvas.AddComponent<RectTransform>().Fill();
  return canvas;
}

// The returned SceneParts holds plain pointers and owns nothing: they are good only as long as the
// scene's objects live.
SceneParts BuildScene(Scene& scene, const SceneConfig& config) {
  const MainTemplates& t = Templates();
  const UiTheme& theme = GameTheme();
  SceneParts parts;
  SceneObject& managers = scene.CreateObject("GameManager");
  // Comes before the level callback and the character, because building the character looks its
  // layers up by name.
  ConfigurePhysicsLayers(managers);
  GameManager& game = managers.AddComponent<GameManager>();
  // Set before the config's callbacks run, so that code asking the game which kind of scene this
  // is gets the right answer during the build too.
  game.bossScene = config.boss;
  parts.game = &game;

  parts.pools = &BuildPools(scene, t);
  // Here parts holds only the game and the pools. The other pointers are still null, so a level
  // cannot use the player, camera or canvas yet.
  if (config.level) config.level(scene, parts);
  // Has to precede config.panels, where a panel with a rewarded advert adds its button to
  // parts.adButtons.
  parts.adButtons = &BuildServices(scene);

  parts.player = &BuildPlayer(scene, t);
  // The player now exists, but the camera and canvas do not. This is the last callback that can
  // set parts.ground before the background reads it.
  if (config.field) config.field(scene, parts);
  parts.camera = &BuildCamera(scene, parts.player->Owner());
  // BuildCamera returns just the FollowCamera, so the background is searched for beneath it; the
  // search finds one because BuildCamera adds it under the camera each time.
  if (parts.ground) parts.camera->Owner().GetComponentInChildren<Background>()->bottom = parts.ground;

  scene.CreateObject("EventSystem").AddComponent<UiEventSystem>();
  parts.canvas = &BuildCanvas(scene);
  parts.hud = &BuildHud(*parts.canvas, theme);
  BuildGhosts(parts);  // ghosts: drawn under every panel
  BuildFocus(scene);
  // The registry has to exist before config.panels runs, since the scene's own panels are
  // registered in it.
  parts.registry = &parts.canvas->AddComponent<UIMrg>();
  parts.registry->Set(parts.hud);
  // Counts on BuildHud making a distance slider unless this is a boss scene; the later step tests
  // for one.
  if (!config.boss) parts.hud->distanceSlider->player = &parts.player->Owner();
  if (config.panels) config.panels(parts, theme);
  BuildPauseAndSettings(scene, parts, theme);

  BuildBuffsAndCoins(scene, parts);

  game.pauseBtn = At<UiButton>(scene, ui_names::kPauseButton);
  // In a run the south button and Space aim: the focus must not wait on pause (Start and
  // Escape pause).
  if (game.pauseBtn) game.pauseBtn->navigable = false;
  // One press of Enter or the south button plays, and one starts the run, as one tap does.
  for (const std::string_view obvious : {ui_names::kPlayButton, ui_names::kFirstJump})
    if (auto* button = At<UiButton>(scene, obvious)) button->isDefault = true;
  game.followCamera = parts.camera;
  game.player = parts.player;
  if (auto* guide = At<FirstRunGuide>(scene, ui_names::kGuide)) {
    guide->player = parts.player;
    // Copies the value game.magma has now, so a callback that sets it must have done so already; a
    // later change would not reach the guide.
    guide->magma = game.magma;
  }
  if (auto* focus = parts.hud->Owner().GetComponent<AimFocus>()) focus->player = parts.player;
  if (auto* height = parts.hud->distanceSlider.Get())
    if (auto* fade = height->Owner().GetComponent<FadeOverBall>()) fade->ball = &parts.player->Owner();
  game.canvasRect = parts.canvas->GetComponent<RectTransform>();
  // Last, so that everything it connects to is wired.
  RunFlow& flow = managers.AddComponent<RunFlow>();
  flow.game = &game;
  flow.registry = parts.registry;
  return parts;
}

}  // namespace upshot
