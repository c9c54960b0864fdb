// The physics adapter: bodies follow and drive their transforms, contacts and triggers reach
// the right components with the right normals, layers filter, constraints hold, and the step
// length decides the step count.

#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace upshot {
namespace {

/// Records the contact and trigger hooks it receives.
struct ContactLog : Component {
  // One contact as the hook saw it. The name is copied into a string, so the record stays readable
  // after the other object is switched off or destroyed.
  struct Hit {
    std::string other;
    // Not owned, and compared by address only; a test that destroys the other object must not
    // follow it.
    const Collider2D* otherCollider;
    Vec2 point, normal, relativeVelocity;
  };
  std::vector<Hit> hits;
  std::vector<std::string> triggers;  ///< "begin:<other object>" or "stay:<other object>"

  void OnCollisionBegin(const Collision& c) override {
    hits.push_back({c.other->Name(), c.otherCollider, c.point, c.normal, c.relativeVelocity});
  }
  void OnTriggerBegin(Collider2D& other) override { triggers.push_back("begin:" + other.Owner().Name()); }
  void OnTriggerStay(Collider2D& other) override { triggers.push_back("stay:" + other.Owner().Name()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    // The scene builder is empty because each test makes its own objects. Registration has to come
    // before the load, and the load before Make, which needs an active scene.
    engine.RegisterScene("Main", [](Scene&) {});
    engine.LoadScene("Main");
  }

  PhysicsWorld& Physics() { return engine.Physics(); }

  SceneObject& Make(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
    SceneObject& o = engine.ActiveScene()->CreateObject(name, parent);
    o.GetTransform().SetPosition(position);
    return o;
  }
  /// A dynamic ball of radius 0.5.
  SceneObject& Ball(const std::string& name, Vec3 position) {
    SceneObject& o = Make(name, position);
    o.AddComponent<Rigidbody2D>();
    o.AddComponent<CircleCollider2D>(0.5f);
    return o;
  }
  /// A static box (no body), 4 wide and 1 high unless told.
  SceneObject& Ground(const std::string& name, Vec3 position, Vec2 size = {4, 1}) {
    SceneObject& o = Make(name, position);
    o.AddComponent<BoxCollider2D>(size);
    return o;
  }
  /// Runs frames of 1/60 s until exactly `n` more physics steps have run.
  void Steps(uint64_t n) {
    const uint64_t target = Physics().StepCount() + n;
    while (Physics().StepCount() < target) engine.Step(1.0f / 60);
  }
  static Vec3 At(const SceneObject& o) { return o.GetTransform().Position(); }
  /// The Box2D shape of a collider, found through its user data.
  const b2Fixture* ShapeOf(const Collider2D& collider) {
    for (const b2Body* b = Physics().Solver().GetBodyList(); b; b = b->GetNext())
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (const_cast<b2Fixture*>(f)->GetUserData().pointer == reinterpret_cast<uintptr_t>(&collider))
          return f;
    return nullptr;
  }

  Engine engine;
};

// Covers both directions of the link between body and transform: the simulation writes x and y,
// and a position set by code moves the body without touching its velocity.
TEST_F(PhysicsTest, FallingBallWritesItsTransformAndFollowsCodeMoves) {
  SceneObject& ball = Make("ball", {2, 10, 3});
  ball.AddComponent<CircleCollider2D>(0.5f);  // static until the body arrives and adopts it
  ball.AddComponent<Rigidbody2D>();
  Steps(50);  // one second of game time
  EXPECT_FLOAT_EQ(At(ball).x, 2);
  // The tolerance has to absorb the integrator. Velocity is updated before position, so 50 steps
  // fall 9.81 * 0.0004 * 1275 = 5.003 units instead of the exact 4.905, which is 0.098 apart and
  // just inside 0.1.
  EXPECT_NEAR(At(ball).y, 10 - 0.5f * 9.81f, 0.1f);
  EXPECT_FLOAT_EQ(At(ball).z, 3) << "the simulation leaves depth alone";
  EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->Velocity().y, -9.81f, 0.05f);

  // This box spans x -6 to -2, so it is out of the way of the ball at x 2 until the ball is moved
  // above it.
  Ground("ground", {-4, 0, 0});
  ball.GetTransform().SetPosition({-4, 20, 3});
  // After 51 steps of gravity the speed is about 10 units per second, so one step of 0.02 s covers
  // 0.2. A body that had lost its velocity would have moved only 0.004.
  Steps(1);
  EXPECT_FLOAT_EQ(At(ball).x, -4) << "a transform set by code teleports the body";
  EXPECT_NEAR(At(ball).y, 20 - 0.2f, 0.01f) << "and the body keeps its velocity";
  // The fall of 19 units takes about 60 steps at that starting speed, and the rest lets the ball
  // settle at the box's top of 0.5 plus its radius of 0.5.
  Steps(150);
  EXPECT_NEAR(At(ball).y, 1.0f, 0.05f) << "the adopted shape lands with the body";
}

TEST_F(PhysicsTest, MovedAndRescaledStaticColliderCarriesItsShape) {
  SceneObject& ground = Ground("ground", {0, 0, 0});
  SceneObject& ball = Ball("ball", {10, 3, 0});
  // The box was made around x 0 and reaches x 2 at most. Unless its shape follows the transform,
  // the ball at x 10 drops past it.
  ground.GetTransform().SetPosition({10, 0, 0});
  Steps(100);
  EXPECT_NEAR(At(ball).y, 1.0f, 0.05f) << "the ball lands where the ground now stands";

  ground.GetTransform().SetLocalScale({1, 3, 1});  // top face from 0.5 up to 1.5
  // The ball is already at rest when the box grows under it, so the new shape has to push it up
  // from 1.0 to 1.5 + 0.5 = 2.0.
  Steps(60);
  EXPECT_NEAR(At(ball).y, 2.0f, 0.05f) << "the grown box lifts the ball";
}

// Colliders without a body put their shapes, in world coordinates, on the one static body: each
// point where Box2D would have put it on a body of the collider's own at the object's pose, so
// that contacts come out as they would there. Built there, or moved there from the origin.
TEST_F(PhysicsTest, StaticShapesSitOnTheSharedBodyWhereABodyOfTheirOwnWouldCarryThem) {
  struct Case {
    const char* name;
    Vec2 position;
    float degrees;
    Vec2 scale, offset;
    bool circle;     // radius 0.5, else a 2x1 box
    bool parented;   // the pose comes from a parent at (5, 0) turned 90 degrees
    Vec2 low, high;  // where the box's corners or the circle's reach end up
  };
  const Case cases[] = {
      {"at the origin", {0, 0}, 0, {1, 1}, {0, 0}, false, false, {-1, -0.5f}, {1, 0.5f}},
      {"moved", {3, 4}, 0, {1, 1}, {0, 0}, false, false, {2, 3.5f}, {4, 4.5f}},
      {"turned a quarter", {3, 4}, 90, {1, 1}, {0, 0}, false, false, {2.5f, 3}, {3.5f, 5}},
      {"scaled, offset", {0, 0}, 0, {2, 3}, {0.5f, 0}, false, false, {-1, -1.5f}, {3, 1.5f}},
      {"mirrored", {0, 0}, 0, {-1, 1}, {0.5f, 0.25f}, false, false, {-1.5f, -0.25f}, {0.5f, 0.75f}},
      {"turned, scaled, offset", {10, -2}, 90, {2, 1}, {1, 0}, false, false, {9.5f, -2}, {10.5f, 2}},
      {"under a turned parent", {5, 2}, 90, {1, 1}, {0, 0}, false, true, {4.5f, 1}, {5.5f, 3}},
      {"circle, turned, squashed", {3, 4}, 90, {1, 3}, {1, 0}, true, false, {1.5f, 3.5f}, {4.5f, 6.5f}},
  };
  for (bool moved : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (moved ? ", moved there" : ", built there"));
      SceneObject& parent = Make("parent", {0, 0, 0});
      SceneObject& o = Make(c.name, {0, 0, 0}, &parent);
      auto place = [&] {
        if (c.parented) {
          parent.GetTransform().SetPosition({5, 0, 0});
          parent.GetTransform().SetEuler({0, 0, 90});
          o.GetTransform().SetLocalPosition({2, 0, 0});
        } else {
          o.GetTransform().SetPosition({c.position.x, c.position.y, 0});
          o.GetTransform().SetEuler({0, 0, c.degrees});
        }
        o.GetTransform().SetLocalScale({c.scale.x, c.scale.y, 1});
      };
      if (!moved) place();
      Collider2D* collider = c.circle ? static_cast<Collider2D*>(&o.AddComponent<CircleCollider2D>(0.5f))
                                      : &o.AddComponent<BoxCollider2D>(Vec2{2, 1});
      collider->SetOffset(c.offset);
      Steps(1);
      if (moved) {
        place();
        Steps(1);
      }
      const b2Fixture* shape = ShapeOf(*collider);
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->GetBody()->GetType(), b2_staticBody);
      EXPECT_EQ(shape->GetBody()->GetPosition(), b2Vec2(0, 0)) << "the shared body stays at the origin";
      EXPECT_EQ(Physics().BodyCount(), 1) << "no body of its own";

      // The shape a body of the collider's own at the object's pose would carry.
      b2World reference({0, 0});
      b2BodyDef def;
      def.position.Set(At(o).x, At(o).y);
      def.angle = o.GetTransform().Rotation().AngleZ() * kDegToRad;
      b2Body& own = *reference.CreateBody(&def);
      const Vec2 center{c.offset.x * c.scale.x, c.offset.y * c.scale.y};
      b2PolygonShape box;
      box.SetAsBox(std::fabs(c.scale.x), std::fabs(c.scale.y) / 2, {center.x, center.y}, 0);
      b2CircleShape ball;
      ball.m_p.Set(center.x, center.y);
      ball.m_radius = 0.5f * std::max(std::fabs(c.scale.x), std::fabs(c.scale.y));
      const b2Fixture& theirs = *own.CreateFixture(c.circle ? static_cast<b2Shape*>(&ball) : &box, 1);
      const b2Transform& xf = own.GetTransform();

      b2Vec2 low(1e9f, 1e9f), high(-1e9f, -1e9f);
      if (c.circle) {
        const auto& placed = *static_cast<const b2CircleShape*>(shape->GetShape());
        EXPECT_EQ(placed.m_p, b2Mul(xf, ball.m_p));
        EXPECT_EQ(placed.m_radius, ball.m_radius);
        low = placed.m_p - b2Vec2(placed.m_radius, placed.m_radius);
        high = placed.m_p + b2Vec2(placed.m_radius, placed.m_radius);
      } else {
        const auto& placed = *static_cast<const b2PolygonShape*>(shape->GetShape());
        ASSERT_EQ(placed.m_count, 4);
        for (int i = 0; i < 4; ++i) {
          EXPECT_EQ(placed.m_vertices[i], b2Mul(xf, box.m_vertices[i])) << i;
          EXPECT_EQ(placed.m_normals[i], b2Mul(xf.q, box.m_normals[i])) << i;
          low = b2Min(low, placed.m_vertices[i]);
          high = b2Max(high, placed.m_vertices[i]);
        }
      }
      EXPECT_NEAR(low.x, c.low.x, 1e-5f);
      EXPECT_NEAR(low.y, c.low.y, 1e-5f);
      EXPECT_NEAR(high.x, c.high.x, 1e-5f);
      EXPECT_NEAR(high.y, c.high.y, 1e-5f);
      const b2AABB& mine = shape->GetAABB(0);
      const b2AABB& their = theirs.GetAABB(0);
      EXPECT_EQ(mine.lowerBound, their.lowerBound) << "the broad phase sees the same box";
      EXPECT_EQ(mine.upperBound, their.upperBound);
      engine.Destroy(parent);
      Steps(1);
    }
  }
}

// A static collider moved by code is met where it now stands, by a body asleep on it too; what
// sleeps on another static shape sleeps on, also when this one leaves play, comes back from a
// pool somewhere else, or is destroyed under a body.
TEST_F(PhysicsTest, MovedStaticColliderIsHitWhereItNowIsAndWakesOnlyWhatItHeld) {
  SceneObject& plank = Ground("plank", {0, 0, 0});
  SceneObject& rider = Ball("rider", {0, 1.5f, 0});
  Ground("other", {20, 0, 0});
  SceneObject& sleeper = Ball("sleeper", {20, 1.5f, 0});
  auto& riderBody = *rider.GetComponent<Rigidbody2D>();
  auto& sleeperBody = *sleeper.GetComponent<Rigidbody2D>();
  Steps(150);
  ASSERT_FALSE(riderBody.IsAwake());
  ASSERT_FALSE(sleeperBody.IsAwake());

  // Lowered and stood on end: 1 wide and 4 tall, its top 2 above its centre.
  plank.GetTransform().SetPosition({0, -4, 0});
  plank.GetTransform().SetEuler({0, 0, 90});
  Steps(1);
  EXPECT_TRUE(riderBody.IsAwake()) << "what rested on it falls";
  EXPECT_FALSE(sleeperBody.IsAwake()) << "what rests on another static shape sleeps on";
  Steps(150);
  EXPECT_NEAR(At(rider).y, -1.5f, 0.05f) << "onto the turned plank's end";
  EXPECT_NEAR(At(rider).x, 0, 0.05f);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    plank.SetActive(false);
    Steps(1);
    EXPECT_TRUE(riderBody.IsAwake());
    EXPECT_FALSE(sleeperBody.IsAwake());
    const float floor = -10.0f * (round + 1);
    plank.GetTransform().SetPosition({0, floor, 0});  // back from the pool lower down
    plank.GetTransform().SetEuler({0, 0, 0});
    plank.SetActive(true);
    Steps(200);
    EXPECT_NEAR(At(rider).y, floor + 1, 0.05f) << "it lands where the plank came back";
  }
  engine.Destroy(plank);
  Steps(1);
  EXPECT_FALSE(sleeperBody.IsAwake());
  Steps(40);
  EXPECT_LT(At(rider).y, -21) << "destroyed, it holds nothing up";
  EXPECT_NEAR(At(sleeper).y, 1.0f, 0.01f);
}

TEST_F(PhysicsTest, KinematicBodyInStaticTriggerBeginsOnceThenStays) {
  SceneObject& zone = Ground("zone", {0, 0, 0}, {2, 2});
  zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  // The wall covers x 0 to 1, inside the zone and across the mover's destination. The exact lists
  // expected below would show an extra entry if it were reported as a trigger pair.
  Ground("wall", {0.5f, 0, 0}, {1, 1});  // static too: no body on either side, no report
  SceneObject& mover = Make("mover", {-1.8f, 0, 0});
  auto& body = mover.AddComponent<Rigidbody2D>(BodyType::Kinematic);
  mover.AddComponent<CircleCollider2D>(0.25f);
  auto& moverLog = mover.AddComponent<ContactLog>();
  // The zone ends at x -1 and the circle's right edge is at -1.8 + 0.25 = -1.55, so nothing
  // overlaps yet.
  Steps(2);
  EXPECT_TRUE(zoneLog.triggers.empty());

  body.MovePosition({0, 0});
  // The begin is reported in the same step that brings the body in, which is why one step here and
  // three more give one begin and three stays.
  Steps(1);
  EXPECT_FLOAT_EQ(At(mover).x, 0) << "MovePosition arrives within one step";
  EXPECT_EQ(body.Velocity(), Vec2{}) << "and leaves the velocity as it was";
  Steps(3);
  const std::vector<std::string> expected{"begin:mover", "stay:mover", "stay:mover", "stay:mover"};
  EXPECT_EQ(zoneLog.triggers, expected);
  EXPECT_EQ(moverLog.triggers,
            (std::vector<std::string>{"begin:zone", "stay:zone", "stay:zone", "stay:zone"}));

  // ContactLog has no hook for the end of an overlap, so leaving shows up as a list that stops
  // growing.
  mover.GetTransform().SetPosition({5, 0, 0});
  Steps(3);
  EXPECT_EQ(zoneLog.triggers, expected) << "nothing once it has left";
}

TEST_F(PhysicsTest, AStayReachesAListenerAddedAfterStaysWentUnheard) {
  // The zone and the mover's own object have no stay hook at first, so their stays go
  // nowhere; a listener added later, on the zone or on the body's object above a carried
  // shape, hears the very next stay.
  SceneObject& zone = Ground("zone", {0, 0, 0}, {2, 2});
  zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
  SceneObject& mover = Make("mover", {0, 0, 0});
  mover.AddComponent<Rigidbody2D>(BodyType::Kinematic);
  SceneObject& shape = Make("shape", {0, 0, 0}, &mover);
  shape.AddComponent<CircleCollider2D>(0.25f);
  Steps(4);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  Steps(1);
  EXPECT_EQ(zoneLog.triggers, std::vector<std::string>{"stay:shape"});
  auto& moverLog = mover.AddComponent<ContactLog>();
  Steps(2);
  EXPECT_EQ(moverLog.triggers, (std::vector<std::string>{"stay:zone", "stay:zone"}));
  EXPECT_EQ(zoneLog.triggers.size(), 3u);
}

TEST_F(PhysicsTest, StillTriggerPairEndsItsStayWhenEitherShapeShrinksInPlace) {
  SceneObject& zone = Ground("zone", {0, 0, 0}, {2, 2});
  zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  SceneObject& mover = Make("mover", {1.2f, 0, 0});  // its circle reaches 0.2 into the zone
  mover.AddComponent<Rigidbody2D>(BodyType::Kinematic);
  auto& circle = mover.AddComponent<CircleCollider2D>(0.4f);
  // The first step reports the begin and the next two the stays, which gives the three entries
  // that the later counts build on.
  Steps(3);
  ASSERT_EQ(zoneLog.triggers, (std::vector<std::string>{"begin:mover", "stay:mover", "stay:mover"}));

  // Neither pose changes; the broad phase's padded boxes still meet, the shapes no longer do.
  circle.SetRadius(0.1f);
  // With radius 0.1 the circle's left edge is at 1.1, beyond the zone's edge at 1.
  Steps(2);
  EXPECT_EQ(zoneLog.triggers.size(), 3u) << "the smaller circle is out of the zone";

  circle.SetRadius(0.4f);
  Steps(2);
  // Growing the circle back adds a begin and a stay, 3 + 2 = 5. The begin proves that the earlier
  // pair had really ended and was not just paused.
  ASSERT_EQ(zoneLog.triggers.size(), 5u);
  EXPECT_EQ(zoneLog.triggers[3], "begin:mover");
  // Half the scale moves the zone's right edge from 1 to 0.5, while the circle reaches in no
  // further than 0.8.
  zone.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  Steps(2);
  EXPECT_EQ(zoneLog.triggers.size(), 5u) << "the zone scaled down in place leaves the circle out";
}

// Still triggers are tested from a list of their boxes sorted by height, made again only when a
// shape changed: a zone moved by code, or by a hook between two steps, must meet what stands
// where it now is, and a tall zone whose bottom lies far below a shape still meets it.
TEST_F(PhysicsTest, StillTriggersMeetShapesWhereTheyStandNow) {
  struct LeaveWhenEntered : Component {
    void OnTriggerBegin(Collider2D&) override { GetTransform().SetPosition({60, 0, 0}); }
  };
  auto zone = [&](const std::string& name, Vec3 at, Vec2 size) -> ContactLog& {
    SceneObject& o = Ground(name, at, size);
    o.GetComponent<BoxCollider2D>()->SetTrigger(true);
    return o.AddComponent<ContactLog>();
  };
  for (int i = 0; i < 6; ++i) zone("small" + std::to_string(i), {-30, -10.0f + 4 * i, 0}, {1, 1});
  ContactLog& tall = zone("tall", {0, 0, 0}, {2, 40});  // from -20 up to 20
  ContactLog& shy = zone("shy", {30, 0, 0}, {2, 2});
  shy.Owner().AddComponent<LeaveWhenEntered>();
  auto shape = [&](const std::string& name, Vec3 at) -> SceneObject& {
    SceneObject& o = Make(name, at);
    o.AddComponent<Rigidbody2D>(BodyType::Kinematic);
    o.AddComponent<CircleCollider2D>(0.25f);
    return o;
  };
  SceneObject& mover = shape("mover", {0, 15, 0});
  shape("other", {10, -15, 0});
  Steps(2);
  EXPECT_EQ(tall.triggers, (std::vector<std::string>{"begin:mover", "stay:mover"}))
      << "the tall zone's bottom lies 35 below the shape";

  tall.Owner().GetTransform().SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_EQ(tall.triggers, (std::vector<std::string>{"begin:mover", "stay:mover", "begin:other"}))
      << "moved by code, the zone meets what stands where it now is";

  mover.GetTransform().SetPosition({30, 0, 0});
  Steps(4);
  EXPECT_EQ(shy.triggers, (std::vector<std::string>{"begin:mover"}))
      << "a zone moved by its own hook is tested where the hook put it";
  for (int i = 0; i < 6; ++i) {
    const auto* log = engine.ActiveScene()->Find("small" + std::to_string(i))->GetComponent<ContactLog>();
    EXPECT_TRUE(log->triggers.empty()) << i;
  }
}

// A trigger on a moving body that stands still (the magma between the frames that move it)
// meets the static shapes its last query met, and asks again when one of them moves.
TEST_F(PhysicsTest, TriggerAtRestOnAMovingBodyMeetsWhatComesAndGoes) {
  SceneObject& zone = Make("zone", {0, 0, 0});
  zone.AddComponent<Rigidbody2D>(BodyType::Kinematic);
  zone.AddComponent<BoxCollider2D>(Vec2{4, 4}).SetTrigger(true);
  auto& log = zone.AddComponent<ContactLog>();
  SceneObject& block = Ground("block", {0, 0, 0}, {1, 1});
  Steps(3);
  EXPECT_EQ(log.triggers, (std::vector<std::string>{"begin:block", "stay:block", "stay:block"}));

  block.GetTransform().SetPosition({10, 0, 0});
  Steps(2);
  EXPECT_EQ(log.triggers.size(), 3u) << "the block moved out";
  block.GetTransform().SetPosition({1, 0, 0});
  Steps(1);
  EXPECT_EQ(log.triggers.back(), "begin:block") << "and back in";

  Ball("ball", {-1, 3, 0});  // falls into the zone's top at 2
  Steps(30);
  EXPECT_NE(std::find(log.triggers.begin(), log.triggers.end(), "begin:ball"), log.triggers.end())
      << "a moving shape arriving is met while the zone stands still";
}

TEST_F(PhysicsTest, ContactNormalsPointFromTheOtherBodyTowardTheReceiver) {
  SceneObject& ground = Ground("ground", {0, 0, 0});
  auto& groundLog = ground.AddComponent<ContactLog>();
  SceneObject& ball = Ball("ball", {0, 3, 0});
  auto& ballLog = ball.AddComponent<ContactLog>();
  // The ball falls 2 units before it touches, about 32 steps, so it then rests for more than 40
  // steps in which a repeated begin would be noticed.
  Steps(80);

  // ASSERT rather than EXPECT, because the first entry of both lists is read below.
  ASSERT_EQ(ballLog.hits.size(), 1u) << "a resting contact begins once";
  ASSERT_EQ(groundLog.hits.size(), 1u);
  const ContactLog::Hit& onBall = ballLog.hits[0];
  const ContactLog::Hit& onGround = groundLog.hits[0];
  EXPECT_EQ(onBall.other, "ground");
  EXPECT_EQ(onBall.otherCollider, ground.GetComponent<Collider2D>());
  EXPECT_EQ(onGround.other, "ball");
  EXPECT_NEAR(onBall.normal.x, 0, 1e-4f);
  EXPECT_NEAR(onBall.normal.y, 1, 1e-4f) << "up, from the box toward the ball";
  EXPECT_NEAR(onGround.normal.y, -1, 1e-4f) << "down, from the ball toward the box";
  EXPECT_NEAR(onBall.point.y, 0.5f, 0.05f) << "on the box's top face";
  // The value is the other body's velocity minus the receiver's. The ball lands at about -6.3, so
  // the still ground gives 0 - (-6.3) = 6.3, and the sign would flip if the roles were swapped.
  EXPECT_GT(onBall.relativeVelocity.y, 1) << "the ground comes up at the falling ball";
}

TEST_F(PhysicsTest, ChildColliderRidesOnTheAncestorBodyAndBothObjectsHearIt) {
  Ground("ground", {0, 0, 0});
  SceneObject& root = Make("root", {0, 4, 0});
  // The foot is a round shape below the root. With rotation free the body could tip over on it,
  // and the height expected for the root would not hold.
  root.AddComponent<Rigidbody2D>().SetConstraints(Constraints::FreezeRotation);
  auto& rootLog = root.AddComponent<ContactLog>();
  SceneObject& foot = Make("foot", {0, 3, 0}, &root);  // one unit below the root
  foot.AddComponent<CircleCollider2D>(0.5f);
  auto& footLog = foot.AddComponent<ContactLog>();
  SceneObject& field = Make("field", {0, 4, 0}, &root);  // a trigger of the same body
  // With radius 2 around the root this circle also covers the foot one unit below, so a pair
  // within the same body would have every chance to be reported.
  field.AddComponent<CircleCollider2D>(2.0f).SetTrigger(true);
  auto& fieldLog = field.AddComponent<ContactLog>();
  // The collider sits on the child but belongs to the nearest body above it, here the root's.
  EXPECT_EQ(foot.GetComponent<Collider2D>()->AttachedBody(), root.GetComponent<Rigidbody2D>());
  Steps(100);

  EXPECT_NEAR(At(foot).y, 1.0f, 0.05f) << "the foot stands on the ground";
  EXPECT_NEAR(At(root).y, 2.0f, 0.05f) << "and carries the body a unit above it";
  // One landing is heard by the object that holds the collider and by the one that holds the body,
  // once each.
  EXPECT_EQ(footLog.hits.size(), 1u);
  EXPECT_EQ(rootLog.hits.size(), 1u);
  // An empty list would let the loop below pass without checking a single entry.
  ASSERT_FALSE(fieldLog.triggers.empty());
  for (const std::string& t : fieldLog.triggers)
    EXPECT_TRUE(t.ends_with(":ground")) << t << ": shapes of one body never report each other";
}

TEST_F(PhysicsTest, LayerNamesAreRegisteredOnce) {
  EXPECT_EQ(Physics().NameToLayer("Default"), 0);
  const int player = Physics().NameToLayer("Player");
  EXPECT_GT(player, 0);
  EXPECT_EQ(Physics().NameToLayer("Player"), player);
  EXPECT_EQ(Physics().LayerToName(player), "Player");

  Log::BeginCapture();
  EXPECT_EQ(Physics().NameToLayer(""), -1);
  // Default and Player already take two of the 32 places, so the last two names of this loop at
  // the latest find the table full. Their results are ignored because only the state afterwards
  // matters.
  for (int i = 0; i < PhysicsWorld::kLayerCount; ++i) Physics().NameToLayer("L" + std::to_string(i));
  EXPECT_EQ(Physics().NameToLayer("OneTooMany"), -1);
  // Captured is asked while the capture is still open.
  EXPECT_TRUE(Log::Captured("all 32 are named"));
  Log::EndCapture();
}

TEST_F(PhysicsTest, LayerMatrixBlocksContactsAndTriggersAlsoAfterALayerChange) {
  const int player = Physics().NameToLayer("Player");
  const int invincible = Physics().NameToLayer("Invincible");
  Physics().SetLayerCollision(invincible, PhysicsWorld::kDefaultLayer, false);
  // The pair was set as Invincible against Default and is read the other way round, so the matrix
  // has to be symmetric.
  EXPECT_FALSE(Physics().LayersCollide(PhysicsWorld::kDefaultLayer, invincible));
  EXPECT_TRUE(Physics().LayersCollide(player, PhysicsWorld::kDefaultLayer));

  Ground("ground", {0, 0, 0});
  SceneObject& zone = Ground("zone", {0, -5, 0});
  zone.GetComponent<Collider2D>()->SetTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  SceneObject& ball = Ball("ball", {0, 2, 0});
  ball.SetLayer(player);
  Steps(60);
  EXPECT_NEAR(At(ball).y, 1.0f, 0.05f) << "Player rests on Default";

  // The ball has been resting for over half a second, so the change must break an existing contact
  // and set the ball moving again, not just filter new ones.
  ball.SetLayer(invincible);
  // In 1.6 s it falls more than 12 units from y 1, which takes it through the zone at y -5 and
  // well below -8.
  Steps(80);
  EXPECT_LT(At(ball).y, -8) << "Invincible falls through Default";
  EXPECT_TRUE(zoneLog.triggers.empty()) << "and passes a Default trigger unreported";
}

// The velocity is read straight after the impulse, with no step between. An impulse of {4, 6} on
// mass 2 gives {2, 3}, and {1, 0} on mass 0.5 gives {2, 0}.
TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMass) {
  struct Case {
    const char* name;
    BodyType type;
    float mass;
    bool massBeforeShape;  // Box2D recomputes mass when shapes arrive: the setting must survive
    Vec2 impulse, expected;
  };
  const Case cases[] = {
      {"heavy", BodyType::Dynamic, 2, false, {4, 6}, {2, 3}},
      {"light, mass set first", BodyType::Dynamic, 0.5f, true, {1, 0}, {2, 0}},
      {"kinematic ignores it", BodyType::Kinematic, 2, false, {4, 6}, {0, 0}},
  };
  Physics().SetGravity({0, 0});
  for (const Case& c : cases) {
    SceneObject& o = Make(c.name, {0, 0, 0});
    auto& body = o.AddComponent<Rigidbody2D>(c.type);
    if (c.massBeforeShape) body.SetMass(c.mass);
    o.AddComponent<CircleCollider2D>(0.5f);
    if (!c.massBeforeShape) body.SetMass(c.mass);
    body.AddImpulse(c.impulse);
    EXPECT_NEAR(body.Velocity().x, c.expected.x, 1e-5f) << c.name;
    EXPECT_NEAR(body.Velocity().y, c.expected.y, 1e-5f) << c.name;
    // The cases share the origin, so each body leaves play before the next one arrives.
    o.SetActive(false);
  }
}

TEST_F(PhysicsTest, DisabledObjectsLeaveContactsAndTriggers) {
  SceneObject& ground = Ground("ground", {0, 0, 0});
  SceneObject& ball = Ball("ball", {0, 1.5f, 0});
  // The ball drops half a unit onto the ground and is at rest when its support goes away, so the
  // contact has to end without either body moving.
  Steps(30);
  ground.SetActive(false);
  Steps(30);
  EXPECT_LT(At(ball).y, 0) << "the ball falls once the ground is switched off";

  SceneObject& zone = Ground("zone", {20, 0, 0}, {2, 2});
  zone.GetComponent<Collider2D>()->SetTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  SceneObject& mover = Make("mover", {20, 0, 0});
  mover.AddComponent<Rigidbody2D>(BodyType::Kinematic);
  mover.AddComponent<CircleCollider2D>(0.25f);
  Steps(2);
  mover.SetActive(false);
  // This step with the mover switched off adds no entry, not even a stay for the pair from before.
  Steps(1);
  mover.SetActive(true);
  Steps(1);
  mover.SetActive(false);  // a pool recycling it between two steps
  mover.SetActive(true);
  // No step saw the mover switched off, yet the pair must start over with a begin. Comparing
  // overlaps only from step to step would report a stay here.
  Steps(1);
  EXPECT_EQ(zoneLog.triggers,
            (std::vector<std::string>{"begin:mover", "stay:mover", "begin:mover", "begin:mover"}))
      << "switched off, the pair ends; back on, it begins again";
}

// Hooks run in the order the components were added, so SwitchOff has to go on the ball before its
// log. The other way round, the log would hear the contact first.
TEST_F(PhysicsTest, HookThatSwitchesOffItsObjectStopsTheRestOfTheBatch) {
  struct SwitchOff : Component {
    void OnCollisionBegin(const Collision&) override { Owner().SetActive(false); }
  };
  SceneObject& ground = Ground("ground", {0, 0, 0});
  auto& groundLog = ground.AddComponent<ContactLog>();
  SceneObject& ball = Ball("ball", {0, 2, 0});
  ball.AddComponent<SwitchOff>();
  auto& ballLog = ball.AddComponent<ContactLog>();
  Steps(60);
  EXPECT_FALSE(ball.ActiveInHierarchy());
  EXPECT_TRUE(ballLog.hits.empty()) << "later components of a switched-off object hear nothing";
  EXPECT_EQ(groundLog.hits.size(), 1u) << "the other side still hears the contact";
}

TEST_F(PhysicsTest, TriggerFlagFlipsAtRuntime) {
  SceneObject& ground = Ground("ground", {0, 0, 0});
  auto& groundLog = ground.AddComponent<ContactLog>();
  SceneObject& ball = Ball("ball", {0, 2, 0});
  Steps(60);
  ASSERT_EQ(groundLog.hits.size(), 1u);
  ball.GetComponent<Collider2D>()->SetTrigger(true);
  // The ball starts from rest at y 1 and falls about 0.8 in these 20 steps, enough to pass 0.5
  // while still overlapping the ground.
  Steps(20);
  EXPECT_LT(At(ball).y, 0.5f) << "a trigger no longer rests on the ground";
  ASSERT_FALSE(groundLog.triggers.empty());
  EXPECT_EQ(groundLog.triggers[0], "begin:ball") << "it overlaps the ground instead";
}

// Runs the same drop with and without the constraint. The second round shows that the spin and the
// landing on a corner do turn a free box, so the first round proves something.
TEST_F(PhysicsTest, FreezeRotationKeepsTheAngle) {
  for (bool frozen : {true, false}) {
    SceneObject& ground = Ground("ground", {0, 0, 0}, {20, 1});
    SceneObject& box = Make("box", {0, 3, 0});
    // The angle is set before the body is added, so the body has to take its starting rotation
    // from the transform.
    box.GetTransform().SetEuler({0, 0, 30});
    auto& body = box.AddComponent<Rigidbody2D>();
    box.AddComponent<BoxCollider2D>(Vec2{1, 1});
    body.SetConstraints(frozen ? Constraints::FreezeRotation : Constraints::None);
    body.SetAngularVelocity(90);
    Steps(150);
    const float angle = box.GetTransform().Rotation().AngleZ();
    if (frozen)
      EXPECT_NEAR(angle, 30, 1e-3f) << "neither the spin nor the landing on a corner turns it";
    else
      EXPECT_GT(std::fabs(angle - 30), 5) << "free, it turns";
    // Both objects go before the next round, which would otherwise drop its box onto the old ones.
    engine.Destroy(box);
    engine.Destroy(ground);
  }
}

TEST_F(PhysicsTest, FrozenAxesHoldTheirPosition) {
  SceneObject& slider = Ball("slider", {0, 0, 0});
  auto& sliderBody = *slider.GetComponent<Rigidbody2D>();
  sliderBody.SetConstraints(Constraints::FreezePositionX);
  sliderBody.AddImpulse({5, 0});
  Steps(20);
  EXPECT_FLOAT_EQ(At(slider).x, 0) << "x frozen";
  EXPECT_LT(At(slider).y, -0.5f) << "y still falls";

  SceneObject& block = Ball("block", {10, 0, 0});
  block.GetComponent<Rigidbody2D>()->SetConstraints(Constraints::FreezeAll);
  SceneObject& rock = Ball("rock", {10, 3, 0});
  // The rock falls straight down on the middle of the block and balances there, 0.5 + 0.5 above
  // its centre. The slider is at x 0 and takes no part.
  Steps(100);
  EXPECT_EQ(At(block), (Vec3{10, 0, 0})) << "a fully frozen body stays put when hit";
  EXPECT_NEAR(At(rock).y, 1.0f, 0.05f) << "and holds up what lands on it";
}

TEST_F(PhysicsTest, ATouchGoesOnWhileItsBodyIsLetGoAndFrozenAgain) {
  // Freezing a body and letting it go change its type in Box2D, which drops its contacts and
  // finds them again: a touch that goes on meanwhile begins once.
  SceneObject& block = Make("block", {0, 0, 0});
  auto& blockBody = block.AddComponent<Rigidbody2D>();
  blockBody.SetGravityScale(0);
  blockBody.SetConstraints(Constraints::FreezeAll);
  block.AddComponent<BoxCollider2D>(Vec2{4, 1});
  auto& log = block.AddComponent<ContactLog>();
  SceneObject& rock = Ball("rock", {0, 2, 0});
  Steps(100);
  ASSERT_EQ(log.hits.size(), 1u);
  EXPECT_NEAR(At(rock).y, 1.0f, 0.05f);
  for (Constraints c :
       {Constraints::None, Constraints::FreezeAll, Constraints::None, Constraints::FreezeAll}) {
    blockBody.SetConstraints(c);
    Steps(5);
  }
  EXPECT_EQ(log.hits.size(), 1u) << "the rock never left the block";
  rock.GetTransform().SetPosition({0, 5, 0});
  Steps(100);
  EXPECT_EQ(log.hits.size(), 2u) << "a new landing begins again";
}

TEST_F(PhysicsTest, BodiesOutOfPlayLeaveBoxTwoDsListAndComeBackInTheirPlace) {
  // Box2D solves islands in the order of its body list: a pooled copy back in play must sit
  // where it sat, whichever copies come back first, also the second time round.
  std::vector<SceneObject*> balls;
  std::vector<const Rigidbody2D*> all{nullptr};  // the static body, made with the world
  for (int i = 0; i < 5; ++i) {
    balls.push_back(&Ball("ball" + std::to_string(i), {i * 3.0f, 0, 0}));
    all.insert(all.begin(), balls.back()->GetComponent<Rigidbody2D>());  // newest first
  }
  SceneObject& ground = Ground("ground", {0, -5, 0});
  ASSERT_EQ(Physics().ListedBodies(), all) << "the ground's shape goes on the static body";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    balls[1]->SetActive(false);
    balls[3]->SetActive(false);
    ground.SetActive(false);
    EXPECT_EQ(Physics().ListedBodies(), (std::vector<const Rigidbody2D*>{all[0], all[2], all[4], all[5]}));
    EXPECT_EQ(Physics().BodyCount(), 6) << "parked, not destroyed";
    Steps(3);
    balls[1]->SetActive(true);
    ground.SetActive(true);
    balls[3]->SetActive(true);
    EXPECT_EQ(Physics().ListedBodies(), all);
  }

  // A force pushed on a body that then leaves play is spent by the steps it misses, as it
  // would be in Box2D's list.
  auto& pushed = *balls[0]->GetComponent<Rigidbody2D>();
  auto& still = *balls[4]->GetComponent<Rigidbody2D>();
  pushed.AddForce({500, 0});
  balls[0]->SetActive(false);
  balls[4]->SetActive(false);
  Steps(1);
  balls[0]->SetActive(true);
  balls[4]->SetActive(true);
  Steps(1);
  EXPECT_EQ(pushed.Velocity().x, still.Velocity().x);
  EXPECT_EQ(pushed.Velocity().y, still.Velocity().y);

  // Destroying a parked body leaves the others in order.
  balls[2]->SetActive(false);
  engine.Destroy(*balls[2]);
  all.erase(all.begin() + 2);
  EXPECT_EQ(Physics().ListedBodies(), all);
  EXPECT_EQ(Physics().BodyCount(), 5);
}

TEST_F(PhysicsTest, AMovedBodyWakesWhatItsBoxMeetsAndAReturningBodyWakesItself) {
  Physics().SetGravity({0, 0});
  SceneObject& mover = Ball("mover", {0, 0, 0});
  // Boxes that meet with a gap between the shapes, and one far off.
  SceneObject& near = Ball("near", {1.05f, 0, 0});
  SceneObject& far = Ball("far", {10, 0, 0});
  auto& nearBody = *near.GetComponent<Rigidbody2D>();
  auto& farBody = *far.GetComponent<Rigidbody2D>();
  Steps(60);
  ASSERT_FALSE(nearBody.IsAwake());
  ASSERT_FALSE(farBody.IsAwake());
  mover.GetTransform().SetPosition({0.01f, 0, 0});  // a teleport by code
  Steps(1);
  EXPECT_TRUE(nearBody.IsAwake());
  EXPECT_FALSE(farBody.IsAwake());

  // A body that waited out of play asleep comes back awake: it falls instead of hanging.
  Steps(60);
  ASSERT_FALSE(farBody.IsAwake());
  far.SetActive(false);
  Physics().SetGravity({0, -9.81f});
  Steps(1);
  far.SetActive(true);
  Steps(10);
  EXPECT_LT(At(far).y, -0.01f);
}

TEST_F(PhysicsTest, StepLengthDecidesTheStepCount) {
  struct Counter : Component {
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
  };
  struct Case {
    float stepLength, timeScale;
    int expected;  // steps in one second of real time
  };
  const Case cases[] = {{0.02f, 1, 50}, {0.002f, 1, 500}, {0.002f, 0.1f, 50}};
  for (const Case& c : cases) {
    // A new engine per case keeps the clock settings and leftover time of one case out of the
    // next. Steps is not used because frames can run several steps here.
    Engine fresh;
    fresh.RegisterScene("Main", [](Scene&) {});
    fresh.LoadScene("Main");
    auto& counter = fresh.ActiveScene()->CreateObject("counter").AddComponent<Counter>();
    fresh.Clock().SetFixedDeltaTime(c.stepLength);
    fresh.Clock().SetTimeScale(c.timeScale);
    fresh.Step(0);  // the first frame only starts the counter
    const uint64_t before = fresh.Physics().StepCount();
    // Sixty frames make one real second: 1 / 0.02 = 50 steps, 1 / 0.002 = 500, and at a time scale
    // of 0.1 only 0.1 s of game time, so 0.1 / 0.002 = 50.
    for (int frame = 0; frame < 60; ++frame) fresh.Step(1.0f / 60);
    EXPECT_EQ(counter.steps, c.expected) << c.stepLength << " at " << c.timeScale;
    // The hook runs once for each step the world counts.
    EXPECT_EQ(fresh.Physics().StepCount() - before, static_cast<uint64_t>(counter.steps));
  }
}

}  // namespace
}  // namespace upshot
