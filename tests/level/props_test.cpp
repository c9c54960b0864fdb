// Buff pickups: which buff a box grants, the HUD timers and how buffs end.

#include "level/props_manager.h"
#include "level/ui_prop_item.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

#include <gtest/gtest.h>

#include <array>

#include "level_fixture.h"

namespace upshot {
namespace {

class PropsTest : public LevelFixture {
 protected:
  /// The tip that RandomBuff showed, or -1; hides every tip first.
  int DrawTip() {
    for (auto& tip : rig.tips) tip->SetActive(false);
    rig.props->RandomBuff();
    int shown = -1;
    for (size_t i = 0; i < rig.tips.size(); ++i)
      if (rig.tips[i]->ActiveSelf()) {
        EXPECT_EQ(shown, -1) << "one tip at a time";
        shown = static_cast<int>(i);
      }
    return shown;
  }
};

// In an ordinary scene each of the five buffs comes with equal chance, with its own tip; the
// timed ones start their HUD timer.
TEST_F(PropsTest, BoxGrantsFiveBuffsWithEqualChance) {
  Load();
  std::array<int, 5> counts{};
  for (int i = 0; i < 1000; ++i) {
    const int tip = DrawTip();
    ASSERT_GE(tip, 0);
    ++counts[static_cast<size_t>(tip)];
  }
  for (int n : counts) {
    EXPECT_GT(n, 150);
    EXPECT_LT(n, 250);
  }
  EXPECT_TRUE(rig.magnet->Owner().ActiveSelf());
  EXPECT_TRUE(rig.jump->Owner().ActiveSelf());
  EXPECT_TRUE(rig.magnetField->ActiveSelf());
  EXPECT_EQ(rig.player->addJumpForce, 5);
}

// The boss arena grants magnet, shield or a bullet refill (tips 0, 2 and 3), never jump or nova.
TEST_F(PropsTest, BossSceneGrantsMagnetShieldOrRefill) {
  Load({}, "Boss");
  std::array<int, 5> counts{};
  for (int i = 0; i < 600; ++i) ++counts[static_cast<size_t>(DrawTip())];
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(counts[4], 0);
  for (size_t tip : {0u, 2u, 3u}) {
    EXPECT_GT(counts[tip], 150);
    EXPECT_LT(counts[tip], 250);
  }
  EXPECT_EQ(rig.player->addJumpForce, 0);
  EXPECT_FALSE(rig.jump->Owner().ActiveSelf());
}

TEST_F(PropsTest, TipFloatsUpAndHides) {
  Load();
  rig.props->ShowBuffTips(2);
  SceneObject& tip = *rig.tips[2];
  EXPECT_TRUE(tip.ActiveSelf());
  Run(0.25f);
  const float halfway = tip.GetTransform().LocalPosition().y;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 150);
  rig.props->ShowBuffTips(2);  // shown again before it ended: starts over, not cut short
  EXPECT_EQ(tip.GetTransform().LocalPosition().y, 0);
  Run(0.4f);
  EXPECT_TRUE(tip.ActiveSelf());
  Run(0.2f);
  EXPECT_FALSE(tip.ActiveSelf());
  EXPECT_FLOAT_EQ(tip.GetTransform().LocalPosition().y, 150);
  rig.props->ShowBuffTips(7);  // outside the list: nothing
  rig.props->ShowBuffTips(-1);

  // A tip laid out by a UI rectangle floats by its anchored position.
  RectTransform& rect = rig.tips[4]->AddComponent<RectTransform>();
  rect.anchoredPosition = {30, 40};
  rig.props->ShowBuffTips(4);
  EXPECT_EQ(rect.anchoredPosition, (Vec2{0, 0}));
  Run(0.6f);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 150);
  EXPECT_FALSE(rig.tips[4]->ActiveSelf());
}

// A timer drains over its duration; granting the buff again restarts the full duration, and
// when it runs out the buff ends on the character.
TEST_F(PropsTest, TimerRestartsAndEndsTheBuff) {
  Load();
  rig.props->ShowBuff(BuffType::Magnetic);
  Run(9);
  EXPECT_NEAR(rig.magnet->Fill(), 0.1f, 0.01f);
  EXPECT_NEAR(rig.magnet->rangeImg->fillAmount, rig.magnet->Fill(), 1e-6f);
  rig.props->ShowBuff(BuffType::Magnetic);
  EXPECT_EQ(rig.magnet->Fill(), 1);
  Run(9.5f);
  EXPECT_TRUE(rig.magnet->Owner().ActiveSelf()) << "durations restart, they do not add up";
  EXPECT_TRUE(rig.magnetField->ActiveSelf());
  Run(0.6f);
  EXPECT_FALSE(rig.magnet->Owner().ActiveSelf());
  EXPECT_FALSE(rig.magnetField->ActiveSelf());
}

TEST_F(PropsTest, UsedUpShieldHidesItsIcon) {
  Load();
  rig.props->ShowBuff(BuffType::Shield);
  EXPECT_TRUE(rig.player->isProtected);
  EXPECT_TRUE(rig.shield->Owner().ActiveSelf());
  rig.player->SetHurt();  // the shield takes the hit
  EXPECT_FALSE(rig.player->isProtected);
  EXPECT_FALSE(rig.shield->Owner().ActiveSelf());
}

// A timer that runs out while the character is dead hides its icon but leaves the buff on.
TEST_F(PropsTest, InactiveCharacterKeepsTheBuff) {
  Load();
  rig.props->ShowBuff(BuffType::Jump);
  EXPECT_EQ(rig.player->addJumpForce, 5);
  rig.player->Owner().SetActive(false);
  Run(10.1f);
  EXPECT_FALSE(rig.jump->Owner().ActiveSelf());
  EXPECT_EQ(rig.player->addJumpForce, 5);
}

// Blast and bullet act at once and start no timer.
TEST_F(PropsTest, InstantBuffsStartNoTimer) {
  Load();
  rig.hud->Run()->SetBullets(1);
  rig.props->ShowBuff(BuffType::Bullet);
  EXPECT_EQ(rig.hud->BulletCount(), rig.hud->MaxBulletCount());
  rig.props->ShowBuff(BuffType::Blast);
  for (const Ref<UIPropItem>& item : {rig.magnet, rig.jump, rig.shield}) {
    EXPECT_FALSE(item->Owner().ActiveSelf());
  }
}

// The fill drains on game time: bullet time stretches the buff tenfold in real time.
TEST_F(PropsTest, TimerRunsOnGameTime) {
  Load();
  rig.props->ShowBuff(BuffType::Magnetic);
  engine.Clock().SetTimeScale(0.1f);
  for (int i = 0; i < 60; ++i) Frame();  // one real second
  EXPECT_NEAR(rig.magnet->Fill(), 0.99f, 0.002f);
}

}  // namespace
}  // namespace upshot
