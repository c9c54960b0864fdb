// The two ends of a level: the rising magma and the finish line.

#include "level/obstacle_manager.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/particle_system.h"
#include "run/finish_line.h"
#include "run/magma.h"
#include "run/run_fixture.h"

#include <gtest/gtest.h>

namespace upshot {
namespace {

class MagmaTest : public RunFixture {
 protected:
  void LoadMagma() {
    LoadRun([this](Scene& scene) {
      SceneObject& m = scene.CreateObject("Magma");
      magma = &m.AddComponent<Magma>();
      magma->verticalSpeed = 1;
      magma->horizontalSpeed = 10;
      magma->magmaSprite = &scene.CreateObject("Lava", &m);
    });
  }
  /// An object with a collider that the magma's trigger step can be handed.
  Collider2D& Thing(const std::string& name, const std::string& tag) {
    SceneObject& o = engine.ActiveScene()->CreateObject(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition({0, 50, 0});
    return o.AddComponent<BoxCollider2D>();
  }
  float Height() { return magma->GetTransform().Position().y; }

  Ref<Magma> magma;
};

TEST_F(MagmaTest, RisesOnlyDuringARunAndSlowsWithTheGame) {
  LoadMagma();
  Run(1);
  EXPECT_NEAR(Height(), 0, 1e-4f);
  StartRun();
  const float start = Height();
  Run(1);
  EXPECT_NEAR(Height() - start, 1, 0.05f);
  engine.Clock().SetTimeScale(0.1f);
  Frames(60);  // one real second
  EXPECT_NEAR(Height() - start, 1.1f, 0.06f);
}

TEST_F(MagmaTest, SwallowsObstaclesAndTrapsButNotWalls) {
  struct Case {
    const char* name;
    const char* tag;
    bool running, swallowed;
  };
  const Case cases[] = {
      {"Block", "Obstacle", true, true},     {"Gear", "Trap", true, true},
      {"LeftWall", "Obstacle", true, false}, {"Coin", "Untagged", true, false},
      {"Block", "Obstacle", false, false},  // before the first jump it reacts to nothing
  };
  LoadMagma();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.tag << (c.running ? " running" : " waiting"));
    if (c.running)
      GameManager::Instance()->run.Begin();
    else
      GameManager::Instance()->run.Lose();
    Collider2D& thing = Thing(c.name, c.tag);
    magma->OnTriggerBegin(thing);
    EXPECT_EQ(thing.Owner().ActiveSelf(), !c.swallowed);
  }
}

// The jump back is two whole tiles and keeps the height the scene gave the picture.
TEST_F(MagmaTest, ThePictureScrollsLeftAndJumpsBackByWholeTiles) {
  LoadRun([this](Scene& scene) {
    SceneObject& m = scene.CreateObject("Magma");
    magma = &m.AddComponent<Magma>();
    magma->horizontalSpeed = 10;
    magma->magmaSprite = &scene.CreateObject("Lava", &m);
    magma->magmaSprite->GetTransform().SetLocalPosition({0, 0.6f, 0});
  });
  Transform& lava = magma->magmaSprite->GetTransform();
  lava.SetLocalPosition({-19.95f, 0.6f, 0});
  Frame(0.004f);  // 10 units a second: to -19.99, short of two tiles
  EXPECT_NEAR(lava.LocalPosition().x, -19.99f, 1e-4f);
  Frame(0.002f);  // to -20.01: two tiles on, the picture is back 0.01 past where it started
  EXPECT_NEAR(lava.LocalPosition().x, -0.01f, 1e-4f);
  EXPECT_FLOAT_EQ(lava.LocalPosition().y, 0.6f);
}

TEST_F(MagmaTest, SpeedFromTheLevelAndBackToTheStart) {
  LoadMagma();
  GameManager::Instance()->run.SetLevel(5);
  magma->ChangeSpeed();
  EXPECT_FLOAT_EQ(magma->verticalSpeed, 0.2f);
  magma->GetTransform().SetPosition({0, 30, 0});
  magma->SetInitPosition();
  EXPECT_EQ(magma->GetTransform().LocalPosition(), (Vec3{0, -4.5f, 0}));
}

TEST_F(MagmaTest, TouchingTheFinishLineClearsTheLevelAndWins) {
  Ref<FinishLine> finish;
  Ref<ParticleSystem> burst;
  LoadRun([&](Scene& scene) {
    SceneObject& line = scene.CreateObject("FinishLine");
    finish = &line.AddComponent<FinishLine>();
    burst = &scene.CreateObject("Burst", &line).AddComponent<ParticleSystem>();
    finish->blastList = {burst, Ref<ParticleSystem>()};  // an empty entry is skipped
    scene.CreateObject("ObstacleManager").AddComponent<ObstacleManager>();
  });
  StartRun();
  SceneObject& block = engine.ActiveScene()->CreateObject("Block");
  ObstacleManager::Instance()->tempList.emplace_back(&block);
  Collider2D& body = rig.player->Owner().AddComponent<BoxCollider2D>();

  finish->OnTriggerBegin(Thing("Coin", "Untagged"));
  EXPECT_TRUE(block.ActiveSelf());  // only the character wins
  finish->OnTriggerBegin(body);
  EXPECT_FALSE(block.ActiveSelf());
  EXPECT_TRUE(ObstacleManager::Instance()->tempList.empty());
  EXPECT_TRUE(burst->IsPlaying());
  Frame();
  EXPECT_FALSE(GameManager::InRun());
}

}  // namespace
}  // namespace upshot
