// The cost of drawing one frame: 300 world sprites under a HUD-like canvas of 40 images and 10
// labels, with SDL's software renderer into an offscreen surface (no window needed).
// Counters: texts rendered per frame (0 while no label changes) and heap allocations per frame.

#include "platform/render/camera.h"
#include "platform/core/engine.h"
#include "platform/common/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "allocation_counter.h"

namespace upshot {
namespace {

constexpr int kSprites = 300;
constexpr int kWidgets = 40;
constexpr int kLabels = 10;
const char* const kSpriteNames[] = {"block_plain", "gold", "coin",   "steel",          "gear",
                                    "bat_0",       "box",  "spring", "player_0_idle0", "fx_spark"};
const char* const kUiSprites[] = {"ui_heart", "ui_bullet", "ui_coin", "ui_bar_bg", "icon_pause"};

// Builds the same kind of load for both benchmarks; the Fixture registers it as the scene builder,
// so it runs inside LoadScene, before a renderer exists.
void BuildScene(Scene& scene) {
  SceneObject& cam = scene.CreateObject("Camera");
  cam.GetTransform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>().orthographicSize = 9.6f;
  Random& random = scene.GetEngine().GetRandom();
  for (int i = 0; i < kSprites; ++i) {
    SceneObject& o = scene.CreateObject("Sprite");
    o.GetTransform().SetPosition({random.Range(-6.0f, 6.0f), random.Range(-12.0f, 12.0f), 0});
    o.GetTransform().SetEuler({0, 0, random.Range(0.0f, 360.0f)});
    auto& r = o.AddComponent<SpriteRenderer>();
    // Ten names over 300 sprites: each is used 30 times, so a frame mixes textures instead of
    // repeating one.
    r.sprite = Sprite::Named(kSpriteNames[i % std::size(kSpriteNames)]);
    r.size = {1.2f, 1.2f};
    r.sortingOrder = i % 3;
    // True for i = 9, 19, 29 and so on, which is always the last name in the list: 30 additive
    // sprites, spread over the three sorting orders.
    r.additive = i % 10 == 9;
  }
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();
  for (int i = 0; i < kWidgets; ++i) {
    SceneObject& o = scene.CreateObject("Widget", &canvas);
    auto& rect = o.AddComponent<RectTransform>();
    // A grid of ten columns and four rows: i = 0 lands at (-450, 860), i = 39 at (450, 560).
    rect.anchoredPosition = {-450.0f + 100.0f * (i % 10), 860.0f - 100.0f * (i / 10)};
    rect.sizeDelta = {90, 90};
    auto& image = o.AddComponent<UiImage>();
    image.sprite = Sprite::Named(kUiSprites[i % std::size(kUiSprites)]);
    // Ten of the 40 images get a partial radial fill. As 4 and 5 share no factor, each of the five
    // UI sprites is drawn this way twice.
    if (i % 4 == 3) {
      image.fillMethod = UiImage::FillMethod::Radial360;
      image.fillAmount = 0.6f;
    }
  }
  for (int i = 0; i < kLabels; ++i) {
    SceneObject& o = scene.CreateObject("Label", &canvas);
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchoredPosition = {0, 300.0f - 90.0f * i};
    rect.sizeDelta = {800, 80};
    // The index makes the ten texts differ, so no label can share another's rendered text.
    o.AddComponent<UiLabel>().SetText("Label " + std::to_string(i) + ": 12,345 coins");
  }
}

// Members are destroyed in reverse order, so the renderer goes before the engine it draws. The
// label pointers are borrowed from the scene and must not outlive it.
struct Fixture {
  Engine engine;
  std::unique_ptr<Renderer> renderer;
  std::vector<UiLabel*> labels;

  Fixture() {
    Log::SetVerbose(false);
    engine.RegisterScene("Bench", BuildScene);
    engine.LoadScene("Bench");
    std::string error;
    // May come back null; the error is logged, the warm-up is skipped, and each benchmark must
    // check before drawing.
    renderer = Renderer::Offscreen(540, 960, &error);
    if (!renderer) Log::Error("{}", error);
    labels = engine.FindComponents<UiLabel>();
    // Warm up: every texture size and every label text is made once.
    for (int i = 0; i < 3 && renderer; ++i) renderer->Draw(engine);
  }
};

/// A steady frame: nothing changed since the last one.
void BM_DrawSteadyFrame(benchmark::State& state) {
  Fixture f;
  if (!f.renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  // Read after the warm-up draws, so the difference taken later covers the measured frames alone.
  const uint64_t texts = f.renderer->TextRenderCount();
  {
    // The inner block ends the count right after the loop, before the counter entries below can
    // add allocations of their own.
    bench::AllocationCounter count(state);
    for (auto _ : state) f.renderer->Draw(f.engine);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["texts_per_frame"] = static_cast<double>(f.renderer->TextRenderCount() - texts) / frames;
}
BENCHMARK(BM_DrawSteadyFrame)->Unit(benchmark::kMillisecond);

/// One label's text changes every frame (a counting coin total): one text render per frame.
void BM_DrawFrameOneLabelChanging(benchmark::State& state) {
  Fixture f;
  if (!f.renderer || f.labels.empty()) {
    state.SkipWithError("no offscreen renderer or no label");
    return;
  }
  const uint64_t texts = f.renderer->TextRenderCount();
  int coins = 0;
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    // The rising number makes each text new, so an earlier rendering cannot serve. Building and
    // setting it is untimed; the draw that follows is timed.
    text = "Coins: " + std::to_string(++coins);
    f.labels.front()->SetText(text);
    state.ResumeTiming();
    f.renderer->Draw(f.engine);
  }
  // Averages over the frames: 500 renders in 500 iterations report 1.
  state.counters["texts_per_frame"] =
      static_cast<double>(f.renderer->TextRenderCount() - texts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawFrameOneLabelChanging)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace upshot

BENCHMARK_MAIN();
