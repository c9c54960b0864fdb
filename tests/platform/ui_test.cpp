// The UI widgets: layout, canvas scaling, raycasts, button presses and clicks, sliders, labels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"

namespace upshot {
namespace {

// Runs the UI widgets inside a real engine whose scene holds one canvas and one event system. The
// fixture's helpers build on each other: Element places a rect, Image draws on it, and Button adds
// a click counter to the image. Layout, scale and raycast tests set fields and read the answer
// back at once. Press and click tests go through Frame, which queues pointer events and then steps
// the engine, so a press in one frame and a release in the next share the pointer's state. Rects
// are compared with a small tolerance, and the label names the failing case.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class UiTest : public ::testing::Test {
 protected:
  // The scene has to be registered and loaded before ActiveScene() can be used. At 1080 x 1920 the
  // canvas scale is 1, so tests that leave the screen alone can read canvas units as pixels.
  UiTest() {
    engine.RegisterScene("Main", [](Scene&) {});
    engine.LoadScene("Main");
    engine.SetScreenSize({1080, 1920});
    canvasObject = &engine.ActiveScene()->CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<UiCanvas>();
    engine.ActiveScene()->CreateObject("EventSystem").AddComponent<UiEventSystem>();
  }

  /// A fixed-size element centred at `center` (canvas units) under `parent`.
  RectTransform& Element(const std::string& name, Vec2 center, Vec2 size, SceneObject* parent = nullptr) {
    // Without a parent the element goes under the canvas object, since layout needs a canvas above
    // it.
    SceneObject& o = engine.ActiveScene()->CreateObject(name, parent ? parent : canvasObject);
    auto& rt = o.AddComponent<RectTransform>();
    // With both anchors on the parent's bottom-left corner, anchoredPosition counts from that
    // corner and sizeDelta is the full size. A centre of (300, 400) and size of (200, 100) give
    // 200..400 x 350..450.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = center;
    rt.sizeDelta = size;
    return rt;
  }
  UiImage& Image(const std::string& name, Vec2 center, Vec2 size, SceneObject* parent = nullptr) {
    return Element(name, center, size, parent).Owner().AddComponent<UiImage>();
  }
  // The listener keeps the pointer itself, so the counter must outlive every click on the button.
  UiButton& Button(const std::string& name, Vec2 center, Vec2 size, int* clicks) {
    // The image goes on the same object as the button because it is what a raycast can hit.
    UiImage& image = Image(name, center, size);
    auto& button = image.Owner().AddComponent<UiButton>();
    button.AddClickListener([clicks] { ++*clicks; });
    return button;
  }

  /// One frame in which the pointer goes down at `down` (if set) and up at `up` (if set).
  void Frame(const Vec2* down, const Vec2* up) {
    Input& input = engine.GetInput();
    // The order matters: the new frame is begun, the events are queued, and only then does the
    // step handle them. With both pointers set, one step sees a whole tap.
    input.BeginFrame();
    if (down) input.PointerDown(*down);
    if (up) input.PointerUp(*up);
    engine.Step(1.0f / 60);
  }
  void Press(Vec2 p) { Frame(&p, nullptr); }
  void Release(Vec2 p) { Frame(nullptr, &p); }
  // Keeps the raycast's order, so the tests check which element is on top as well as which are
  // hit.
  std::vector<std::string> HitNames(Vec2 p) {
    std::vector<std::string> names;
    for (SceneObject* o : UiEventSystem::RaycastAll(engine, p)) names.push_back(o->Name());
    return names;
  }

  Engine engine;
  SceneObject* canvasObject = nullptr;
  UiCanvas* canvas = nullptr;
};

TEST_F(UiTest, RectFollowsAnchorsPivotPositionAndSize) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
  };
  // The size is the anchor span plus sizeDelta, and the position moves the pivot away from its
  // point within the span. For the split anchors, x spans 270..810, so the width is 540 + 10 = 550
  // and the left edge 270 + 5 = 275. In y the span is 0..960 with the pivot on top, so the top is
  // 960 - 5 = 955 and the bottom 955 - 960 = -5.
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 200}, {490, 860, 100, 200}},
      {"centred, moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, -40}, {100, 200}, {520, 820, 100, 200}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
      {"pivot top-left at centre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}, {540, 910, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
      {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, -100}, {-200, 300}, {100, 1520, 880, 300}},
      {"split anchors, corner pivot", {.25f, 0}, {.75f, .5f}, {0, 1}, {5, -5}, {10, 0}, {275, -5, 550, 960}},
  };
  for (const Case& c : cases) {
    auto& rt = engine.ActiveScene()->CreateObject(c.what, canvasObject).AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.sizeDelta;
    ExpectRect(rt.GetRect(), c.expected, c.what);
  }
}

TEST_F(UiTest, ChildIsLaidOutInItsParentsRectThroughPlainObjects) {
  RectTransform& panel = Element("panel", {300, 400}, {200, 100});  // rect 200,350 .. 400,450
  SceneObject& group = engine.ActiveScene()->CreateObject("group", &panel.Owner());  // no rect
  auto& child = engine.ActiveScene()->CreateObject("child", &group).AddComponent<RectTransform>();
  // Both x anchors sit on the panel's right edge, 400, and the pivot is on the child's right side,
  // so x is 400 - 50 = 350. In y the child stretches: the height is 100 - 20 = 80, centred on 400,
  // which starts it at 360.
  child.anchorMin = {1, 0};
  child.anchorMax = {1, 1};
  child.pivot = {1, .5f};
  child.sizeDelta = {50, -20};
  ExpectRect(child.GetRect(), {350, 360, 50, 80}, "right column inside the panel");
  EXPECT_EQ(child.Canvas(), canvas);

  child.SetWidth(120);  // through stretched anchors: the pivot stays on the right edge
  // The right edge is still 400, so the wider child now starts at 400 - 120 = 280.
  ExpectRect(child.GetRect(), {280, 360, 120, 80}, "after SetWidth");
  auto& canvasRect = canvasObject->AddComponent<RectTransform>();
  ExpectRect(canvasRect.GetRect(), {0, 0, 1080, 1920}, "the canvas object's own rect");
}

// In WidthOrHeight mode the factor is the width ratio to the power (1 - match) times the height
// ratio to the power match. Half way, that is the square root of their product.
TEST_F(UiTest, ScaleFactorBlendsWidthAndHeightLogarithmically) {
  struct Case {
    Vec2 screen;
    float match;
    float expected;
    UiCanvas::ScreenMatch mode = UiCanvas::ScreenMatch::WidthOrHeight;
  };
  using Mode = UiCanvas::ScreenMatch;
  // The ratios are taken against 1080 x 1920. Expand uses the smaller one: 1280 x 720 gives 1.185
  // and 0.375, so the factor is 0.375 and the canvas grows sideways instead of cutting off the
  // reference's height.
  const Case cases[] = {
      {{540, 960}, .5f, .5f},
      {{1080, 1920}, .5f, 1},
      {{1536, 2048}, .5f, std::sqrt((1536.0f / 1080) * (2048.0f / 1920))},  // ≈ 1.2317
      {{1536, 2048}, 0, 1536.0f / 1080},
      {{1536, 2048}, 1, 2048.0f / 1920},
      // Expand: the whole reference fits, whatever the window's shape.
      {{1440, 2560}, .5f, 2560.0f / 1920, Mode::Expand},
      {{540, 1080}, .5f, .5f, Mode::Expand},        // a 2:1 phone: more height
      {{1280, 720}, .5f, 720.0f / 1920, Mode::Expand},  // a 16:9 desktop: wide sides
  };
  for (const Case& c : cases) {
    engine.SetScreenSize(c.screen);
    canvas->matchWidthOrHeight = c.match;
    canvas->screenMatch = c.mode;
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    // Size and factor must multiply back to the screen whatever the mode. A 540 x 1080 screen at
    // 0.5 is a canvas of 1080 x 2160.
    EXPECT_NEAR(canvas->Size().x * canvas->ScaleFactor(), c.screen.x, 1e-2f);
    EXPECT_NEAR(canvas->Size().y * canvas->ScaleFactor(), c.screen.y, 1e-2f);
  }
  // Both ratios are zero here, and zero has no finite logarithm. The factor must still come out
  // finite, because one infinity or NaN would spread into every size worked out from it.
  engine.SetScreenSize({0, 0});  // a minimised window
  EXPECT_TRUE(std::isfinite(canvas->ScaleFactor()));
  EXPECT_EQ(canvas->Size(), Vec2(0, 0));
}

TEST_F(UiTest, ScreenRectScalesAboutEachPivotAndConvertsToPixels) {
  engine.SetScreenSize({540, 960});  // half a pixel per canvas unit
  RectTransform& parent = Element("parent", {540, 960}, {400, 400});
  parent.GetTransform().SetLocalScale({.5f, .5f, 1});
  RectTransform& child = Element("child", {0, 0}, {100, 100}, &parent.Owner());
  // Moves the anchors to the parent's centre, replacing the corner anchors that Element set. The
  // position then counts from (540, 960).
  child.anchorMin = child.anchorMax = {.5f, .5f};
  child.anchoredPosition = {100, 0};  // pivot at canvas (640, 960)
  child.GetTransform().SetLocalScale({2, 2, 1});

  // The parent's 0.5 times the child's own 2.
  EXPECT_EQ(child.CumulativeScale(), Vec2(1, 1));
  // Own scale about (640, 960): 540..740 x 860..1060; the parent's about (540, 960):
  // 540..640 x 910..1010; then half a pixel per unit.
  ExpectRect(child.ScreenRect(), {270, 455, 50, 50}, "nested scales");
  // The 400-unit square shrinks to 200 about its centre, 440..640 x 860..1060, and half a pixel
  // per unit halves that again.
  ExpectRect(parent.ScreenRect(), {220, 430, 100, 100}, "parent alone");

  // A negative scale swaps the left and right edges. The rect must still come out with a positive
  // width, or a point test on it would fail.
  child.GetTransform().SetLocalScale({-2, 2, 1});  // mirrored: same area
  ExpectRect(child.ScreenRect(), {270, 455, 50, 50}, "mirrored");
  canvasObject->GetTransform().SetLocalScale({3, 3, 1});  // the canvas always covers the screen
  ExpectRect(parent.ScreenRect(), {220, 430, 100, 100}, "canvas scale ignored");
}

TEST_F(UiTest, RaycastListsTopmostFirstAndSkipsNonTargets) {
  // Covers 300..700 both ways. The child's centre below counts from this rect's corner, so (200,
  // 200) lands on (500, 500), the point that is cast.
  UiImage& back = Image("back", {500, 500}, {400, 400});
  Image("front", {500, 500}, {100, 100});               // later sibling: over back
  Image("child", {200, 200}, {50, 50}, &back.Owner());  // child of back: over back, under front
  Image("shade", {500, 500}, {300, 300}).raycastTarget = false;
  Image("hidden", {500, 500}, {300, 300}).Owner().SetActive(false);
  UiLabel& label = Element("label", {500, 500}, {300, 300}).Owner().AddComponent<UiLabel>();  // not a target by default
  EXPECT_EQ(HitNames({500, 500}), (std::vector<std::string>{"front", "child", "back"}));

  label.raycastTarget = true;
  // A second root canvas. Its higher sorting order puts its elements above everything on the first
  // canvas, whatever the order among siblings.
  SceneObject& popupCanvas = engine.ActiveScene()->CreateObject("Popup");
  popupCanvas.AddComponent<UiCanvas>().sortingOrder = 5;
  Image("dialog", {500, 500}, {300, 300}, &popupCanvas);
  EXPECT_EQ(HitNames({500, 500}), (std::vector<std::string>{"dialog", "label", "front", "child", "back"}));
  // Inside the back image, which ends at 700, but past the dialog and the label, which both end at
  // 650.
  EXPECT_EQ(HitNames({690, 690}), (std::vector<std::string>{"back"}));
  EXPECT_TRUE(HitNames({800, 800}).empty());

  // No frame is stepped here: the query uses the pointer's position as it stands at the call.
  engine.GetInput().PointerMove({800, 800});
  EXPECT_FALSE(UiEventSystem::IsPointerOverUI(engine));
  engine.GetInput().PointerMove({500, 500});
  EXPECT_TRUE(UiEventSystem::IsPointerOverUI(engine));
}

// The rectangles handed to code that asks about many points of one screen must answer exactly
// as a raycast at each point would: the same objects left out, the same edges.
TEST_F(UiTest, TargetRectsHoldAPointExactlyWhenARaycastHitsIt) {
  UiImage& back = Image("back", {500, 500}, {400, 400});
  Image("child", {200, 200}, {50, 50}, &back.Owner());
  Image("shade", {700, 300}, {300, 300}).raycastTarget = false;
  Image("hidden", {300, 700}, {300, 300}).Owner().SetActive(false);
  engine.Destroy(Image("gone", {900, 900}, {100, 100}).Owner());  // pending until the frame's end
  Image("off", {100, 900}, {100, 100}).SetEnabled(false);
  SceneObject& popup = engine.ActiveScene()->CreateObject("Popup");
  popup.AddComponent<UiCanvas>().sortingOrder = 5;
  Image("dialog", {800, 1200}, {200, 100}, &popup);
  // A canvas inside a canvas: its image must be found by both queries too.
  SceneObject& nested = engine.ActiveScene()->CreateObject("Nested", canvasObject);
  nested.AddComponent<UiCanvas>();
  Image("inner", {300, 1500}, {100, 100}, &nested);

  std::vector<Rect> rects{{0, 0, 5000, 5000}};  // replaced, not added to
  UiEventSystem::TargetRects(engine, rects);
  EXPECT_EQ(rects.size(), 4u);  // back, child, dialog, inner
  // The step of 20 lands exactly on the back image's edges at 300 and 700, so a difference in how
  // the two queries treat an edge shows up. Whole-number floats add without rounding, so the last
  // column and row are reached.
  for (float x = 0; x <= 1080; x += 20)
    for (float y = 0; y <= 1920; y += 20) {
      const Vec2 p{x, y};
      const bool inRect =
          std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return r.Contains(p); });
      EXPECT_EQ(inRect, !UiEventSystem::RaycastAll(engine, p).empty()) << x << ", " << y;
    }
}

// The counter is never reset, so each check also shows that the earlier gestures left nothing
// behind to click later.
TEST_F(UiTest, ReleaseOnThePressedButtonClicksAndElsewhereDoesNot) {
  int clicks = 0;
  Button("play", {500, 500}, {200, 100}, &clicks);
  const Vec2 on{520, 510}, off{900, 900};

  Press(on);
  Release(on);
  EXPECT_EQ(clicks, 1);

  Press(on);
  Release(off);
  EXPECT_EQ(clicks, 1) << "dragged off before release";

  Press(off);
  Release(on);
  EXPECT_EQ(clicks, 1) << "the press began elsewhere";

  Frame(&on, &on);  // a tap within a single frame
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, PressShowsThePressedLookUntilRelease) {
  int clicks = 0;
  UiButton& button = Button("sound", {500, 500}, {200, 100}, &clicks);
  UiImage& image = *button.Owner().GetComponent<UiImage>();
  image.sprite = Sprite::Named("sound_on");
  button.pressedSprite = Sprite::Named("sound_down");
  // A scale other than 1 shows that the pressed look multiplies the button's own scale, and that
  // the release brings back 2 and not a plain 1.
  button.GetTransform().SetLocalScale({2, 2, 1});

  Press({500, 500});
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(image.sprite, Sprite::Named("sound_down"));
  EXPECT_NEAR(button.GetTransform().LocalScale().x, 2 * button.pressedScale, 1e-6f);
  // Released away from the button: the look must come back even though no click follows.
  Release({900, 900});
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(image.sprite, Sprite::Named("sound_on"));
  EXPECT_EQ(button.GetTransform().LocalScale(), Vec3(2, 2, 1));

  // A click handler that switches the sprite keeps its sprite after the release.
  button.AddClickListener([&image] { image.sprite = Sprite::Named("sound_off"); });
  Press({500, 500});
  Release({500, 500});
  // If the saved sprite were put back after the handlers ran, it would overwrite their choice with
  // "sound_on".
  EXPECT_EQ(image.sprite, Sprite::Named("sound_off"));
  EXPECT_EQ(button.GetTransform().LocalScale(), Vec3(2, 2, 1));
}

TEST_F(UiTest, UnclickableButtonIgnoresThePointerAndClicks) {
  int clicks = 0;
  UiButton& button = Button("buy", {500, 500}, {200, 100}, &clicks);
  button.interactable = false;
  Press({500, 500});
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(button.GetTransform().LocalScale(), Vec3(1, 1, 1));
  Release({500, 500});
  // A direct call skips the pointer handling, so Click has to check interactable by itself.
  button.Click();
  EXPECT_EQ(clicks, 0);

  // Turned off while held: the release restores the look but does not click.
  button.interactable = true;
  Press({500, 500});
  button.interactable = false;
  Release({500, 500});
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(button.GetTransform().LocalScale(), Vec3(1, 1, 1));
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, PressGoesToTheTopmostElementOnly) {
  int clicks = 0;
  UiButton& button = Button("home", {500, 500}, {200, 100}, &clicks);
  // An icon on the button passes the press to its button; a shade over it blocks it.
  Image("icon", {0, 0}, {20, 20}, &button.Owner()).Owner().GetComponent<RectTransform>()->anchoredPosition = {100, 50};
  // The icon sits at (100, 50) from the button's corner, which is (500, 500) on the canvas, right
  // under the press. It has no button of its own, so the press goes up to its parent's.
  Press({500, 500});
  Release({500, 500});
  EXPECT_EQ(clicks, 1) << "through the icon";
  // The shade is the button's sibling and not its child, so no button is found above it and the
  // press stops there.
  Image("shade", {500, 500}, {1000, 1000});
  Press({500, 500});
  Release({500, 500});
  EXPECT_EQ(clicks, 1) << "blocked by the shade";
}

TEST_F(UiTest, ClickRunsTheHandlersPresentWhenItBegan) {
  SceneObject& o = engine.ActiveScene()->CreateObject("b", canvasObject);
  UiButton& button = o.AddComponent<UiButton>();
  std::vector<int> ran;
  // This handler empties the list it is being run from and adds another. Click must therefore work
  // from a copy: walking the live list would skip 2 or touch handlers already destroyed.
  button.AddClickListener([&] { ran.push_back(1); button.RemoveAllListeners(); button.AddClickListener([&] { ran.push_back(9); }); });
  button.AddClickListener([&] { ran.push_back(2); });
  button.Click();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  button.Click();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 9}));
}

TEST_F(UiTest, SliderClampsAndDrivesItsFill) {
  struct Case {
    float min, max, value, expectedValue, expectedFill;
  };
  // The fill is (value - min) / (max - min), so 15 in 10..20 fills 0.5. Equal ends would divide
  // zero by zero and must give 0 instead. NaN passes through ordinary comparisons unclamped, so it
  // needs its own answer, the minimum.
  const Case cases[] = {
      {0, 1, .25f, .25f, .25f}, {0, 1, -1, 0, 0}, {0, 1, 2, 1, 1},
      {10, 20, 15, 15, .5f},   {10, 20, 99, 20, 1}, {5, 5, 7, 5, 0},
      {0, 1, NAN, 0, 0},
  };
  SceneObject& o = engine.ActiveScene()->CreateObject("slider", canvasObject);
  UiSlider& slider = o.AddComponent<UiSlider>();
  UiImage& fill = engine.ActiveScene()->CreateObject("fill", &o).AddComponent<UiImage>();
  slider.fill = &fill;
  for (const Case& c : cases) {
    // The ends are plain fields, and going from 0..1 to 10..20 leaves the minimum above the
    // maximum for a moment. Only SetValue afterwards clamps and updates the fill.
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.SetValue(c.value);
    EXPECT_FLOAT_EQ(slider.Value(), c.expectedValue) << c.min << ".." << c.max << " set " << c.value;
    EXPECT_FLOAT_EQ(fill.fillAmount, c.expectedFill) << c.min << ".." << c.max << " set " << c.value;
  }
}

TEST_F(UiTest, LabelVersionMovesOnlyOnChange) {
  UiLabel& label = engine.ActiveScene()->CreateObject("l", canvasObject).AddComponent<UiLabel>();
  const uint32_t v0 = label.Version();
  // These three set what a new label already has, so none may move the version.
  label.SetText("");
  label.SetFontSize(label.fontSize);
  label.SetLetterSpacing(0);
  EXPECT_EQ(label.Version(), v0);
  label.SetText("x10");
  label.SetFontSize(60);
  label.SetLetterSpacing(2);
  EXPECT_EQ(label.Version(), v0 + 3);

  // The language script is shared by all labels, so it is saved here and put back at the end, or
  // later tests would run with another script.
  const TextScript before = UiLabel::LanguageScript();
  const uint32_t lv = UiLabel::LanguageVersion();
  UiLabel::SetLanguageScript(before);
  EXPECT_EQ(UiLabel::LanguageVersion(), lv);
  // Picks whichever script is not current, so that this call is a real change.
  UiLabel::SetLanguageScript(before == TextScript::Arabic ? TextScript::Latin : TextScript::Arabic);
  EXPECT_EQ(UiLabel::LanguageVersion(), lv + 1);
  UiLabel::SetLanguageScript(before);
}

TEST_F(UiTest, PreferredWidthMeasuresTextSizeAndSpacing) {
  UiLabel& label = engine.ActiveScene()->CreateObject("l", canvasObject).AddComponent<UiLabel>();
  EXPECT_EQ(label.PreferredWidth(), 0) << "empty";
  label.SetFontSize(40);
  label.SetText("Level 12");
  const float base = label.PreferredWidth();
  // Stops the test here, because the comparisons below mean nothing if no glyphs were measured.
  ASSERT_GT(base, 40) << "no Latin font found";
  label.SetFontSize(80);
  EXPECT_NEAR(label.PreferredWidth(), 2 * base, 0.1f * base);
  label.SetFontSize(40);
  label.SetLetterSpacing(10);  // seven gaps between eight characters
  EXPECT_NEAR(label.PreferredWidth(), base + 70, 6);
  // Spacing goes back to zero first, so the two-line text can be compared with the base width. The
  // second line is shorter and must add nothing.
  label.SetLetterSpacing(0);
  label.SetText("Level 12\nok");
  EXPECT_NEAR(label.PreferredWidth(), base, 1) << "the widest line counts";
}

}  // namespace
}  // namespace upshot
