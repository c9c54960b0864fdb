#pragma once
// A small "Main" scene for the level's tests: an engine with an in-memory store, fake clocks and
// a silent audio device that records what it plays; a pool manager with a handful of templates;
// the game manager with a bare character (a gravity-free body, so impulses show in its
// velocity); the HUD (to count bullets) behind the panel registry; the audio manager; and the
// buff manager with its three timers and five tips. A test adds what else it needs.

#include "foundation/common.h"
#include "foundation/pool_manager.h"
#include "foundation/prefs.h"
#include "level/props_manager.h"
#include "level/ui_prop_item.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "scenes/run_flow.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "services/back_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/scene_driver.h"
#include "support/test_services.h"

namespace upshot {

/// A template whose copies carry only a name and a tag; pools tell them apart by address.
inline Template PlainTemplate(std::string name, std::string tag = "Untagged") {
  return Template{name, [tag](SceneObject& root) { root.SetTag(tag); }};
}

/// The objects of the standard scene that tests look at.
struct LevelRig {
  Ref<GameManager> gm;
  Ref<Player> player;
  Ref<Rigidbody2D> playerBody;
  Ref<BoxCollider2D> playerCollider;
  Ref<UIMainPanel> hud;
  Ref<PropsManager> props;
  Ref<UIPropItem> magnet, jump, shield;
  std::vector<Ref<SceneObject>> tips;
  Ref<SceneObject> magnetField, shieldLook;
  Ref<PoolManager> pools;
};

class LevelFixture : public ::testing::Test, protected TestServices, protected SceneDriver {
 protected:
  using Builder = std::function<void(Scene&)>;

  using SceneDriver::Run;  // not the test's own Run()

  LevelFixture() : SceneDriver(engine) {}

  /// Registers the standard scene plus `extra` as `name` and loads it, then runs one frame so
  /// that every first-frame hook (the audio switch, the HUD's counts) has run.
  void Load(Builder extra = {}, const std::string& name = "Main") {
    engine.RegisterScene(name, [this, extra](Scene& scene) {
      Build(scene);
      if (extra) extra(scene);
    });
    engine.LoadScene(name);
    Frame();
  }

  /// Pools the templates the test's objects spawn; call before Load.
  void Pool(const Template& tpl, int size = 1) {
    pooled.push_back(&tpl);
    sizes.push_back(size);
  }

  SceneObject& Make(const std::string& name, const std::string& tag = "Untagged") {
    SceneObject& o = engine.ActiveScene()->CreateObject(name);
    o.SetTag(tag);
    return o;
  }

  /// Today's progress of a daily task.
  static int Progress(std::string_view task) { return Prefs::GetInt(Common::TodayKey(task), 0); }

  /// A contact with `other`, as the receiver sees it.
  static Collision Touch(SceneObject& other, Vec2 point = {}, Vec2 normal = {0, 1}) {
    Collision c;
    c.other = &other;
    c.point = point;
    c.normal = normal;
    return c;
  }

  void Build(Scene& scene) {
    SceneObject& poolObj = scene.CreateObject("PoolManager");
    PoolManager& pm = poolObj.AddComponent<PoolManager>();
    for (size_t i = 0; i < pooled.size(); ++i) pm.otherPools.emplace_back(pooled[i], sizes[i]);
    rig.pools = &pm;

    SceneObject& audioObj = scene.CreateObject("BackManager");
    audioObj.AddComponent<AudioSource>();
    audioObj.AddComponent<BackManager>();

    SceneObject& character = scene.CreateObject("Player");
    character.SetTag("Player");
    rig.playerBody = &character.AddComponent<Rigidbody2D>();
    rig.playerBody->SetGravityScale(0);
    rig.playerCollider = &character.AddComponent<BoxCollider2D>();
    character.AddComponent<SpriteRenderer>();
    Player& player = character.AddComponent<Player>();
    rig.player = &player;
    const Sprite plain = Sprite::Named("coin");
    player.readyList = player.flyList = player.shootReadyList = player.shootList = player.hurtList = {plain};
    player.buffIconList = {plain, plain, plain, plain, plain};
    SceneObject& magnet = scene.CreateObject("Magnet", &character);
    magnet.SetTag("Magnet");
    magnet.SetActive(false);
    rig.magnetField = &magnet;
    player.magnet = &magnet;
    SceneObject& shieldLook = scene.CreateObject("Shield", &character);
    shieldLook.SetActive(false);
    rig.shieldLook = &shieldLook;
    player.shield = &shieldLook;
    player.bulletAdd = &scene.CreateObject("BulletAdd", &character);
    player.bulletAdd->SetActive(false);

    SceneObject& hudObj = scene.CreateObject("UIMainPanel");
    rig.hud = &hudObj.AddComponent<UIMainPanel>();
    scene.CreateObject("UIMrg").AddComponent<UIMrg>().Set(rig.hud.Get());

    SceneObject& gmObj = scene.CreateObject("GameManager");
    rig.gm = &gmObj.AddComponent<GameManager>();
    rig.gm->bossScene = scene.Name() == "Boss";  // as the scene builder's config says
    rig.gm->player = &player;
    // The scene's flow, as the scene builder adds it: the panels answer the run through it.
    gmObj.AddComponent<RunFlow>().game = rig.gm;

    SceneObject& propsObj = scene.CreateObject("PropsManager");
    PropsManager& props = propsObj.AddComponent<PropsManager>();
    rig.props = &props;
    auto timer = [&](const char* name, BuffType type) {
      SceneObject& icon = scene.CreateObject(name, &hudObj);
      UIPropItem& item = icon.AddComponent<UIPropItem>();
      item.buffType = type;
      item.timer = 10;
      item.rangeImg = &icon.AddComponent<UiImage>();
      icon.SetActive(false);
      return Ref<UIPropItem>(&item);
    };
    props.magneticBuff = rig.magnet = timer("MagnetTimer", BuffType::Magnetic);
    props.jumpBuff = rig.jump = timer("JumpTimer", BuffType::Jump);
    props.shieldBuff = rig.shield = timer("ShieldTimer", BuffType::Shield);
    for (int i = 0; i < 5; ++i) {
      SceneObject& tip = scene.CreateObject("Tip" + std::to_string(i), &hudObj);
      tip.SetActive(false);
      rig.tips.emplace_back(&tip);
    }
    props.buffTipsList = rig.tips;
  }

  std::vector<const Template*> pooled;
  std::vector<int> sizes;

  SilentAudioDevice audio{{"Audio/Main", "Audio/Boss", "Audio/FireBall", "Audio/Box", "Audio/HitSteel",
                           "Audio/Steel", "Audio/Bat", "Audio/Up", "Audio/CollectCoin", "Audio/MagneticBuff",
                           "Audio/JumpBuff", "Audio/ShieldBuff", "Audio/BulletBuff"}};
  Engine engine{Wire(&audio)};
  LevelRig rig;
};

/// The standard scene as blocks and hazards are struck in it: the hit and blast effects pooled
/// (with any `more`), three bullets, and the sounds of loading already taken.
class StruckFixture : public LevelFixture {
 protected:
  static inline const Template kHit = PlainTemplate("HitVFX");
  static inline const Template kBlast = PlainTemplate("BlastVFX");

  void LoadStruck(std::initializer_list<const Template*> more = {}) {
    Pool(kHit);
    Pool(kBlast);
    for (const Template* tpl : more) Pool(*tpl);
    Load();
    rig.hud->Run()->SetBullets(3);
    TakeSounds();
  }
};

}  // namespace upshot
