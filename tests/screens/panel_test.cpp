// The window show and hide convention of the panels, and the two label helpers.

#include "foundation/base_panel.h"
#include "foundation/game_fixture.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/common/log.h"
#include "platform/render/font_library.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_label.h"
#include "screens/panel_window.h"
#include "screens/text_content_size_fitter.h"
#include "screens/text_spacing.h"
#include "services/back_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace upshot {
namespace {

/// A window panel of any style that notes when its show completes and when its own hide steps
/// run (and whether the panel was still on at that moment).
class TestPanel : public BasePanel {
 public:
  // MakePanel fills in both fields after the component exists, so they must be set before Active
  // or UnActive is called.
  Ref<SceneObject> win;
  WindowStyle style;
  std::vector<std::string> notes;

  // The callback keeps a bare `this` until the pop-in ends, so the panel must outlive its own
  // tween.
  void Active() override {
    PanelWindow::Show(Owner(), win.Get(), style, [this] { notes.push_back("shown"); });
  }
  // The step reads ActiveSelf when it runs, not when the hide is asked for, so the note records
  // which came first: the steps or the switching off.
  void UnActive() override {
    PanelWindow::Hide(Owner(), win.Get(), style, [this] {
      notes.push_back(Owner().ActiveSelf() ? "steps, then off" : "off, then steps");
    });
  }
};

class PanelTest : public GameFixture {
 protected:
  PanelTest() {
    engine.GetServices().audio = &audio;
    SceneObject& manager = Make("Audio");
    manager.AddComponent<AudioSource>();
    manager.AddComponent<BackManager>();
    Frame();  // the audio manager reads its switches: effects on
  }
  // The device goes before the engine that reaches it.
  ~PanelTest() override { engine.GetServices().audio = nullptr; }

  /// The names of the effects played since the last call.
  std::vector<std::string> Sounds() {
    // Emptying the device after each look lets a test check the opening and the closing effect
    // apart. The volume is checked here so that no test has to do it.
    std::vector<std::string> names;
    for (const auto& played : audio.OneShots()) {
      EXPECT_EQ(played.volume, 1) << played.name;
      names.push_back(played.name);
    }
    audio.ClearPlayed();
    return names;
  }
  TestPanel& MakePanel(const WindowStyle& style) {
    SceneObject& object = Make("Panel");
    SceneObject& win = Make("win", &object);
    // The panel starts switched off, as a closed one does, so a test that finds it on afterwards
    // knows that the show did it.
    object.SetActive(false);
    auto& panel = object.AddComponent<TestPanel>();
    panel.win = &win;
    panel.style = style;
    return panel;
  }
  float WinScale(const TestPanel& panel) { return panel.win->GetTransform().LocalScale().x; }
  /// Runs `seconds` of real time in frames of 0.05 s and returns the largest window scale seen.
  float Run(const TestPanel& panel, float seconds) {
    // The scale at the call counts towards the peak, so a window that shrinks during the run still
    // reports where it began.
    float peak = WinScale(panel);
    // The small margin absorbs the rounding that builds up in `t`. For 0.6 s the loop should run
    // 12 frames; without it, a sum landing just under 0.6 would add a thirteenth.
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
      Frame(0.05f);
      peak = std::max(peak, WinScale(panel));
    }
    return peak;
  }
  float TimeScale() { return engine.Clock().TimeScale(); }

  // The device is given paths with their folder, while a played effect is compared by its bare
  // name, such as "Active".
  SilentAudioDevice audio{{"Audio/Main", "Audio/Active", "Audio/UnActive"}};
};

TEST_F(PanelTest, EveryWindowVariantShowsAndHidesItsOwnWay) {
  // When the hide's own steps run: after the panel is off, at the end of the shrinking but before
  // it is off, or as soon as the hide is asked for. The last two leave the same note and are told
  // apart by counting the notes right after UnActive.
  enum Steps { kAfterOff, kBeforeOff, kAtOnce };
  struct Case {
    const char* panel;
    WindowStyle style;
    bool sounds;    // "Active" as it opens, "UnActive" as it closes
    bool fromZero;  // the window is reset to zero before it pops in
    bool tweened;
    bool independent;  // pops in while the game is frozen
    bool overshoots;   // back-out grows past 1; bounce-out never does
    bool pauses;       // the show freezes the game and the completed hide resumes it
    bool resetsPanel;  // the panel's own scale goes back to one
    Steps steps;
  };
  const Case cases[] = {
      {"pause", WindowStyle::Pause(), true, false, true, true, true, true, false, kAfterOff},
      {"settings", WindowStyle::Setting(), true, false, true, true, true, false, false, kAfterOff},
      {"box opening", WindowStyle::OpenBox(), true, true, true, true, true, false, false, kAfterOff},
      {"sign-in", WindowStyle::SignIn(), true, true, true, false, true, false, false, kAfterOff},
      {"tasks", WindowStyle::Task(), true, true, true, false, true, false, true, kAfterOff},
      {"coins for advert", WindowStyle::ViewAd(), true, true, true, false, true, false, false, kAfterOff},
      {"defeat", WindowStyle::FailSettle(), false, true, true, false, false, false, false, kAtOnce},
      {"victory", WindowStyle::SuccessSettle(), false, true, true, false, false, false, false, kBeforeOff},
      {"store", WindowStyle::Store(), true, false, false, false, false, false, false, kAfterOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    TestPanel& panel = MakePanel(c.style);
    BasePanel& base = panel;
    // The starting scales .4 and .5 differ from each other and from 0 and 1, so a scale that was
    // reset cannot be mistaken for one left alone.
    panel.win->GetTransform().SetLocalScale({.4f, .4f, .4f});
    panel.Owner().GetTransform().SetLocalScale({.5f, .5f, .5f});
    // Shown over a frozen game (the pause variant freezes it itself).
    engine.Clock().SetTimeScale(0);

    base.Active();
    EXPECT_EQ(Sounds(), c.sounds ? std::vector<std::string>{"Active"} : std::vector<std::string>{});
    EXPECT_TRUE(panel.Owner().ActiveSelf()) << "switched on at once";
    // No frame has run since Active, so this is the starting scale of the pop-in: zero if the
    // style resets it, otherwise the .4 set above.
    EXPECT_FLOAT_EQ(WinScale(panel), c.fromZero ? 0 : .4f);
    EXPECT_FLOAT_EQ(panel.Owner().GetTransform().LocalScale().x, c.resetsPanel ? 1 : .5f);
    if (c.pauses) {
      EXPECT_EQ(TimeScale(), 0);
    }
    // A style without a tween finishes inside Active itself, so its note is there before any
    // frame.
    if (!c.tweened) {
      EXPECT_EQ(panel.notes, std::vector<std::string>{"shown"});
    } else {
      float peak = Run(panel, 0.6f);
      // These variants follow the game clock. They must not move during 0.6 s of frozen time, and
      // then pop in once the clock runs, with the peak measured afresh.
      if (!c.independent) {
        EXPECT_FLOAT_EQ(WinScale(panel), 0) << "stands still while frozen";
        EXPECT_TRUE(panel.notes.empty());
        engine.Clock().SetTimeScale(1);
        peak = Run(panel, 0.6f);
      }
      EXPECT_FLOAT_EQ(WinScale(panel), 1);
      // The 0.01 above full size keeps rounding at the end of the tween from counting as an
      // overshoot.
      EXPECT_EQ(peak > 1.01f, c.overshoots) << "peak " << peak;
      EXPECT_EQ(panel.notes, std::vector<std::string>{"shown"});
    }

    // Variants that ignore the game clock are also hidden while it stands still, which shows that
    // their shrinking runs on real time too.
    engine.Clock().SetTimeScale(c.independent ? 0 : 1);
    panel.notes.clear();
    base.UnActive();
    EXPECT_EQ(Sounds(), c.sounds ? std::vector<std::string>{"UnActive"} : std::vector<std::string>{});
    // A hide without a tween is over when UnActive returns, so its steps have run whatever the
    // last column says. The store therefore gives 1 although it is kAfterOff; defeat gives 1 and
    // victory 0.
    const size_t stepsAtOnce = c.steps == kAtOnce || !c.tweened ? 1 : 0;
    EXPECT_EQ(panel.notes.size(), stepsAtOnce) << "own steps as the hide begins";
    if (c.tweened) {
      // Nine frames leave the panel on and two more close it, which places the end of the hide
      // between 0.45 and 0.55 s.
      Run(panel, 0.45f);
      EXPECT_TRUE(panel.Owner().ActiveSelf()) << "still on while the window shrinks";
      EXPECT_EQ(panel.notes.size(), stepsAtOnce);
      Run(panel, 0.1f);
    }
    EXPECT_FALSE(panel.Owner().ActiveSelf());
    EXPECT_EQ(panel.notes,
              std::vector<std::string>{c.steps == kAfterOff ? "off, then steps" : "steps, then off"});
    if (c.tweened) {
      EXPECT_FLOAT_EQ(WinScale(panel), 0);
    }
    // The clock was set to 0 just before this hide, so a 1 here can have come only from the hide.
    if (c.pauses) {
      EXPECT_EQ(TimeScale(), 1) << "the completed hide resumes the game";
    }
    // The engine is shared by all rows, and a row such as settings ends with the clock still
    // frozen.
    engine.Clock().SetTimeScale(1);
  }
}

TEST_F(PanelTest, SettlementPopsInTenTimesSlowerInBulletTime) {
  TestPanel& panel = MakePanel(WindowStyle::FailSettle());
  engine.Clock().SetTimeScale(0.1f);
  panel.Active();
  // At a tenth of the speed, 4.5 s of real time is 0.45 s of game time, too short for the pop-in.
  // The further 0.6 s brings it to 0.51 s, which is enough.
  Run(panel, 4.5f);
  EXPECT_LT(WinScale(panel), 1);
  EXPECT_TRUE(panel.notes.empty());
  Run(panel, 0.6f);
  EXPECT_EQ(panel.notes, std::vector<std::string>{"shown"});
}

TEST_F(PanelTest, AHideAskedForAgainWhileClosingHappensOnce) {
  for (const WindowStyle& style :
       {WindowStyle::SignIn(), WindowStyle::FailSettle(), WindowStyle::SuccessSettle()}) {
    TestPanel& panel = MakePanel(style);
    panel.Active();
    Run(panel, 0.6f);
    // Drops the opening effect, and whatever the previous style's second round left behind, so the
    // count below covers this one hide.
    Sounds();
    panel.notes.clear();
    panel.UnActive();
    EXPECT_TRUE(PanelWindow::IsHiding(panel.Owner()));
    Run(panel, 0.25f);
    panel.UnActive();
    panel.UnActive();
    // Long enough even for a hide that the repeated calls had started over, so a second run of the
    // steps would show up in the count.
    Run(panel, 0.6f);
    EXPECT_FALSE(PanelWindow::IsHiding(panel.Owner()));
    EXPECT_FALSE(panel.Owner().ActiveSelf());
    EXPECT_EQ(panel.notes.size(), 1u) << "own steps once";
    EXPECT_EQ(Sounds().size(), style.sounds ? 1u : 0u);

    // Once closed, the next show and hide work as the first did.
    panel.notes.clear();
    panel.Active();
    Run(panel, 0.6f);
    panel.UnActive();
    Run(panel, 0.6f);
    // This has to stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(panel.notes.size(), 2u) << "shown, and the steps of the second hide";
    EXPECT_EQ(panel.notes.front(), "shown");
    EXPECT_FALSE(panel.Owner().ActiveSelf());
  }
}

TEST_F(PanelTest, AShowDuringTheHideKeepsThePanelOn) {
  TestPanel& panel = MakePanel(WindowStyle::SignIn());
  panel.Active();
  Run(panel, 0.6f);
  panel.notes.clear();
  panel.UnActive();
  Run(panel, 0.25f);
  panel.Active();
  // One second covers the new pop-in and also the moment when the dropped hide would have switched
  // the panel off.
  Run(panel, 1);
  EXPECT_TRUE(panel.Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(WinScale(panel), 1);
  EXPECT_EQ(panel.notes, std::vector<std::string>{"shown"}) << "the dropped hide ran no steps";
  panel.UnActive();
  Run(panel, 0.6f);
  EXPECT_FALSE(panel.Owner().ActiveSelf()) << "a later hide closes it";
}

TEST_F(PanelTest, PauseWindowGrowsFromWhereItStands) {
  TestPanel& panel = MakePanel(WindowStyle::Pause());
  panel.win->GetTransform().SetLocalScale({.8f, .8f, .8f});
  panel.Active();
  // A single very short frame catches the window close to its starting scale, before the tween has
  // carried it far.
  Frame(0.01f);
  EXPECT_GE(WinScale(panel), .8f) << "first show starts from the scene's scale";
  Run(panel, 0.6f);
  panel.UnActive();
  Run(panel, 0.6f);
  // This style does not reset the window as it opens; it starts from zero now because the finished
  // hide left it there.
  panel.Active();
  Frame(0.01f);
  EXPECT_LT(WinScale(panel), .2f) << "after a hide it starts from zero";
}

TEST_F(PanelTest, HideWithoutWindowClosesAtOnce) {
  TestPanel& panel = MakePanel(WindowStyle::Pause());
  // With no window there is nothing to tween, so show and hide both complete within their calls
  // and no frame is needed. The freeze and the resume must still happen.
  panel.win.Reset();
  panel.Active();
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_EQ(panel.notes, std::vector<std::string>{"shown"});
  panel.UnActive();
  EXPECT_FALSE(panel.Owner().ActiveSelf());
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(PanelTest, AWindowPoppingInFromNothingIsNamedAheadForItsPictures) {
  // Only a pop-in from nothing draws small first, leaving frames to make its pictures in.
  const struct {
    const char* panel;
    WindowStyle style;
    bool named;
  } cases[] = {{"defeat", WindowStyle::FailSettle(), true},
               {"sign-in", WindowStyle::SignIn(), true},
               {"settings", WindowStyle::Setting(), false},
               {"store", WindowStyle::Store(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    TestPanel& panel = MakePanel(c.style);
    // On the second round the settings window also stands at zero, left there by the hide, yet it
    // must not be named: the style decides, not the current scale.
    for (int show = 0; show < 2; ++show) {  // and again after a hide
      panel.Active();
      std::vector<SceneObject*> named;
      engine.TakeWillShow([&](SceneObject& object) { named.push_back(&object); });
      EXPECT_EQ(named, c.named ? std::vector<SceneObject*>{&panel.Owner()} : std::vector<SceneObject*>{});
      panel.UnActive();
      Run(panel, 1.0f);
    }
  }
}

TEST_F(PanelTest, SpacingShiftsEachLineByItsAlignment) {
  using A = TextSpacing::HorizontalAligmentType;
  // One shift is expected per character, the line break included, which gets 0. With spacing 2, a
  // line of n characters starts at 0 when left-aligned, at -(n - 1) when centred and at -2(n - 1)
  // when right-aligned: for "abc" that is 0, -2 and -4. Each further character adds 2.
  struct Case {
    const char* text;
    A align;
    std::vector<float> shifts;
  };
  // The Chinese row checks that characters are counted, not bytes: its text takes seven bytes in
  // UTF-8 but yields three shifts.
  const Case cases[] = {
      {"abc", A::Left, {0, 2, 4}},
      {"abc", A::Center, {-2, 0, 2}},
      {"abc", A::Right, {-4, -2, 0}},
      {"ab", A::Center, {-1, 1}},
      {"ab\ncde", A::Center, {-1, 1, 0, -2, 0, 2}},
      {"ab\ncde", A::Right, {-2, 0, 0, -4, -2, 0}},
      {"第7关", A::Right, {-4, -2, 0}},
      {"", A::Center, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextSpacing::CharacterShifts(c.text, c.align, 2), c.shifts)
        << c.text << " " << static_cast<int>(c.align);

  // Each character owns six vertices. "ab" and its break take 3 * 6 = 18, numbers 0 to 17, so
  // "cde" begins at 18 and has 18 of its own.
  const std::vector<TextSpacing::Line> lines = TextSpacing::Lines("ab\ncde");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].StartVertexIndex, 0);
  EXPECT_EQ(lines[0].EndVertexIndex, 17) << "the line break takes its six vertices";
  EXPECT_EQ(lines[1].StartVertexIndex, 18);
  EXPECT_EQ(lines[1].VertexCount, 18);
}

TEST_F(PanelTest, LabelSpacingMovesCharactersAsTheShiftsSay) {
  // The label's letter spacing puts the gaps in; aligning the wider line in the label's
  // rectangle then turns them into the centred and right-aligned shifts.
  FontLibrary fonts;
  TextRenderer text(fonts);
  TextStyle style;
  style.pixelSize = 40;
  style.letterSpacing = 1;  // both runs place characters one by one, so only the gaps differ
  const std::vector<int> narrow = text.CharacterOffsets("abc", style);
  const int narrowWidth = text.MeasureWidth("abc", style);
  // Going from 1 to 3 widens each gap by 2, the same spacing that is passed to CharacterShifts
  // below.
  style.letterSpacing = 3;
  const std::vector<int> wide = text.CharacterOffsets("abc", style);
  const int wideWidth = text.MeasureWidth("abc", style);
  ASSERT_EQ(narrow.size(), 3u);
  ASSERT_GT(narrowWidth, 0) << "no Latin font found";
  using A = TextSpacing::HorizontalAligmentType;
  for (A align : {A::Left, A::Center, A::Right}) {
    const float lineMove = align == A::Left     ? 0
                           : align == A::Center ? -(wideWidth - narrowWidth) / 2.0f
                                                : -(wideWidth - narrowWidth);
    const std::vector<float> shifts = TextSpacing::CharacterShifts("abc", align, 2);
    // Offsets are whole pixels, so the tolerance allows half a pixel of rounding. Right-aligned,
    // the last character of "abc" moves 4 by its gaps and -4 with the line, giving the expected 0.
    for (size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(wide[i] - narrow[i] + lineMove, shifts[i], 0.51f)
          << static_cast<int>(align) << " char " << i;
  }
}

TEST_F(PanelTest, SpacingIsHandedToTheLabelWhileEnabled) {
  SceneObject& object = Make("title");
  auto& label = object.AddComponent<UiLabel>();
  // A value of the label's own, different from those handed over later, so that its return can be
  // recognised.
  label.SetLetterSpacing(1);
  auto& spacing = object.AddComponent<TextSpacing>();
  spacing.Spacing = 4;
  Frame();
  EXPECT_EQ(label.letterSpacing, 4);
  spacing.Spacing = 6;
  Frame();
  EXPECT_EQ(label.letterSpacing, 6);
  // Disabling gives the label its own spacing back at once, without waiting for a frame.
  spacing.SetEnabled(false);
  EXPECT_EQ(label.letterSpacing, 1);

  Log::BeginCapture();
  // This object has no label to hand the spacing to. Two frames follow, so a report made every
  // frame would leave two lines.
  Make("bare").AddComponent<TextSpacing>();
  Frame();
  Frame();
  const std::vector<Log::Line> lines = Log::EndCapture();
  ASSERT_EQ(lines.size(), 1u) << "reported once, not every frame";
  EXPECT_EQ(lines[0].text, "Missing Text component");
}

TEST_F(PanelTest, FitterFollowsTheLabelsTextOnlyWhenItChanges) {
  SceneObject& canvas = Make("Canvas");
  canvas.AddComponent<UiCanvas>();
  SceneObject& object = Make("badge", &canvas);
  auto& rect = object.AddComponent<RectTransform>();
  rect.sizeDelta = {300, 80};
  auto& label = Make("text", &object).AddComponent<UiLabel>();
  label.fontSize = 40;
  auto& fitter = object.AddComponent<TextContentSizeFitter>();
  fitter.m_targetText = &label;

  // The label is still empty, but the fitter has not fitted any text yet, so the empty text counts
  // as new and the width drops from 300 to 0. The height is left alone.
  Frame();
  EXPECT_EQ(rect.sizeDelta, Vec2(0, 80)) << "an empty text is fitted once";
  rect.sizeDelta.x = 77;  // so that a second fit would show
  label.SetText("");
  Frame();
  EXPECT_EQ(rect.sizeDelta.x, 77) << "same text, no resize";

  label.SetText("x12");
  Frame();
  EXPECT_GT(rect.sizeDelta.x, 0);
  EXPECT_FLOAT_EQ(rect.sizeDelta.x, label.PreferredWidth());
  EXPECT_EQ(rect.sizeDelta.y, 80);

  // Without a target the fitter must leave its remembered text as it was: "x12" stays although the
  // label now says "x1234".
  fitter.m_targetText.Reset();
  label.SetText("x1234");
  Frame();  // nothing to follow: nothing happens
  EXPECT_EQ(fitter.m_old, std::optional<std::string>("x12"));
}

}  // namespace
}  // namespace upshot
