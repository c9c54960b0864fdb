// Pools: which copy a request gets, when a pool grows, and how copies come back by themselves.

#include "foundation/pool.h"

#include "foundation/auto_deactivate.h"
#include "foundation/game_fixture.h"
#include "foundation/pool_manager.h"
#include "platform/common/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace upshot {
namespace {

/// Notes where its object stands each time it is enabled.
class PlaceRecorder : public Component {
 public:
  // One entry for each enabling, taken at that moment, so it shows where a copy stood before the
  // request placed it.
  std::vector<Vec3> seenWhenEnabled;
  void OnEnabled() override { seenWhenEnabled.push_back(GetTransform().Position()); }
};

// Pools and requests name a template by its address, so the tests share these constants, which
// live for the whole run.
const Template kBullet{"Bullet", {}};
const Template kSpark{"Spark", [](SceneObject& root) { root.AddComponent<PlaceRecorder>(); }};
// Put in no pool, for the request that has to fail.
const Template kStray{"Stray", {}};
const Template kSmoke{"Smoke",
                      [](SceneObject& root) { root.AddComponent<AutoDeactivate>().lifetime = 0.5f; }};

class PoolTest : public GameFixture {
 protected:
  /// A manager configured by `configure` before its created hook builds the pools.
  PoolManager& MakeManager(const std::function<void(PoolManager&)>& configure) {
    SceneObject& object = Make("PoolManager");
    // On an inactive object the created hook of a new component waits for the activation. That
    // gives configure time to fill the pool lists; on an active object the hook would run first
    // and find them empty.
    object.SetActive(false);
    PoolManager& manager = object.AddComponent<PoolManager>();
    configure(manager);
    object.SetActive(true);
    return manager;
  }
  // The pool lives inside the manager, so the reference is good only as long as that manager is.
  Pool& SinglePool(const Template& tpl, int size) {
    return MakeManager([&](PoolManager& m) { m.otherPools.emplace_back(&tpl, size); }).otherPools[0];
  }
};

TEST_F(PoolTest, RequestsWithoutReleaseGrowThePoolOneCopyAtATime) {
  struct Case {
    int size;
    size_t atCreation;
    int requests;
    size_t afterRequests;
  };
  // With size 2 the first two requests use the ready copies and the third makes one more, which
  // gives 3. Zero and negative sizes start with no copies, so each request there adds one.
  for (const Case& c : {Case{2, 2, 3, 3}, Case{0, 0, 1, 1}, Case{-1, 0, 2, 2}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.size);
    // A manager of its own per case: the newest manager's pools are the ones asked.
    Pool& pool = SinglePool(kBullet, c.size);
    EXPECT_EQ(pool.RunTimeSize(), c.atCreation);

    // A set keeps one entry per copy, so handing out the same copy twice would leave it smaller
    // than the number of requests.
    std::set<SceneObject*> handedOut;
    for (int i = 0; i < c.requests; ++i) {
      SceneObject* copy = PoolManager::GetPreparedObject(&kBullet);
      ASSERT_NE(copy, nullptr);
      EXPECT_TRUE(copy->ActiveSelf());
      EXPECT_EQ(copy->Parent(), pool.Parent());
      handedOut.insert(copy);
    }
    EXPECT_EQ(handedOut.size(), static_cast<size_t>(c.requests)) << "no busy copy is handed out twice";
    EXPECT_EQ(pool.RunTimeSize(), c.afterRequests);
    EXPECT_EQ(pool.Parent()->Name(), "Pool: Bullet");
    EXPECT_EQ(pool.Parent()->Parent()->Name(), "PoolManager");
  }
}

TEST_F(PoolTest, BusyFrontCopyGrowsThePoolEvenWithFreeCopiesBehindIt) {
  Pool& pool = SinglePool(kBullet, 3);
  // A copy that is handed out moves to the back of the queue. After these three requests the order
  // is a, b, c again, all of them busy, and only the front one is looked at when the next request
  // comes.
  SceneObject* a = pool.PreparedObject();
  SceneObject* b = pool.PreparedObject();
  SceneObject* c = pool.PreparedObject();
  b->SetActive(false);  // free, but second in the queue behind the busy a
  SceneObject* d = pool.PreparedObject();
  EXPECT_NE(d, a);
  EXPECT_NE(d, b);
  EXPECT_NE(d, c);
  EXPECT_EQ(pool.RunTimeSize(), 4u);

  // The new copy went to the back, so the rotation carries on from a.
  a->SetActive(false);
  EXPECT_EQ(pool.PreparedObject(), a);
  // b has been free since before d was made and only now reaches the front.
  EXPECT_EQ(pool.PreparedObject(), b);
  EXPECT_EQ(pool.RunTimeSize(), 4u);
}

TEST_F(PoolTest, ReservedCopiesAreHandedOutNextWithoutGrowthPastABusyCopy) {
  Pool& pool = SinglePool(kBullet, 2);
  SceneObject* a = pool.PreparedObject();  // busy; the front is now the second copy
  pool.Reserve(5);
  EXPECT_EQ(pool.RunTimeSize(), 5u);
  pool.Reserve(3);  // already held: nothing made, nothing dropped
  pool.Reserve(-1);
  EXPECT_EQ(pool.RunTimeSize(), 5u);

  // The reserved copies come first, then the old second copy; only then is the busy a at the
  // front again.
  std::set<SceneObject*> handedOut{a};
  for (int i = 0; i < 4; ++i) {
    SceneObject* copy = pool.PreparedObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a);
    handedOut.insert(copy);
  }
  EXPECT_EQ(handedOut.size(), 5u) << "each reserved copy handed out once";
  EXPECT_EQ(pool.RunTimeSize(), 5u);
  for (SceneObject* copy : handedOut) EXPECT_EQ(copy->Parent(), pool.Parent());
  // Released in turn, the first released comes back first, as with copies made at creation.
  a->SetActive(false);
  EXPECT_EQ(pool.PreparedObject(), a);
  EXPECT_EQ(pool.RunTimeSize(), 5u);

  // A pool never built (no holder) makes nothing, not copies at the scene's root.
  Pool loose(&kBullet, 1);
  loose.Reserve(4);
  EXPECT_EQ(loose.RunTimeSize(), 0u);
}

TEST_F(PoolTest, CopiesReleasedInTurnComeBackWithoutGrowth) {
  Pool& single = SinglePool(kBullet, 1);
  SceneObject* first = single.PreparedObject();
  // In a queue of one the copy at the back is also the one in front, so releasing it before each
  // request is enough to keep the size at 1.
  for (int i = 0; i < 5; ++i) {
    first->SetActive(false);
    EXPECT_EQ(single.PreparedObject(), first);
  }
  EXPECT_EQ(single.RunTimeSize(), 1u);
}

TEST_F(PoolTest, OfTwoPoolsForOneTemplateOnlyTheFirstIsAsked) {
  PoolManager& manager = MakeManager([](PoolManager& m) {
    m.otherPools.emplace_back(&kBullet, 2);  // built last, unreachable
    m.VFXPools.emplace_back(&kBullet, 1);    // built earlier: this one holds the key
  });
  SceneObject* copy = PoolManager::GetPreparedObject(&kBullet);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), manager.VFXPools[0].Parent());
  // The first pool's single copy is busy, so this request grows that pool from 1 to 2. The idle
  // copies of the other pool are not used as a reserve.
  PoolManager::GetPreparedObject(&kBullet);
  EXPECT_EQ(manager.VFXPools[0].RunTimeSize(), 2u);
  EXPECT_EQ(manager.otherPools[0].RunTimeSize(), 2u);
  for (SceneObject* idle : manager.otherPools[0].Parent()->Children()) EXPECT_FALSE(idle->ActiveSelf());
}

TEST_F(PoolTest, UnregisteredTemplateLogsItsNameAndGivesNone) {
  SinglePool(kBullet, 1);
  Log::BeginCapture();
  EXPECT_EQ(PoolManager::GetPreparedObject(&kStray, Vec3{1, 2, 0}), nullptr);
  std::vector<Log::Line> lines = Log::EndCapture();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, Log::Level::Error);
  EXPECT_EQ(lines[0].text, "No pool holds the template Stray");
}

TEST_F(PoolTest, CopyIsActivatedBeforeItIsPlaced) {
  SinglePool(kSpark, 1);
  const Quat turned = Quat::FromAngleZ(90);
  SceneObject* copy = PoolManager::GetPreparedObject(&kSpark, Vec3{5, 1, 0}, turned, Vec3{2, 2, 1});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetTransform().Position(), (Vec3{5, 1, 0}));
  EXPECT_EQ(copy->GetTransform().LocalScale(), (Vec3{2, 2, 1}));
  const Vec3 euler = copy->GetTransform().Euler();
  // The angle is worked out from a quaternion in floating point, so it is compared with a
  // tolerance.
  EXPECT_NEAR(euler.z, 90, 1e-3);

  // The only copy is free again, so the next request must reuse it and add to the same record.
  copy->SetActive(false);
  PoolManager::GetPreparedObject(&kSpark, Vec3{7, 3, 0});
  const auto& seen = copy->GetComponent<PlaceRecorder>()->seenWhenEnabled;
  // Made at the origin (enabled once while being made), then enabled where it was last used.
  EXPECT_EQ(seen, (std::vector<Vec3>{{0, 0, 0}, {0, 0, 0}, {5, 1, 0}}));
  // The record ends at the old place, {5, 1, 0}, although the copy now stands at {7, 3, 0}: the
  // position was set after the enabling.
  EXPECT_EQ(copy->GetTransform().Position(), (Vec3{7, 3, 0}));
}

TEST_F(PoolTest, DestroyedCopyIsDroppedAndAFreshOneTakesItsPlace) {
  Pool& pool = SinglePool(kBullet, 2);
  // A Ref turns empty when its object is destroyed, so the test can ask whether the copy is gone
  // without following a dangling pointer.
  Ref<SceneObject> doomed(pool.PreparedObject());
  Ref<SceneObject> other(pool.PreparedObject());
  other->SetActive(false);
  engine.Destroy(*doomed);  // outside a frame: gone at once
  ASSERT_FALSE(doomed);

  Log::BeginCapture();
  // The destroyed copy is at the front of the queue. It is dropped and a new one goes to the back,
  // so the size stays at 2 and the order becomes other, fresh.
  SceneObject* fresh = pool.PreparedObject();
  EXPECT_TRUE(Log::EndCapture().empty());
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, other.Get());
  EXPECT_EQ(pool.RunTimeSize(), 2u);
  // Both copies are free now, so the next result shows the order of the queue and not merely which
  // copy is idle.
  fresh->SetActive(false);
  EXPECT_EQ(pool.PreparedObject(), other.Get()) << "the rotation goes on behind the dropped copy";
}

TEST_F(PoolTest, AfterTheManagerIsGoneRequestsAreRefusedNotFollowedIntoFreedPools) {
  engine.RegisterScene("Boss", [](Scene&) {});
  SinglePool(kBullet, 1);
  engine.LoadScene("Boss");
  // The dictionary is static and outlives the manager, so its entries have to go when the manager
  // does; one left behind would lead into freed pools.
  EXPECT_TRUE(PoolManager::poolDictionary.empty());
  Log::BeginCapture();
  EXPECT_EQ(PoolManager::GetPreparedObject(&kBullet), nullptr);
  EXPECT_TRUE(Log::Captured("No pool holds the template Bullet"));
  Log::EndCapture();
}

TEST_F(PoolTest, PooledCopyWithALifetimeReturnsToItsPoolByItself) {
  Pool& pool = SinglePool(kSmoke, 1);
  SceneObject* puff = pool.PreparedObject();
  // Six frames of 0.1 s make 0.6 s, past the template's lifetime of 0.5 s.
  for (int i = 0; i < 6; ++i) Frame(0.1f);
  EXPECT_FALSE(puff->ActiveSelf());
  EXPECT_EQ(pool.PreparedObject(), puff);
  EXPECT_EQ(pool.RunTimeSize(), 1u);
}

class AutoDeactivateTest : public GameFixture {
 protected:
  // The fields are set while the object is inactive because the lifetime is read in the created
  // hook, which runs on the first activation. A value set after that has no effect.
  AutoDeactivate& MakeTimed(float lifetime, bool destroy = false) {
    SceneObject& object = Make("Timed");
    object.SetActive(false);
    AutoDeactivate& timed = object.AddComponent<AutoDeactivate>();
    timed.lifetime = lifetime;
    timed.destroyObject = destroy;
    object.SetActive(true);
    return timed;
  }
};

TEST_F(AutoDeactivateTest, LifetimeIsGameTimeSoBulletTimeStretchesIt) {
  struct Case {
    float timeScale;
    int frames;  // of 0.1 s real time each
  };
  // The lifetime is 3 s of game time. At scale 1 a frame adds 0.1 s, which takes 30 frames; at
  // scale 0.1 it adds 0.01 s, which takes 300.
  for (const Case& c : {Case{1.0f, 30}, Case{0.1f, 300}}) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale);
    engine.Clock().SetTimeScale(c.timeScale);
    SceneObject& object = MakeTimed(3).Owner();
    int frames = 0;
    // The limit of 1000 ends the loop if the object never switches off; the frame count then fails
    // the test.
    while (object.ActiveSelf() && frames < 1000) {
      Frame(0.1f);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
  }
}

TEST_F(AutoDeactivateTest, EarlyDeactivationEndsTheWaitAndTheNextActivationWaitsInFull) {
  SceneObject& object = MakeTimed(1).Owner();
  // These 0.8 s belong to the first wait. If it went on after the toggle, the object would switch
  // off 0.2 s into the second run and fail the check there.
  for (int i = 0; i < 8; ++i) Frame(0.1f);
  object.SetActive(false);
  object.SetActive(true);
  for (int i = 0; i < 8; ++i) Frame(0.1f);
  EXPECT_TRUE(object.ActiveSelf()) << "0.8 s into a fresh 1 s wait";
  for (int i = 0; i < 2; ++i) Frame(0.1f);
  EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(AutoDeactivateTest, LifetimeIsReadWhenCreatedAndDestroyObjectDestroys) {
  AutoDeactivate& timed = MakeTimed(0.5f, true);
  timed.lifetime = 100;  // too late: the wait was prepared at creation
  Ref<SceneObject> object(&timed.Owner());
  // Five frames reach the 0.5 s given at creation, far short of the 100 s set afterwards.
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  EXPECT_FALSE(object);
}

}  // namespace
}  // namespace upshot
