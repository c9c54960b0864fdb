// The tween facility: easing, timing on the frame clock, sequences, loops, killing, and what
// happens to tweens whose targets die or go inactive.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/common/log.h"
#include "platform/core/tween_manager.h"
#include "platform/core/tweens.h"

namespace upshot {
namespace {

// The cases built on this fixture start tweens through the static Tweens calls, advance the engine
// by hand and then read the object, the handle and counters raised by callbacks. Making a tween
// moves nothing by itself; its first change comes with the next engine step, so settings chained
// onto it still take effect. Frame counts stand for time: at time scale 1, 30 frames are 0.5 s.
// Checks of an end state run some frames past the exact length, since summed float steps need not
// land on it precisely.
class TweenTest : public ::testing::Test {
 protected:
  // Both scenes have empty builders, so tests add the objects they need. Main has to be loaded
  // here because Make() creates its objects in the active scene.
  TweenTest() {
    engine.RegisterScene("Main", [](Scene&) {});
    engine.RegisterScene("Other", [](Scene&) {});
    engine.LoadScene("Main");
  }
  // Names may repeat: several tests call this twice with the default name and get two separate
  // objects.
  SceneObject& Make(const std::string& name = "obj") { return engine.ActiveScene()->CreateObject(name); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
  }

  // GoogleTest builds a new fixture for each test, so running tweens, the time scale and the
  // loaded scene do not carry over from one test to the next.
  Engine engine;
};

TEST(TweenEase, CurvesMatchTheStandardFormulas) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The Default row is out-quad: 1 - (1 - 0.25)^2 = 0.4375. The back curves leave the 0..1 range
  // on purpose and mirror each other: in-back gives -0.0877 at the middle and out-back gives 1 +
  // 0.0877. Code that uses an eased value must therefore accept small overshoots.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::Default, 0.25f, 0.4375f},     {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::OutBounce, 0.9f, 0.988125f},
      {Ease::OutBack, -1.0f, 0.0f},        {Ease::InBack, 2.0f, 1.0f},  // progress is clamped
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseAt(c.ease, c.t), c.expected, 1e-5f) << int(c.ease) << " at " << c.t;
  // Whatever a curve does in between, it has to start at 0 and end at 1; otherwise a tween would
  // jump on its first frame or miss its target on the last.
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::OutBack, Ease::OutBounce}) {
    EXPECT_NEAR(EaseAt(e, 0), 0, 1e-6f) << int(e);
    EXPECT_NEAR(EaseAt(e, 1), 1, 1e-6f) << int(e);
  }
}

TEST_F(TweenTest, MoveYReachesItsTargetAndCompletesOnce) {
  Transform& t = Make().GetTransform();
  t.SetPosition({2, 1, 0});
  int completed = 0;
  Tween tween = Tweens::MoveY(t, 5, 0.5f).OnComplete([&] { ++completed; });
  // 15 frames are 0.25 s, half the duration. Out-quad gives 0.75 there, so y is 1 + 4 * 0.75 = 4,
  // where a linear tween would be at 3.
  Frames(15);
  EXPECT_NEAR(t.Position().y, 1 + 4 * 0.75f, 1e-3f) << "the default easing is out-quad";
  EXPECT_TRUE(tween.IsActive());
  // This goes to frame 40, ten past the end, so a completion that fired again on later frames
  // would show in the counter.
  Frames(25);
  EXPECT_EQ(t.Position(), Vec3(2, 5, 0));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, AxisTweensOfOneObjectDoNotOverwriteEachOther) {
  Transform& t = Make().GetTransform();
  // The three tweens last 30, 15 and 6 frames and overlap. MoveX and MoveY share one position, so
  // each must write its own axis into the current value; writing back a whole stored vector would
  // undo the other's progress.
  Tweens::MoveX(t, 3, 0.5f);
  Tweens::MoveY(t, -2, 0.25f);
  Tweens::Scale(t, 2.0f, 0.1f);
  Frames(40);
  EXPECT_EQ(t.Position(), Vec3(3, -2, 0));
  EXPECT_EQ(t.LocalScale(), Vec3(2, 2, 2));
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdate) {
  Transform& t = Make().GetTransform();
  Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
  t.SetLocalPosition({4, 0, 0});  // moved after the tween was made, before it runs
  // Halfway from 4 to 10 is 7. A start value taken when the tween was made would be 0 and give 5
  // here.
  Frames(30);
  EXPECT_NEAR(t.LocalPosition().x, 7, 1e-3f);
}

TEST_F(TweenTest, ZeroOrBadDurationCompletesOnTheFirstUpdate) {
  Log::BeginCapture();
  // Zero, negative and NaN durations follow one path: nothing changes at creation, then a single
  // update puts y on the target and completes once. Completion thus still arrives after the caller
  // has finished chaining its callbacks.
  for (float duration : {0.0f, -1.0f, NAN}) {
    Transform& t = Make().GetTransform();
    int completed = 0;
    Tweens::MoveY(t, 3, duration).OnComplete([&] { ++completed; });
    EXPECT_EQ(t.Position().y, 0) << duration;
    Frames(1);
    EXPECT_EQ(t.Position().y, 3) << duration;
    EXPECT_EQ(completed, 1) << duration;
  }
  EXPECT_TRUE(Log::Captured("duration"));
  Log::EndCapture();
}

TEST_F(TweenTest, ValueTweenHandsOutEveryStepAndEndsOnItsTarget) {
  std::vector<float> seen;
  Tweens::Value(0, 10, 2, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Frames(130);
  // Two seconds are 120 steps, and the bound of 119 allows for one step of float drift.
  ASSERT_GE(seen.size(), 119u);
  EXPECT_EQ(seen.back(), 10.0f);
  // Strictly rising values also prove that the end value is delivered once: a second 10 from the
  // ten spare frames would fail here.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);

  float volume = 0.2f;
  // The getter supplies the start value, so this runs from 0.2 to 1. Both lambdas refer to the
  // local, which has to live as long as the tween runs.
  Tweens::To([&] { return volume; }, [&](float v) { volume = v; }, 1, 0.5f);
  Frames(31);
  EXPECT_EQ(volume, 1.0f);
}

TEST_F(TweenTest, JumpHopsAboveTheLineAndLandsOnTheEnd) {
  Transform& t = Make().GetTransform();
  // The arguments after the end point are the hop height 1.5, two hops and a duration of 1 s, so
  // each hop takes 30 frames and covers 2 units of x.
  Tweens::Jump(t, {4, 0, 0}, 1.5f, 2, 1).SetEase(Ease::Linear);
  Frames(15);  // a quarter: the top of the first hop
  EXPECT_NEAR(t.Position().x, 1, 1e-3f);
  EXPECT_NEAR(t.Position().y, 1.5f, 1e-3f);
  Frames(15);  // half: landing between the hops
  EXPECT_NEAR(t.Position().y, 0, 1e-3f);
  Frames(35);
  EXPECT_EQ(t.Position(), Vec3(4, 0, 0));
}

class TweenSequenceTimeScale : public TweenTest, public ::testing::WithParamInterface<float> {};

TEST_P(TweenSequenceTimeScale, CallbackIntervalAndTweenRunInOrderOnGameTime) {
  const float scale = GetParam();
  engine.Clock().SetTimeScale(scale);
  Transform& t = Make().GetTransform();
  std::vector<std::string> log;
  Tweens::NewSequence()
      .AppendCallback([&] { log.push_back("callback"); })
      .AppendInterval(0.5f)
      .Append(Tweens::MoveY(t, 3, 0.25f).OnComplete([&] { log.push_back("tween"); }))
      .OnComplete([&] { log.push_back("sequence"); });
  EXPECT_TRUE(log.empty()) << "the first step waits for the next update";
  Frames(1);
  EXPECT_EQ(log, std::vector<std::string>{"callback"});

  // Game time advances by the step times the scale, so the 0.5 s interval takes 30 frames at scale
  // 1 and 300 at 0.1.
  const int intervalFrames = static_cast<int>(std::lround(30 / scale));
  // Together with the callback's frame this stops two frames short of the interval's end; the next
  // five frames cross it. The margins keep the check independent of the exact frame on which the
  // move begins.
  Frames(intervalFrames - 3);
  EXPECT_EQ(t.Position().y, 0) << "the tween waits for the interval";
  Frames(5);
  EXPECT_GT(t.Position().y, 0);
  // At scale 1 the total is now 1 + 27 + 5 + 15 = 48 frames against the 45 needed. The log also
  // fixes the order at the end: the last step's own completion runs before that of the sequence.
  Frames(static_cast<int>(std::lround(15 / scale)));
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "tween", "sequence"}));
  EXPECT_EQ(t.Position().y, 3);
}

INSTANTIATE_TEST_SUITE_P(Scales, TweenSequenceTimeScale, ::testing::Values(1.0f, 0.1f));

TEST_F(TweenTest, JoinedTweensRunTogetherAndKillingASequenceKillsThem) {
  Transform& t = Make().GetTransform();
  Tween x = Tweens::MoveX(t, 2, 1).SetEase(Ease::Linear);
  Tween y = Tweens::MoveY(t, 2, 1).SetEase(Ease::Linear);
  int completed = 0;
  Sequence seq = Tweens::NewSequence();
  // Both tweens join before their first update. From here the sequence owns their timing, and Join
  // starts y together with x instead of after it.
  seq.Append(x).Join(y).OnComplete([&] { ++completed; });
  Frames(30);
  EXPECT_NEAR(t.Position().x, 1, 1e-3f);
  EXPECT_NEAR(t.Position().y, 1, 1e-3f);
  // Killing without completing leaves the members where they stand and skips OnComplete, so the
  // position stays near 1,1.
  seq.Kill();
  EXPECT_FALSE(x.IsActive());
  EXPECT_FALSE(y.IsActive());
  const Vec3 stopped = t.Position();
  Frames(60);
  EXPECT_EQ(t.Position(), stopped);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, LoopingSequenceReplaysItsSteps) {
  Transform& t = Make().GetTransform();
  int calls = 0, done = 0;
  Tweens::NewSequence()
      .AppendCallback([&] { ++calls; })
      .Append(Tweens::LocalMoveY(t, 1, 0.25f).SetEase(Ease::Linear))
      .SetLoops(3, LoopType::Restart)
      .OnComplete([&] { ++done; });
  // One pass is 15 frames, so frame 20 is 5/15 into the second. Reading the start value again on
  // that pass would find y already at 1 and leave nothing to animate.
  Frames(20);  // a third into the second pass: the move starts over from 0
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(t.LocalPosition().y, 1 / 3.0f, 1e-3f);
  Frames(60);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(t.LocalPosition().y, 1);

  // A yoyo sequence plays its way back without calling its steps again and ends at the start.
  Transform& u = Make().GetTransform();
  int yoyoCalls = 0;
  Tweens::NewSequence()
      .AppendInterval(0.1f)
      .AppendCallback([&] { ++yoyoCalls; })
      .Append(Tweens::LocalMoveY(u, 1, 0.2f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // One pass lasts 0.3 s, so 0.15 s of the way back is done. Played backwards the move comes first
  // and takes 0.2 s: y is 1 - 0.15 / 0.2 = 0.25, and the interval follows it.
  Frames(27);  // 0.45 s: halfway back
  EXPECT_NEAR(u.LocalPosition().y, 0.25f, 1e-3f);
  Frames(20);
  EXPECT_EQ(u.LocalPosition().y, 0);
  EXPECT_EQ(yoyoCalls, 1);
}

TEST_F(TweenTest, IndependentTweenRunsWhileTheGameIsPaused) {
  engine.Clock().SetTimeScale(0);
  Transform& pausePanel = Make("pause").GetTransform();
  Transform& world = Make("world").GetTransform();
  // SetIndependent takes the tween off the scaled clock, so it finishes after 30 frames even at
  // scale 0. The world tween gets no time and stays active at its start value.
  Tweens::Scale(pausePanel, 0.0f, 0.5f).SetEase(Ease::InBack).SetIndependent();
  Tween frozen = Tweens::Scale(world, 0.0f, 0.5f);
  Frames(40);
  EXPECT_EQ(pausePanel.LocalScale(), Vec3(0, 0, 0));
  EXPECT_EQ(world.LocalScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(frozen.IsActive());
}

TEST_F(TweenTest, KillAllStopsEverythingWithoutCallbacks) {
  Transform& t = Make().GetTransform();
  int calls = 0;
  Tweens::MoveY(t, 5, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  // The interval is 12 frames and the kill comes after 5, so this callback is still pending and
  // must be dropped along with the move.
  Tweens::NewSequence().AppendInterval(0.2f).AppendCallback([&] { ++calls; });
  Frames(5);
  const int before = calls;
  const float y = t.Position().y;
  Tweens::KillAll();
  EXPECT_EQ(engine.Tweens().RunningCount(), 0u);
  Frames(90);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(t.Position().y, y);
}

TEST_F(TweenTest, SceneLoadKillsRunningTweens) {
  SceneObject& survivor = Make("survivor");
  // The object outlives the load, so the tween ends because of the scene change and not because
  // its target is gone. It also keeps the reference valid for the reads below.
  survivor.MarkSurviveSceneLoad();
  int completed = 0;
  Tween tween = Tweens::MoveY(survivor.GetTransform(), 5, 1).OnComplete([&] { ++completed; });
  Frames(5);
  const float y = survivor.GetTransform().Position().y;
  engine.LoadScene("Other");
  Frames(90);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(survivor.GetTransform().Position().y, y);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
  SceneObject& mover = Make("mover");
  SceneObject& label = Make("label");
  int calls = 0;
  Tween move = Tweens::MoveY(mover.GetTransform(), 5, 1).OnComplete([&] { ++calls; });
  float shown = 0;
  // A value tween has no object of its own to watch. SetTarget ties its life to the label, so the
  // setter stops being called once the label is destroyed.
  Tween count = Tweens::Value(0, 100, 1, [&](float v) { shown = v; }).SetTarget(&label).OnComplete([&] {
    ++calls;
  });
  Frames(5);
  engine.Destroy(mover);
  engine.Destroy(label);
  const float last = shown;
  Frames(90);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(count.IsActive());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(shown, last);
}

TEST_F(TweenTest, InactiveTargetKeepsTweening) {
  SceneObject& bottom = Make("bottom");
  bottom.SetActive(false);
  bool completed = false;
  // The callback switches the object on at the end of its move, which could not happen if inactive
  // targets were paused.
  Tweens::MoveY(bottom.GetTransform(), 1.72f, 0.5f).OnComplete([&] {
    completed = true;
    bottom.SetActive(true);
  });
  Frames(35);
  EXPECT_EQ(bottom.GetTransform().Position().y, 1.72f);
  EXPECT_TRUE(completed);
  EXPECT_TRUE(bottom.ActiveSelf());
}

TEST_F(TweenTest, LoopsRepeatOrGoBackAndForth) {
  struct Case {
    int loops;
    LoopType type;
    float atFrame10, atFrame40, atFrame200;
    bool activeAtFrame200;
  };
  // Scale 1 -> 2 over 0.5 s, linear; frame 10 is a third into the first pass, frame 40 a third
  // into the second.
  const Case cases[] = {
      {-1, LoopType::Yoyo, 4 / 3.0f, 5 / 3.0f, 5 / 3.0f, true},
      {2, LoopType::Yoyo, 4 / 3.0f, 5 / 3.0f, 1, false},
      {2, LoopType::Restart, 4 / 3.0f, 4 / 3.0f, 2, false},
  };
  for (const Case& c : cases) {
    Transform& t = Make().GetTransform();
    int completed = 0;
    Tween tween = Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
      ++completed;
    });
    // For the endless yoyo, frame 200 is six full passes of 30 frames plus 20. The seventh pass
    // runs forward again, so the scale is 1 + 20/30 = 5/3. Two yoyo passes end back at 1, two
    // restarts at 2.
    Frames(10);
    EXPECT_NEAR(t.LocalScale().x, c.atFrame10, 1e-3f) << c.loops;
    Frames(30);
    EXPECT_NEAR(t.LocalScale().x, c.atFrame40, 1e-3f) << c.loops;
    Frames(160);
    EXPECT_NEAR(t.LocalScale().x, c.atFrame200, 1e-3f) << c.loops;
    EXPECT_EQ(tween.IsActive(), c.activeAtFrame200) << c.loops;
    EXPECT_EQ(completed, c.activeAtFrame200 ? 0 : 1) << c.loops;
    tween.Kill();
  }
}

TEST_F(TweenTest, KillEndsOneTweenWithOrWithoutCompleting) {
  for (bool complete : {false, true}) {
    Transform& t = Make().GetTransform();
    Transform& other = Make().GetTransform();
    int completed = 0;
    Tween tween = Tweens::MoveY(t, 5, 1).OnComplete([&] { ++completed; });
    Tween untouched = Tweens::MoveY(other, 5, 1);
    Frames(5);
    const float y = t.Position().y;
    // Kill(true) moves the target to its end value and runs OnComplete once; Kill(false) leaves y
    // at the value read just before.
    tween.Kill(complete);
    Frames(5);
    EXPECT_EQ(t.Position().y, complete ? 5 : y) << complete;
    EXPECT_EQ(completed, complete ? 1 : 0) << complete;
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(untouched.IsActive());
    untouched.Kill();
  }
}

TEST_F(TweenTest, KillTweensOfEndsOnlyThatObjectsTweens) {
  SceneObject& a = Make("a");
  SceneObject& b = Make("b");
  Tween a1 = Tweens::MoveX(a.GetTransform(), 1, 1);
  // This tween belongs to the object through SetTarget and the other through its transform; both
  // count in the returned 2. A null setter is accepted.
  Tween a2 = Tweens::Value(0, 1, 1, nullptr).SetTarget(&a);
  Tween b1 = Tweens::MoveX(b.GetTransform(), 1, 1);
  EXPECT_EQ(Tweens::KillTweensOf(a), 2);
  EXPECT_FALSE(a1.IsActive());
  EXPECT_FALSE(a2.IsActive());
  EXPECT_TRUE(b1.IsActive());
}

TEST_F(TweenTest, CompletionMayStartAndKillOtherTweens) {
  Transform& t = Make().GetTransform();
  Transform& victim = Make().GetTransform();
  Tween doomed = Tweens::MoveX(victim, 5, 1);
  Tween next;
  // The callback runs while the manager is updating, so killing one tween and adding another there
  // must not upset that update.
  Tweens::MoveY(t, 1, 0.1f).OnComplete([&] {
    doomed.Kill();
    next = Tweens::MoveY(t, -1, 0.1f).SetEase(Ease::Linear);
  });
  for (int i = 0; i < 20 && !next.IsActive(); ++i) Frames(1);  // up to the completing frame
  ASSERT_TRUE(next.IsActive());
  EXPECT_EQ(t.Position().y, 1) << "a tween made in a callback starts at the next update";
  EXPECT_FALSE(doomed.IsActive());
  Frames(1);
  EXPECT_LT(t.Position().y, 1);
  Tweens::MoveY(t, 0, 0.1f).OnComplete([] { Tweens::KillAll(); });
  Frames(20);  // killing everything from inside a completion is safe
  EXPECT_EQ(engine.Tweens().RunningCount(), 0u);
}

TEST_F(TweenTest, DeadHandleIsInert) {
  Transform& t = Make().GetTransform();
  Tween old = Tweens::MoveY(t, 1, 0);
  Frames(1);
  ASSERT_FALSE(old.IsActive());
  // The finished tween's slot is reused; the old handle must not reach the new tween.
  bool newDone = false, oldCalled = false;
  Tween fresh = Tweens::MoveY(t, 2, 0.1f).OnComplete([&] { newDone = true; });
  old.Kill();
  // Had this reached the new tween, it would loop forever and newDone would stay false.
  old.SetLoops(-1).OnComplete([&] { oldCalled = true; });
  EXPECT_TRUE(fresh.IsActive());
  Frames(10);
  EXPECT_TRUE(newDone);
  EXPECT_FALSE(oldCalled);
  EXPECT_EQ(t.Position().y, 2);

  Tween none;
  none.SetEase(Ease::OutBack).Kill(true);
  EXPECT_FALSE(none.IsActive());
  Sequence sequence;
  sequence.Append(Tweens::Value(0, 1, 1, nullptr)).AppendInterval(1);

  Tween orphan;
  {
    Engine other;  // current while it lives, so the tween runs on its manager
    orphan = Tweens::Value(0, 1, 1, nullptr);
    EXPECT_TRUE(orphan.IsActive());
  }
  EXPECT_FALSE(orphan.IsActive()) << "a handle outliving its manager is inert";
  orphan.Kill(true);
}

TEST_F(TweenTest, SequenceRefusesBadSteps) {
  Log::BeginCapture();
  Tween running = Tweens::Value(0, 1, 1, nullptr);
  Frames(1);
  Sequence seq = Tweens::NewSequence();
  // The first two refusals are a tween that has already been updated and a negative interval. The
  // third is a member offered to a second sequence, the fourth a sequence appended to itself;
  // appending member to seq is valid, hence four log entries.
  seq.Append(running).AppendInterval(-1);
  Tween member = Tweens::Value(0, 1, 1, nullptr);
  seq.Append(member);
  Tweens::NewSequence().Append(member);
  seq.Append(seq);
  EXPECT_EQ(Log::EndCapture().size(), 4u);
  EXPECT_TRUE(running.IsActive()) << "a refused tween keeps running on its own";
  // Only the valid one-second member was kept, so the sequence ends after 60 frames.
  Frames(70);
  EXPECT_FALSE(seq.IsActive());
}

}  // namespace
}  // namespace upshot
