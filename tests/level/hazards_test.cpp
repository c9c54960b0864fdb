// The hazards and bouncers: bat, baffle, spring and nova.

#include "level/baffle.h"
#include "level/bat.h"
#include "level/nova.h"
#include "level/spring.h"
#include "run/player_projectile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "level_fixture.h"

namespace upshot {
namespace {

class HazardsTest : public StruckFixture {
 protected:
  void SetUp() override { LoadStruck(); }

  template <class T>
  T& Thing(const std::string& name, const std::string& tag, Vec3 at = {}) {
    SceneObject& o = Make(name, tag);
    o.GetTransform().SetPosition(at);
    return o.AddComponent<T>();
  }
  void PlacePlayer(Vec3 at) {
    rig.player->GetTransform().SetPosition(at);
    rig.playerBody->SetVelocity({});
  }
};

// The bat wakes only below its squared-distance threshold, starts chasing on the next frame and
// faces the character (scale 1 when the character is at or left of it).
TEST_F(HazardsTest, BatWakesBelowItsRadiusAndFacesTheCharacter) {
  PlacePlayer({0, 0, 0});
  Bat& bat = Thing<Bat>("Bat", "Trap", {3, 4, 0});  // squared distance 25
  bat.speed = 1;
  bat.radius = 25;
  Run(0.5f);
  EXPECT_FALSE(bat.isFollow) << "a squared distance equal to the radius does not wake it";
  EXPECT_EQ(bat.GetTransform().Position(), (Vec3{3, 4, 0}));

  bat.radius = 25.5f;
  Frame();
  EXPECT_TRUE(bat.isFollow);
  EXPECT_EQ(bat.GetTransform().Position(), (Vec3{3, 4, 0})) << "the chase starts on the next frame";
  Frame(0.5f);
  const Vec3 p = bat.GetTransform().Position();
  EXPECT_NEAR(std::hypot(p.x, p.y), 4.5f, 1e-3f) << "half a unit closer at speed 1";
  EXPECT_EQ(bat.GetTransform().LocalScale(), (Vec3{1, 1, 1})) << "character to the left";

  PlacePlayer({20, 4, 0});
  Frame();
  EXPECT_EQ(bat.GetTransform().LocalScale(), (Vec3{-1, 1, 1})) << "character to the right";
  PlacePlayer({bat.GetTransform().Position().x, -10, 0});
  Frame();
  EXPECT_EQ(bat.GetTransform().LocalScale(), (Vec3{1, 1, 1})) << "straight below";
}

// However often the pool hands the bat out again, it wakes at the same distance.
TEST_F(HazardsTest, EveryActivationOfABatStartsFromTheConfiguredRadius) {
  PlacePlayer({0, 100, 0});
  Bat& bat = Thing<Bat>("Bat", "Trap");
  const float first = bat.radius;
  for (int use = 0; use < 3; ++use) {
    bat.isFollow = true;
    bat.GetTransform().SetLocalScale({-1, 1, 1});
    bat.Owner().SetActive(false);
    bat.Owner().SetActive(true);
    EXPECT_FALSE(bat.isFollow);
    EXPECT_EQ(bat.GetTransform().LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(bat.radius, first) << "use " << use;
  }
}

// Touching the character hurts it and the bat lives on; a bullet kills it and is spent.
TEST_F(HazardsTest, BatDiesOnlyToABulletWhichItUsesUp) {
  Bat& bat = Thing<Bat>("Bat", "Trap", {1, 2, 0});
  bat.blastVFX = &kBlast;
  const int health = rig.hud->HealthCount();
  bat.OnTriggerBegin(*rig.playerCollider);
  EXPECT_TRUE(bat.Owner().ActiveSelf());
  EXPECT_EQ(rig.hud->HealthCount(), health - 1);

  SceneObject& wall = Make("Wall", "Obstacle");
  bat.OnTriggerBegin(wall.AddComponent<BoxCollider2D>());
  EXPECT_TRUE(bat.Owner().ActiveSelf());

  SceneObject& bullet = Make("Bullet", "Bullet");
  bat.OnTriggerBegin(bullet.AddComponent<BoxCollider2D>());
  EXPECT_FALSE(bat.Owner().ActiveSelf());
  EXPECT_FALSE(bullet.ActiveSelf());
  EXPECT_EQ(rig.hud->BulletCount(), 4);
  ASSERT_EQ(ActiveCopies(kBlast), 1);
  ForEachCopy(kBlast, [](SceneObject& b) { EXPECT_EQ(b.GetTransform().Position(), (Vec3{1, 2, 0})); });
  const auto sounds = TakeSounds();
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back(), (std::pair<std::string, float>{"Bat", 1.0f}));
}

// A spring hit by anything that counts throws the character up by 15, wherever it is.
TEST_F(HazardsTest, SpringThrowsTheCharacterEvenWhenShot) {
  for (const char* toucher : {"Bullet", "Player"}) {
    PlacePlayer({-6, 40, 0});
    rig.playerBody->SetVelocity({2, -7});
    Spring& spring = Thing<Spring>("Spring", "Obstacle", {5, 10, 0});
    spring.hitVFX = &kHit;
    spring.blastVFX = &kBlast;
    const int bullets = rig.hud->BulletCount();
    SceneObject& other = std::string(toucher) == "Player" ? rig.player->Owner() : Make("Bullet", "Bullet");
    spring.OnCollisionBegin(Touch(other));
    EXPECT_FALSE(spring.Owner().ActiveSelf());
    EXPECT_NEAR(rig.playerBody->Velocity().x, 2, 1e-4f) << toucher;
    EXPECT_NEAR(rig.playerBody->Velocity().y, 15 / rig.playerBody->Mass(), 1e-4f) << toucher;
    EXPECT_EQ(rig.hud->BulletCount(), bullets + 1);
    const auto sounds = TakeSounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), (std::pair<std::string, float>{"Up", 0.5f}));
  }
  EXPECT_EQ(ActiveCopies(kHit), 2);
  EXPECT_EQ(ActiveCopies(kBlast), 2);

  Spring& spring = Thing<Spring>("Spring", "Obstacle");
  spring.OnCollisionBegin(Touch(Make("Gear", "Trap")));
  EXPECT_TRUE(spring.Owner().ActiveSelf());
}

TEST(BaffleReflect, MirrorsAboutTheNormal) {
  struct Case {
    Vec2 heading, normal, expected;
  };
  const float h = std::sqrt(0.5f);
  for (Case c : {Case{{1, 0}, {1, 0}, {-1, 0}},      // head-on
                 Case{{1, 0}, {h, h}, {0, -1}},      // a 45-degree face
                 Case{{h, h}, {0, 2}, {h, -h}},      // a ceiling, normal of any length
                 Case{{-1, 0}, {1, 0}, {-1, 0}}}) {  // already leaving: unchanged
    const Vec2 r = Baffle::Reflect(c.heading, c.normal);
    EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
  }
}

// The bullet keeps flying after a baffle, on the mirrored heading.
TEST_F(HazardsTest, BaffleDeflectsTheBullet) {
  Baffle& baffle = Thing<Baffle>("Baffle", "Obstacle", {5, 0, 0});
  SceneObject& bulletObj = Make("Bullet", "Bullet");
  PlayerProjectile& bullet = bulletObj.AddComponent<PlayerProjectile>();
  bullet.moveSpeed = 10;
  bulletObj.GetTransform().SetRotation(Quat::FromAngleZ(45));  // heading up and right
  bullet.isMove = false;                                       // as the bullet's own hook leaves it

  baffle.OnCollisionBegin(Touch(bulletObj, {4.5f, 0}, {1, 0}));  // a face turned toward -x
  EXPECT_TRUE(bullet.isMove);
  const Vec3 heading = bulletObj.GetTransform().Rotation() * bullet.moveDirection;
  EXPECT_NEAR(heading.x, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(heading.y, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(heading.z, 0, 1e-5f);
  const auto sounds = TakeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0], (std::pair<std::string, float>{"Steel", 0.5f}));

  const Vec3 before = bulletObj.GetTransform().Position();
  Frame(0.1f);
  const Vec3 moved = bulletObj.GetTransform().Position() - before;
  EXPECT_LT(moved.x, 0);
  EXPECT_GT(moved.y, 0);

  SceneObject& player = rig.player->Owner();
  baffle.OnCollisionBegin(Touch(player, {4.5f, 0}, {1, 0}));
  EXPECT_TRUE(TakeSounds().empty()) << "only bullets glance off";
}

// The nova grows from nothing and sweeps blocks and traps away, but not walls or other tags.
TEST_F(HazardsTest, NovaGrowsAndSweepsBlocksButNotWalls) {
  Nova& nova = Thing<Nova>("Nova", "Untagged");
  EXPECT_EQ(nova.GetTransform().LocalScale(), (Vec3{0, 0, 0}));
  Run(0.6f);
  EXPECT_EQ(nova.GetTransform().LocalScale(), (Vec3{1, 1, 1}));

  struct Case {
    const char* name;
    const char* tag;
    bool removed;
  };
  for (Case c :
       {Case{"Block", "Obstacle", true}, Case{"Gear", "Trap", true}, Case{"LeftWall", "Obstacle", false},
        Case{"WallTrap", "Trap", false}, Case{"Coin", "Untagged", false}, Case{"Player", "Player", false}}) {
    SceneObject& other = Make(c.name, c.tag);
    nova.OnCollisionBegin(Touch(other));
    EXPECT_EQ(other.ActiveSelf(), !c.removed) << c.name;
  }
  EXPECT_TRUE(TakeSounds().empty());
}

}  // namespace
}  // namespace upshot
