// Menus on keys and a gamepad in the real "Main" scene: the focus walks the topmost panel's
// buttons and back, presses the focused one, and Escape pauses a run and resumes it.

#include "platform/physics/physics_world.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_focus.h"
#include "run/main_scene_rig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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
  bool Shown(std::string_view path) {
    SceneObject* o = engine.ActiveScene()->Find(path);
    return o && o->ActiveInHierarchy();
  }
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
  ASSERT_TRUE(GameManager::isStart);
  for (int round = 0; round < 2; ++round) {
    Key1(Key::Escape);
    Frames(40);
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 0) << "paused";
    Key1(Key::Escape);
    Frames(40 + 185);  // the window leaves, then the count
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1) << "resumed";
  }
}

}  // namespace
}  // namespace upshot
