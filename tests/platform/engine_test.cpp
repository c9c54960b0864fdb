// The engine's object, hook, frame and scene rules, which every game component relies on.

#include "platform/core/engine.h"

#include "platform/core/frame_clock.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/counting_store.h"

namespace upshot {
namespace {

/// Records every hook it receives, named with the object's name.
class Recorder : public Component {
 public:
  // The log is borrowed and has to outlive the component. Recorders may share one log, which then
  // shows the order of hooks across objects.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnDisabled() override { Note("disabled"); }
  void OnFirstFrame() override { Note("first"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnDestroyed() override { Note("destroyed"); }

 private:
  // Gives entries such as "a:created", the form the expected lists use.
  void Note(const char* hook) { log_->push_back(Owner().Name() + ":" + hook); }
  std::vector<std::string>* log_;
};

class EngineTest : public ::testing::Test {
 protected:
  // Scenes are registered before one is loaded by name. Outside a frame the load takes effect at
  // once, and Make relies on that when it uses the active scene without a step in between.
  EngineTest() {
    engine.RegisterScene("Main", [](Scene&) {});
    engine.RegisterScene("Other", [](Scene&) {});
    engine.LoadScene("Main");
  }
  SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
    return engine.ActiveScene()->CreateObject(name, parent);
  }
  void Frame() { engine.Step(1.0f / 60); }

  std::vector<std::string> log;  // before the engine: its teardown still records hooks
  Engine engine;
};

TEST_F(EngineTest, HooksRunInLifecycleOrder) {
  SceneObject& a = Make("a");
  a.AddComponent<Recorder>(&log);
  // Created and enabled run inside AddComponent on an active object; the first-frame hook waits
  // for the next step.
  EXPECT_EQ(log, (std::vector<std::string>{"a:created", "a:enabled"}));
  Frame();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:created", "a:enabled", "a:first", "a:frame", "a:late",
                                           "a:frame", "a:late"}));
  log.clear();
  a.SetActive(false);
  a.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a:disabled", "a:enabled"})) << "created runs once only";
}

/// In its each-frame hook, switches another object's component off or on.
struct Switcher : Component {
  void OnFrame() override {
    // Runs in every frame, but enabling a component that is already enabled records nothing, as
    // the last expected log below shows.
    if (target) target->SetEnabled(true);
  }
  Component* target = nullptr;
};

TEST_F(EngineTest, EachFrameHooksFollowEnablingInCreationOrder) {
  // Components switched during a pass: one ahead of the pass is reached in the same pass, one
  // behind it waits for the next frame; a pooled copy switched off and on plays again.
  SceneObject& early = Make("early");
  Recorder& earlyRec = early.AddComponent<Recorder>(&log);
  SceneObject& mid = Make("mid");
  SceneObject& late = Make("late");
  // Both switchers sit between the two recorders in creation order, so one has its target behind
  // the pass and the other has it ahead.
  Switcher& on = mid.AddComponent<Switcher>();
  Switcher& lateOn = mid.AddComponent<Switcher>();
  Recorder& lateRec = late.AddComponent<Recorder>(&log);
  on.target = &earlyRec;
  lateOn.target = &lateRec;
  // Uses up the first-frame hooks, so that they do not turn up in the logs compared below.
  Frame();
  on.SetEnabled(false);
  Frame();
  earlyRec.SetEnabled(false);
  lateRec.SetEnabled(false);
  on.SetEnabled(true);
  // Drops the entries made by the setup, including those of the two recorders being disabled.
  log.clear();
  Frame();
  // The pass has gone by early when it is enabled, so early gets no frame entry. Late is still to
  // come and gets one. The late-frame hooks run in a pass of their own afterwards and reach both.
  EXPECT_EQ(log, (std::vector<std::string>{"early:enabled", "late:enabled", "late:frame", "early:late",
                                           "late:late"}));
  log.clear();
  late.SetActive(false);
  late.SetActive(true);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"late:disabled", "late:enabled", "early:frame", "late:frame",
                                           "early:late", "late:late"}));
}

TEST_F(EngineTest, ComponentOnInactiveObjectWaitsUntilActivated) {
  SceneObject& parent = Make("p");
  SceneObject& child = Make("c", &parent);
  parent.SetActive(false);
  // Under an inactive parent even the created hook is held back, not just the frame hooks;
  // activating the parent then runs it at once, without a step.
  child.AddComponent<Recorder>(&log);
  Frame();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:created", "c:enabled"}));
}

TEST_F(EngineTest, DestructionIsDeferredToTheEndOfTheFrame) {
  struct Destroyer : Component {
    Ref<SceneObject> target;
    bool sawAliveAfterDestroy = false;
    void OnFrame() override {
      if (!target) return;
      GetEngine().Destroy(*target);
      // Read straight after Destroy, while the object must still exist: other hooks in the same
      // frame may yet use it.
      sawAliveAfterDestroy = static_cast<bool>(target);
    }
  };
  SceneObject& victim = Make("v");
  victim.AddComponent<Recorder>(&log);
  Ref<SceneObject> victimRef(&victim);
  auto& d = Make("d").AddComponent<Destroyer>();
  d.target = &victim;
  Frame();
  EXPECT_TRUE(d.sawAliveAfterDestroy);
  // The plain reference to the victim dangles by now, so only the handle may be asked.
  EXPECT_FALSE(victimRef) << "a destroyed object's handle reads none";
  EXPECT_EQ(log.back(), "v:destroyed");
}

TEST_F(EngineTest, SceneLoadIsDeferredAndKeepsSurvivors) {
  struct Loader : Component {
    // Asks for the new scene from inside a hook. The loader belongs to the old scene, so an
    // immediate switch would destroy the component whose code is running.
    void OnFrame() override { GetEngine().LoadScene("Other"); }
  };
  SceneObject& keep = Make("keep");
  keep.MarkSurviveSceneLoad();
  Ref<SceneObject> keepRef(&keep);
  SceneObject& gone = Make("gone");
  Ref<SceneObject> goneRef(&gone);
  auto& loader = Make("loader").AddComponent<Loader>();
  // Needed because the plain reference to the loader is no longer valid after the frame.
  Ref<Component> loaderRef(&loader);
  Frame();
  EXPECT_EQ(engine.ActiveScene()->Name(), "Other");
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(goneRef);
  EXPECT_FALSE(loaderRef);
}

TEST_F(EngineTest, ASceneKnowsItsEntryAndTheNextLoadWithoutOneHasNone) {
  struct Loader : Component {
    void OnFrame() override { GetEngine().LoadScene("Other", "play"); }
  };
  std::string seenInBuild;
  engine.RegisterScene("Other", [&](Scene& scene) { seenInBuild = scene.Entry(); });
  EXPECT_EQ(engine.ActiveScene()->Entry(), "");
  Make("loader").AddComponent<Loader>();
  Frame();  // deferred to the frame's end, with its entry
  EXPECT_EQ(engine.ActiveScene()->Name(), "Other");
  EXPECT_EQ(seenInBuild, "play") << "the builder sees it";
  EXPECT_EQ(engine.ActiveScene()->Entry(), "play");
  engine.LoadScene("Other");
  EXPECT_EQ(seenInBuild, "");
  EXPECT_EQ(engine.ActiveScene()->Entry(), "") << "nothing carries over to a plain load";
}

TEST_F(EngineTest, TemplateBuildRunsHooksAfterConfiguration) {
  struct Configured : Component {
    int value = 0;
    // Starts at -1 to tell the outcomes apart: -1 means the created hook never ran, 0 that it ran
    // before the value was set, and 7 that it ran after.
    int seenAtCreation = -1;
    void OnCreated() override { seenAtCreation = value; }
  };
  static const Template tpl{"Thing", [](SceneObject& root) {
                              // The value is assigned after AddComponent returns. On an active
                              // object outside a template the created hook would already have run
                              // by then, so the build has to hold hooks back until the template's
                              // function is done.
                              root.AddComponent<Configured>().value = 7;
                              root.GetEngine().ActiveScene()->CreateObject("Child", &root);
                            }};
  SceneObject& made = engine.Instantiate(tpl);
  EXPECT_EQ(made.GetComponent<Configured>()->seenAtCreation, 7);
  EXPECT_NE(made.FindChild("Child"), nullptr);
  SceneObject* copy = engine.Copy(made);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Thing");
}

TEST_F(EngineTest, FindComponentsSkipsInactiveObjects) {
  Make("a").AddComponent<Recorder>(&log);
  SceneObject& b = Make("b");
  b.AddComponent<Recorder>(&log);
  b.SetActive(false);
  Make("c").AddComponent<Recorder>(&log);
  auto found = engine.FindComponents<Recorder>();
  // The object b is inactive and left out; the other two come in the order they were created.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->Owner().Name(), "a");
  EXPECT_EQ(found[1]->Owner().Name(), "c");
}

// Transforms.

/// The bits of a point, so that +0 and -0 (and NaN payloads) count as different.
std::array<uint32_t, 3> Bits(Vec3 p) {
  return {std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y), std::bit_cast<uint32_t>(p.z)};
}

TEST_F(EngineTest, APointCrossesAParentThatLeavesItsChildrenAloneToTheBit) {
  // A grouping parent (at the origin, unturned, scale one) is passed over without its
  // arithmetic; what comes out must be what the arithmetic gives, zeros' signs included.
  SceneObject& group = Make("group");
  SceneObject& child = Make("child");
  child.SetParent(&group);
  const Quat identity;
  const Vec3 none;
  const float inf = std::numeric_limits<float>::infinity();
  const Vec3 points[] = {{1.5f, -2.25f, 0.0f},   {-0.0f, 0.0f, -0.0f},   {-0.0f, -0.0f, -0.0f},
                         {3e-39f, -7.0f, -0.0f}, {1e30f, -1e-30f, 4.0f}, {inf, 1.0f, 0.0f}};
  for (const Vec3& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
    const Vec3 out = identity * Vec3::Scale(p, Vec3::One()) + none;
    EXPECT_EQ(Bits(group.GetTransform().TransformPoint(p)), Bits(out));
    const Vec3 back = identity.Inverse() * (p - none);  // then divided by one
    EXPECT_EQ(Bits(group.GetTransform().InverseTransformPoint(p)), Bits(Vec3{back.x, back.y, back.z}));
    // Through the parent both ways, as the physics writes a pose back and reads it again.
    child.GetTransform().SetPosition(p);
    EXPECT_EQ(Bits(child.GetTransform().LocalPosition()), Bits(back));
  }
  // A parent that does move its children still goes through the arithmetic.
  group.GetTransform().SetLocalPosition({2, 0, 0});
  child.GetTransform().SetPosition({1, 1, 0});
  EXPECT_EQ(child.GetTransform().LocalPosition(), Vec3(-1, 1, 0));
}

// Routines.

class Blinker : public Component {
 public:
  int steps = 0;
  bool finished = false;
  // Steps reads 1 before the first wait, 2 after 0.5 s and 3 after 1 s; finished is set after 1.5
  // s.
  Routine Run() {
    for (int i = 0; i < 3; ++i) {
      ++steps;
      co_await Wait(0.5f);
    }
    finished = true;
  }
};

TEST_F(EngineTest, RoutineWaitsOnScaledTime) {
  auto& b = Make("b").AddComponent<Blinker>();
  b.StartRoutine(b.Run());
  EXPECT_EQ(b.steps, 1) << "runs at once up to its first wait";
  for (int i = 0; i < 30; ++i) Frame();  // 0.5 s
  EXPECT_EQ(b.steps, 2);
  engine.Clock().SetTimeScale(0.1f);
  for (int i = 0; i < 29; ++i) Frame();  // 0.05 s of game time
  EXPECT_EQ(b.steps, 2);
}

TEST_F(EngineTest, DeactivationEndsRoutinesAndReactivationDoesNotResumeThem) {
  auto& b = Make("b").AddComponent<Blinker>();
  b.StartRoutine(b.Run());
  b.Owner().SetActive(false);
  b.Owner().SetActive(true);
  // 200 frames are about 3.3 s, more than the 1.5 s the whole routine takes, so a resumed one
  // would have finished.
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(b.steps, 1);
  EXPECT_FALSE(b.finished);
  // The routine is gone from the engine's list, not merely paused in it.
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(EngineTest, RoutineMayDeactivateItsOwnObject) {
  struct SelfOff : Component {
    Routine Run() {
      co_await Wait(0.1f);
      // Ends the object's routines while this one is still executing. Its coroutine frame has to
      // last until it suspends, because destroying a coroutine that is not suspended is undefined.
      Owner().SetActive(false);
      co_await Wait(0.1f);
      reachedAfter = true;
    }
    bool reachedAfter = false;
  };
  auto& s = Make("s").AddComponent<SelfOff>();
  s.StartRoutine(s.Run());
  // 30 frames are 0.5 s, well past the 0.2 s of both waits together.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(s.Owner().ActiveSelf());
  EXPECT_FALSE(s.reachedAfter);
}

TEST_F(EngineTest, HundredsOfRoutinesAtOnceEachKeepTheirOwnFrame) {
  // More routines alive together than one slab of frames holds, of two frame sizes, with
  // finished ones handing their frames to later ones: a frame shared by two would show as a
  // routine reading another's values.
  struct Counter : Component {
    std::vector<int> seen;
    Routine Small(int id) {
      const int mine = id;
      co_await NextFrame();
      seen.push_back(mine);
      co_await Wait(0.1f);
      seen.push_back(mine);
    }
    Routine Large(int id) {
      int mine[100];
      for (int& m : mine) m = id;
      co_await NextFrame();
      int sum = 0;
      for (int m : mine) sum += m;
      seen.push_back(sum / 100);
    }
  };
  auto& c = Make("c").AddComponent<Counter>();
  constexpr int kEach = 600;
  for (int wave = 0; wave < 2; ++wave) {
    c.seen.clear();
    for (int i = 0; i < kEach; ++i) {
      c.StartRoutine(c.Small(i));
      c.StartRoutine(c.Large(kEach + i));
    }
    for (int i = 0; i < 12; ++i) Frame();
    ASSERT_EQ(c.seen.size(), 3u * kEach);
    std::vector<int> counts(2 * kEach, 0);
    for (int id : c.seen) {
      ASSERT_GE(id, 0);
      ASSERT_LT(id, 2 * kEach);
      ++counts[static_cast<size_t>(id)];
    }
    for (int i = 0; i < kEach; ++i) {
      EXPECT_EQ(counts[static_cast<size_t>(i)], 2) << "small routine " << i;
      EXPECT_EQ(counts[static_cast<size_t>(kEach + i)], 1) << "large routine " << i;
    }
    EXPECT_EQ(engine.Routines().Count(), 0u);
  }
}

TEST(FrameClockTest, ScaledAndUnscaledDeltas) {
  FrameClock clock;
  clock.SetTimeScale(0.1f);
  clock.BeginFrame(0.5f);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.5f);
  clock.SetTimeScale(0);
  clock.BeginFrame(0.5f);
  // The first frame added 0.5 × 0.1 = 0.05 and the second 0.5 × 0 = 0, so a zero scale stops game
  // time.
  EXPECT_FLOAT_EQ(clock.Time(), 0.05f);
}

// Loading a scene is a pause in play: the store folds its journal in then, once per load, and
// not during the frames of play between loads.
TEST(EngineStore, EverySceneLoadIsAQuietMomentForTheStore) {
  CountingStore store;
  Engine engine(Services{.store = &store});
  engine.RegisterScene("Main", [](Scene&) {});
  engine.LoadScene("Main");
  EXPECT_EQ(store.checkpoints, 1);
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);
  EXPECT_EQ(store.checkpoints, 1);
  engine.LoadScene("Main");
  EXPECT_EQ(store.checkpoints, 2);
}

}  // namespace
}  // namespace upshot
