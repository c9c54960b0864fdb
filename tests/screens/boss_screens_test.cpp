// The boss level's screens: the intro that leads into the run, and the reward box with its skin
// or coin prize, the advert claim, the skip and the turning rays.

#include "foundation/wallet.h"
#include "level/boss_fixture.h"
#include "platform/render/follow_camera.h"
#include "screens/ui_boss_panel.h"

namespace upshot {
namespace {

class BossIntroTest : public BossFixture {};

TEST_F(BossIntroTest, RevealsBringsTheBossInPansAndOnlyThenOffersTheFirstJump) {
  Ref<FollowCamera> camera;
  Load(10, [&](Scene& scene) {
    SceneObject& cam = scene.CreateObject("Camera");
    camera = &cam.AddComponent<FollowCamera>();
    auto& intro = scene.CreateObject("UIBossPanel").AddComponent<UIBossPanel>();
    intro.boss = &rig.boss->Owner();
    intro.followCamera = camera;
  });
  SceneObject& shadow = *rig.hud->shadow;
  Transform& boss = rig.boss->GetTransform();
  Run(1.0f);
  EXPECT_NEAR(shadow.GetTransform().LocalScale().x, 0, 0.05f);
  EXPECT_LT(boss.Position().x, 1);  // still where the scene put it, at most starting to slide
  Run(1.0f);
  EXPECT_NEAR(boss.Position().x, 7, 0.2f);
  EXPECT_NEAR(camera->screenX, -0.5f, 0.1f);
  EXPECT_FALSE(rig.hud->firstJump->ActiveSelf());
  Run(1.05f);
  EXPECT_FLOAT_EQ(camera->screenX, 0.5f);
  EXPECT_TRUE(rig.hud->firstJump->ActiveSelf());
  // The boss stood still on its own and its clock did not run: the run has not begun.
  EXPECT_FALSE(GameManager::InRun());
  EXPECT_FLOAT_EQ(rig.boss->timer, 0);
  EXPECT_EQ(boss.Position(), (Vec3{7, 6, 0}));
}

class OpenBoxTest : public BossFixture {
 protected:
  /// Loads the arena at `level` and opens the box; the window and the prize have grown after.
  void Open(int level) {
    Load(level);
    rig.box->Active();
    Run(0.6f);
  }
  static int Coins() { return Wallet::Coins(); }
};

TEST_F(OpenBoxTest, LevelTenRevealsSkinOneAndTheAdvertUnlocksIt) {
  Open(10);
  EXPECT_EQ(rig.box->index, 1);
  EXPECT_EQ(rig.boxSkin->sprite.Name(), "player_1_ready");
  EXPECT_FLOAT_EQ(rig.boxSkin->GetTransform().LocalScale().x, 1);
  EXPECT_TRUE(rig.boxAdBtn->ActiveSelf());
  EXPECT_FALSE(rig.boxCoinAdBtn->ActiveSelf());
  EXPECT_TRUE(rig.boxSkipBtn->ActiveSelf());
  EXPECT_EQ(Prefs::GetInt("Skin1", -1), 0);
  const int coins = Coins();
  rig.box->GetReward();
  EXPECT_EQ(Prefs::GetInt("Skin1", -1), 1);
  EXPECT_EQ(Coins(), coins);
  Run(0.6f);
  EXPECT_FALSE(rig.box->Owner().ActiveSelf());
}

TEST_F(OpenBoxTest, LevelFiftyHoldsThirtyFiveHundredCoins) {
  Open(50);
  EXPECT_EQ(rig.box->rewardCoin, 3500);
  EXPECT_EQ(rig.boxCoinText->Text(), "+ 3500");
  EXPECT_TRUE(rig.boxCoinAdBtn->ActiveSelf());
  EXPECT_FALSE(rig.boxAdBtn->ActiveSelf());
  EXPECT_EQ(Prefs::GetInt("Skin5", -1), -1);
  const int coins = Coins();
  rig.box->GetReward();
  EXPECT_EQ(Coins(), coins + 3500);
  EXPECT_EQ(Prefs::GetInt("TotalCoin", 0), coins + 3500);
}

TEST_F(OpenBoxTest, SkippingPaysNothingAndClosesOnce) {
  for (int level : {10, 50}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Open(level);
    const int coins = Coins();
    TakeSoundNames();
    rig.box->UnActive();
    rig.box->UnActive();  // a second press while the window closes
    EXPECT_EQ(TakeSoundNames(), std::vector<std::string>{"UnActive"});
    Run(0.6f);
    EXPECT_FALSE(rig.box->Owner().ActiveSelf());
    EXPECT_EQ(Coins(), coins);
    if (level == 10) {
      EXPECT_EQ(Prefs::GetInt("Skin1", -1), 0);  // revealed, still locked
    }
  }
}

TEST_F(OpenBoxTest, AnAdvertWatchedToTheEndPaysOnceEvenAfterASkip) {
  Open(50);
  const int coins = Coins();
  TakeSoundNames();
  rig.box->UnActive();   // skip pressed as the advert closes ...
  rig.box->GetReward();  // ... and its reward arrives after
  rig.box->GetReward();
  EXPECT_EQ(TakeSoundNames(), std::vector<std::string>{"UnActive"});
  EXPECT_EQ(Coins(), coins + 3500);
}

// A skin the player owns already (bought in the store) is no prize: the box holds the coin prize
// of its level instead, and the skin stays unlocked.
TEST_F(OpenBoxTest, ASkinAlreadyOwnedTurnsIntoTheCoinPrize) {
  Prefs::SetInt("Skin1", 1);
  Open(10);
  EXPECT_EQ(rig.boxCoinText->Text(), "+ 1500");
  EXPECT_LT(rig.boxSkin->GetTransform().LocalScale().x, 1)
      << "the skin with its \"New skin!\" is not grown in";
  EXPECT_TRUE(rig.boxCoinAdBtn->ActiveSelf());
  EXPECT_FALSE(rig.boxAdBtn->ActiveSelf());
  const int coins = Coins();
  rig.box->GetReward();
  EXPECT_EQ(Coins(), coins + 1500);
  EXPECT_EQ(Prefs::GetInt("Skin1", -1), 1);
}

// The boss's win leaves the box owed; its claim or its skip settles it, in the claim's commit.
TEST_F(OpenBoxTest, TheClaimOrTheSkipSettlesTheOwedBox) {
  for (const bool claim : {true, false}) {
    SCOPED_TRACE(claim ? "claimed" : "skipped");
    Prefs::SetInt("BossBoxLevel", 10);
    Prefs::SetInt("Skin1", 0);
    Open(10);
    EXPECT_EQ(Prefs::GetInt("BossBoxLevel", -1), 10) << "still owed while it shows";
    if (claim)
      rig.box->GetReward();
    else
      rig.box->UnActive();
    EXPECT_EQ(Prefs::GetInt("BossBoxLevel", -1), 0);
    EXPECT_EQ(Prefs::GetInt("Skin1", -1) == 1, claim);
  }
}

TEST_F(OpenBoxTest, TheWindowMovesOnRealTimeAndTheRaysOnGameTime) {
  Load(10);
  auto frames = [this](int n) {
    for (int i = 0; i < n; ++i) Frame();
  };
  engine.Clock().SetTimeScale(0);
  rig.box->Active();
  frames(36);  // 0.6 s of real time with the game frozen
  EXPECT_FLOAT_EQ(rig.boxWin->GetTransform().LocalScale().x, 1);
  EXPECT_FLOAT_EQ(rig.boxRays->GetTransform().LocalEuler().z, 0);
  engine.Clock().SetTimeScale(1);
  frames(60);
  EXPECT_NEAR(rig.boxRays->GetTransform().LocalEuler().z, 10, 0.2f);
  engine.Clock().SetTimeScale(0.5f);
  frames(60);
  EXPECT_NEAR(rig.boxRays->GetTransform().LocalEuler().z, 15, 0.2f);
}

}  // namespace
}  // namespace upshot
