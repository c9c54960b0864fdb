// Drawing the UI, checked by its pixels: rectangles, fills, order, dimming, rotation, aspect,
// and labels with their cache.

#include "platform/render_fixture.h"

namespace upshot {
namespace {

using namespace render_fixture;

// The sprite's 5 x 10 units fill the screen. The image spans x 30 to 70 and y 90 to 110, so the
// probes lie two or three pixels inside two opposite corners and three outside two edges.
TEST_F(RenderTest, UiImagesCoverTheirScreenRectOverTheWorld) {
  AddSprite("red", {0, 0}, {5, 10});
  SceneObject& canvas = Canvas();
  Image(canvas, {50, 100}, {40, 20}, Color::Hex(0x0000ff));
  Draw();
  EXPECT_PRED2(Near, At(32, 92), kBlue);
  EXPECT_PRED2(Near, At(67, 107), kBlue);
  EXPECT_PRED2(Near, At(27, 100), kRed) << "left of the image the world shows";
  EXPECT_PRED2(Near, At(50, 113), kRed) << "above the image the world shows";
}

TEST_F(RenderTest, ALargePictureKeepsItsTextureWholeAcrossTheScreen) {
  // A window of a 1080 x 1920 screen: large enough for the software renderer to wrap the
  // texture part of the way along one big triangle.
  engine.SetScreenSize({1080, 1920});
  std::string error;
  // Replaces the fixture's renderer. The new one has its own texture cache, so the sprite
  // directory must be set again before drawing.
  renderer = Renderer::Offscreen(1080, 1920, &error);
  ASSERT_TRUE(renderer) << error;
  renderer->Textures().SetSpriteDir(spriteDir);
  SceneObject& canvas = Canvas();
  // Canvas() sets 100 x 200; matching the larger screen keeps one canvas unit per pixel.
  canvas.GetComponent<UiCanvas>()->referenceResolution = {1080, 1920};
  Image(canvas, {540, 960}, {800, 900}, Color::White(), "halves");
  Draw();
  const auto at = [&](float fx) {  // across the picture's middle row, 1920 px high
    // The picture is 800 wide and centred at 540, so it starts at x = 140: fx = 0.25 reads column
    // 340. At cannot be used here, as its row flip assumes a 200 px high screen.
    SDL_Rect rect{static_cast<int>(140 + 800 * fx), 960, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer->Native(), &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return Rgb{static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
               static_cast<int>(pixel & 0xff)};
  };
  // The colours meet at fx = 0.5, so each group samples one half near its outer edge, in its
  // middle and close to the seam. A texture that wrapped part of the way would show the wrong
  // colour at one of them.
  for (float fx : {0.05f, 0.25f, 0.45f}) EXPECT_PRED2(Near, at(fx), kRed) << fx;
  for (float fx : {0.55f, 0.75f, 0.95f}) EXPECT_PRED2(Near, at(fx), kBlue) << fx;
}

TEST_F(RenderTest, FillMethodsShowTheirShare) {
  struct Case {
    const char* what;
    UiImage::FillMethod method;
    float amount;
    // Whether each quadrant shows, probed 10 px from the centre on both axes.
    bool topLeft, topRight, bottomLeft, bottomRight;
  };
  // Horizontal grows from the left and vertical from the bottom. Radial starts at the top and runs
  // clockwise: a quarter shows the top right, a half adds the bottom right and three quarters the
  // bottom left. "none" has an amount of 0.25 to show that it is ignored without a method.
  const Case cases[] = {
      {"none", UiImage::FillMethod::None, 0.25f, true, true, true, true},
      {"horizontal half", UiImage::FillMethod::Horizontal, 0.5f, true, false, true, false},
      {"vertical half", UiImage::FillMethod::Vertical, 0.5f, false, false, true, true},
      {"radial quarter", UiImage::FillMethod::Radial360, 0.25f, false, true, false, false},
      {"radial half", UiImage::FillMethod::Radial360, 0.5f, false, true, false, true},
      {"radial three quarters", UiImage::FillMethod::Radial360, 0.75f, false, true, true, true},
      {"horizontal empty", UiImage::FillMethod::Horizontal, 0, false, false, false, false},
  };
  SceneObject& canvas = Canvas();
  UiImage& image = Image(canvas, {50, 100}, {40, 40}, Color::White(), "white");
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    Draw();
    EXPECT_PRED2(Near, At(40, 110), c.topLeft ? kWhite : kBlack) << c.what << ": top left";
    EXPECT_PRED2(Near, At(60, 110), c.topRight ? kWhite : kBlack) << c.what << ": top right";
    EXPECT_PRED2(Near, At(40, 90), c.bottomLeft ? kWhite : kBlack) << c.what << ": bottom left";
    EXPECT_PRED2(Near, At(60, 90), c.bottomRight ? kWhite : kBlack) << c.what << ": bottom right";
  }
}

TEST_F(RenderTest, ChildrenDrawOverParentsAndCanvasesByOrder) {
  // The higher order is drawn later, so `back` ends up above `front` despite the names. It is also
  // created first, so drawing in order of creation would leave green at (50, 150) and fail.
  SceneObject& back = Canvas(1);
  SceneObject& front = Canvas(0);
  UiImage& parent = Image(back, {50, 100}, {40, 40}, Color::Hex(0xff0000));
  Image(parent.Owner(), {20, 20}, {20, 20}, Color::Hex(0x0000ff));  // centred in its parent
  Image(front, {50, 150}, {40, 40}, Color::Hex(0x00ff00));
  Image(back, {50, 150}, {40, 40}, Color::Hex(0xffffff));
  Draw();
  EXPECT_PRED2(Near, At(50, 100), kBlue) << "a child over its parent";
  EXPECT_PRED2(Near, At(35, 100), kRed);
  EXPECT_PRED2(Near, At(50, 150), kWhite) << "the canvas of higher order on top";
}

TEST_F(RenderTest, AnUnclickableButtonIsDimmedWithItsLabelArea) {
  SceneObject& canvas = Canvas();
  UiImage& image = Image(canvas, {50, 100}, {40, 40}, Color::White());
  UiButton& button = image.Owner().AddComponent<UiButton>();
  // Covers x 45 to 55 and y 95 to 105, so (50, 100) reads this child while (35, 100) reads the
  // button's own image.
  Image(image.Owner(), {20, 20}, {10, 10}, Color::White());
  Draw();
  EXPECT_PRED2(Near, At(35, 100), kWhite);
  button.interactable = false;
  Draw();
  // 153 is 0.6 of 255. The child reading the same value shows that its colour is darkened, not
  // made see-through: white at 60% over the dimmed button would give about 214.
  EXPECT_PRED2(Near, At(35, 100), (Rgb{153, 153, 153}));
  EXPECT_PRED2(Near, At(50, 100), (Rgb{153, 153, 153})) << "what the button holds dims with it";
}

TEST_F(RenderTest, UiElementsTurnAndScaleAboutTheirPivot) {
  SceneObject& canvas = Canvas();
  UiImage& image = Image(canvas, {50, 100}, {40, 20}, Color::White(), "halves");
  // A positive angle turns counter-clockwise, so the 40 x 20 image now spans x 40 to 60 and y 80
  // to 120. The point (35, 100) was inside it before the turn and must be empty now.
  image.GetTransform().SetEuler({0, 0, 90});
  Draw();
  EXPECT_PRED2(Near, At(50, 85), kRed) << "the left half turned to the bottom";
  EXPECT_PRED2(Near, At(50, 115), kBlue);
  EXPECT_PRED2(Near, At(35, 100), kBlack);

  // The turn is undone first so that the scale acts along the screen's x axis: 80 px wide, from x
  // = 10 to 90.
  image.GetTransform().SetEuler({0, 0, 0});
  image.GetTransform().SetLocalScale({2, 1, 1});
  Draw();
  EXPECT_PRED2(Near, At(15, 100), kRed) << "twice as wide about the centre";
  EXPECT_PRED2(Near, At(85, 100), kBlue);
}

TEST_F(RenderTest, PreserveAspectFitsThePictureInsideTheRect) {
  SceneObject& canvas = Canvas();
  UiImage& image = Image(canvas, {50, 100}, {40, 40}, Color::White(), "wide");
  // The 32 x 16 picture is scaled by 40 / 32 = 1.25 to 40 x 20, spanning y 90 to 110. The probe at
  // y = 115 is thus outside it, but inside the rect that the stretched picture fills below.
  image.preserveAspect = true;
  Draw();
  EXPECT_PRED2(Near, At(50, 100), (Rgb{0, 255, 0}));
  EXPECT_PRED2(Near, At(50, 115), kBlack) << "a 2:1 picture fills 40 x 20 of a 40 x 40 rect";
  image.preserveAspect = false;
  Draw();
  EXPECT_PRED2(Near, At(50, 115), (Rgb{0, 255, 0}));
}

TEST_F(RenderTest, LabelsRenderAgainOnlyWhenWhatTheyShowChanges) {
  SceneObject& canvas = Canvas();
  RectTransform& rect = Element(canvas, {50, 100}, {90, 40});
  UiLabel& label = rect.Owner().AddComponent<UiLabel>();
  label.SetText("Hi");
  label.fontSize = 24;
  Draw();
  EXPECT_EQ(renderer->TextRenderCount(), 1u);
  EXPECT_GT(LightPixels(5, 80, 95, 120), 30) << "the text shows";
  struct Step {
    const char* what;
    std::function<void()> change;
    uint64_t renders;  // the count after the next frame
  };
  // The steps act on one label in turn and the counts are running totals, so inserting or moving a
  // step changes the numbers after it. Position, alpha and the transform's scale reuse the
  // rendered text. Changing the RGB part of the colour does not, and neither does a new screen
  // size, which doubles the canvas scale here.
  const Step steps[] = {
      {"nothing", [] {}, 1},
      {"the same text", [&] { label.SetText("Hi"); }, 1},
      {"a move",
       [&] {
         rect.anchoredPosition = {50, 60};
       },
       1},
      {"a fade", [&] { label.color.a = 0.5f; }, 1},
      {"a scale",
       [&] {
         rect.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
       },
       1},
      {"new text", [&] { label.SetText("Ho"); }, 2},
      {"a font size", [&] { label.SetFontSize(30); }, 3},
      {"a colour", [&] { label.color = Color::Hex(0xffff00, 0.5f); }, 4},
      {"the language's script", [] { UiLabel::SetLanguageScript(TextScript::Chinese); }, 5},
      {"a screen size",
       [&] {
         engine.SetScreenSize({200, 400});
       },
       6},
  };
  for (const Step& s : steps) {
    s.change();
    Draw();
    EXPECT_EQ(renderer->TextRenderCount(), s.renders) << "after " << s.what;
  }
  // The script is a static setting shared by all labels; left on Chinese, it would carry over into
  // later tests of the same process.
  UiLabel::SetLanguageScript(TextScript::Latin);
}

TEST_F(RenderTest, LabelsAlignInsideTheirRect) {
  SceneObject& canvas = Canvas();
  UiLabel& label = Element(canvas, {50, 100}, {90, 40}).Owner().AddComponent<UiLabel>();
  label.SetText("ab");
  label.fontSize = 24;
  label.outline = false;
  struct Case {
    UiLabel::Align align;
    bool left, middle, right;
  };
  // The rect spans x 5 to 95. Three windows of 20 px sit at its left edge, middle and right edge,
  // and the short text must light up just the one its alignment names. Counts up to 10 are taken
  // as empty.
  const Case cases[] = {{UiLabel::Align::Left, true, false, false},
                        {UiLabel::Align::Center, false, true, false},
                        {UiLabel::Align::Right, false, false, true}};
  for (const Case& c : cases) {
    label.align = c.align;
    Draw();
    EXPECT_EQ(LightPixels(5, 80, 25, 120) > 10, c.left) << static_cast<int>(c.align);
    EXPECT_EQ(LightPixels(40, 80, 60, 120) > 10, c.middle) << static_cast<int>(c.align);
    EXPECT_EQ(LightPixels(75, 80, 95, 120) > 10, c.right) << static_cast<int>(c.align);
  }
}

}  // namespace
}  // namespace upshot
