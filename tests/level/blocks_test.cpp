// The blocks: plain, gold, box, gear and steel, as their contacts find them.

#include "foundation/store_keys.h"
#include "level/box.h"
#include "level/gear.h"
#include "level/gold.h"
#include "level/level_support.h"
#include "level/obstacle.h"
#include "level/steel.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "level_fixture.h"

namespace upshot {
namespace {

// Blocks get this object's address as their coinTemplate, and the copy counts look coins up by the
// same object, so it must also be the one handed to LoadStruck.
const Template kCoin = PlainTemplate("Coin");

class BlocksTest : public StruckFixture {
 protected:
  // The bullet is just an object with a tag. It gets no body or collider here, because the tests
  // pass contacts to the blocks by hand through Touch.
  void SetUp() override {
    LoadStruck({&kCoin});
    bullet = &Make("Bullet", "Bullet");
  }

  // Tag and position are set before the component is added, so whatever T does on being attached
  // already sees them. The default place (2, 20) is relied on below: the coin scatter and the
  // steel's rise are measured from it.
  template <class T>
  T& Block(const std::string& tag = "Obstacle", Vec3 at = {2, 20, 0}) {
    SceneObject& o = Make("Block", tag);
    o.GetTransform().SetPosition(at);
    return o.AddComponent<T>();
  }

  Ref<SceneObject> bullet;
};

// One row of the contact table: isDestroy and toucher are the input, the rest is what must be seen
// after a single contact.
struct GoldCase {
  const char* name;
  bool isDestroy;
  const char* toucher;  ///< tag of what touches the block
  bool breaks;
  bool paysBullet;  ///< sound "FireBall" and a bullet back
  int hitEffects;
  // Expected GoldTask count. It goes up for a bullet or the character even when the block stays,
  // so it does not follow `breaks`.
  int progress;
};

class GoldTest : public BlocksTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(GoldTest, ContactRules) {
  const GoldCase& c = GetParam();
  Gold& gold = Block<Gold>();
  gold.isDestroy = c.isDestroy;
  gold.hitVFX = &kHit;
  gold.blastVFX = &kBlast;
  gold.coinTemplate = &kCoin;
  SceneObject& toucher = Make("Toucher", c.toucher);

  // The contact is delivered directly, with no physics step, so its effects can be checked on the
  // next line.
  gold.OnCollisionBegin(Touch(toucher, {2.5f, 19.5f}, {0, 1}));

  // A broken block is only deactivated, which is why its rewardCount can still be read below.
  EXPECT_EQ(gold.Owner().ActiveSelf(), !c.breaks);
  EXPECT_EQ(ActiveCopies(kBlast), c.breaks ? 1 : 0);
  EXPECT_EQ(ActiveCopies(kHit), c.hitEffects);
  if (c.breaks) {
    // Only the range 3 to 7 is fixed; the block's own count then says how many coins must be out.
    // A count of 5 needs exactly five active copies.
    EXPECT_GE(gold.rewardCount, 3);
    EXPECT_LE(gold.rewardCount, 7);
    EXPECT_EQ(ActiveCopies(kCoin), gold.rewardCount);
    ForEachCopy(kCoin, [](SceneObject& coin) {
      const Vec3 p = coin.GetTransform().Position();
      EXPECT_LE(std::hypot(p.x - 2, p.y - 20), 1.0f + 1e-4f) << "scattered within a unit circle";
    });
  } else {
    EXPECT_EQ(ActiveCopies(kCoin), 0);
  }
  const auto sounds = TakeSounds();
  // Breaking the block is not enough for the sound and the bullet: the character breaks it
  // silently and is paid coins only.
  if (c.paysBullet) {
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].first, "FireBall");
    EXPECT_FLOAT_EQ(sounds[0].second, 0.5f);
  } else {
    EXPECT_TRUE(sounds.empty());
  }
  // The HUD starts with 3 bullets, so one paid back makes 4.
  EXPECT_EQ(rig.hud->BulletCount(), c.paysBullet ? 4 : 3);
  EXPECT_EQ(Progress(StoreKey::GoldTask), c.progress);
}

// The last row uses a breakable block on purpose: with a tag that does not count, even that one
// must neither break, show a hit nor add progress.
INSTANTIATE_TEST_SUITE_P(
    Contacts, GoldTest,
    ::testing::Values(GoldCase{"BreakableByBullet", true, "Bullet", true, true, 0, 1},
                      GoldCase{"BreakableByPlayer", true, "Player", true, false, 0, 1},
                      GoldCase{"UnbreakableByBullet", false, "Bullet", false, false, 1, 1},
                      GoldCase{"UnbreakableByPlayer", false, "Player", false, false, 1, 1},
                      GoldCase{"OtherTag", true, "Obstacle", false, false, 0, 0}),
    [](const ::testing::TestParamInfo<GoldCase>& p) { return std::string(p.param.name); });

TEST_F(BlocksTest, UnbreakableGoldCountsEveryContact) {
  Gold& gold = Block<Gold>();
  gold.hitVFX = &kHit;
  for (int i = 0; i < 3; ++i) gold.OnCollisionBegin(Touch(*bullet));
  EXPECT_EQ(Progress(StoreKey::GoldTask), 3);
  EXPECT_TRUE(gold.Owner().ActiveSelf());
}

TEST_F(BlocksTest, GoldDriftsTowardAMagnetAtTenUnitsPerSecond) {
  Gold& gold = Block<Gold>("Obstacle", {0, 0, 0});
  SceneObject& magnet = Make("Magnet", "Magnet");
  magnet.GetTransform().SetPosition({3, 4, 0});
  Collider2D& field = magnet.AddComponent<BoxCollider2D>();
  SceneObject& other = Make("Other", "Player");
  Collider2D& otherField = other.AddComponent<BoxCollider2D>();
  engine.Clock().SetFixedDeltaTime(0.1f);  // one physics step of 0.1 s: at most 1 unit

  gold.OnTriggerStay(otherField);
  EXPECT_EQ(gold.GetTransform().Position(), (Vec3{0, 0, 0})) << "only a magnet pulls";
  gold.OnTriggerStay(field);
  // The magnet is 5 units away, so a step of 1 unit covers a fifth of each axis: 3/5 = 0.6 and 4/5
  // = 0.8.
  EXPECT_NEAR(gold.GetTransform().Position().x, 0.6f, 1e-4f);
  EXPECT_NEAR(gold.GetTransform().Position().y, 0.8f, 1e-4f);
  // Four units remain after the first pull, so about four of these ten steps arrive and the others
  // must leave the gold where it is.
  for (int i = 0; i < 10; ++i) gold.OnTriggerStay(field);
  EXPECT_EQ(gold.GetTransform().Position(), (Vec3{3, 4, 0})) << "stops on the magnet, no overshoot";
}

// An unbreakable block shows one hit effect per contact, at the contact point, facing along the
// normal; it never goes. A breakable one goes with a blast at its own position.
TEST_F(BlocksTest, ObstacleBreaksOrShowsHits) {
  Obstacle& wall = Block<Obstacle>();
  wall.hitVFX = &kHit;
  wall.blastVFX = &kBlast;
  const Vec2 normal = Vec2{1, 1}.Normalized();
  // The character touches on i = 0 and 2, the bullet on i = 1, so both kinds of toucher must leave
  // the wall standing.
  for (int i = 0; i < 3; ++i)
    wall.OnCollisionBegin(Touch(i % 2 ? *bullet : rig.player->Owner(), {1.5f, 19}, normal));
  EXPECT_TRUE(wall.Owner().ActiveSelf());
  EXPECT_EQ(ActiveCopies(kHit), 3);
  ForEachCopy(kHit, [&](SceneObject& hit) {
    EXPECT_EQ(hit.GetTransform().Position(), (Vec3{1.5f, 19, 0}));
    const Vec3 forward = hit.GetTransform().Rotation() * Vec3::Forward();
    EXPECT_NEAR(forward.x, normal.x, 1e-4f);
    EXPECT_NEAR(forward.y, normal.y, 1e-4f);
  });

  Obstacle& brick = Block<Obstacle>("Obstacle", {-3, 12, 0});
  brick.isDestroy = true;
  brick.blastVFX = &kBlast;
  brick.OnCollisionBegin(Touch(Make("Other", "Trap")));
  EXPECT_TRUE(brick.Owner().ActiveSelf()) << "only bullets and the character count";
  brick.OnCollisionBegin(Touch(*bullet));
  EXPECT_FALSE(brick.Owner().ActiveSelf());
  ASSERT_EQ(ActiveCopies(kBlast), 1);
  ForEachCopy(kBlast, [](SceneObject& b) { EXPECT_EQ(b.GetTransform().Position(), (Vec3{-3, 12, 0})); });
}

TEST_F(BlocksTest, LookRotationPointsForwardAlongTheNormal) {
  // The first two normals are parallel to the up vector, where up gives no sideways axis to build
  // a rotation from. Straight up and down are also the normals of flat floors and ceilings, so
  // they have to work.
  for (Vec3 n : {Vec3{0, 1, 0}, Vec3{0, -1, 0}, Vec3{1, 0, 0}, Vec3{-0.6f, 0.8f, 0}}) {
    const Vec3 forward = LevelSupport::LookRotation(n, Vec3::Up()) * Vec3::Forward();
    EXPECT_NEAR(forward.x, n.x, 1e-4f);
    EXPECT_NEAR(forward.y, n.y, 1e-4f);
    EXPECT_NEAR(forward.z, 0, 1e-4f);
  }
}

// The character's body opens a box just as a bullet does: sound, blast, a buff with its tip,
// a bullet back and box-task progress.
TEST_F(BlocksTest, BoxOpensForTheCharacterToo) {
  for (SceneObject* toucher : {bullet.Get(), &rig.player->Owner()}) {
    Box& box = Block<Box>();
    box.blastVFX = &kBlast;
    // Tips shown by the previous pass are hidden again, otherwise the second box would count two.
    for (auto& tip : rig.tips) tip->SetActive(false);
    // Read anew in each pass, since the first box has already added a bullet.
    const int bullets = rig.hud->BulletCount();
    box.OnCollisionBegin(Touch(*toucher));
    EXPECT_FALSE(box.Owner().ActiveSelf());
    EXPECT_EQ(rig.hud->BulletCount(), bullets + 1);
    int tipsShown = 0;
    for (auto& tip : rig.tips) tipsShown += tip->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(tipsShown, 1);
    const auto sounds = TakeSounds();
    // Only the first sound is pinned, which leaves room for the drawn buff to play its own after
    // it.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), (std::pair<std::string, float>{"Box", 0.5f}));
  }
  EXPECT_EQ(Progress(StoreKey::BoxTask), 2);
  EXPECT_EQ(ActiveCopies(kBlast), 2);

  Box& box = Block<Box>();
  box.OnCollisionBegin(Touch(Make("Wall", "Obstacle")));
  EXPECT_TRUE(box.Owner().ActiveSelf());
}

TEST_F(BlocksTest, GearTurnsAtTheEdgesAndOffBlocks) {
  struct Case {
    float startX;
    float expected;  ///< direction x after one frame
  };
  for (Case c : {Case{9.5f, -1}, Case{-9.5f, 1}}) {
    Gear& gear = Block<Gear>("Trap", {c.startX, 5, 0});
    // Speed and direction are set after Block returns, because a gear draws a random direction
    // when it is handed out and would overwrite an earlier one.
    gear.moveSpeed = 1;
    gear.moveDirection = {-c.expected, 0, 0};  // heading out of the field
    Frame();
    EXPECT_EQ(gear.moveDirection, (Vec3{c.expected, 0, 0})) << "from x " << c.startX;
  }
  // It travels on its own body, as the gears of a level do.
  SceneObject& traveller = Make("Gear", "Trap");
  traveller.GetTransform().SetPosition({0, 5, 0});
  auto& body = traveller.AddComponent<Rigidbody2D>(BodyType::Dynamic);
  // Without gravity or spin, nothing but the gear's own motion can change its path, so y must
  // still be 5 at the end.
  body.SetGravityScale(0);
  body.SetConstraints(Constraints::FreezeRotation);
  traveller.AddComponent<CircleCollider2D>(0.5f);
  Gear& gear = traveller.AddComponent<Gear>();
  gear.moveSpeed = 6;
  gear.moveDirection = {1, 0, 0};
  Run(1);
  EXPECT_EQ(gear.moveDirection, (Vec3{1, 0, 0})) << "no turn between the edges";
  // 6 units per second for 1 s from x = 0 gives 6, well short of the 9.5 at which the gears above
  // turned. The wide tolerance allows for the length of a step.
  EXPECT_NEAR(gear.GetTransform().Position().x, 6, 0.2f);
  EXPECT_NEAR(gear.GetTransform().Position().y, 5, 1e-4f);
  EXPECT_NEAR(body.Velocity().x, 6, 1e-4f) << "moved by its velocity";
  gear.OnCollisionBegin(Touch(Make("Block", "Obstacle")));
  EXPECT_EQ(gear.moveDirection, (Vec3{-1, 0, 0}));
  gear.OnCollisionBegin(Touch(Make("Thing", "Untagged")));
  EXPECT_EQ(gear.moveDirection, (Vec3{-1, 0, 0}));
}

TEST_F(BlocksTest, GearDrawsADirectionWhenHandedOut) {
  std::set<float> seen;
  // With two equally likely directions, twenty draws would miss one of them about once in 500,000
  // runs.
  for (int i = 0; i < 20; ++i) {
    Gear& gear = Block<Gear>("Trap");
    seen.insert(gear.moveDirection.x);
  }
  EXPECT_EQ(seen, (std::set<float>{-1, 1}));
}

// The character is hurt and the gear goes on; only a bullet breaks it, dropping one coin.
TEST_F(BlocksTest, GearHurtsTheCharacterAndBreaksOnlyToABullet) {
  Gear& gear = Block<Gear>("Trap");
  gear.blastVFX = &kBlast;
  gear.coinTemplate = &kCoin;
  const int health = rig.hud->HealthCount();
  gear.OnCollisionBegin(Touch(rig.player->Owner()));
  EXPECT_TRUE(gear.Owner().ActiveSelf());
  EXPECT_EQ(rig.hud->HealthCount(), health - 1);
  EXPECT_EQ(rig.player->actionType, ActionType::Hurt);

  // The same gear is used again, so this also shows that hurting the character left it able to
  // break.
  gear.OnCollisionBegin(Touch(*bullet));
  EXPECT_FALSE(gear.Owner().ActiveSelf());
  EXPECT_EQ(ActiveCopies(kCoin), 1);
  EXPECT_EQ(ActiveCopies(kBlast), 1);
  EXPECT_EQ(rig.hud->BulletCount(), 4);
  const auto sounds = TakeSounds();
  // Sounds of both contacts are in this list, so only the last one is known to belong to the
  // bullet's hit.
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back(), (std::pair<std::string, float>{"HitSteel", 0.5f}));
}

class SteelTest : public BlocksTest {
 protected:
  // Builds a block at rest, fully frozen and without gravity, so any later movement comes from a
  // hit. The frame runs last, so that whatever the steel does on its first frame finds the body
  // and collider in place. Call it before using `body`.
  Steel& MakeSteel() {
    Steel& steel = Block<Steel>();
    body = &steel.Owner().AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetConstraints(Constraints::FreezeAll);
    steel.Owner().AddComponent<BoxCollider2D>();
    steel.hitVFX = &kHit;
    Frame();
    return steel;
  }
  Ref<Rigidbody2D> body;
};

// A hit frees the block and knocks it along the normal; it freezes 1 s after the first hit,
// even when hit again meanwhile.
TEST_F(SteelTest, KnockedAlongTheNormalThenFrozenAfterOneSecond) {
  Steel& steel = MakeSteel();
  steel.OnCollisionBegin(Touch(*bullet, {2, 19.5f}, {0, 1}));
  EXPECT_EQ(body->GetConstraints(), Constraints::None);
  // The knock is an impulse of 1 along the normal, and speed is impulse over mass: a body of mass
  // 2 would leave at 0.5.
  EXPECT_NEAR(body->Velocity().y, 1.0f / body->Mass(), 1e-4f);
  EXPECT_EQ(ActiveCopies(kHit), 1);
  const auto sounds = TakeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0], (std::pair<std::string, float>{"Steel", 0.5f}));

  Run(0.5f);
  // The second hit comes at 0.5 s. The checks at 0.95 s (free) and 1.05 s (frozen) bracket the
  // first hit's second; a timer restarted here would freeze the block only at 1.5 s.
  steel.OnCollisionBegin(Touch(*bullet, {2, 19.5f}, {1, 0}));
  Run(0.45f);
  EXPECT_EQ(body->GetConstraints(), Constraints::None);
  Run(0.1f);
  EXPECT_EQ(body->GetConstraints(), Constraints::FreezeAll) << "the first hit's freeze";
  EXPECT_GT(steel.GetTransform().Position().y, 20) << "it moved while free";
}

TEST_F(SteelTest, CharacterMovesItSilently) {
  Steel& steel = MakeSteel();
  // The normal points left, so the push must give a negative x speed. Unlike a bullet, the
  // character leaves no hit effect and no sound.
  steel.OnCollisionBegin(Touch(rig.player->Owner(), {2, 19.5f}, {-1, 0}));
  EXPECT_EQ(body->GetConstraints(), Constraints::None);
  EXPECT_LT(body->Velocity().x, 0);
  EXPECT_EQ(ActiveCopies(kHit), 0);
  EXPECT_TRUE(TakeSounds().empty());
  steel.OnCollisionBegin(Touch(Make("Wall", "Obstacle")));  // no effect from others
}

}  // namespace
}  // namespace upshot
