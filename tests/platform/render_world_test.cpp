// Drawing the world, checked by its pixels: placement through the camera, order, flips, tint,
// tiles, particles, lights, new kinds of drawable, the scene load's preparation, overdraw,
// overlays and culling.

#include "platform/render_fixture.h"

namespace upshot {
namespace {

using namespace render_fixture;

// The picture is 100 px wide and 200 high with 20 px to a unit, so a point lands at (50 + 20 *
// (sprite x - camera x), 100 + 20 * (sprite y - camera y)), counted from the bottom left. For a
// sprite at (1, 2) seen from (0, 0) that is (70, 140). One sprite is moved through the cases, so
// no earlier copy stays in the picture.
TEST_F(RenderTest, WorldPointsLandWhereTheCameraSeesThemWithYUp) {
  struct Case {
    Vec2 cameraAt, spriteAt;
    int x, y;  // expected pixel, from the bottom-left
  };
  const Case cases[] = {{{0, 0}, {0, 0}, 50, 100},
                        {{0, 0}, {1, 2}, 70, 140},
                        {{1, 2}, {1, 2}, 50, 100},
                        {{0, 0}, {-2, -4}, 10, 20}};
  SpriteRenderer& red = AddSprite("red", {0, 0});
  for (const Case& c : cases) {
    camera->GetTransform().SetPosition({c.cameraAt.x, c.cameraAt.y, -10});
    red.GetTransform().SetPosition({c.spriteAt.x, c.spriteAt.y, 0});
    Draw();
    EXPECT_PRED2(Near, At(c.x, c.y), kRed) << "sprite at " << c.spriteAt.x << "," << c.spriteAt.y;
    EXPECT_PRED2(Near, At(c.x + 15, c.y), kBlack) << "a 1-unit sprite is 20 px wide";
    EXPECT_PRED2(Near, At(c.x, 200 - c.y + 15), kBlack) << "the picture is not upside down";
  }
}

TEST_F(RenderTest, ThePivotIsThePointOfThePictureOnTheObject) {
  // The size of 2 x 1 units is 40 x 20 px. With the object at pixel (50, 100) and the pivot in the
  // top left corner, the picture covers x 50 to 90 and y 80 to 100. A centred pivot would put it
  // at x 30 to 70 and turn the sample at (45, 95) red.
  SpriteRenderer& red = AddSprite("red", {0, 0}, {2, 1});
  red.pivot = {0, 1};  // top left corner on the object: the picture hangs right and down
  Draw();
  EXPECT_PRED2(Near, At(55, 95), kRed);
  EXPECT_PRED2(Near, At(85, 85), kRed);
  EXPECT_PRED2(Near, At(45, 95), kBlack);
  EXPECT_PRED2(Near, At(55, 105), kBlack);
}

TEST_F(RenderTest, HigherOrdersDrawOnTopAndEqualOrdersInCreationOrder) {
  SpriteRenderer& red = AddSprite("red", {0, 0});
  SpriteRenderer& blue = AddSprite("blue", {0, 0});
  Draw();
  EXPECT_PRED2(Near, At(50, 100), kBlue) << "equal orders: the later one on top";
  red.sortingOrder = 1;
  Draw();
  EXPECT_PRED2(Near, At(50, 100), kRed);
  blue.sortingOrder = 2;
  Draw();
  EXPECT_PRED2(Near, At(50, 100), kBlue);
}

TEST_F(RenderTest, FlipsNegativeScalesAndTurnsMirrorOrRotateThePicture) {
  struct Case {
    const char* what;
    bool flipX, flipY;
    Vec3 scale;
    float degrees;
    Rgb left, right, bottom, top;  // samples 5 px inside each edge of a 2 x 2 unit sprite
  };
  // The sprite covers x 30 to 70 and y 80 to 120. Unturned, its colours meet along x = 50; after a
  // quarter turn they meet along y = 100. A case fills in the pair of samples that lies clear of
  // that seam, and the empty pair is not read. Counter-clockwise by 90 degrees carries the red
  // left half to the bottom.
  const Case cases[] = {
      {"plain", false, false, {1, 1, 1}, 0, kRed, kBlue, {}, {}},
      {"flipX", true, false, {1, 1, 1}, 0, kBlue, kRed, {}, {}},
      {"negative x scale", false, false, {-1, 1, 1}, 0, kBlue, kRed, {}, {}},
      {"flipX and negative x scale cancel", true, false, {-1, 1, 1}, 0, kRed, kBlue, {}, {}},
      {"half turn", false, false, {1, 1, 1}, 180, kBlue, kRed, {}, {}},
      {"quarter turn counter-clockwise", false, false, {1, 1, 1}, 90, {}, {}, kRed, kBlue},
      {"quarter turn clockwise", false, false, {1, 1, 1}, -90, {}, {}, kBlue, kRed},
  };
  SpriteRenderer& halves = AddSprite("halves", {0, 0}, {2, 2});
  for (const Case& c : cases) {
    halves.flipX = c.flipX;
    halves.flipY = c.flipY;
    halves.GetTransform().SetLocalScale(c.scale);
    halves.GetTransform().SetEuler({0, 0, c.degrees});
    Draw();
    if (c.degrees == 90 || c.degrees == -90) {
      EXPECT_PRED2(Near, At(50, 85), c.bottom) << c.what;
      EXPECT_PRED2(Near, At(50, 115), c.top) << c.what;
    } else {
      EXPECT_PRED2(Near, At(35, 100), c.left) << c.what;
      EXPECT_PRED2(Near, At(65, 100), c.right) << c.what;
    }
  }
}

TEST_F(RenderTest, ColourTintsAndAdditiveBlendingAdds) {
  SpriteRenderer& white = AddSprite("white", {0, 0});
  white.color = {0.5f, 1, 0, 1};
  Draw();
  EXPECT_PRED2(Near, At(50, 100), (Rgb{128, 255, 0}));
  white.color = {1, 1, 1, 0.5f};
  Draw();
  EXPECT_PRED2(Near, At(50, 100), (Rgb{128, 128, 128})) << "alpha over black";

  // The colour has to go back to opaque white here, or the half alpha left from the last check
  // would darken the red. Blue is made later with an equal order, so it is drawn after red and its
  // 255 adds to red's: (255, 0, 255).
  white.color = Color::White();
  white.sprite = Sprite::Named("red");
  SpriteRenderer& blue = AddSprite("blue", {0, 0});
  blue.additive = true;
  Draw();
  EXPECT_PRED2(Near, At(50, 100), (Rgb{255, 0, 255}));
}

TEST_F(RenderTest, TiledSpritesRepeatEveryTileAndScrollWithTheTextureOffset) {
  // Strips of four 1-unit tiles through the centre: across, the left half of each tile is red;
  // up, the bottom half is blue. The offset shifts the picture by that share of a tile: the
  // colour at a pixel is that of the texture at (pixel's place in tiles + offset).
  SpriteRenderer& across = AddSprite("halves", {0, 2}, {4, 1});
  SpriteRenderer& up = AddSprite("stack", {0, -2}, {1, 4});
  for (SpriteRenderer* strip : {&across, &up}) {
    strip->drawMode = SpriteRenderer::DrawMode::Tiled;
    strip->tileSize = {1, 1};
  }
  for (float offset : {0.0f, 0.25f, 0.5f, 3.75f, -0.25f}) {
    across.GetMaterial().mainTextureOffset = {offset, 0};
    up.GetMaterial().mainTextureOffset = {0, offset};
    Draw();
    for (int px = 10; px < 90; px += 3) {
      // Half a pixel is added to sample at the pixel's centre; 10 is the strip's left edge and 20
      // the pixels per tile. For px 22 and offset 0.25, u is 12.5 / 20 + 0.25 = 0.875, in the blue
      // half.
      float u = (static_cast<float>(px) + 0.5f - 10) / 20 + offset;
      // Subtracting the floor keeps the phase in [0, 1) for negative places as well: px 10 with
      // offset -0.25 gives u = -0.225 and phase 0.775, the same phase as offset 3.75 gives.
      float phase = u - std::floor(u);
      if (std::fabs(phase - 0.5f) < 0.08f || phase < 0.08f || phase > 0.92f) continue;  // an edge
      EXPECT_PRED2(Near, At(px, 140), phase < 0.5f ? kRed : kBlue)
          << "across, offset " << offset << " x " << px;
    }
    for (int py = 20; py < 100; py += 3) {
      float v = (static_cast<float>(py) + 0.5f - 20) / 20 + offset;
      float phase = v - std::floor(v);
      if (std::fabs(phase - 0.5f) < 0.08f || phase < 0.08f || phase > 0.92f) continue;
      EXPECT_PRED2(Near, At(50, py), phase < 0.5f ? kBlue : kRed) << "up, offset " << offset << " y " << py;
    }
  }
}

TEST_F(RenderTest, ParticlesAndLightsDrawAtTheirWorldPlaces) {
  SceneObject& burst = Create("Burst");
  burst.GetTransform().SetPosition({-1, 2, 0});
  auto& particles = burst.AddComponent<ParticleSystem>();
  particles.sprite = Sprite::Named("white");
  particles.count = 1;
  particles.minSpeed = particles.maxSpeed = 0;
  particles.minLifetime = particles.maxLifetime = 10;
  particles.startSize = particles.endSize = 1;
  particles.endColor = Color::White();
  particles.Play();
  SceneObject& lamp = Create("Lamp");
  lamp.GetTransform().SetPosition({1, -2, 0});
  auto& light = lamp.AddComponent<Light2D>();
  light.color = Color::Hex(0x00ff00);
  light.radius = 0.5f;
  light.intensity = 100;  // saturates at full alpha
  // The light's object at (1, -2) is pixel (70, 60). A radius of 0.5 is 10 px, so the glow ends at
  // y = 70 and the sample at 75 must stay black.
  Draw();
  EXPECT_PRED2(Near, At(30, 140), kWhite) << "particle";
  EXPECT_PRED2(Near, At(70, 60), (Rgb{0, 255, 0})) << "light";
  EXPECT_PRED2(Near, At(70, 75), kBlack) << "the glow is 2 x radius across";

  light.intensity = 0;
  particles.Stop();
  Draw();
  EXPECT_PRED2(Near, At(70, 60), kBlack) << "an unlit light shows nothing";
  EXPECT_PRED2(Near, At(30, 140), kBlack) << "a stopped burst shows nothing";
}

/// A kind of picture the renderer has never heard of: a plain square of one colour, one unit
/// across, that counts how its scene's load prepared it.
class Swatch final : public Drawable {
 public:
  explicit Swatch(Space space = Space::World) : Drawable(space) {}
  Color color = Color::Hex(0x00ff00);
  int order = 0;
  mutable int preparedAtOnce = 0, preparedLater = 0;

  int DrawOrder() const override { return order; }
  void Prepare(DrawPreparation& prep) const override {
    ++(prep.shown == TextureCache::Shown::AtOnce ? preparedAtOnce : preparedLater);
  }
  // Without a camera there is no mapping from the world to pixels, so nothing is drawn. The quad
  // runs from -0.5 to 0.5 in the object's own space, and the basis carries it through the
  // transform and the camera. The null texture leaves plain colour.
  void Draw(DrawContext& ctx) override {
    if (!ctx.camera) return;
    ctx.batch.Use(nullptr, SDL_BLENDMODE_BLEND);
    ctx.batch.Quad(ObjectBasis(*ctx.camera, GetTransform()), -0.5f, -0.5f, 0.5f, 0.5f, Uv{}, ToSdl(color));
  }
};

TEST_F(RenderTest, ANewKindOfDrawableDrawsByItsOrderWhileItTakesPart) {
  SpriteRenderer& red = AddSprite("red", {0, 0});
  red.sortingOrder = 1;
  Swatch& swatch = Create("Swatch").AddComponent<Swatch>();
  // A screen-space one draws after the world whatever its order; one meant for a canvas's walk
  // draws nothing on its own.
  Swatch& late = Create("Late").AddComponent<Swatch>(Drawable::Space::Screen);
  late.GetTransform().SetPosition({1.5f, 0, 0});
  late.color = Color::Hex(0x0000ff);
  late.order = -100;
  Swatch& stray = Create("Stray").AddComponent<Swatch>(Drawable::Space::InLayer);
  stray.GetTransform().SetPosition({-1.5f, 0, 0});
  AddSprite("red", {1.5f, 0}).sortingOrder = 100;

  const auto green = Rgb{0, 255, 0};
  struct Step {
    const char* what;
    std::function<void()> change;
    Rgb centre;
  };
  // The steps share one swatch and build on each other, so their order matters: enabled again, it
  // still has order 2, and the tie at order 1 goes to it because red was made first. The two
  // checks after the loop read the last frame drawn.
  const Step steps[] = {
      {"under a sprite of a higher order", [] {}, kRed},
      {"over it once its order is higher", [&] { swatch.order = 2; }, green},
      {"gone while disabled", [&] { swatch.SetEnabled(false); }, kRed},
      {"back when enabled", [&] { swatch.SetEnabled(true); }, green},
      {"gone while its object is inactive", [&] { swatch.Owner().SetActive(false); }, kRed},
      {"equal orders: the later made on top", [&] { swatch.Owner().SetActive(true), swatch.order = 1; },
       green},
      {"a lower order under the sprite", [&] { swatch.order = 0; }, kRed},
  };
  for (const Step& step : steps) {
    step.change();
    Draw();
    EXPECT_PRED2(Near, At(50, 100), step.centre) << step.what;
  }
  EXPECT_PRED2(Near, At(80, 100), kBlue) << "the screen's drawable over the world's";
  EXPECT_PRED2(Near, At(20, 100), kBlack) << "a canvas element outside a canvas";
}

TEST_F(RenderTest, ASceneLoadPreparesEveryDrawableShownOrNot) {
  // The scene function fills these in when LoadScene runs it, so they may be read only after that.
  // The scene makes its own camera because the fixture's belongs to the scene being replaced.
  Swatch* shown = nullptr;
  Swatch* hidden = nullptr;
  engine.RegisterScene("Swatches", [&](Scene& scene) {
    SceneObject& cam = scene.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    shown = &scene.CreateObject("Shown").AddComponent<Swatch>();
    SceneObject& pooled = scene.CreateObject("Pooled");
    hidden = &pooled.AddComponent<Swatch>();
    pooled.SetActive(false);
  });
  // Two frames follow one load. The first does the preparation, and a second round of it would
  // raise the counts to 2. The inactive copy goes to the later count, since it is not in the first
  // frame.
  engine.LoadScene("Swatches");
  Draw();
  Draw();
  EXPECT_EQ(shown->preparedAtOnce, 1);
  EXPECT_EQ(shown->preparedLater, 0);
  EXPECT_EQ(hidden->preparedAtOnce, 0);
  EXPECT_EQ(hidden->preparedLater, 1) << "once per load, not per frame";
}

TEST_F(RenderTest, AnAnimatorShowsItsFramesOnTheObjectsPicture) {
  // The sprite renderer's picture, or the UI image's on an object without one (a preview).
  SceneObject& world = AddSprite("red", {0, 0}).Owner();
  UiImage& preview = Image(Canvas(), {50, 100}, {10, 10}, Color::White(), "red");
  for (SceneObject* object : {&world, &preview.Owner()}) {
    AnimatorState blue;
    blue.parameter = "state";
    blue.value = 1;
    blue.frames = {Sprite::Named("blue")};
    object->AddComponent<Animator>().states = {blue};
  }
  engine.Step(0.02f);
  EXPECT_EQ(world.GetComponent<SpriteRenderer>()->sprite, Sprite::Named("red")) << "no state holds";
  for (SceneObject* object : {&world, &preview.Owner()})
    object->GetComponent<Animator>()->SetInteger("state", 1);
  engine.Step(0.02f);
  EXPECT_EQ(world.GetComponent<SpriteRenderer>()->sprite, Sprite::Named("blue"));
  EXPECT_EQ(preview.sprite, Sprite::Named("blue"));
}

TEST_F(RenderTest, OverdrawCountsTheClearAndEachSpritesShareOfTheScreen) {
  struct Piece {
    const char* sprite;
    Vec2 at, size;  // in units: 5 x 10 fill the screen
  };
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    float degrees, alpha;
    double overdraw;
  };
  // The screen is 5 x 10 units, 50 in area, and the clear counts as 1 unless an opaque picture
  // hides it. A 5 x 5 sprite adds 25 / 50 = 0.5. Moved up to y = 5 it has half its height left,
  // 12.5 / 50 = 0.25. The 2 x 2 square adds 4 / 50 = 0.08 although it is turned, as it stays
  // inside.
  const Case cases[] = {
      {"only the clear", {}, 0, 1, 1.0},
      {"a quarter of the screen", {{"red", {0, 0}, {5, 5}}}, 0, 1, 1.5},
      {"half of it above the screen", {{"red", {0, 5}, {5, 5}}}, 0, 1, 1.25},
      {"two on the same spot, both counted", {{"red", {0, 0}, {5, 5}}, {"blue", {0, 0}, {5, 5}}}, 0, 1, 2.0},
      {"wider than the screen, cut at the sides", {{"red", {0, 0}, {10, 2.5f}}}, 0, 1, 1.25},
      {"the same turned a quarter: all of it shows", {{"red", {0, 0}, {10, 2.5f}}}, 90, 1, 1.5},
      {"turned 45 degrees inside the screen", {{"red", {0, 0}, {2, 2}}}, 45, 1, 1.08},
      {"an opaque picture over the whole screen replaces the clear", {{"red", {0, 0}, {6, 11}}}, 0, 1, 1.0},
      {"the same see-through keeps the clear", {{"red", {0, 0}, {6, 11}}}, 0, 0.5f, 2.0},
      {"a picture with see-through corners keeps it", {{"dot", {0, 0}, {6, 11}}}, 0, 1, 2.0},
      {"one that leaves a strip uncovered keeps it", {{"red", {0, 0.5f}, {6, 10}}}, 0, 1, 1.95},
      {"one turned so that the screen's corners show keeps it", {{"red", {0, 0}, {6, 11}}}, 20, 1, 1.93},
  };
  for (const Case& c : cases) {
    std::vector<SceneObject*> made;
    for (const Piece& p : c.pieces) {
      SpriteRenderer& r = AddSprite(p.sprite, p.at, p.size);
      r.GetTransform().SetEuler({0, 0, c.degrees});
      r.color.a = c.alpha;
      made.push_back(&r.Owner());
    }
    Draw();
    EXPECT_NEAR(renderer->Overdraw(), c.overdraw, 0.01) << c.what;
    // These are put away before the next case, whose count would otherwise include them.
    for (SceneObject* o : made) o->SetActive(false);
  }
}

TEST_F(RenderTest, WithoutTheClearTheOpaqueBackgroundStillShowsEverywhere) {
  // A size of 6 x 11 units is 120 x 220 px, 10 px past the screen on each side, so this opaque
  // picture stands in for the clear. The second frame must then leave no blue from the first, not
  // even in the corners.
  SpriteRenderer& bg = AddSprite("blue", {0, 0}, {6, 11});
  Draw();
  bg.Owner().SetActive(false);
  AddSprite("red", {0, 0}, {6, 11});
  Draw();
  for (const auto& [x, y] : {std::pair{0, 0}, {99, 199}, {50, 100}}) EXPECT_PRED2(Near, At(x, y), kRed);
}

/// A strip along the bottom with one white text on it, as the advert banner draws.
class StripOverlay final : public ScreenOverlay {
 public:
  void Frame(Input&, float, Vec2) override {}
  void ShapesInto(Vec2 screen, std::vector<OverlayShape>& out) const override {
    out.assign(1, {{0, 0}, {screen.x, 40}, Color::Hex(0x000000), text, 30});
  }
  std::string text;
};

TEST_F(RenderTest, AnOverlayTextKeptFromFrameToFrameFollowsItsChanges) {
  StripOverlay strip;
  // The engine keeps this pointer to a local object, so it is taken back at the end of the test,
  // before the strip is gone.
  engine.GetServices().overlay = &strip;
  const auto textPixels = [&](const std::string& text) {
    strip.text = text;
    Draw();
    return LightPixels(0, 0, 100, 40);
  };
  const int narrow = textPixels("ii");
  EXPECT_GT(narrow, 0);
  EXPECT_EQ(textPixels("ii"), narrow) << "the same text drawn again from its kept texture";
  EXPECT_GT(textPixels("MMMM"), narrow) << "a changed text is rendered anew, not the kept one";
  EXPECT_EQ(textPixels(""), 0);
  EXPECT_EQ(textPixels("ii"), narrow);
  engine.GetServices().overlay = nullptr;
}

TEST_F(RenderTest, SpritesOffScreenAreNotLoaded) {
  // A load prepares sprites whether they are on screen or not, so this frame uses that up. The red
  // sprite made next sits at x = 50 + 30 * 20 = 650 px, far outside, and just blue may count.
  Draw();  // the scene's preparation, before these sprites are made
  AddSprite("red", {30, 0});
  AddSprite("blue", {0, 0});
  Draw();
  EXPECT_EQ(renderer->Textures().TextureCount(), 1u);
}

}  // namespace
}  // namespace upshot
