// The victory and defeat settlements in the real "Main" scene: what they show, what they store
// and credit, where each way on leads, and that a repeated press or a late reward changes
// nothing.

#include "foundation/wallet.h"
#include "level/level_support.h"
#include "level/obstacle_manager.h"
#include "support/counting_store.h"
#include "platform/render/sprite.h"
#include "platform/input/controls.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "scenes/main_templates.h"
#include "screens/panel_window.h"
#include "screens/point.h"
#include "screens/settle_fixture.h"
#include "services/localization.h"

#include <functional>
#include <string>
#include <vector>

namespace upshot {
namespace {

namespace names = ui_names;

// Reads the settlements' results from the panels and from the store. The store is read directly
// because a value kept only in memory would be lost at the next launch.
class SettleTest : public SettleFixture {
 protected:
  /// The labels of the victory's points that show, in map order.
  std::vector<std::string> LitPoints() {
    // Each point's own switch decides, so points that have not appeared yet are left out.
    std::vector<std::string> lit;
    for (const Ref<Point>& p : Victory().mapPointList)
      if (p->Owner().ActiveSelf()) lit.push_back(p->levelText->Text());
    return lit;
  }
  /// The defeat's points that show: 'o' the ordinary icon, 'x' the marked one.
  std::string DefeatPoints() {
    // Any sprite other than the second icon reads as 'o'. Level 13 lost gives "oox": 11 and 12
    // ordinary, 13 marked.
    std::string shown;
    for (const Ref<UiImage>& p : Defeat().mapPointList)
      if (p->Owner().ActiveSelf()) shown += p->sprite == Defeat().mapIconList[1] ? 'x' : 'o';
    return shown;
  }
  std::string Collected() { return Victory().collectedText->Text(); }
  int StoredLevel() { return store.GetInt("MapLevel", 1); }
  int StoredCoins() { return store.GetInt("TotalCoin", 0); }
};

TEST_F(SettleTest, VictoryAtLevelNineFillsTheBoxLightsTheChapterAndGoesToTheBoss) {
  LoadMain(9);
  StartAttempt();
  store.SetInt("TotalCoin", 5);
  Game().run.StartClimb();
  Game().run.AddCoins(50);
  Game().GameEnd();
  EXPECT_EQ(StoredLevel(), 10) << "stored when the level is won, with its coins";
  EXPECT_EQ(StoredCoins(), 55);
  Run(0.55f);
  ASSERT_TRUE(Shown(names::kSuccessSettlePanel));
  UiSlider& bar = *Victory().slider;
  EXPECT_NEAR(bar.Value(), 0.8f, 0.02f) << "from the share of the chapter done before";
  std::vector<std::string> percents;
  for (int i = 0; i < 100 && Victory().boxPanel->ActiveSelf(); ++i) {
    percents.push_back(Victory().progressText->Text());
    Frame();
  }
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.front().substr(0, 1), "8");
  EXPECT_EQ(percents.back(), "90%");
  EXPECT_FLOAT_EQ(bar.Value(), 0.9f);
  EXPECT_EQ(GameManager::Level(), 9) << "the level in play is raised once the window is in";

  Run(0.55f);
  EXPECT_EQ(StoredLevel(), 10);
  EXPECT_EQ(StoredCoins(), 55) << "the window pays nothing more";
  EXPECT_EQ(GameManager::Level(), 10);
  EXPECT_EQ(Victory().mapLevelText->Text(), "Level 9 Clear");
  EXPECT_TRUE(Victory().mapCommon->ActiveSelf());
  EXPECT_FALSE(Victory().mapBoss->ActiveSelf());
  EXPECT_LT(LitPoints().size(), 9u) << "one point every 0.1 s";
  Run(1);
  EXPECT_EQ(LitPoints(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));

  Tap(names::kSuccessNextButton);
  Run(1.9f);
  EXPECT_EQ(bossLoads, 0);
  Run(0.2f);
  EXPECT_EQ(bossLoads, 1) << "the next level is the chapter's boss";
  EXPECT_EQ(engine.ActiveScene()->Name(), "Boss");
}

TEST_F(SettleTest, VictoryCountsTheCoinsCreditsThemAndTheNextLevelComesInPlaceTwice) {
  LoadMain(15);
  StartAttempt();
  Win(1500);
  Run(0.3f);
  const int counting = std::stoi(Collected());
  EXPECT_GT(counting, 0);
  EXPECT_LT(counting, 1500);
  Run(1);
  EXPECT_EQ(Collected(), "1500");
  EXPECT_EQ(LitPoints(), (std::vector<std::string>{"11", "12", "13", "14", "15"}));

  Tap(names::kSuccessNextButton);
  EXPECT_EQ(Wallet::Coins(), 1500);
  EXPECT_EQ(StoredCoins(), 1500) << "stored at once";
  GameManager* before = &Game();
  Run(2.1f);
  EXPECT_EQ(&Game(), before) << "laid out in the same scene";
  EXPECT_EQ(bossLoads, 0);
  EXPECT_FALSE(Shown(names::kSuccessSettlePanel));
  EXPECT_TRUE(Shown(names::kFirstJump));
  EXPECT_EQ(Hud().HealthCount(), Hud().MaxHealthCount());
  EXPECT_EQ(Hud().BulletCount(), Hud().MaxBulletCount());

  // The second victory in the scene shows one more point and credits only its own coins.
  Tap(names::kFirstJump);
  Frame();
  Win(30);
  Run(1.1f);
  EXPECT_EQ(Collected(), "30");
  EXPECT_EQ(LitPoints(), (std::vector<std::string>{"11", "12", "13", "14", "15", "16"}));
  EXPECT_EQ(StoredLevel(), 17);
  Tap(names::kSuccessNextButton);
  EXPECT_EQ(StoredCoins(), 1530);
}

// The double's reward pays the extra coins once, when it arrives: before Next is pressed (the
// count shows it and the next level follows), or after (the level is already on its way).
TEST_F(SettleTest, DoubleRewardCreditsTwiceTheCoinsOnceAndHidesItsButton) {
  for (const bool afterNext : {false, true}) {
    SCOPED_TRACE(afterNext ? "reward after Next" : "reward before Next");
    store.SetInt("TotalCoin", 0);
    LoadMain(3);
    StartAttempt();
    Win(120);
    Run(1.1f);
    ASSERT_TRUE(Shown(names::kSuccessDoubleButton));
    Victory().ViewAd();
    if (afterNext) Tap(names::kSuccessNextButton);
    Victory().DoubleCollected();
    EXPECT_EQ(Game().run.Coins(), 240);
    EXPECT_EQ(StoredCoins(), 240) << "stored when the reward arrives";
    if (!afterNext) {
      EXPECT_FALSE(Shown(names::kSuccessDoubleButton));
      Run(0.4f);
      const int counting = std::stoi(Collected());
      EXPECT_GE(counting, 120);
      EXPECT_LE(counting, 240);
    }

    // A reward arriving twice, or a press while the window closes, pays nothing more.
    Victory().DoubleCollected();
    Tap(names::kSuccessNextButton);
    Run(0.7f);
    if (!afterNext) {
      EXPECT_EQ(Collected(), "240");
    }
    EXPECT_EQ(Wallet::Coins(), 240);
    Run(2);
    EXPECT_EQ(StoredLevel(), 4);
    EXPECT_EQ(StoredCoins(), 240);
  }
}

// A reward that no advert of this settlement asked for, or double nothing, is not offered.
TEST_F(SettleTest, NoDoubleForNothingAndNoRewardUnasked) {
  LoadMain(3);
  StartAttempt();
  Win(0);
  Run(1.1f);
  EXPECT_FALSE(Shown(names::kSuccessDoubleButton));
  Tap(names::kSuccessNextButton);
  Run(2.1f);
  Tap(names::kFirstJump);
  Frame();
  Win(70);
  Run(1.1f);
  EXPECT_TRUE(Shown(names::kSuccessDoubleButton));
  Victory().DoubleCollected();
  EXPECT_EQ(StoredCoins(), 70);
}

// Coins still homing in when the level is won join the run's coins at once: the settlement
// shows, and the store holds, what they are worth, and their landing adds nothing more.
TEST_F(SettleTest, CoinsStillFlyingAtTheWinAreCountedBeforeTheWindowIsIn) {
  LoadMain(3);
  StartAttempt();
  for (int i = 0; i < 3; ++i) LevelSupport::SpawnAt(&Templates().coin, {4.0f * i - 4, 30, 0});
  Frame();
  Game().run.StartClimb();
  Game().run.AddCoins(50);
  Game().GameEnd();
  EXPECT_EQ(Game().run.Coins(), 80);
  EXPECT_EQ(StoredCoins(), 80);
  Run(6);
  EXPECT_EQ(Collected(), "80");
  EXPECT_EQ(Game().run.Coins(), 80);
  EXPECT_EQ(StoredCoins(), 80);
}

TEST_F(SettleTest, ASecondPressWhileAPanelClosesDoesNothing) {
  LoadMain(9);
  StartAttempt();
  Win(100);
  Tap(names::kSuccessNextButton);
  EXPECT_TRUE(PanelWindow::IsHiding(Victory().Owner()));
  Tap(names::kSuccessNextButton);
  Tap(names::kSuccessHomeButton);
  Run(0.2f);
  Tap(names::kSuccessNextButton);
  EXPECT_EQ(StoredCoins(), 100);
  Run(2.5f);
  EXPECT_EQ(bossLoads, 1);

  // The defeat: a second revive reward while the window closes revives once.
  LoadMain(12);
  StartAttempt();
  Lose();
  const float fellAt = P().GetTransform().Position().y;
  Defeat().Resurrect();
  Run(0.1f);
  Defeat().Resurrect();
  Tap(names::kFailRestartButton);
  for (int i = 0; i < 60 && !P().Owner().ActiveSelf(); ++i) Frame();
  ASSERT_TRUE(P().Owner().ActiveSelf());
  EXPECT_NEAR(P().GetTransform().Position().y, fellAt + 2, 0.5f) << "raised once";
  Run(0.5f);
  EXPECT_TRUE(GameManager::InRun()) << "the restart did not follow";
  EXPECT_FALSE(Shown(names::kFailSettlePanel));
}

TEST_F(SettleTest, ReviveRestoresHealthBuffsAndTheRun) {
  LoadMain(4);
  StartAttempt();
  Game().run.StartClimb();
  Game().run.AddCoins(70);
  for (int i = 0; i < 3; ++i) Hud().BulletUse();
  Hud().Run()->SetHealth(1);
  Hud().HealthHurt();
  ASSERT_FALSE(P().Owner().ActiveSelf());
  ASSERT_FALSE(GameManager::InRun());
  Run(0.6f);
  ASSERT_TRUE(Shown(names::kFailSettlePanel));
  EXPECT_EQ(Hud().HealthCount(), 0) << "the panel itself fills nothing on this path";

  Defeat().Resurrect();
  Run(0.45f);
  EXPECT_FALSE(P().Owner().ActiveSelf());
  EXPECT_LT(Hud().BulletCount(), Hud().MaxBulletCount());
  Run(0.1f);
  EXPECT_TRUE(P().Owner().ActiveSelf());
  EXPECT_TRUE(GameManager::InRun());
  EXPECT_EQ(Hud().HealthCount(), Hud().MaxHealthCount());
  EXPECT_EQ(Hud().BulletCount(), Hud().MaxBulletCount()) << "the bullet buff of the revive";
  EXPECT_TRUE(P().isProtected);
  EXPECT_TRUE(P().magnet->ActiveSelf());
  EXPECT_EQ(P().addJumpForce, P().tuning.jumpBuffForce);
  EXPECT_EQ(Game().run.Coins(), 70) << "the run's coins are kept";
  EXPECT_FALSE(Shown(names::kFailSettlePanel));

  // A second death is a second settlement, revived again by a second reward.
  Lose();
  ASSERT_TRUE(Shown(names::kFailSettlePanel));
  Defeat().Resurrect();
  Run(0.6f);
  EXPECT_TRUE(GameManager::InRun());
}

TEST_F(SettleTest, TheDefeatSaysTheLevelWasNotClearedAndHowHighTheCharacterGot) {
  const struct {
    const char* language;
    const char* title;
    const char* climbed;
  } cases[] = {{"English", "Level 13 not cleared", "Climbed 40%"},
               {"Chinese", "第13关未通过", "爬升了 40%"},
               {"ChineseTraditional", "第13關未通過", "爬升了 40%"},
               {"Arabic", "لم يكتمل المستوى 13", "صعدت 40%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    LoadMain(13);
    engine.FindComponent<Localization>()->ChangeLanguage(c.language);  // as the settings do
    StartAttempt();
    P().GetTransform().SetPosition({0, ObstacleManager::Instance()->totalDistance * 0.405f, 0});
    Frame();
    Lose();
    EXPECT_EQ(Defeat().mapLevelText->Text(), c.title);
    ASSERT_TRUE(Defeat().climbedText->Owner().ActiveInHierarchy());
    EXPECT_EQ(Defeat().climbedText->Text(), c.climbed);
  }
  // Both are patterns of the language in force, so a change of language relabels them.
  engine.FindComponent<Localization>()->ChangeLanguage("English");
  Frame();
  EXPECT_EQ(Defeat().mapLevelText->Text(), "Level 13 not cleared");
  EXPECT_EQ(Defeat().climbedText->Text(), "Climbed 40%");
}

TEST_F(SettleTest, DefeatMarksTheLevelLostAndRestartsWithoutASceneLoad) {
  LoadMain(13);
  StartAttempt();
  Hud().BulletUse();
  Hud().Run()->SetHealth(2);
  Lose();
  EXPECT_EQ(Defeat().mapLevelText->Text(), "Level 13 not cleared");
  EXPECT_EQ(DefeatPoints(), "o");
  Run(0.25f);
  EXPECT_EQ(DefeatPoints(), "oox");

  Tap(names::kFailRestartButton);
  EXPECT_EQ(Hud().HealthCount(), Hud().MaxHealthCount()) << "filled as the window starts to close";
  EXPECT_EQ(Hud().BulletCount(), Hud().MaxBulletCount());
  GameManager* before = &Game();
  Run(0.6f);
  EXPECT_EQ(&Game(), before);
  EXPECT_FALSE(Shown(names::kFailSettlePanel));
  EXPECT_TRUE(Shown(names::kFirstJump));
  EXPECT_TRUE(P().Owner().ActiveSelf());
  EXPECT_EQ(GameManager::Level(), 13) << "a defeat never moves the level";

  GameManager::Instance()->run.SetLevel(22);
  Tap(names::kFirstJump);
  Frame();
  Lose();
  Run(0.3f);
  EXPECT_EQ(DefeatPoints(), "ox") << "the earlier mark is gone";
}

// The store folds its journal in (waiting on the disk) only while nobody plays: at the scene's
// load, the start screen and the pause; a run, its victory and the settlement's commits never.
TEST_F(SettleTest, TheStoreWaitsOnTheDiskOnlyWhileNobodyPlays) {
  CountingStore counting;
  counting.values.SetInt("MapLevel", 3);
  engine.GetServices().store = &counting;
  MainSceneRig::LoadMain();
  const int loaded = counting.checkpoints;
  EXPECT_GE(loaded, 2) << "the scene loads and the start screen";
  StartAttempt();
  Run(1);
  Tap(names::kPauseButton);
  EXPECT_EQ(counting.checkpoints, loaded + 1) << "the pause";
  Frames(40);  // the window pops in
  Tap(names::kResumeButton);
  for (int i = 0; i < 600 && engine.Clock().TimeScale() == 0; ++i) Frame();  // the resume's count
  ASSERT_NE(engine.Clock().TimeScale(), 0);
  Win(40);
  ASSERT_TRUE(Shown(names::kSuccessSettlePanel));
  Tap(names::kSuccessHomeButton);
  EXPECT_EQ(counting.checkpoints, loaded + 1) << "play and its victory wait on nothing";
  Run(0.6f);
  EXPECT_TRUE(Shown(names::kBeginPanel));
  EXPECT_EQ(counting.checkpoints, loaded + 2) << "the start screen again";
  engine.GetServices().store = &store;
}

TEST_F(SettleTest, HomeBringsTheStartScreenBackWithTheNextLevelBehindIt) {
  LoadMain(6);
  StartAttempt();
  Win(40);
  Tap(names::kSuccessHomeButton);
  EXPECT_EQ(StoredCoins(), 40);
  Run(0.6f);
  EXPECT_TRUE(Shown(names::kBeginPanel));
  EXPECT_FALSE(Shown(names::kHud));
  EXPECT_FALSE(Shown(names::kSuccessSettlePanel));
  EXPECT_TRUE(P().Owner().ActiveSelf());

  // Play is reachable once the start screen has slid in, and after a defeat home leads there too.
  Run(1.1f);
  StartAttempt();
  EXPECT_TRUE(GameManager::InRun());
  Lose();
  Tap(names::kFailHomeButton);
  Run(0.6f + 1.1f);  // the start screen slides in
  EXPECT_TRUE(Shown(names::kBeginPanel));
  EXPECT_FALSE(Shown(names::kHud));
  EXPECT_EQ(StoredCoins(), 40) << "a lost run's coins are not credited";
  StartAttempt();
  EXPECT_TRUE(GameManager::InRun());
}

// Back (Escape, the pad's east button) on a settlement is its Home button: never the revive's
// advert or a fresh attempt, and the won run's coins are credited once however often it comes.
TEST_F(SettleTest, BackOnASettlementGoesHomeAsItsHomeButton) {
  Controls& keys = engine.GetInput().GetControls();
  const std::function<void()> ways[] = {
      [&] {
        keys.KeyDown(Key::Escape);
        Frame();
        keys.KeyUp(Key::Escape);
        Frame();
      },
      [&] {
        keys.PadButtonDown(PadButton::East);
        Frame();
        keys.PadButtonUp(PadButton::East);
        Frame();
      },
  };
  LoadMain(6);
  int coins = 0;
  for (const auto& back : ways) {
    StartAttempt();
    Win(40);
    back();
    back();  // a second press while the window closes
    coins += 40;
    EXPECT_EQ(StoredCoins(), coins);
    Run(0.6f + 1.1f);
    EXPECT_TRUE(Shown(names::kBeginPanel));
    EXPECT_FALSE(Shown(names::kSuccessSettlePanel));
    EXPECT_EQ(Wallet::Coins(), coins) << "shown as paid";

    StartAttempt();
    Lose();
    back();
    Run(0.6f + 1.1f);
    EXPECT_TRUE(Shown(names::kBeginPanel));
    EXPECT_FALSE(Shown(names::kFailSettlePanel));
    EXPECT_FALSE(GameManager::InRun()) << "no fresh attempt, no revive";
    EXPECT_EQ(StoredCoins(), coins);
  }
}

TEST_F(SettleTest, AfterABossEveryWayOnLoadsAScene) {
  UseMainAsBoss();
  struct Case {
    const char* path;
    bool victory;
    const char* loads;
    bool credits;  // the run's coins go to the balance
  };
  const Case cases[] = {
      {names::kSuccessNextButton.data(), true, "Main", true},
      {names::kSuccessHomeButton.data(), true, "Main", true},  // the way home keeps the run's coins
      {names::kFailRestartButton.data(), false, "Boss", false},
      {names::kFailHomeButton.data(), false, "Main", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    store.SetInt("MapLevel", 10);
    engine.LoadScene("Boss");
    Frame();
    ASSERT_EQ(engine.ActiveScene()->Name(), "Boss");
    Hud().HideJumpPanel();
    Frame();
    const int balance = Wallet::Coins();
    if (c.victory) {
      // The box opening hands over to the settlement once the boss is beaten.
      Game().run.StartClimb();
      Game().run.AddCoins(80);
      Game().run.Win(true);
      Victory().Active();
      EXPECT_FALSE(Victory().boxPanel->ActiveSelf()) << "no box progress after the boss";
      Run(0.6f);
      EXPECT_TRUE(Victory().mapBoss->ActiveSelf());
      EXPECT_FALSE(Victory().mapCommon->ActiveSelf());
      EXPECT_EQ(GameManager::Level(), 11);
    } else {
      Lose();
      EXPECT_TRUE(Defeat().mapBoss->ActiveSelf());
      EXPECT_EQ(DefeatPoints(), "");
    }
    const int loadsBefore = bossLoads;
    // The 80 and whatever the boss's coin bags brought in meanwhile.
    const int runCoins = Game().run.Coins();
    if (c.victory) {
      EXPECT_GE(runCoins, 80);
    }
    Tap(c.path);
    Run(2.1f);
    EXPECT_EQ(engine.ActiveScene()->Name(), c.loads);
    EXPECT_EQ(bossLoads - loadsBefore, std::string(c.loads) == "Boss" ? 1 : 0) << "loaded once";
    EXPECT_EQ(Wallet::Coins() - balance, c.credits ? runCoins : 0);
  }
}

// After a boss both ways on load "Main" (Home at once, Next two seconds on) while the five-second
// advert still plays: the reward it earns arrives with the boss's panel gone, and is paid all
// the same, once.
TEST_F(SettleTest, TheDoublesRewardIsPaidOnceWhenItArrivesAfterTheBossSceneWent) {
  UseAdNetwork();
  UseMainAsBoss();
  for (const bool home : {true, false}) {
    SCOPED_TRACE(home ? "home" : "next");
    store.SetInt("MapLevel", 10);
    engine.LoadScene("Boss");
    Frame();
    Hud().HideJumpPanel();
    Run(1);  // the advert loads
    Game().run.StartClimb();
    Game().run.AddCoins(80);
    Game().run.Win(true);
    Victory().Active();
    Run(0.6f);
    ASSERT_TRUE(Victory().IsOpen());
    const int runCoins = Game().run.Coins();
    const int won = StoredCoins();
    Victory().ViewAd();
    ASSERT_TRUE(adNetwork->Overlay().IsShowing());
    EXPECT_EQ(store.GetInt("DoubleOwed", 0), runCoins) << "owed before the advert plays";
    // A press that reached the window as the advert came up.
    home ? Victory().BackHome() : Victory().NextLevel();
    Run(2.5f);
    ASSERT_EQ(engine.ActiveScene()->Name(), "Main");
    EXPECT_EQ(StoredCoins(), won);
    Run(6);
    EXPECT_EQ(StoredCoins(), won + runCoins) << "the reward arrived in \"Main\"";
    EXPECT_EQ(Wallet::Coins(), StoredCoins());
    EXPECT_EQ(store.GetInt("DoubleOwed", -1), 0) << "cleared with the payment";

    // Nothing is paid again: not by the reward of a later showing, nor by this scene's panel.
    Victory().DoubleCollected();
    EXPECT_EQ(UISuccessSettlePanel::PayOwedDouble(), 0);
    EXPECT_EQ(StoredCoins(), won + runCoins);
  }
}

TEST_F(SettleTest, TheBossLevelsWindowsShowTheBossThatWasFought) {
  UseMainAsBoss();
  struct Case {
    int level;
    const char* look;
  };
  const Case cases[] = {
      {10, "boss_0_idle0"}, {30, "boss_2_idle0"}, {50, "boss_4_idle0"}, {80, "boss_4_idle0"}};
  for (const bool victory : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (victory ? "victory" : "defeat") << " at level " << c.level);
      store.SetInt("MapLevel", c.level);
      engine.LoadScene("Boss");
      Frame();
      Hud().HideJumpPanel();
      Frame();
      if (victory) {
        Victory().Active();
        Run(0.6f);
      } else {
        Lose();
      }
      const UiImage* look = (victory ? Victory().bossLook : Defeat().bossLook).Get();
      ASSERT_NE(look, nullptr);
      EXPECT_TRUE(look->Owner().ActiveInHierarchy());
      EXPECT_EQ(look->sprite.Name(), c.look);
    }
}

}  // namespace
}  // namespace upshot
