// The loading screen, the start screen, pause and settings in the real "Main" scene.

#include "foundation/common.h"
#include "foundation/store_keys.h"
#include "platform/ui/ui_image.h"
#include "screens/start_screens_fixture.h"
#include "screens/ui_begin_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_setting_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace upshot {
namespace {

namespace names = ui_names;

// The number leads the label, so std::stoi stops at the percent sign: "37%" gives 37. An empty
// label gives -1, which fails the "never falls" check instead of throwing; text that starts with
// no number would throw.
int Percent(const std::string& text) { return text.empty() ? -1 : std::stoi(text); }

// Calls LoadScene itself rather than Load(), which also runs a frame, so that the label can be
// read at "0%" before time moves. The second pass loads over the settings the first one stored and
// must behave the same.
TEST_F(StartScreensFixture, AFreshInstallLoadsForTwoSecondsThenSlidesTheStartScreenInAndPlayLast) {
  Localization::SetSystemLanguageOverride("Arabic");
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    engine.LoadScene("Main");
    EXPECT_EQ(LabelAt(names::kLoadingText), "0%");
    EXPECT_FALSE(Shown(names::kBeginPanel));
    int last = 0, frames = 0;
    // The frame cap ends the loop if the panel never leaves; the checks on the last percentage and
    // on the elapsed time then report it.
    while (Shown(names::kLoadingPanel) && frames < 400) {
      Frame();
      ++frames;
      const int now = Percent(LabelAt(names::kLoadingText));
      EXPECT_GE(now, last) << "frame " << frames;
      last = now;
    }
    EXPECT_EQ(last, 100);
    EXPECT_NEAR(frames * kFrame, 2.0f, 2 * kFrame) << "the bar fills in two seconds";
    EXPECT_TRUE(Shown(names::kBeginPanel)) << "the start screen comes in at once";
    EXPECT_FALSE(Shown(names::kPlayButton));
    // The two waits bracket the end of the slide: Play is still hidden after 0.95 s and must be
    // there after 1.05 s.
    RunRealTime(0.95f);
    EXPECT_FALSE(Shown(names::kPlayButton)) << "not while the parts still slide";
    RunRealTime(0.1f);
    EXPECT_TRUE(Shown(names::kPlayButton));
    const float settingIn = At(names::kSettingButton)->GetComponent<RectTransform>()->anchoredPosition.y;
    EXPECT_FLOAT_EQ(settingIn, At(names::kBeginPanel)->GetComponent<UIBeginPanel>()->tuning.setting.in);

    // The settings were applied and stored while it loaded.
    for (std::string_view key : {StoreKey::Voice, StoreKey::Audio, StoreKey::Shock}) {
      // The default of -1 tells a key that was never written from one stored as 0.
      EXPECT_EQ(store.GetInt(key, -1), 1) << key;
    }
    // The language is stored twice, as a number and as a name, and the two must agree.
    EXPECT_EQ(store.GetInt(StoreKey::Language, -1), static_cast<int>(LanguageType::Arabic));
    EXPECT_EQ(store.GetString(StoreKey::LanguageType, ""), "Arabic");
  }
}

// Needs no scene, only an engine wired to the test services. Each case moves the device clock and
// then asks whether that day is later than the stored one, so 00:01 on the 24th is later than the
// 23rd, while 23:59 on the 24th is not later than the 24th.
TEST(NewDay, TheLastSignInDateCountsByTheLocalCalendarDayAndAnUnreadableOneIsLongAgo) {
  TestServices services;
  Engine engine{services.Wire()};
  struct Case {
    const char* now;
    const char* lastTime;
    bool later;
  };
  const Case cases[] = {
      {"2026-12-24T10:00:00", "01/01/2021", true},   // the default: never signed in
      {"2026-12-24T10:00:00", "12/24/2026", false},  // today already
      {"2026-12-24T23:59:00", "12/24/2026", false},  // the time of day plays no part
      {"2026-12-24T00:01:00", "12/23/2026", true},
      {"2027-01-01T00:00:10", "12/31/2026", true},   // over the year's end
      {"2026-12-24T10:00:00", "12/25/2026", false},  // a clock set back stays in the claimed day
      {"2026-12-24T10:00:00", "24.12.2026", false},  // the same day, in an earlier version's German form
      {"2026-12-24T10:00:00", "", true},
      {"2026-12-24T10:00:00", "not a date", true},
  };
  for (const Case& c : cases) {
    services.deviceClock.Set(*ParseLocalTime(c.now));
    EXPECT_EQ(Common::IsLaterDay(c.lastTime), c.later) << c.now << " after " << c.lastTime;
  }
}

// The fixture's constructor stored today's date; the malformed one must replace it before the
// scene loads.
TEST_F(StartScreensFixture, AnUnreadableLastSignInDateStillLoadsTheStartScreen) {
  store.SetString(StoreKey::LastTime, "31/31/31/31");
  LoadToStartScreen();
  EXPECT_FALSE(Shown(names::kLoadingPanel));
  EXPECT_EQ(store.GetString(StoreKey::LastTime, ""), "31/31/31/31") << "nothing overwrote it";
}

// Follows one tap from the switch to the knob, the music, the stored value and the sprite. The
// waits are in real time because the pause holds the time scale at 0, where scaled time would not
// advance.
TEST_F(StartScreensFixture, MusicOffThenOnRestartsTheMusicFromItsBeginningWhileTheGameIsFrozen) {
  LoadToStartScreen();
  ASSERT_EQ(audio.MusicName(), "Main");
  StartRun();
  Tap(names::kPauseButton);
  ASSERT_EQ(TimeScale(), 0);
  Tap(names::kPauseSettingButton);
  RunRealTime(0.6f);
  ASSERT_FLOAT_EQ(WindowScale(names::kSettingWindow), 1) << "pops in over the frozen game";
  RectTransform& knob = *At(std::string(names::kVoiceSwitch) + "/Knob")->GetComponent<RectTransform>();
  auto& settings = *At(names::kSettingPanel)->GetComponent<UISettingPanel>();

  // The second round shows that switching on leaves everything ready to be switched off again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Tap(names::kVoiceSwitch);
    EXPECT_EQ(audio.MusicName(), "Main") << "the music stops when the knob arrives";
    // The tap only starts the knob moving. The music and the knob's final position are checked
    // after 0.6 s, when it has arrived.
    RunRealTime(0.6f);
    EXPECT_FLOAT_EQ(knob.anchoredPosition.x, settings.tuning.knobOff);
    EXPECT_EQ(audio.MusicName(), "");
    EXPECT_EQ(store.GetInt(StoreKey::Voice, -1), 0);
    EXPECT_EQ(knob.Owner().GetComponent<UiImage>()->sprite, settings.switchImgList[1]);

    // Drops the record of earlier playing. Without it the "Main" started with the scene would
    // satisfy the search below even if nothing restarted.
    audio.ClearPlayed();
    Tap(names::kVoiceSwitch);
    RunRealTime(0.6f);
    EXPECT_FLOAT_EQ(knob.anchoredPosition.x, settings.tuning.knobOn);
    EXPECT_EQ(store.GetInt(StoreKey::Voice, -1), 1);
    const auto& history = audio.History();
    const bool restarted = std::any_of(history.begin(), history.end(), [](const auto& p) {
      return p.kind == SilentAudioDevice::Kind::Music && p.name == "Main";
    });
    EXPECT_TRUE(restarted) << "started again from its beginning";
  }
  EXPECT_EQ(TimeScale(), 0) << "the settings leave the game frozen";
}

// The setting must already be in force for the panel's own closing sound, and also for the next
// opening, which happens while effects are still off.
TEST_F(StartScreensFixture, SoundEffectsOffSilencesTheSettingsPanelsOwnClosingSound) {
  LoadToStartScreen();
  Tap(names::kSettingButton);
  EXPECT_EQ(TakeSoundNames(), std::vector<std::string>{"Active"});
  RunRealTime(0.6f);
  Tap(names::kAudioSwitch);
  RunRealTime(0.6f);
  ASSERT_EQ(store.GetInt(StoreKey::Audio, -1), 0);
  // Discards what was heard up to here, so that the next check sees the closing alone.
  TakeSoundNames();
  Tap(names::kSettingClose);
  RunRealTime(0.6f);
  EXPECT_TRUE(TakeSoundNames().empty()) << "no UnActive";
  EXPECT_FALSE(Shown(names::kSettingPanel));

  // Switched on again, the next opening is heard; the window grows again from nothing.
  Tap(names::kSettingButton);
  EXPECT_TRUE(TakeSoundNames().empty());
  RunRealTime(0.6f);
  Tap(names::kAudioSwitch);
  RunRealTime(0.6f);
  Tap(names::kSettingClose);
  EXPECT_EQ(TakeSoundNames(), std::vector<std::string>{"UnActive"});
}

// The pause begins while the time scale is 0.1. Resuming must bring back 1, not the slowed value
// that was in force when the pause came.
TEST_F(StartScreensFixture, APauseDuringBulletTimeResumesAtFullSpeed) {
  LoadToStartScreen();
  StartRun();
  const Vec2 field{engine.ScreenSize().x * 0.5f, engine.ScreenSize().y * 0.35f};
  // The pointer goes down and is not released before the pause, so the slow motion is still on
  // when the back key is pressed.
  engine.GetInput().PointerDown(field);
  Frames(3);
  ASSERT_FLOAT_EQ(TimeScale(), 0.1f);
  PressBack();
  EXPECT_EQ(TimeScale(), 0);
  RunRealTime(0.6f);
  EXPECT_FLOAT_EQ(WindowScale(names::kPauseWindow), 1) << "pops in although the game is frozen";
  Tap(names::kResumeButton);
  // Two steps of 0.3 s make up the 0.6 s the window takes to leave. The count starts after that,
  // and 3.05 s more covers its three seconds with a little to spare.
  RunRealTime(0.3f);
  EXPECT_EQ(TimeScale(), 0) << "still frozen while the window leaves";
  RunRealTime(0.3f);
  EXPECT_EQ(TimeScale(), 0) << "and while it counts 3, 2, 1";
  EXPECT_FALSE(Shown(names::kPausePanel));
  RunRealTime(3.05f);
  EXPECT_EQ(TimeScale(), 1);
}

// With two panels open, one press closes one panel: first the settings, then the pause panel
// beneath. Only the second press starts the game again.
TEST_F(StartScreensFixture, TheBackKeyClosesTheTopmostPanelAndPausesOnlyARun) {
  LoadToStartScreen();
  PressBack();
  EXPECT_FALSE(Shown(names::kPausePanel)) << "nothing to pause on the start screen";
  Tap(names::kSettingButton);
  RunRealTime(0.6f);
  PressBack();
  RunRealTime(0.6f);
  EXPECT_FALSE(Shown(names::kSettingPanel));

  StartRun();
  PressBack();
  ASSERT_TRUE(Shown(names::kPausePanel));
  Tap(names::kPauseSettingButton);
  RunRealTime(0.6f);
  PressBack();  // the settings, drawn over the pause panel
  RunRealTime(0.6f);
  EXPECT_FALSE(Shown(names::kSettingPanel));
  EXPECT_TRUE(Shown(names::kPausePanel));
  EXPECT_EQ(TimeScale(), 0);
  PressBack();
  RunRealTime(0.6f + 3.05f);  // the window leaves, then the count
  EXPECT_FALSE(Shown(names::kPausePanel));
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(StartScreensFixture, LeavingTheWindowPausesARunAndAMinimizedWindowHoldsTheMusic) {
  LoadToStartScreen();
  engine.GetInput().WindowLeft();
  Frame();
  EXPECT_FALSE(Shown(names::kPausePanel)) << "no run to pause";

  StartRun();
  // Two separate inputs: losing the window brings up the pause, and being minimized holds the
  // music. Restoring the window therefore releases the music while the pause panel stays.
  engine.GetInput().WindowLeft();
  engine.GetInput().SetWindowMinimized(true);
  Frame();
  EXPECT_TRUE(Shown(names::kPausePanel));
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(audio.MusicPaused());
  engine.GetInput().SetWindowMinimized(false);
  Frame();
  EXPECT_FALSE(audio.MusicPaused());

  // Left again while the pause window is on its way out: it comes back and the game stays frozen.
  Tap(names::kResumeButton);
  // Short enough to catch the window still leaving, which takes up to 0.6 s.
  RunRealTime(0.2f);
  engine.GetInput().WindowLeft();
  Frame();
  // Outlasts what was left of the leaving, so a panel still shown has really been brought back and
  // is not just on its way out.
  RunRealTime(1);
  EXPECT_TRUE(Shown(names::kPausePanel));
  EXPECT_EQ(TimeScale(), 0);
}

// One index serves as button, LanguageType value and place in the sprite lists, so the order of
// the expected names must match the enum: pick 3 is "Arabic" everywhere.
TEST_F(StartScreensFixture, EachLanguageButtonAppliesItsLanguageAtOnceAndIsShownChosen) {
  LoadToStartScreen();
  Tap(names::kSettingButton);
  RunRealTime(0.6f);
  auto& settings = *At(names::kSettingPanel)->GetComponent<UISettingPanel>();
  const char* expected[] = {"English", "Chinese", "ChineseTraditional", "Arabic"};
  // Ends with 0 twice, because choosing the language already in force must leave it chosen.
  for (int pick : {3, 1, 2, 0, 0}) {
    SCOPED_TRACE(pick);
    Tap(names::kLanguageButtons[pick]);
    EXPECT_EQ(static_cast<int>(Localization::currentLanguage), pick);
    EXPECT_EQ(store.GetString(StoreKey::LanguageType, ""), expected[pick]);
    EXPECT_EQ(store.GetInt(StoreKey::Language, -1), pick);
    // Looks at all four buttons, so that the one chosen before is seen to lose its mark.
    for (int i = 0; i < 4; ++i) {
      const Sprite look = At(names::kLanguageButtons[i])->GetComponent<UiImage>()->sprite;
      EXPECT_EQ(look, i == pick ? settings.selectedList[i] : settings.unSelectedList[i]) << i;
    }
  }
}

// The valid numbers are 0 to 3. The stored 9 is ignored in favour of the language named "Chinese",
// and loading writes that language's number back over the 9.
TEST_F(StartScreensFixture, AStoredLanguageOutsideTheFourFallsBackToTheLanguageInForce) {
  store.SetString(StoreKey::LanguageType, "Chinese");
  store.SetInt(StoreKey::Language, 9);
  LoadToStartScreen();
  EXPECT_EQ(Localization::currentLanguage, LanguageType::Chinese);
  EXPECT_EQ(store.GetInt(StoreKey::Language, -1), static_cast<int>(LanguageType::Chinese));
}

TEST_F(StartScreensFixture, TheUpgradesButtonTogglesAndTheTaskBadgeFollowsItsCalls) {
  LoadToStartScreen();
  auto& begin = *At(names::kBeginPanel)->GetComponent<UIBeginPanel>();
  // Empties the record, so that the two clicks below are the only sounds compared.
  TakeSoundNames();
  Tap(names::kUpgradeButton);
  EXPECT_TRUE(begin.isOpenUpgrade);
  Tap(names::kUpgradeButton);
  EXPECT_FALSE(begin.isOpenUpgrade);
  EXPECT_EQ(TakeSoundNames(), (std::vector<std::string>{"Click", "Click"}));
  begin.ShowTaskTips();
  EXPECT_TRUE(Shown(names::kTaskTips));
  begin.HideTaskTips();
  EXPECT_FALSE(Shown(names::kTaskTips));
}

// Taps every button first and checks the panels afterwards, in the same order as their buttons.
// The 0.1 s wait falls well within the slide, when the buttons have not yet left the screen.
TEST_F(StartScreensFixture, TheStartScreensButtonsTakeNoPressWhileItSlidesOut) {
  LoadToStartScreen();
  Tap(names::kPlayButton);
  RunRealTime(0.1f);  // the run is on and the buttons are still on their way out
  for (std::string_view button : {names::kStoreButton, names::kSignButton, names::kTaskButton,
                                  names::kUpgradeButton, names::kCoinOfferButton})
    Tap(button);
  for (std::string_view panel : {names::kStorePanel, names::kSignInPanel, names::kTaskPanel,
                                 names::kUpgradePanel, names::kViewAdPanel})
    EXPECT_FALSE(Shown(panel)) << panel << " opened over the run";
}

// Leaving happens in stages: Play goes at once, the logo and side parts are out by 0.6 s, and the
// panel itself is hidden by 1.1 s. An open upgrade panel is closed by Play as well.
TEST_F(StartScreensFixture, TheStartScreenLeavesOnPlayAndComesBackWhole) {
  LoadToStartScreen();
  auto& begin = *At(names::kBeginPanel)->GetComponent<UIBeginPanel>();
  Tap(names::kUpgradeButton);
  Tap(names::kPlayButton);
  EXPECT_FALSE(begin.isOpenUpgrade);
  EXPECT_FALSE(Shown(names::kPlayButton)) << "gone at once";
  RunRealTime(0.6f);
  EXPECT_FLOAT_EQ(At(names::kBeginLogo)->GetTransform().LocalScale().x, 0);
  EXPECT_FLOAT_EQ(begin.store->anchoredPosition.x, begin.tuning.store.out);
  EXPECT_TRUE(Shown(names::kBeginPanel)) << "the backdrop still leaves";
  RunRealTime(0.5f);
  EXPECT_FALSE(Shown(names::kBeginPanel));

  // Home again (as a settlement brings it), twice over: each time whole.
  for (int round = 0; round < 2; ++round) {
    // Called directly in place of a finished run. The 1.05 s wait covers the whole slide in, after
    // which Play is shown again.
    begin.Initialize();
    RunRealTime(1.05f);
    EXPECT_TRUE(Shown(names::kPlayButton));
    EXPECT_FLOAT_EQ(begin.task->anchoredPosition.x, begin.tuning.task.in);
    EXPECT_FLOAT_EQ(begin.bg->anchoredPosition.y, begin.tuning.bgIn);
    EXPECT_FLOAT_EQ(At(names::kBeginLogo)->GetTransform().LocalScale().x, 1);
    begin.UnActive();
    // Shorter than the slide out, so the second round calls Initialize while the parts are still
    // leaving. The unfinished leave must not hide the panel or pull the parts away once they are
    // back.
    RunRealTime(0.3f);
  }
}

}  // namespace
}  // namespace upshot
