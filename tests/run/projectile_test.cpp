// The bullet: straight flight, stopping at what it hits, flying on past baffles, and the boss.

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/render/particle_system.h"
#include "run/run_fixture.h"

#include <gtest/gtest.h>

namespace upshot {
namespace {

class ProjectileTest : public RunFixture {
 protected:
  /// A flying bullet with a trail and a burst, facing +x, and one `tag`ged block named `name`
  /// three units ahead.
  void LoadShot(const std::string& sceneName = "Main") {
    Load(
        [this, sceneName](Scene& scene) {
          // The scene's game manager says whether it is a boss scene.
          scene.CreateObject("GameManager").AddComponent<GameManager>().bossScene = sceneName == "Boss";
          rig.camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
          SceneObject& b = scene.CreateObject("Bullet");
          b.SetTag("Bullet");
          Rigidbody2D& body = b.AddComponent<Rigidbody2D>();
          body.SetGravityScale(0);
          b.AddComponent<CircleCollider2D>(0.2f);
          bullet = &b.AddComponent<PlayerProjectile>();
          bullet->trail = &scene.CreateObject("Trail", &b);
          bullet->blast = &scene.CreateObject("Blast", &b).AddComponent<ParticleSystem>();
          block = &scene.CreateObject("Block");
          block->SetTag("Obstacle");
          block->GetTransform().SetPosition({3, 0, 0});
          block->AddComponent<BoxCollider2D>();
        },
        sceneName);
  }
  /// The bullet meets an object of this name and tag.
  void Touch(const std::string& name, const std::string& tag) {
    SceneObject& other = engine.ActiveScene()->CreateObject(name);
    other.SetTag(tag);
    Collision c;
    c.other = &other;
    bullet->OnCollisionBegin(c);
  }
  bool TrailOn() { return bullet->trail->ActiveSelf(); }

  Ref<PlayerProjectile> bullet;
  Ref<SceneObject> block;
};

TEST_F(ProjectileTest, FliesStraightAndStopsAtTheFirstBlock) {
  LoadShot();
  EXPECT_TRUE(bullet->isMove);
  Run(0.05f);
  EXPECT_GT(bullet->GetTransform().Position().x, 0.5f);
  for (int i = 0; i < 120 && bullet->isMove; ++i) Frame();
  EXPECT_FALSE(bullet->isMove);
  EXPECT_FALSE(TrailOn());
  EXPECT_TRUE(bullet->blast->IsPlaying());
  // It rests against the block's face (2.5, less its radius) and goes nowhere after that.
  Run(0.5f);
  const float restsAt = bullet->GetTransform().Position().x;
  EXPECT_NEAR(restsAt, 2.3f, 0.05f);
  Run(0.5f);
  EXPECT_NEAR(bullet->GetTransform().Position().x, restsAt, 1e-3f);
}

TEST_F(ProjectileTest, WhatItMeetsDecidesWhetherItStopsAndBursts) {
  struct Case {
    const char* name;
    const char* tag;
    bool flies, bursts;
  };
  const Case cases[] = {
      {"Baffle(Clone)", "Obstacle", true, true},  // the baffle turns it and it flies on
      {"Gold", "Obstacle", false, true},
      {"Gear", "Trap", false, false},
      {"LeftWall", "Untagged", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadShot();
    Touch(c.name, c.tag);
    EXPECT_EQ(bullet->isMove, c.flies);
    EXPECT_EQ(TrailOn(), c.flies);
    EXPECT_EQ(bullet->blast->IsPlaying(), c.bursts);
  }
}

TEST_F(ProjectileTest, InTheBossSceneABulletIsSolidAgainEachTimeItIsHandedOut) {
  LoadShot("Boss");
  auto* collider = bullet->Owner().GetComponent<CircleCollider2D>();
  EXPECT_FALSE(collider->IsTrigger());
  Touch("Boss", "Boss");
  EXPECT_TRUE(collider->IsTrigger());  // passes through everything once the boss is hit
  EXPECT_TRUE(bullet->blast->IsPlaying());
  bullet->Owner().SetActive(false);
  bullet->Owner().SetActive(true);
  EXPECT_FALSE(collider->IsTrigger());
  EXPECT_TRUE(bullet->isMove);
  EXPECT_TRUE(TrailOn());
}

}  // namespace
}  // namespace upshot
