// Faults that only the real "Main" scene shows: its layers and collision matrix, its pooled
// templates, its lava picture, and what a second attempt or a second scene load inherits.

#include "level/bat.h"
#include "level/coin_manager.h"
#include "level/obstacle_manager.h"
#include "level/props_manager.h"
#include "level/steel.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "run/background.h"
#include "run/finish_line.h"
#include "run/magma.h"
#include "scenes/main_templates.h"
#include "scenes/main_tuning.h"
#include "screens/fade_over_ball.h"
#include "screens/resume_countdown.h"
#include "services/localization.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "support/main_scene_rig.h"

namespace upshot {
namespace {

/// Adds up the game time that the physics steps cover.
class PhysicsTimeProbe : public Component {
 public:
  double seconds = 0;
  // Adds the length of each step instead of counting steps, because the fixed step is not
  // constant: aiming shortens it to a tenth.
  void OnPhysicsStep() override { seconds += GetEngine().Clock().FixedDeltaTime(); }
};

class MainSceneTest : public MainSceneRig {
 protected:
  /// A screen point over the level, clear of every UI element.
  Vec2 OpenField() { return {engine.ScreenSize().x * 0.5f, engine.ScreenSize().y * 0.35f}; }
  Vec3 CharacterAt() { return P().GetTransform().Position(); }
};

TEST_F(MainSceneTest, TheMagnetPullsGoldAtTenUnitsPerSecondAtAnyFrameRate) {
  for (const float frame : {1.0f / 60, 1.0f / 144}) {
    LoadMain();
    Tap("Canvas/BeginPanel/PlayButton");
    P().MagneticBuffStart();
    const Vec3 start = CharacterAt() + Vec3{3, 0, 0};
    SceneObject* gold = PoolManager::GetPreparedObject(&Templates().gold, start);
    ASSERT_NE(gold, nullptr);
    const int frames = static_cast<int>(std::lround(0.2f / frame));
    Frames(frames, frame);
    const float moved = (gold->GetTransform().Position() - start).Length();
    // The field meets the block from the first physics step after it is placed.
    EXPECT_NEAR(moved, 10 * (frames * frame - FrameClock::DefaultFixedDeltaTime()), 0.05f)
        << "frame " << frame;
  }
}

TEST_F(MainSceneTest, ASecondAttemptAfterDeathByABatStartsCleanAndBatsHurtAgain) {
  LoadMain();
  StartAttempt();
  Hud().Run()->SetHealth(1);
  Press(OpenField());
  ASSERT_TRUE(P().isRotate);
  SceneObject* killer = PoolManager::GetPreparedObject(&Templates().bat, CharacterAt());
  for (int i = 0; i < 60 && P().Owner().ActiveSelf(); ++i) Frame();
  ASSERT_FALSE(P().Owner().ActiveSelf()) << "the bat's touch kills";
  engine.GetInput().PointerUp(OpenField());  // the finger leaves with the character gone
  Frame();
  killer->SetActive(false);  // cleared with the level, as the defeat settlement does

  Game().LoadGame();
  Tap("Canvas/BeginPanel/PlayButton");
  EXPECT_EQ(LayerOf(P().Owner()), "Player");
  EXPECT_FALSE(P().isInvincible);
  EXPECT_FALSE(P().isRotate);
  EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
  Tap("Canvas/MainPanel/FirstJump");
  Frame();
  Hud().HealthRecovery(true);
  const int health = Hud().HealthCount();
  PoolManager::GetPreparedObject(&Templates().bat, CharacterAt());
  Frames(5);
  EXPECT_EQ(Hud().HealthCount(), health - 1) << "the second attempt's bat hurts";
}

TEST_F(MainSceneTest, AHitJustBeforeTheFinishLeavesTheVictoryOutOfHarmsWay) {
  LoadMain();
  StartAttempt();
  P().SetHurt();  // still blinking when the finish line is reached
  Game().GameEnd();
  const float blinking = P().tuning.blinkInterval * static_cast<float>(P().tuning.blinkFlips);
  Frames(static_cast<int>(std::ceil(blinking * 60)) + 30);
  EXPECT_TRUE(P().isInvincible) << "the blinking's end does not take back the victory's safety";
  const int health = Hud().HealthCount();
  PoolManager::GetPreparedObject(&Templates().bat, CharacterAt());
  Frames(5);
  EXPECT_EQ(Hud().HealthCount(), health) << "a bat on the way out of the level hurts nothing";
}

TEST_F(MainSceneTest, TheHudAndTheVictorysWindowAreNamedForTheirPicturesBeforeTheyShow) {
  auto named = [&] {
    std::vector<const SceneObject*> objects;
    engine.TakeWillShow([&](SceneObject& object) { objects.push_back(&object); });
    return objects;
  };
  auto has = [](const std::vector<const SceneObject*>& objects, const SceneObject* object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
  };
  for (int attempt = 0; attempt < 2; ++attempt) {  // a second scene load names them again
    SCOPED_TRACE("attempt " + std::to_string(attempt + 1));
    LoadMain();
    const SceneObject* hud = engine.ActiveScene()->Find(ui_names::kHud);
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->ActiveInHierarchy());
    EXPECT_TRUE(has(named(), hud)) << "the level waits for play";
    StartAttempt();
    named();
    Game().GameEnd();
    const SceneObject* victory = engine.ActiveScene()->Find(ui_names::kSuccessSettlePanel);
    ASSERT_NE(victory, nullptr);
    EXPECT_FALSE(victory->ActiveInHierarchy());
    EXPECT_TRUE(has(named(), victory)) << "named as the run is won, before the fly-out";
  }
}

TEST_F(MainSceneTest, AnAttemptEndedWhileAimingEndsTheSlowedTimeToo) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "victory" : "defeat");
    LoadMain();
    StartAttempt();
    Press(OpenField());  // the finger is down, time runs at a tenth
    ASSERT_LT(engine.Clock().TimeScale(), 1);
    if (won) {
      Game().GameEnd();
    } else {
      Hud().Run()->SetHealth(1);
      PoolManager::GetPreparedObject(&Templates().bat, CharacterAt());
      for (int i = 0; i < 60 && P().Owner().ActiveSelf(); ++i) Frame();
      ASSERT_FALSE(P().Owner().ActiveSelf());
    }
    Frame();
    EXPECT_FALSE(P().isRotate);
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1) << "the flight and the settlement at full speed";
    Frames(90);  // the end's half-second wait and the window's way in, at full speed
    const std::string_view settlement = won ? ui_names::kSuccessSettlePanel : ui_names::kFailSettlePanel;
    SceneObject* panel = engine.ActiveScene()->Find(settlement);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    engine.GetInput().PointerUp(OpenField());  // the finger leaves over the settlement
    Frame();
  }
}

TEST_F(MainSceneTest, ThreeSceneLoadsKeepOneSecondOfPhysicsPerSecond) {
  for (int load = 0; load < 3; ++load) {
    LoadMain();
    StartAttempt();
    Press(OpenField());
    Frames(3);
    Release(OpenField());
    // The step stays at a tenth after the release. Each load has to begin from the default again:
    // if it took over the last scene's step, the second pass would find a hundredth and the third
    // a thousandth.
    EXPECT_FLOAT_EQ(engine.Clock().FixedDeltaTime(), FrameClock::DefaultFixedDeltaTime() / 10) << load;
    Game().LoadMainMap();
    Frame();
  }
  // A fourth load, this time without aiming, to see that the shortened step of the earlier scenes
  // is gone.
  LoadMain();
  auto& probe = engine.ActiveScene()->CreateObject("Probe").AddComponent<PhysicsTimeProbe>();
  // 60 frames of 1/60 make one second, which the physics steps must cover to within 0.02.
  Frames(60);
  EXPECT_NEAR(probe.seconds, 1.0, 0.02);
}

TEST_F(MainSceneTest, TheLavaPictureKeepsItsHeightAndWrapsByWholeTiles) {
  // From the scene's first frame, before the lava has scrolled at all.
  engine.LoadScene("Main");
  Frame();
  Magma& magma = *engine.FindComponent<Magma>();
  Transform& picture = magma.magmaSprite->GetTransform();
  const Vec3 start = picture.LocalPosition();
  int wraps = 0;
  float last = start.x;
  for (int i = 0; i < 60 * 25; ++i) {
    Frame();
    const float x = picture.LocalPosition().x;
    // The picture scrolls to the left, so x grows only when it jumps back.
    if (x > last) {
      ++wraps;
      const float jump = x - last;
      // The jump must be a multiple of the 10-unit tile. The added 0.5 keeps values just under a
      // multiple from folding over: 19.99 gives 0.49, close to 0.5, while without it the remainder
      // would be 9.99.
      EXPECT_NEAR(std::fmod(jump + 0.5f, 10.0f), 0.5f, 0.1f) << "jumped " << jump;
    }
    last = x;
    ASSERT_FLOAT_EQ(picture.LocalPosition().y, start.y) << "frame " << i;
    // Two tiles are 20 units; the rest is room for what the last frame scrolls past them.
    ASSERT_GT(x, start.x - 20.2f);
    ASSERT_LE(x, start.x + 0.1f);
  }
  EXPECT_GE(wraps, 1);
}

TEST_F(MainSceneTest, APooledSteelBlockComesBackAsItsTemplateMadeIt) {
  LoadMain();
  SceneObject* steel = PoolManager::GetPreparedObject(&Templates().steel, {0, 30, 0});
  ASSERT_NE(steel, nullptr);
  auto* body = steel->GetComponent<Rigidbody2D>();
  const Constraints built = body->GetConstraints();
  Collision hit;
  hit.other = &P().Owner();
  hit.normal = {0, 1};
  steel->GetComponent<Steel>()->OnCollisionBegin(hit);
  Frames(10);
  steel->SetActive(false);  // cleared away within its second, its freeze still pending
  SceneObject* again = nullptr;
  for (int i = 0; i < 50 && again != steel; ++i)
    again = PoolManager::GetPreparedObject(&Templates().steel, {0, 30, 0});
  ASSERT_EQ(again, steel) << "the pool hands the copy out again";
  EXPECT_EQ(body->GetConstraints(), built);
  again->GetComponent<Steel>()->OnCollisionBegin(hit);
  Frames(70);
  EXPECT_EQ(body->GetConstraints(), Constraints::FreezeAll) << "the second hit freezes as the first would";
}

TEST_F(MainSceneTest, AGearTravellingUnderASteelBlockLetsItSleep) {
  LoadMain();
  // Far above the level: the gear passes under the block with a hair's gap, their boxes meeting.
  const float steelY = 300;
  const float gearY = steelY - main_tuning::kSteelSize / 2 - main_tuning::kGearRadius - 0.05f;
  SceneObject* steel = PoolManager::GetPreparedObject(&Templates().steel, {0, steelY, 0});
  SceneObject* gear = PoolManager::GetPreparedObject(&Templates().gear, {0, gearY, 0});
  ASSERT_NE(steel, nullptr);
  ASSERT_NE(gear, nullptr);
  Frames(36);
  EXPECT_NEAR(std::abs(gear->GetTransform().Position().x), main_tuning::kGearSpeed * 0.6f, 0.1f)
      << "it travels";
  EXPECT_NEAR(gear->GetTransform().Position().y, gearY, 1e-3f);
  EXPECT_TRUE(gear->GetComponent<Rigidbody2D>()->IsAwake());
  EXPECT_FALSE(steel->GetComponent<Rigidbody2D>()->IsAwake()) << "nothing touched the block for 0.6 s";
}

TEST_F(MainSceneTest, ANovaSweepsTheBlocksAndGearsItGrowsOverButNotTheWalls) {
  LoadMain();
  const Vec3 at{0, 300, 0};
  SceneObject* block = PoolManager::GetPreparedObject(&Templates().block, at + Vec3{1.5f, 0, 0});
  SceneObject* gear = PoolManager::GetPreparedObject(&Templates().gear, at + Vec3{-1.5f, 0, 0});
  SceneObject* nova = PoolManager::GetPreparedObject(&Templates().nova, at);
  ASSERT_TRUE(block && gear && nova);
  SceneObject& wall = engine.ActiveScene()->CreateObject("RightWall");
  wall.SetTag("Obstacle");
  wall.GetTransform().SetPosition(at + Vec3{0, 1.5f, 0});
  wall.AddComponent<BoxCollider2D>(Vec2{1, 1});
  Frames(40);
  EXPECT_FALSE(block->ActiveSelf());
  EXPECT_FALSE(gear->ActiveSelf());
  EXPECT_TRUE(wall.ActiveSelf());
  EXPECT_EQ(nova->GetTransform().Position(), at) << "it pushes nothing and is pushed by nothing";
}

TEST_F(MainSceneTest, LoadGameLaysTheLevelOutAgainAndBringsTheGroundBack) {
  LoadMain();
  ObstacleManager& level = *engine.FindComponent<ObstacleManager>();
  // The layout as the load made it, before the run changes anything; the retry is compared with
  // these values.
  const int waves = level.waveCount;
  const float top = level.beginPositionY;
  StartAttempt();
  Frames(120);
  Background& background = *engine.FindComponent<Background>();
  ASSERT_FALSE(background.bottom->ActiveSelf()) << "the ground slides away once the run starts";
  // One more wave moves beginPositionY on, so a LoadGame() that did not reset it would be noticed.
  level.SpawnObstacle();
  ASSERT_NE(level.beginPositionY, top);

  P().SetDeath();  // the run ends; the defeat settlement's retry lays the level out again
  Game().LoadGame();
  Frames(120);
  EXPECT_TRUE(background.bottom->ActiveSelf());
  EXPECT_EQ(level.waveCount, waves);
  EXPECT_FLOAT_EQ(level.beginPositionY, top);
  int active = 0;
  // The reference is tested first because an entry may be empty; each object that is there and
  // active adds one.
  for (const Ref<SceneObject>& o : level.tempList) active += o && o->ActiveInHierarchy();
  EXPECT_GT(active, 0);
}

TEST_F(MainSceneTest, LaterLevelsPackTheirRowsCloserAndTheMagmaKeepsPaceInRows) {
  LoadMain();
  ObstacleManager& level = *engine.FindComponent<ObstacleManager>();
  Magma& magma = *engine.FindComponent<Magma>();
  struct Pace {
    float interval, riseInRows;
  };
  // Each level laid out in the same scene after others: the spacing never carries over.
  auto play = [&](int n) {
    GameManager::Instance()->run.SetLevel(n);
    Game().LoadGame();
    Game().GameStart();
    Frame();
    return Pace{level.interval, magma.verticalSpeed / level.interval};
  };
  const Pace last = play(29), first = play(1), middle = play(11), lastAgain = play(29);
  EXPECT_FLOAT_EQ(lastAgain.interval, last.interval);
  EXPECT_GT(first.interval, middle.interval);
  EXPECT_GT(middle.interval, last.interval);
  // 39 rows at level 29 against 11 at level 1, yet not much more height to climb.
  const float firstTop = 11 * first.interval, lastTop = 39 * last.interval;
  EXPECT_LT(lastTop, 1.5f * firstTop);
  for (int n : {6, 11, 17, 24, 29}) {
    const float rows = play(n).riseInRows;
    EXPECT_GT(rows, 0.5f) << "level " << n;
    EXPECT_LT(rows, 0.9f) << "level " << n;
  }
  EXPECT_LT(first.riseInRows, 0.3f) << "the first levels forgive a long stall";
}

TEST_F(MainSceneTest, APressOrReleaseOverTheUiNeitherAimsNorFires) {
  LoadMain();
  StartAttempt();
  SceneObject* pause = engine.ActiveScene()->Find("Canvas/MainPanel/PauseButton");
  ASSERT_NE(pause, nullptr);
  const Vec2 button = pause->GetComponent<RectTransform>()->ScreenRect().Center();
  const int bullets = Hud().BulletCount();
  Press(button);
  EXPECT_FALSE(P().isRotate);
  EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
  Release(button);
  EXPECT_EQ(Hud().BulletCount(), bullets) << "a tap on a button is no shot";
  // That tap paused the run; resume it (and wait out the count) before aiming.
  Frames(40);
  Tap(std::string(ui_names::kResumeButton));
  Frames(40 + 180);
  ASSERT_FLOAT_EQ(engine.Clock().TimeScale(), 1);

  Press(OpenField());
  ASSERT_TRUE(P().isRotate);
  Release(button);
  EXPECT_EQ(Hud().BulletCount(), bullets) << "released over a button: no shot";
  EXPECT_TRUE(P().isRotate);
}

TEST_F(MainSceneTest, AReleaseBeforeTheFirstJumpFiresNothing) {
  LoadMain();
  Tap("Canvas/BeginPanel/PlayButton");
  Tap("Canvas/MainPanel/FirstJump");  // the run starts; the first jump comes next frame
  ASSERT_FALSE(P().isCompletedFirst);
  const int bullets = Hud().BulletCount();
  engine.GetInput().PointerDown(OpenField());
  engine.GetInput().PointerUp(OpenField());
  Frame();
  EXPECT_TRUE(P().isCompletedFirst);
  EXPECT_EQ(Hud().BulletCount(), bullets);
}

TEST_F(MainSceneTest, CreditedCoinsFlyToWhereTheCounterIsDrawn) {
  LoadMain();
  CoinManager& coins = *engine.FindComponent<CoinManager>();
  // With no target set in the scene, FlightTarget() has to work out a world point from the place
  // of the counter's label.
  ASSERT_FALSE(coins.flightTarget) << "the fallback is what this checks";
  const Vec3 target = coins.FlightTarget();
  const Vec2 drawn = coins.totalCoinText->Owner().GetComponent<RectTransform>()->ScreenRect().Center();
  // The world point is projected back through the main camera, so both places are compared in
  // screen pixels and may differ by one.
  const Vec3 shown = engine.MainCamera()->WorldToScreenPoint(target);
  EXPECT_NEAR(shown.x, drawn.x, 1);
  EXPECT_NEAR(shown.y, drawn.y, 1);
  // The target has the depth at which the flight starts, so the coins stay in one plane on their
  // way.
  EXPECT_FLOAT_EQ(target.z, coins.tuning.flightStart.z);
}

TEST_F(MainSceneTest, ResumingCountsThreeTwoOneOnRealTimeOverTheFrozenRun) {
  store.SetInt("FirstRunGuide", 1);  // the magma rises from the start
  LoadMain();
  StartAttempt();
  Frames(30);
  Magma& magma = *engine.FindComponent<Magma>();
  SceneObject* counter = engine.ActiveScene()->Find(ui_names::kResumeCountdown);
  ASSERT_NE(counter, nullptr);
  ResumeCountdown& countdown = *counter->GetComponent<ResumeCountdown>();
  auto shown = [&] { return countdown.Owner().ActiveInHierarchy() ? countdown.Shown() : 0; };
  // Twice: a second pause, and one that comes back during the count, count from the start.
  for (int pause = 0; pause < 2; ++pause) {
    Tap(std::string(ui_names::kPauseButton));
    Frames(40);
    ASSERT_FLOAT_EQ(engine.Clock().TimeScale(), 0);
    Tap(std::string(ui_names::kResumeButton));
    Frames(35);  // the window pops out in half a second
    const float frozenAt = magma.GetTransform().Position().y;
    const Vec3 heldAt = CharacterAt();
    std::vector<int> counts;
    for (int frame = 0; frame < 400 && engine.Clock().TimeScale() == 0; ++frame) {
      if (counts.empty() || counts.back() != shown()) counts.push_back(shown());
      if (pause == 0 && frame == 70 && counts.back() == 2) {
        // Paused again in the middle of the count: the count goes, the pause panel is back.
        Tap(std::string(ui_names::kPauseButton));
        EXPECT_EQ(shown(), 0);
        Frames(40);
        EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 0);
        Tap(std::string(ui_names::kResumeButton));
        Frames(35);
        counts = {shown()};
      }
      Frame();
    }
    EXPECT_EQ(counts, (std::vector<int>{3, 2, 1})) << "pause " << pause;
    EXPECT_FLOAT_EQ(magma.GetTransform().Position().y, frozenAt) << "the run stays frozen while it counts";
    EXPECT_FLOAT_EQ(CharacterAt().y, heldAt.y);
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
    EXPECT_FALSE(countdown.Owner().ActiveInHierarchy());
    Frames(10);
    EXPECT_GT(magma.GetTransform().Position().y, frozenAt) << "and goes on after it";
  }
}

TEST_F(MainSceneTest, AimingTintsTheScreenBringsTheGaugesToTheBallAndShowsTheRecoil) {
  store.SetInt("FirstRunGuide", 1);
  LoadMain();
  StartAttempt();
  Frames(20);
  Scene& scene = *engine.ActiveScene();
  SceneObject* tint = scene.Find(ui_names::kSlowTint);
  ASSERT_NE(tint, nullptr);
  RectTransform& gauge = *Hud().bulletTimeSlider->Owner().GetComponent<RectTransform>();
  const Rect home = gauge.ScreenRect();
  // Twice: the second aim finds everything put back by the first.
  for (int aim = 0; aim < 2; ++aim) {
    const Vec2 below{OpenField().x, engine.ScreenSize().y * 0.2f};
    Press(below);
    Frames(2);
    ASSERT_TRUE(P().isRotate);
    EXPECT_TRUE(tint->ActiveInHierarchy());
    const Vec3 ball = engine.MainCamera()->WorldToScreenPoint(CharacterAt());
    EXPECT_LT((gauge.ScreenRect().Center() - ball.xy()).Length(), engine.ScreenSize().y * 0.12f)
        << "the bullet-time gauge stands by the ball";
    SceneObject* recoil = scene.Find("Player/PlayerLine/Recoil");
    ASSERT_NE(recoil, nullptr);
    ASSERT_TRUE(recoil->ActiveInHierarchy());
    const Vec3 mark = engine.MainCamera()->WorldToScreenPoint(recoil->GetTransform().Position());
    EXPECT_GT(mark.y, ball.y) << "aimed below the ball, the recoil points up";
    Release(below);
    Frames(2);
    EXPECT_FALSE(tint->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(gauge.ScreenRect().x, home.x);
    EXPECT_FLOAT_EQ(gauge.ScreenRect().y, home.y);
    EXPECT_FLOAT_EQ(gauge.ScreenRect().width, home.width);
    Frames(30);
  }
}

TEST_F(MainSceneTest, EveryHudCounterAndHintStandsOnAPlateAboveTheLevel) {
  LoadMain();
  Scene& scene = *engine.ActiveScene();
  // Whether the label at `path` shows on a plate: a backing image (the band or a hint's plate)
  // under the middle of its text.
  auto onPlateObject = [&](SceneObject* text, std::string_view path) {
    if (!text || !text->ActiveInHierarchy()) return testing::AssertionFailure() << path << " is not shown";
    const Vec2 middle = text->GetComponent<RectTransform>()->ScreenRect().Center();
    for (UiImage* image : engine.FindComponents<UiImage>()) {
      const bool plate =
          image->sprite.Name() == "hud_plate" || &image->Owner() == scene.Find(ui_names::kHudBand);
      // Opaque: a bright block behind a plate at 96% still showed as a grey patch.
      if (plate && image->color.a == 1 &&
          image->Owner().GetComponent<RectTransform>()->ScreenRect().Contains(middle))
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << path << " has no plate under it";
  };
  auto onPlate = [&](std::string_view path) { return onPlateObject(scene.Find(path), path); };
  EXPECT_TRUE(onPlate("Canvas/BeginPanel/Backdrop/Hint"));
  Tap("Canvas/BeginPanel/PlayButton");
  Frames(70);
  EXPECT_TRUE(onPlate("Canvas/MainPanel/FirstJump/Text"));
  Tap("Canvas/MainPanel/FirstJump");
  Frames(5);
  for (std::string_view path : {"Canvas/MainPanel/Bullets/Text", "Canvas/MainPanel/Health/Text",
                                "Canvas/MainPanel/Strip/Node1/Number", "Canvas/MainPanel/Guide/Hint/Text"})
    EXPECT_TRUE(onPlate(path));
  engine.FindComponent<PropsManager>()->ShowBuffTips(static_cast<int>(BuffType::Bullet));
  Frames(2);
  bool tipShown = false;
  for (SceneObject* tip : scene.Find(ui_names::kBuffTips)->Children())
    if (tip->ActiveInHierarchy()) {
      tipShown = true;
      EXPECT_TRUE(onPlateObject(tip->FindChild("Text"), "the bullet buff's tip"));
    }
  EXPECT_TRUE(tipShown);
  // The resume countdown's word.
  Tap(std::string(ui_names::kPauseButton));
  Frames(40);
  Tap(std::string(ui_names::kResumeButton));
  Frames(40);
  EXPECT_TRUE(onPlate(std::string(ui_names::kResumeCountdown) + "/Text"));
}

// A late decade's bats chase slower; the same pooled bats at an earlier level chase at the
// template's full pace again, whichever level laid them out last.
TEST_F(MainSceneTest, ABatChasesAtThePaceOfTheLevelThatLaidItOut) {
  LoadMain();
  ObstacleManager& level = *engine.FindComponent<ObstacleManager>();
  for (const int n : {98, 28, 98}) {
    SCOPED_TRACE("level " + std::to_string(n));
    GameManager::Instance()->run.SetLevel(n);
    Game().LoadGame();
    for (int batch = 0; batch < 5; ++batch) level.SpawnObstacle();  // more bats than the pool holds
    const float pace = n > 90 ? std::rbegin(main_tuning::kDecadeMixes)->batPace : 1;
    int bats = 0;
    for (const Ref<SceneObject>& o : level.tempList) {
      Bat* bat = o && o->ActiveInHierarchy() ? o->GetComponent<Bat>() : nullptr;
      if (!bat) continue;
      ++bats;
      const Vec3 from = bat->GetTransform().Position();
      P().GetTransform().SetPosition(from + Vec3{0, -30, 0});
      bat->isFollow = true;
      Frame();
      EXPECT_NEAR((bat->GetTransform().Position() - from).Length(), main_tuning::kBatSpeed * pace / 60,
                  1e-3f);
      o->SetActive(false);
    }
    EXPECT_GE(bats, 5);
  }
}

// The level strip names what a level brings first under its node, in the language in force,
// and only there: the next level, laid out in the same scene, shows no word.
TEST_F(MainSceneTest, TheLevelStripSaysWhatALevelBringsFirst) {
  store.SetInt("FirstRunGuide", 1);
  struct Case {
    int level;
    const char* language;
    const char* text;  ///< none: no word
  };
  const Case cases[] = {
      {41, "English", "New: spring rows"},      {42, "English", nullptr},
      {11, "Arabic", "جديد: كتل سماوية"},       {91, "Chinese", "新：全员登场"},
      {31, "ChineseTraditional", "新：鋼塊陣"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " in " + c.language);
    store.SetInt("MapLevel", c.level);
    LoadMain();
    engine.FindComponent<Localization>()->ChangeLanguage(c.language);
    StartAttempt();
    SceneObject* news = engine.ActiveScene()->Find("Canvas/MainPanel/Strip/News");
    ASSERT_NE(news, nullptr);
    ASSERT_EQ(news->ActiveInHierarchy(), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(news->GetComponent<UiLabel>()->Text(), c.text);
      // Under the current level's node, whose number it goes with.
      const Rect word = news->GetComponent<RectTransform>()->ScreenRect();
      const Rect node = engine.ActiveScene()
                            ->Find("Canvas/MainPanel/Strip/Node1")
                            ->GetComponent<RectTransform>()
                            ->ScreenRect();
      EXPECT_NEAR(word.Center().x, node.Center().x, 1);
      EXPECT_LT(word.y + word.height, node.y + 1);
    }
    // The next level in the same scene: its own word or none.
    P().SetDeath();
    GameManager::Instance()->run.SetLevel(c.level + 1);
    Game().LoadGame();
    Hud().Active();
    Tap("Canvas/MainPanel/FirstJump");
    EXPECT_FALSE(news->ActiveInHierarchy()) << "level " << c.level + 1;
  }
}

// The finish line's picture shows below the HUD's band at the top: behind the band it waits
// just under it; elsewhere it is drawn where its trigger is, and the trigger never moves.
TEST_F(MainSceneTest, TheFinishLineShowsBelowTheBandAtTheTop) {
  store.SetInt("FirstRunGuide", 1);
  struct Case {
    const char* where;
    float screenY;  // the trigger's height, as a share of the band's from the screen's top
    bool pinned;
  };
  const Case cases[] = {
      {"behind the band", 0.5f, true},  {"just behind its lower edge", 0.95f, true},
      {"at the top edge", 0.0f, true},  {"below the band", 3.0f, false},
      {"above the view", -2.0f, false},
  };
  for (int load = 0; load < 2; ++load) {  // a second scene load is wired the same
    LoadMain();
    StartAttempt();
    Game().followCamera->SetFollow(nullptr);  // a still view
    Frame();
    Camera& camera = *engine.MainCamera();
    SceneObject* line = engine.ActiveScene()->Find("FinishLine");
    ASSERT_NE(line, nullptr);
    line->SetActive(true);
    FinishLine* finish = line->GetComponent<FinishLine>();
    const Rect band =
        engine.ActiveScene()->Find(ui_names::kHudBand)->GetComponent<RectTransform>()->ScreenRect();
    const float top = engine.ScreenSize().y;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.where) + ", load " + std::to_string(load + 1));
      const float y = camera.ScreenToWorldPoint({0, top - c.screenY * band.height, 0}).y;
      finish->GetTransform().SetPosition({0, y, 0});
      Frame();
      EXPECT_FLOAT_EQ(finish->GetTransform().Position().y, y) << "the trigger stays";
      if (!c.pinned) {
        EXPECT_FLOAT_EQ(finish->PictureY(), y);
        continue;
      }
      const float pictureTop =
          camera.WorldToScreenPoint({0, finish->PictureY() + finish->tuning.halfThickness, 0}).y;
      EXPECT_LE(pictureTop, band.y + 0.5f) << "clear of the band";
      EXPECT_GE(pictureTop, band.y - 2) << "right under it";
    }
  }
}

TEST_F(MainSceneTest, TheHeightGaugeFadesWhileTheBallIsUnderItAndComesBack) {
  store.SetInt("FirstRunGuide", 1);
  LoadMain();
  StartAttempt();
  SceneObject* height = engine.ActiveScene()->Find("Canvas/MainPanel/Height");
  ASSERT_NE(height, nullptr);
  FadeOverBall& fade = *height->GetComponent<FadeOverBall>();
  for (int pass = 0; pass < 2; ++pass) {
    // The ball by the right wall at the gauge's height, then back in the middle.
    const Vec2 gauge = height->GetComponent<RectTransform>()->ScreenRect().Center();
    Vec3 at = engine.MainCamera()->ScreenToWorldPoint({gauge.x, gauge.y, 0});
    P().GetTransform().SetPosition({at.x, at.y, 0});
    Frame();
    P().GetTransform().SetPosition({at.x, at.y, 0});
    Frames(20);
    EXPECT_FLOAT_EQ(fade.Opacity(), fade.tuning.fadedAlpha) << "pass " << pass;
    const Vec3 middle = engine.MainCamera()->ScreenToWorldPoint(
        {engine.ScreenSize().x * 0.5f, engine.ScreenSize().y * 0.5f, 0});
    P().GetTransform().SetPosition({0, middle.y, 0});
    Frames(20);
    EXPECT_FLOAT_EQ(fade.Opacity(), 1) << "pass " << pass;
  }
}

TEST_F(MainSceneTest, EveryWindowShapeShowsTheBackgroundAndTheMagmaFromEdgeToEdge) {
  // A desktop window, a tall phone, the reference phone; each loaded twice.
  for (const Vec2 screen : {Vec2{1280, 720}, Vec2{540, 1200}, Vec2{1080, 1920}}) {
    SCOPED_TRACE(screen.x);
    engine.SetScreenSize(screen);
    for (int load = 0; load < 2; ++load) {
      LoadMain();
      Frames(3);
      Scene& scene = *engine.ActiveScene();
      const Camera& camera = *engine.MainCamera();
      const Vec3 eye = camera.GetTransform().Position();
      const float halfWidth = camera.HalfWidth(), halfHeight = camera.orthographicSize;
      const SpriteRenderer& bg = *scene.Find("Main Camera/Background/BG")->GetComponent<SpriteRenderer>();
      const Vec3 at = bg.Owner().GetTransform().Position();
      EXPECT_LE(at.x - bg.size.x * bg.pivot.x, eye.x - halfWidth);
      EXPECT_GE(at.x + bg.size.x * (1 - bg.pivot.x), eye.x + halfWidth);
      EXPECT_LE(at.y - bg.size.y * bg.pivot.y, eye.y - halfHeight);
      EXPECT_GE(at.y + bg.size.y * (1 - bg.pivot.y), eye.y + halfHeight);
      // The lava scrolls left by up to its wrap distance: it covers the view at either end.
      const Magma& magma = *engine.FindComponent<Magma>();
      const SpriteRenderer& lava = *magma.magmaSprite->GetComponent<SpriteRenderer>();
      const float centre = magma.GetTransform().Position().x;  // where the picture starts its scroll
      for (const float scrolled : {0.0f, -magma.tuning.wrapDistance}) {
        EXPECT_LE(centre + scrolled - lava.size.x * lava.pivot.x, eye.x - halfWidth) << scrolled;
        EXPECT_GE(centre + scrolled + lava.size.x * (1 - lava.pivot.x), eye.x + halfWidth) << scrolled;
      }
    }
  }
}

}  // namespace
}  // namespace upshot
