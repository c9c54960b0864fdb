#pragma once
// A small boss arena for the boss's and the box's tests: an engine on the test services with a
// recording silent audio device; a scene named "Boss" with the pools of two drops
// and two traps, the audio manager, a gravity-free character with real bodies, the HUD (health
// and bullets, the first-jump hint and the cover) behind the panel registry, the game manager,
// the box panel (hidden) and the boss itself, with five looks and a still body (moveSpeed 0) so
// that shots land where the test puts them. A test changes what it needs before Load.

#include "foundation/common.h"
#include "foundation/pool_manager.h"
#include "foundation/prefs.h"
#include "level/boss.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "scenes/run_flow.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_open_box_panel.h"
#include "services/back_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/scene_driver.h"
#include "support/test_services.h"

namespace upshot {

/// What the boss's tests look at.
struct BossRig {
  Ref<GameManager> gm;
  Ref<Player> player;
  Ref<UIMainPanel> hud;
  Ref<Boss> boss;
  Ref<Animator> animator;
  Ref<SpriteRenderer> look;
  Ref<SceneObject> hurtIcon;
  Ref<UiSlider> bar;
  Ref<UIOpenBoxPanel> box;
  Ref<SceneObject> boxWin, boxAdBtn, boxCoinAdBtn, boxSkipBtn, boxRays, boxCoin;
  Ref<UiImage> boxSkin;
  Ref<UiLabel> boxCoinText;
};

class BossFixture : public ::testing::Test, protected TestServices, protected SceneDriver {
 protected:
  static constexpr int kTiers = 5;

  using SceneDriver::Run;  // not the test's own Run()

  BossFixture() : SceneDriver(engine) {}

  /// Stores `level` as the stored level, builds the arena (plus `extra`) as "Boss" and runs one
  /// frame, so that every first-frame hook has run.
  void Load(int level, std::function<void(Scene&)> extra = {}) {
    Prefs::SetInt("MapLevel", level);
    engine.RegisterScene("Boss", [this, extra](Scene& scene) {
      Build(scene);
      if (extra) extra(scene);
    });
    engine.LoadScene("Boss");
    Frame();
  }

  /// A bullet laid on the boss: its contact begins at the next physics step, which the next two
  /// frames hold whatever the physics step length. The bullet is taken away again.
  void Shoot() {
    Boss* boss = rig.boss.Get();
    ASSERT_NE(boss, nullptr);
    SceneObject& bullet = engine.ActiveScene()->CreateObject("Bullet");
    bullet.SetTag("Bullet");
    bullet.GetTransform().SetPosition(boss->GetTransform().Position() + Vec3{0.3f, 0, 0});
    bullet.AddComponent<Rigidbody2D>().SetGravityScale(0);
    bullet.AddComponent<CircleCollider2D>(0.2f);
    Frame();
    Frame();
    engine.Destroy(bullet);
  }

  /// Lets the boss recover: a second of game time, counted frame by frame, and the frame on
  /// which the summed frame times reach it.
  void Recover() {
    Run(1.0f);
    Frame();
  }
  void HitAndRecover() {
    Shoot();
    Recover();
  }

  int Drops() const { return ActiveCopies(heartDrop) + ActiveCopies(coinDrop); }
  int Traps() const { return ActiveCopies(bombTrap) + ActiveCopies(spikeTrap); }
  int StatusInt() const { return rig.animator->GetInteger("Status_Int"); }
  static int TodayProgress(std::string_view task) { return Prefs::GetInt(Common::TodayKey(task), 0); }

  static Sprite TierSprite(int tier) { return Sprite::Named("boss_" + std::to_string(tier) + "_idle0"); }

  void Build(Scene& scene) {
    auto& pools = scene.CreateObject("PoolManager").AddComponent<PoolManager>();
    for (const Template* t : {&heartDrop, &coinDrop, &bombTrap, &spikeTrap})
      pools.otherPools.emplace_back(t, 2);
    for (const Template* t : extraPools) pools.otherPools.emplace_back(t, 1);

    SceneObject& audioObj = scene.CreateObject("BackManager");
    audioObj.AddComponent<AudioSource>();
    audioObj.AddComponent<BackManager>();

    SceneObject& character = scene.CreateObject("Player");
    character.SetTag("Player");
    character.GetTransform().SetPosition({-14, -6, 0});  // out of the boss's way
    character.AddComponent<Rigidbody2D>().SetGravityScale(0);
    character.AddComponent<CircleCollider2D>(0.5f);
    character.AddComponent<SpriteRenderer>();
    Player& player = character.AddComponent<Player>();
    player.isCompletedFirst = true;  // stays where the test puts it instead of jumping off
    const Sprite plain = Sprite::Named("coin");
    player.readyList = player.flyList = player.shootReadyList = player.shootList = player.hurtList = {plain};
    player.buffIconList = {plain, plain, plain, plain, plain};
    rig.player = &player;

    SceneObject& hudObj = scene.CreateObject("UIMainPanel");
    UIMainPanel& hud = hudObj.AddComponent<UIMainPanel>();
    SceneObject& hint = scene.CreateObject("FirstJump", &hudObj);
    hint.SetActive(false);
    hud.firstJump = &hint;
    hud.shadow = &scene.CreateObject("Shadow", &hudObj);
    hud.shadow->GetTransform().SetLocalScale({4, 4, 4});
    rig.hud = &hud;

    BuildBox(scene);
    auto& registry = scene.CreateObject("UIMrg").AddComponent<UIMrg>();
    registry.Set(&hud);
    registry.Set(rig.box.Get());

    auto& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
    gm.bossScene = true;
    gm.player = &player;
    rig.gm = &gm;
    // The scene's flow, as the scene builder adds it: the panels answer the run through it.
    RunFlow& flow = gm.Owner().AddComponent<RunFlow>();
    flow.game = &gm;
    flow.registry = &registry;

    BuildBoss(scene);
  }

  void BuildBoss(Scene& scene) {
    SceneObject& root = scene.CreateObject("Boss");
    root.SetTag("Boss");
    root.GetTransform().SetPosition({0, 6, 0});
    rig.look = &root.AddComponent<SpriteRenderer>();
    rig.animator = &root.AddComponent<Animator>();
    root.AddComponent<Rigidbody2D>(BodyType::Kinematic);
    root.AddComponent<BoxCollider2D>(Vec2{2, 2});
    Boss& boss = root.AddComponent<Boss>();
    for (int tier = 0; tier < kTiers; ++tier) {
      boss.skinList.push_back(TierSprite(tier));
      boss.animatorList.push_back({{"Status_Int", 0, {TierSprite(tier)}, 2}});
    }
    boss.dropItemList = {&heartDrop, &coinDrop};
    boss.trapItemList = {&bombTrap, &spikeTrap};
    boss.moveSpeed = 0;
    boss.targetPosition = root.GetTransform().Position();
    SceneObject& icon = scene.CreateObject("HurtIcon", &root);
    icon.SetActive(false);
    boss.hurtIcon = &icon;
    SceneObject& barObj = scene.CreateObject("BossBar");
    boss.slider = &barObj.AddComponent<UiSlider>();
    rig.hurtIcon = &icon;
    rig.bar = boss.slider;
    rig.boss = &boss;
  }

  void BuildBox(Scene& scene) {
    SceneObject& panel = scene.CreateObject("UIOpenBoxPanel");
    UIOpenBoxPanel& box = panel.AddComponent<UIOpenBoxPanel>();
    box.win = &scene.CreateObject("Win", &panel);
    auto child = [&](const char* name, bool active) {
      SceneObject& o = scene.CreateObject(name, box.win.Get());
      o.SetActive(active);
      return Ref<SceneObject>(&o);
    };
    box.BG = rig.boxRays = child("Rays", true);
    SceneObject& skinObj = *child("Skin", true);
    skinObj.GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
    box.skin = rig.boxSkin = &skinObj.AddComponent<UiImage>();
    box.coin = rig.boxCoin = child("Coin", true);
    box.coin->GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
    box.coinText = rig.boxCoinText = &child("CoinText", true)->AddComponent<UiLabel>();
    box.adBtn = rig.boxAdBtn = child("AdBtn", false);
    box.coinAdBtn = rig.boxCoinAdBtn = child("CoinAdBtn", false);
    box.skipBtn = rig.boxSkipBtn = child("SkipBtn", false);
    for (int s = 0; s < kTiers; ++s)
      box.skinSpriteList.push_back(Sprite::Named("player_" + std::to_string(s) + "_ready"));
    panel.SetActive(false);
    rig.box = &box;
    rig.boxWin = box.win;
  }

  /// More templates for the arena's pools; fill before Load.
  std::vector<const Template*> extraPools;

  // Drops and traps are plain tagged copies here: what they do is tested on their own.
  Template heartDrop{"HeartDrop", [](SceneObject& o) { o.SetTag("Untagged"); }};
  Template coinDrop{"CoinDrop", [](SceneObject& o) { o.SetTag("Untagged"); }};
  Template bombTrap{"Bomb", [](SceneObject& o) { o.SetTag("Trap"); }};
  Template spikeTrap{"Spikes", [](SceneObject& o) { o.SetTag("Trap"); }};

  SilentAudioDevice audio{{"Audio/Boss", "Audio/FireBall", "Audio/Death", "Audio/Active", "Audio/UnActive",
                           "Audio/Rise", "Audio/BulletBuff", "Audio/CollectCoin", "Audio/Bat"}};
  Engine engine{Wire(&audio)};
  BossRig rig;
};

}  // namespace upshot
