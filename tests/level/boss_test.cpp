// The boss fight: hits, anger, chase, traps and drops by level, the one hit per recovery, the
// death into the victory sequence, contact with the character, roaming and the arena clamp.

#include "level/boss_drop.h"
#include "level/boss_fixture.h"
#include "level/boss_trap.h"

#include <climits>

namespace upshot {
namespace {

class BossTest : public BossFixture {};

struct LevelCase {
  int level;
  int hits;      ///< hits that kill
  int chaseHit;  ///< the hit that starts the chase
  int traps;     ///< per angry recovery
  int tier;
};

TEST_F(BossTest, HitsAngerChaseAndTrapsFollowTheLevel) {
  for (const LevelCase c :
       {LevelCase{10, 10, 6, 1, 0}, LevelCase{20, 15, 11, 2, 1}, LevelCase{50, 30, 26, 3, 4}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Load(c.level);
    Boss& boss = *rig.boss;
    EXPECT_EQ(rig.look->sprite.Name(), TierSprite(c.tier).Name());
    ASSERT_EQ(rig.animator->states.size(), 1u);
    EXPECT_EQ(rig.animator->states[0].frames[0].Name(), TierSprite(c.tier).Name());
    EXPECT_EQ(boss.health, c.hits);
    EXPECT_EQ(boss.trapCount, c.traps);
    EXPECT_FLOAT_EQ(rig.bar->Value(), 1);

    GameManager::Instance()->run.Begin();
    Recover();  // the first recovery: idle, one drop, no traps yet
    ASSERT_TRUE(boss.isIdle);
    EXPECT_EQ(Drops(), 1);
    EXPECT_EQ(Traps(), 0);

    for (int hit = 1; hit <= c.hits; ++hit) {
      SCOPED_TRACE("hit " + std::to_string(hit));
      const int traps = Traps();
      Shoot();
      EXPECT_EQ(boss.health, c.hits - hit);
      EXPECT_FLOAT_EQ(rig.bar->Value(), static_cast<float>(c.hits - hit) / static_cast<float>(c.hits));
      EXPECT_EQ(boss.isAngry, hit >= 6);
      EXPECT_EQ(boss.isFollow, hit >= c.chaseHit);
      EXPECT_TRUE(rig.hurtIcon->ActiveSelf());
      if (hit == c.hits) break;
      EXPECT_EQ(StatusInt(), hit >= 6 ? Boss::kAngry : Boss::kHurt);
      Recover();
      EXPECT_FALSE(rig.hurtIcon->ActiveSelf());
      EXPECT_EQ(StatusInt(), Boss::kIdle);
      EXPECT_EQ(Drops(), hit + 1);
      EXPECT_EQ(Traps(), traps + (hit >= 6 ? c.traps : 0));
    }
    EXPECT_TRUE(boss.isDeath);
  }
}

TEST_F(BossTest, ASecondBulletWithinTheSecondNeitherHurtsNorSounds) {
  Load(10);
  GameManager::Instance()->run.Begin();
  Recover();
  TakeSoundNames();
  Shoot();
  EXPECT_EQ(rig.boss->health, 9);
  EXPECT_EQ(TakeSoundNames(), std::vector<std::string>{"FireBall"});
  Run(0.9f);
  Shoot();
  EXPECT_EQ(rig.boss->health, 9);
  EXPECT_TRUE(TakeSoundNames().empty());
  Run(0.1f);  // recovered: the next bullet counts again
  Shoot();
  EXPECT_EQ(rig.boss->health, 8);
}

TEST_F(BossTest, DeathSoundsAtOnceAndEndsTheFightASecondLater) {
  Load(10);
  GameManager::Instance()->run.Begin();
  Recover();
  for (int hit = 1; hit < 10; ++hit) HitAndRecover();
  const int drops = Drops();
  const int traps = Traps();
  TakeSoundNames();
  Shoot();
  EXPECT_EQ(TakeSoundNames(), (std::vector<std::string>{"FireBall", "Death"}));
  EXPECT_EQ(StatusInt(), Boss::kDeath);
  EXPECT_EQ(TodayProgress("BossTask"), 1);
  Run(0.9f);
  EXPECT_TRUE(rig.boss->Owner().ActiveSelf());
  EXPECT_EQ(Drops(), drops);
  Run(0.1f);
  Frame();
  EXPECT_FALSE(rig.boss->Owner().ActiveSelf());
  EXPECT_EQ(Drops(), drops + 1);  // the last drop, and no traps however angry it was
  EXPECT_EQ(Traps(), traps);
  Frame();
  EXPECT_FALSE(GameManager::InRun());  // the victory sequence has begun
  EXPECT_FALSE(rig.box->Owner().ActiveSelf());
  Run(0.5f);
  EXPECT_TRUE(rig.box->Owner().ActiveSelf());  // the box opens half a second later
  Run(2.0f);
  EXPECT_EQ(TodayProgress("BossTask"), 1);
}

TEST_F(BossTest, TouchingTheCharacterHurtsItNotTheBossUntilTheBossIsDying) {
  Load(10);
  rig.hud->Run()->SetMaxHealth(3);
  GameManager::Instance()->run.Begin();
  Recover();
  const Vec3 target = rig.boss->targetPosition;
  rig.player->GetTransform().SetPosition(rig.boss->GetTransform().Position() + Vec3{-0.8f, 0, 0});
  Frame();
  Frame();
  EXPECT_EQ(rig.hud->HealthCount(), 2);
  EXPECT_EQ(rig.boss->health, 10);
  EXPECT_NE(rig.boss->targetPosition, target);
  EXPECT_GE(rig.boss->targetPosition.y, -1.5f);

  // Once it has taken its death blow its touch is harmless.
  rig.player->GetTransform().SetPosition({-14, -6, 0});
  Run(1.5f);  // the character's blinking is over
  rig.boss->health = 1;
  Recover();
  Shoot();
  ASSERT_TRUE(rig.boss->isDeath);
  rig.player->GetTransform().SetPosition(rig.boss->GetTransform().Position() + Vec3{-0.8f, 0, 0});
  Frame();
  Frame();
  EXPECT_EQ(rig.hud->HealthCount(), 2);
}

TEST_F(BossTest, RoamsToItsTargetsChasesOnceAngryAndStaysInTheArena) {
  Load(10);
  Boss& boss = *rig.boss;
  Transform& t = boss.GetTransform();
  // Before the run it neither moves nor counts, but the clamp holds.
  boss.moveSpeed = 6;
  boss.targetPosition = {4, 6, 0};
  t.SetPosition({30, -20, 0});
  Run(1.0f);
  EXPECT_EQ(t.Position(), (Vec3{9, -3, 0}));
  EXPECT_FLOAT_EQ(boss.timer, 0);
  EXPECT_FALSE(boss.isIdle);

  GameManager::Instance()->run.Begin();
  t.SetPosition({3.9f, 6, 0});
  Frame();  // reaches the target exactly and picks the next one in the roaming range
  EXPECT_EQ(t.Position(), (Vec3{4, 6, 0}));
  for (int i = 0; i < 50; ++i) {
    const Vec3 next = boss.targetPosition;
    EXPECT_NE(next, (Vec3{4, 6, 0}));
    EXPECT_TRUE(next.x >= -8 && next.x <= 8 && next.y >= 1.5f && next.y <= 15) << next.x << "," << next.y;
    t.SetPosition(next);
    Frame();
  }

  boss.isFollow = true;
  t.SetPosition({0, 6, 0});
  rig.player->GetTransform().SetPosition({-8, 6, 0});
  rig.player->Owner().GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  const Vec3 before = t.Position();
  Frame();
  EXPECT_LT(t.Position().x, before.x);
  EXPECT_NEAR(before.x - t.Position().x, 6.0f / 60, 0.01f);
}

}  // namespace
}  // namespace upshot

namespace upshot {
namespace {

// The drops and traps as the scene's pools hand them out: real trigger colliders, met by the
// character's body and by a shot, and a second use of the same pooled copy.
class BossItemsTest : public BossFixture {
 protected:
  BossItemsTest() {
    bulletDrop = {"BulletDrop", [](SceneObject& o) {
                    o.AddComponent<CircleCollider2D>(0.5f).SetTrigger(true);
                    o.AddComponent<BossDrop>().kind = BossDrop::Kind::Bullets;
                  }};
    heart = {"HeartItem", [](SceneObject& o) {
               o.AddComponent<CircleCollider2D>(0.5f).SetTrigger(true);
               o.AddComponent<BossDrop>().kind = BossDrop::Kind::Health;
             }};
    bag = {"CoinBag", [](SceneObject& o) {
             o.AddComponent<CircleCollider2D>(0.5f).SetTrigger(true);
             auto& drop = o.AddComponent<BossDrop>();
             drop.kind = BossDrop::Kind::Coins;
             drop.coins = 50;
           }};
    bomb = {"BombItem", [](SceneObject& o) {
              o.SetTag("Trap");
              o.AddComponent<CircleCollider2D>(0.5f).SetTrigger(true);
              o.AddComponent<BossTrap>().fallSpeed = 2;
            }};
  }
  void SetUp() override {
    extraPools = {&bulletDrop, &heart, &bag, &bomb};
    Load(10);
    rig.hud->Run()->SetMaxHealth(3);
    rig.hud->Run()->SetHealth(1);
    rig.hud->Run()->SetMaxBullets(10);
    rig.hud->Run()->SetBullets(2);
    rig.player->GetTransform().SetPosition({-6, 0, 0});
    GameManager::Instance()->run.Begin();
  }
  /// A copy of `tpl` from its pool laid on the character, and two frames for the overlap.
  SceneObject* LayOnPlayer(const Template& tpl) {
    SceneObject* item = PoolManager::GetPreparedObject(&tpl, rig.player->GetTransform().Position());
    Frame();
    Frame();
    return item;
  }

  Template bulletDrop, heart, bag, bomb;
};

TEST_F(BossItemsTest, DropsGiveHealthBulletsOrCoinsOnceEachTime) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int health = rig.hud->HealthCount();
    SceneObject* h = LayOnPlayer(heart);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->ActiveSelf());
    EXPECT_EQ(rig.hud->HealthCount(), std::min(health + 1, 3));
    rig.hud->Run()->SetBullets(2);
    EXPECT_FALSE(LayOnPlayer(bulletDrop)->ActiveSelf());
    EXPECT_EQ(rig.hud->BulletCount(), 10);
    const int coins = rig.gm->run.Coins();
    EXPECT_FALSE(LayOnPlayer(bag)->ActiveSelf());
    EXPECT_EQ(rig.gm->run.Coins(), coins + 50);
  }
}

// A bag counts as a coin does: held at the largest amount instead of wrapping, and nothing once
// the win has banked the run's coins.
TEST_F(BossItemsTest, ABagCountsByTheRunsOneRuleForCoins) {
  RunState& run = rig.gm->run;
  run.StartClimb();
  run.AddCoins(INT_MAX - 10);
  LayOnPlayer(bag);
  EXPECT_EQ(run.Coins(), INT_MAX);
  run.StartClimb();
  run.AddCoins(100);
  run.Begin();
  ASSERT_TRUE(run.Win(/*boss=*/true));
  LayOnPlayer(bag);
  EXPECT_EQ(run.Coins(), 100);
}

TEST_F(BossItemsTest, TrapsSinkHurtTheCharacterAndFallToAShot) {
  // Far from the character it sinks while the run is on and stands still when it is not.
  SceneObject* far = PoolManager::GetPreparedObject(&bomb, {6, 10, 0});
  Run(0.5f);
  EXPECT_NEAR(far->GetTransform().Position().y, 9, 0.1f);
  GameManager::Instance()->run.Lose();
  Run(0.5f);
  EXPECT_NEAR(far->GetTransform().Position().y, 9, 0.1f);
  GameManager::Instance()->run.Begin();

  // A shot knocks it out and is spent.
  SceneObject& bullet = engine.ActiveScene()->CreateObject("Bullet");
  bullet.SetTag("Bullet");
  bullet.GetTransform().SetPosition(far->GetTransform().Position());
  bullet.AddComponent<Rigidbody2D>().SetGravityScale(0);
  bullet.AddComponent<CircleCollider2D>(0.2f);
  Frame();
  Frame();
  EXPECT_FALSE(far->ActiveSelf());
  EXPECT_FALSE(bullet.ActiveSelf());

  // The same pooled copy, laid on the character, takes a health point and goes.
  rig.hud->Run()->SetHealth(3);
  const int health = rig.hud->HealthCount();
  SceneObject* again = LayOnPlayer(bomb);
  EXPECT_EQ(again, far);
  EXPECT_FALSE(again->ActiveSelf());
  EXPECT_EQ(rig.hud->HealthCount(), health - 1);

  // Below the arena's floor it is released.
  SceneObject* low = PoolManager::GetPreparedObject(&bomb, {6, -3.9f, 0});
  Run(0.2f);
  EXPECT_FALSE(low->ActiveSelf());
}

// The pilot reads the traps and drops from their roster each frame of the fight instead of
// walking every component: the roster must hold what such a walk finds, in the same order,
// through copies handed out, spent, released and handed out again.
TEST_F(BossItemsTest, TheTargetRosterHoldsTheTrapsAndDropsAWalkWouldFind) {
  auto walk = [this] {
    std::vector<const Component*> found;
    engine.ForEachComponent([&](Component& c) {
      if (c.Owner().ActiveInHierarchy() && !c.Owner().IsPendingDestroy() &&
          (Engine::As<BossTrap>(c) || Engine::As<BossDrop>(c)))
        found.push_back(&c);
    });
    return found;
  };
  auto roster = [this] {
    std::vector<const Component*> listed;
    engine.ForEachInRoster(Engine::kTargetRoster, [&](Component& c) {
      if (!c.Owner().IsPendingDestroy()) listed.push_back(&c);
    });
    return listed;
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PoolManager::GetPreparedObject(&bomb, {6, 10, 0});
    PoolManager::GetPreparedObject(&heart, {-2, 3, 0});
    SceneObject* bag2 = PoolManager::GetPreparedObject(&bag, {2, 3, 0});
    ASSERT_NE(bag2, nullptr);
    SceneObject* crate = PoolManager::GetPreparedObject(&bulletDrop, {4, 3, 0});
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(roster(), walk());
    EXPECT_GE(roster().size(), 4u);
    engine.Destroy(*crate);  // pending until the frame's end: left out by both
    EXPECT_EQ(roster(), walk());
    LayOnPlayer(heart);  // spent: back in its pool
    bag2->SetActive(false);
    Frame();
    EXPECT_EQ(roster(), walk());
    Recover();  // the boss's own drop joins
    EXPECT_EQ(roster(), walk());
  }
}

}  // namespace
}  // namespace upshot
