// Menus on keys and a gamepad in the real "Main" scene: the focus walks the topmost panel's
// buttons and back, presses the focused one, and Escape pauses a run and resumes it.

#include "level/coin_manager.h"
#include "platform/physics/physics_world.h"
#include "platform/input/controls.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_focus.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "support/main_scene_rig.h"

namespace upshot {
namespace {

class MenuFocusTest : public MainSceneRig {
 protected:
  Controls& Keys() { return engine.GetInput().GetControls(); }
  UiFocus& Focus() { return *engine.FindComponent<UiFocus>(); }
  void Pad(PadButton b) {
    Keys().PadButtonDown(b);
    Frame();
    Keys().PadButtonUp(b);
    Frame();
  }
  void Key1(Key k) {
    Keys().KeyDown(k);
    Frame();
    Keys().KeyUp(k);
    Frame();
  }
  std::string FocusedName() { return Focus().Focused() ? Focus().Focused()->Owner().Name() : ""; }
};

TEST_F(MenuFocusTest, TheDpadWalksEverySettingsButtonAndBack) {
  LoadMain();
  Tap(std::string(ui_names::kSettingButton));
  Frames(40);  // the window pops in
  ASSERT_TRUE(Shown(ui_names::kSettingPanel));
  const size_t reachable = UiFocus::Reachable(engine).size();
  ASSERT_GE(reachable, 8u) << "three switches, four languages and the close button";
  for (int round = 0; round < 2; ++round) {
    Pad(PadButton::DpadDown);  // the first use shows the focus where it is
    EXPECT_TRUE(Focus().Shown());
    std::set<UiButton*> seen{Focus().Focused()};
    UiButton* first = Focus().Focused();
    for (size_t i = 0; i < 3 * reachable && seen.size() < reachable; ++i) {
      Pad(i % 2 ? PadButton::DpadRight : PadButton::DpadDown);
      seen.insert(Focus().Focused());
    }
    // Whatever the Down/Right walk missed, Tab reaches: every button, in reading order.
    for (size_t i = 0; i < reachable; ++i) {
      Key1(Key::Tab);
      seen.insert(Focus().Focused());
    }
    EXPECT_EQ(seen.size(), reachable);
    // And back: Shift+Tab retraces the way to the first button.
    while (Focus().Focused() != first && seen.size() > 0) {
      Keys().KeyDown(Key::Shift);
      Key1(Key::Tab);
      Keys().KeyUp(Key::Shift);
      seen.erase(seen.begin());
    }
    EXPECT_EQ(Focus().Focused(), first) << FocusedName();
    engine.GetInput().PointerMove(
        {1.0f + static_cast<float>(round), 1});  // the mouse moves: the highlight goes
    Frame();
    EXPECT_FALSE(Focus().Shown()) << "round " << round;
  }
}

TEST_F(MenuFocusTest, EnterPressesTheFocusedButtonAndEscapePausesAndResumes) {
  LoadMain();
  // Walk to the play button and press it.
  Key1(Key::Tab);  // shows the focus only
  for (int i = 0; i < 20 && FocusedName() != "PlayButton"; ++i) Key1(Key::Tab);
  ASSERT_EQ(FocusedName(), "PlayButton");
  Key1(Key::Enter);
  Frames(5);
  ASSERT_TRUE(Shown(ui_names::kFirstJump)) << "the run's hint shows";
  Tap(std::string(ui_names::kFirstJump));
  Frames(10);
  ASSERT_TRUE(GameManager::InRun());
  for (int round = 0; round < 2; ++round) {
    Key1(Key::Escape);
    Frames(40);
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 0) << "paused";
    Key1(Key::Escape);
    Frames(40 + 185);  // the window leaves, then the count
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1) << "resumed";
  }
}

TEST_F(MenuFocusTest, OnTheDefeatTabVisitsOnlyTheWindowsShownButtonsAndTheFirstTabShowsWhere) {
  LoadMain();
  StartAttempt();
  P().SetDeath();
  Frames(60);  // the window is in
  ASSERT_TRUE(Shown(ui_names::kFailWin));
  const std::string win(ui_names::kFailWin);
  Key1(Key::Tab);
  EXPECT_TRUE(Focus().Shown());
  std::set<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(Focus().Focused(), nullptr);
    SceneObject* parent = Focus().Focused()->Owner().Parent();
    seen.insert((parent ? parent->Name() + "/" : "") + FocusedName());
    Key1(Key::Tab);
  }
  // No advert is loaded in the rig: Revive waits; the coin counter's offer is slid off the top.
  EXPECT_EQ(seen, (std::set<std::string>{"Win/HomeButton", "Win/RestartButton"}));
  Key1(Key::Enter);
  Frames(40);
  EXPECT_FALSE(Shown(ui_names::kViewAdPanel)) << "no coin offer over the defeat";
}

TEST_F(MenuFocusTest, EscapeAndTheEastButtonLeaveEveryPanelTopmostFirst) {
  struct Case {
    const char* name;
    std::function<void()> open;
    std::vector<std::string_view> panels;  // opened, bottom to top
  };
  const std::vector<Case> cases = {
      {"store", [&] { Tap(std::string(ui_names::kStoreButton)); }, {ui_names::kStorePanel}},
      {"coin offer over the store",
       [&] {
         Tap(std::string(ui_names::kStoreButton));
         Frames(40);
         CoinManager::Instance()->ShowTips();  // as a purchase without the coins offers them
       },
       {ui_names::kStorePanel, ui_names::kViewAdPanel}},
      {"coin offer", [&] { Tap(std::string(ui_names::kCoinOfferButton)); }, {ui_names::kViewAdPanel}},
      {"sign-in", [&] { Tap(std::string(ui_names::kSignButton)); }, {ui_names::kSignInPanel}},
      {"tasks", [&] { Tap(std::string(ui_names::kTaskButton)); }, {ui_names::kTaskPanel}},
      {"upgrades", [&] { Tap(std::string(ui_names::kUpgradeButton)); }, {ui_names::kUpgradePanel}},
      {"settings", [&] { Tap(std::string(ui_names::kSettingButton)); }, {ui_names::kSettingPanel}},
  };
  LoadMain();
  for (const bool pad : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (pad ? " by the east button" : " by Escape"));
      c.open();
      Frames(40);
      for (std::string_view panel : c.panels) ASSERT_TRUE(Shown(panel)) << panel;
      for (auto top = c.panels.rbegin(); top != c.panels.rend(); ++top) {
        pad ? Pad(PadButton::East) : Key1(Key::Escape);
        Frames(40);
        EXPECT_FALSE(Shown(*top)) << *top << " is left";
        for (auto below = top + 1; below != c.panels.rend(); ++below) EXPECT_TRUE(Shown(*below)) << *below;
      }
      EXPECT_TRUE(Shown(ui_names::kPlayButton)) << "the start screen is back";
    }
}

}  // namespace
}  // namespace upshot
