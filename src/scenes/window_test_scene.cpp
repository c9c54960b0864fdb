/*
 * Fills a scene with one sample of many drawing and UI features, for a window test that looks at
 * the picture and clicks. BuildWorld sets up the camera, tiled and plain sprites, a light and a
 * repeating particle burst; BuildUi adds a canvas with text in several scripts, gauges, a turned
 * icon and two buttons. Small Add helpers create an object, attach its component and return it for
 * further settings. Two components, BurstLoop and Scroll, keep the picture moving each frame.
 */
#include "scenes/window_test_scene.h"

#include "platform/render/camera.h"
#include "platform/core/engine.h"
#include "platform/render/light_2d.h"
#include "platform/render/particle_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"

#include <iostream>
#include <string>

namespace upshot {
namespace {

// Layout in canvas units about the canvas centre (1080 x 1920 reference). The window test
// looks for the labels' text at these places, so keep tests/window/window_test.sh in step.
constexpr float kLabelWidth = 900, kLabelHeight = 120, kLabelFont = 72;
// One height per text sample, 160 apart. BuildUi indexes this with the sample's number, so a
// further sample needs a further entry here, or the loop reads past the end.
constexpr float kLabelY[] = {700, 540, 380, 220};
constexpr Vec2 kButtonPos{0, -250}, kButtonSize{480, 160};
constexpr Vec2 kDisabledButtonPos{0, -470}, kDisabledButtonSize{360, 120};
constexpr float kCameraSize = 8;
constexpr float kBurstEvery = 0.7f;    // seconds between particle bursts
constexpr float kScrollSpeed = 0.05f;  // background tiles per second

/// Replays its object's particle burst on a loop so that a screenshot always catches one.
class BurstLoop : public Component {
 public:
  // The clock restarts from zero instead of carrying the excess over, so the gap is never shorter
  // than 0.7 s but may be longer: with frames of 0.25 s it fires on every third one, after 0.75 s.
  void OnFrame() override {
    clock_ += GetEngine().Clock().DeltaTime();
    if (clock_ < kBurstEvery) return;
    clock_ = 0;
    if (auto* particles = Owner().GetComponent<ParticleSystem>()) particles->Play();
  }

 private:
  // Starting at the full interval makes the first frame play a burst without waiting.
  float clock_ = kBurstEvery;
};

/// Scrolls a tiled sprite's texture upward, as the game's background does.
class Scroll : public Component {
 public:
  // The offset moves by 0.05 of a tile per second, whatever the frame rate. On the background's
  // tiles of 4 units that is 0.2 units a second, and the pattern repeats every 20 seconds.
  void OnFrame() override {
    if (auto* r = Owner().GetComponent<SpriteRenderer>())
      r->GetMaterial().mainTextureOffset.y -= kScrollSpeed * GetEngine().Clock().DeltaTime();
  }
};

// `name` serves as both the object's name and the sprite's, so two blocks with the same picture
// share a name and a lookup by name can't tell them apart. Everything is placed at z 0, which
// leaves the layering to `order`: background -100, ground -10, blocks 0, coin 5, players 10.
SpriteRenderer& AddSprite(Scene& scene, const char* name, Vec2 at, Vec2 size, int order = 0) {
  SceneObject& object = scene.CreateObject(name);
  object.GetTransform().SetPosition({at.x, at.y, 0});
  auto& r = object.AddComponent<SpriteRenderer>();
  r.sprite = Sprite::Named(name);
  r.size = size;
  r.sortingOrder = order;
  return r;
}

// Only position and size are set; the anchors keep their defaults. Callers reach the new object
// through the rect's Owner() to add what it shows.
RectTransform& AddUi(Scene& scene, SceneObject& parent, const char* name, Vec2 at, Vec2 size) {
  SceneObject& object = scene.CreateObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return rect;
}

UiLabel& AddLabel(Scene& scene, SceneObject& parent, const char* name, Vec2 at, Vec2 size,
                  const std::string& text, float fontSize) {
  RectTransform& rect = AddUi(scene, parent, name, at, size);
  auto& label = rect.Owner().AddComponent<UiLabel>();
  label.SetText(text);
  label.fontSize = fontSize;
  return label;
}

// The picture and the button share one object, and the caption is a child of the same size,
// centred on it. No click listener is added; the caller does that on the returned button.
UiButton& AddButton(Scene& scene, SceneObject& parent, const char* name, Vec2 at, Vec2 size,
                    const char* text) {
  RectTransform& rect = AddUi(scene, parent, name, at, size);
  auto& image = rect.Owner().AddComponent<UiImage>();
  image.sprite = Sprite::Named("ui_button");
  auto& button = rect.Owner().AddComponent<UiButton>();
  button.pressedSprite = Sprite::Named("ui_button_pressed");
  AddLabel(scene, rect.Owner(), "Label", {0, 0}, size, text, 64);
  return button;
}

void BuildWorld(Scene& scene) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.GetTransform().SetPosition({0, 0, -10});
  cameraObject.AddComponent<Camera>().orthographicSize = kCameraSize;

  SpriteRenderer& background = AddSprite(scene, "background", {0, 0}, {10, 17}, -100);
  // Tiling repeats the picture instead of stretching it: 10 x 17 units with tiles of 4 show 2.5
  // tiles across and 4.25 down. The ground below repeats only sideways, as its tile is exactly as
  // high as its strip.
  background.drawMode = SpriteRenderer::DrawMode::Tiled;
  background.tileSize = {4, 4};
  background.Owner().AddComponent<Scroll>();
  SpriteRenderer& ground = AddSprite(scene, "ground", {0, -7.4f}, {10, 1.25f}, -10);
  ground.drawMode = SpriteRenderer::DrawMode::Tiled;
  ground.tileSize = {8, 1.25f};

  AddSprite(scene, "block_plain", {-3, -5.6f}, {2.2f, 1.1f});
  AddSprite(scene, "block_plain", {3.2f, -5.4f}, {1.6f, 0.8f}).Owner().GetTransform().SetEuler({0, 0, 20});
  SpriteRenderer& gold = AddSprite(scene, "gold", {0, -5.6f}, {1.6f, 1.1f});
  auto& light = gold.Owner().AddComponent<Light2D>();
  light.intensity = 12;
  // Reaches past the gold's own half width of 0.8, as far as the coin, whose centre is 1.35 away.
  light.radius = 1.8f;
  AddSprite(scene, "coin", {-1.35f, -5.6f}, {0.7f, 0.7f}, 5);
  AddSprite(scene, "player_0_idle0", {-3.2f, -3.5f}, {1.5f, 1.5f}, 10);
  // The skins face +x; this one turns to face the first.
  AddSprite(scene, "player_1_idle0", {3.2f, -3.5f}, {1.5f, 1.5f}, 10).flipX = true;

  SceneObject& burst = scene.CreateObject("Burst");
  burst.GetTransform().SetPosition({0, -5.6f, 0});
  auto& particles = burst.AddComponent<ParticleSystem>();
  particles.count = 24;
  particles.startColor = Color::Hex(0xffb347);
  // The end colour has zero alpha, so the particles fade out as they turn from orange to red.
  particles.endColor = Color::Hex(0xff6a1f, 0);
  particles.gravity = {0, -2};
  // Has to be on the same object as the particle system, which BurstLoop looks up on its owner.
  burst.AddComponent<BurstLoop>();
}

void BuildUi(Scene& scene) {
  scene.CreateObject("EventSystem").AddComponent<UiEventSystem>();
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();

  // One label per script, each in its own face whatever the language in force.
  struct Sample {
    const char* name;
    std::string text;
    TextScript script;
  };
  // Both Chinese samples ask for the same script, so simplified and traditional characters are
  // drawn from one face. The Arabic text needs the explicit std::string, since two plain literals
  // can't be joined with +.
  const Sample samples[] = {
      {"English", "Level 7 Clear", TextScript::Latin},
      {"Chinese", "第7关已完成", TextScript::Chinese},
      {"ChineseTraditional", "第7關已完成", TextScript::Chinese},
      {"Arabic", std::string("واضح") + "7" + "المستوى ", TextScript::Arabic},
  };
  for (size_t i = 0; i < std::size(samples); ++i) {
    UiLabel& label = AddLabel(scene, canvas, samples[i].name, {0, kLabelY[i]}, {kLabelWidth, kLabelHeight},
                              samples[i].text, kLabelFont);
    label.scriptOverride = samples[i].script;
  }

  // A gauge, a radial timer and a turned icon: the fill methods and UI rotation.
  RectTransform& bar = AddUi(scene, canvas, "Gauge", {-120, 40}, {560, 48});
  bar.Owner().AddComponent<UiImage>().sprite = Sprite::Named("ui_bar_bg");
  // The fill is as large as the track beneath it and is cut by its amount, not resized: 0.7 of 560
  // shows 392 units.
  RectTransform& fill = AddUi(scene, bar.Owner(), "Fill", {0, 0}, {560, 48});
  auto& fillImage = fill.Owner().AddComponent<UiImage>();
  fillImage.sprite = Sprite::Named("ui_bar_fill");
  fillImage.fillMethod = UiImage::FillMethod::Horizontal;
  fillImage.fillAmount = 0.7f;
  RectTransform& ring = AddUi(scene, canvas, "Timer", {300, 40}, {120, 120});
  auto& ringImage = ring.Owner().AddComponent<UiImage>();
  ringImage.sprite = Sprite::Named("timer_ring");
  ringImage.fillMethod = UiImage::FillMethod::Radial360;
  // 0.65 of a full turn is 234 degrees.
  ringImage.fillAmount = 0.65f;
  RectTransform& arrow = AddUi(scene, canvas, "Arrow", {430, 40}, {90, 90});
  auto& arrowImage = arrow.Owner().AddComponent<UiImage>();
  arrowImage.sprite = Sprite::Named("icon_play");
  arrowImage.preserveAspect = true;
  // The rotation goes through the transform, while place and size stay with the rect.
  arrow.GetTransform().SetEuler({0, 0, 90});

  UiButton& play = AddButton(scene, canvas, "PlayButton", kButtonPos, kButtonSize, "Play");
  // std::endl flushes, so a script reading the output through a pipe sees the line at once and not
  // when the program ends.
  play.AddClickListener([] { std::cout << "button clicked" << std::endl; });
  // Differs from the play button in being non-interactable and in having no listener.
  AddButton(scene, canvas, "OffButton", kDisabledButtonPos, kDisabledButtonSize, "Off").interactable = false;
}

}  // namespace

// Neither half uses anything the other creates; they share only the scene.
void BuildWindowTestScene(Scene& scene) {
  BuildWorld(scene);
  BuildUi(scene);
}

}  // namespace upshot
