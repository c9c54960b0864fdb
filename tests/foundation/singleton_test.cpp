// How a manager is found or made: one live instance per scene, found afresh after a load.

#include "foundation/singleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <thread>

#include "foundation/game_fixture.h"

namespace upshot {
namespace {

// Follows Instance() through the ways it gets its result. A cached instance is returned while it
// lives; otherwise a component on an active object is looked for, and if there is none, a bare
// object named "[singleton]" plus the type is made. The cache belongs to the type and not to an
// engine, so it must notice when its instance went away with a scene or an earlier test. Probe
// counts its created hook, which shows that a made instance is ready when it is returned.
class Probe : public Singleton<Probe> {
 public:
  int createdCount = 0;
  void OnCreated() override { ++createdCount; }
};

/// Reads its own instance from its created hook, as a manager that registers itself might.
class SelfReader : public Singleton<SelfReader> {
 public:
  SelfReader* seenInCreated = nullptr;
  void OnCreated() override { seenInCreated = Instance(); }
};

// Used by the persistence test alone, so an instance that outlives a load does not mix with the
// Probe tests.
class Keeper : public Singleton<Keeper> {};

/// Runs a step once, from inside a frame.
class InFrame : public Component {
 public:
  std::function<void()> step;
  void OnFrame() override {
    // The exchange empties the member before the call, so later frames find nothing to run.
    if (step) std::exchange(step, nullptr)();
  }
};

class SingletonTest : public GameFixture {
 protected:
  int CountRoots(const std::string& name) const {
    int n = 0;
    for (SceneObject* root : engine.ActiveScene()->Roots()) n += root->Name() == name;
    return n;
  }
};

TEST_F(SingletonTest, TheOneActiveComponentIsEveryRead) {
  Probe& placed = Make("GameManager").AddComponent<Probe>();
  EXPECT_EQ(Probe::Instance(), &placed);
  EXPECT_EQ(Probe::Instance(), &placed);
  EXPECT_EQ(CountRoots("[singleton]Probe"), 0);
}

TEST_F(SingletonTest, OfTwoActiveTheFirstStaysAndTheOthersObjectGoesAtTheEndOfTheFrame) {
  Probe& first = Make("A").AddComponent<Probe>();
  SceneObject& second = Make("B");
  second.AddComponent<Probe>();
  Ref<SceneObject> secondRef(&second);
  bool aliveRightAfterRead = false;
  // The read happens inside a frame because destruction then waits for its end. Outside a frame
  // the second object would be gone at once and the flag could not become true.
  Make("reader").AddComponent<InFrame>().step = [&] {
    EXPECT_EQ(Probe::Instance(), &first);
    aliveRightAfterRead = static_cast<bool>(secondRef);
  };
  Frame();
  EXPECT_TRUE(aliveRightAfterRead);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(Probe::Instance(), &first);
}

TEST_F(SingletonTest, ComponentOnAnInactiveObjectIsNotFoundAndABareOneIsMade) {
  SceneObject& hidden = Make("GameManager");
  hidden.SetActive(false);
  Probe& placed = hidden.AddComponent<Probe>();

  Probe* made = Probe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, &placed);
  EXPECT_EQ(made->Owner().Name(), "[singleton]Probe");
  EXPECT_EQ(made->createdCount, 1) << "the created hook has run before Instance returns";
  EXPECT_EQ(made->Owner().Components().size(), 1u) << "a bare object";

  hidden.SetActive(true);
  // Two Probes are active now, yet no new search replaces the cached one.
  EXPECT_EQ(Probe::Instance(), made) << "the cached one is kept while it lives";
}

TEST_F(SingletonTest, DeactivatedInstanceIsStillReturned) {
  Probe& placed = Make("GameManager").AddComponent<Probe>();
  ASSERT_EQ(Probe::Instance(), &placed);
  // Being active matters only for the search; an instance already cached is returned either way.
  placed.Owner().SetActive(false);
  EXPECT_EQ(Probe::Instance(), &placed);
}

TEST_F(SingletonTest, AfterASceneLoadTheNewScenesComponentIsFound) {
  engine.RegisterScene("Boss", [](Scene& scene) { scene.CreateObject("GameManager").AddComponent<Probe>(); });
  Make("GameManager").AddComponent<Probe>();
  Ref<Probe> old(Probe::Instance());
  ASSERT_TRUE(old);

  engine.LoadScene("Boss");
  Probe* now = Probe::Instance();
  EXPECT_FALSE(old);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->Owner().Name(), "GameManager");
  EXPECT_EQ(&now->Owner().GetScene(), engine.ActiveScene());
}

TEST_F(SingletonTest, CreatedHookMayReadItsOwnInstance) {
  // The new instance must be known before its created hook runs, or the read inside the hook would
  // make a second object.
  SelfReader* made = SelfReader::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->seenInCreated, made);
  EXPECT_EQ(CountRoots("[singleton]SelfReader"), 1);
}

TEST_F(SingletonTest, FirstReadsFromTwoThreadsMakeOneInstance) {
  Probe* seen[2] = {};
  // The latch holds each thread until both have arrived, so that their first reads overlap as
  // closely as possible.
  std::latch start(2);
  auto read = [&](int i) {
    start.arrive_and_wait();
    // Each thread writes its own slot, and both are joined before the slots are read, so the array
    // needs no lock.
    seen[i] = Probe::Instance();
  };
  std::thread a(read, 0), b(read, 1);
  a.join();
  b.join();
  EXPECT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(CountRoots("[singleton]Probe"), 1);
}

TEST_F(SingletonTest, PersistBetweenScenesKeepsTheInstanceAcrossALoad) {
  engine.RegisterScene("Boss", [](Scene&) {});
  // The flag counts when the instance is made, so it can be reset before the load. It is static
  // and would otherwise stay on for later instances.
  Keeper::PersistBetweenScenes = true;
  Ref<Keeper> kept(Keeper::Instance());
  Keeper::PersistBetweenScenes = false;
  engine.LoadScene("Boss");
  EXPECT_TRUE(kept);
  EXPECT_EQ(Keeper::Instance(), kept.Get());
}

TEST(SingletonNoScene, BeforeAnySceneIsLoadedTheBareInstanceGetsAScene) {
  Engine engine;
  // The bare object needs a scene to live in, so this read also has to bring one into being.
  Probe* made = Probe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner().Name(), "[singleton]Probe");
  EXPECT_EQ(made->createdCount, 1);
  EXPECT_NE(engine.ActiveScene(), nullptr);
}

}  // namespace
}  // namespace upshot
