#pragma once
// The game's own "Main" scene on a headless engine, with a device clock set to a known day and
// an audio device that records what is played: for the loading screen, the start screen, pause
// and settings as the scene builder makes them.

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_label.h"
#include "run/game_manager.h"
#include "scenes/scene_registry.h"
#include "scenes/ui/ui_names.h"
#include "services/localization.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "test_services.h"

namespace upshot {

class StartScreensFixture : public ::testing::Test, protected TestServices {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  StartScreensFixture() {
    deviceClock.Set(*ParseLocalTime("2026-12-24T10:00:00"));
    trustedClock.Set(deviceClock.Now());
    // Today's sign-in is taken, so that the loading screen does not open it over these screens.
    store.SetString("LastTime", "12/24/2026");
    RegisterScenes(engine);
  }
  ~StartScreensFixture() override { Localization::SetSystemLanguageOverride(""); }

  /// Loads "Main" and runs its first frame: the loading screen starts.
  void Load() {
    engine.LoadScene("Main");
    Frame();
  }
  /// Loads "Main" and runs frames until the play button shows.
  void LoadToStartScreen() {
    Load();
    for (int i = 0; i < 600 && !Shown(ui_names::kPlayButton); ++i) Frame();
    ASSERT_TRUE(Shown(ui_names::kPlayButton));
  }
  void Frame() {
    engine.Step(kFrame);
    engine.GetInput().BeginFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Frames for `seconds` of real time.
  void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  SceneObject* At(std::string_view path) { return engine.ActiveScene()->Find(path); }
  bool Shown(std::string_view path) {
    SceneObject* o = At(path);
    return o && o->ActiveInHierarchy();
  }
  /// Taps the UI object at `path` as a finger would (pressed and released within one frame).
  void Tap(std::string_view path) {
    SceneObject* target = At(path);
    ASSERT_NE(target, nullptr) << path;
    const Vec2 centre = target->GetComponent<RectTransform>()->ScreenRect().Center();
    engine.GetInput().PointerDown(centre);
    engine.GetInput().PointerUp(centre);
    Frame();
  }
  void PressBack() {
    engine.GetInput().KeyDown(InputKey::Back);
    Frame();
  }
  std::string LabelAt(std::string_view path) {
    SceneObject* o = At(path);
    return o ? o->GetComponent<UiLabel>()->Text() : "";
  }
  float WindowScale(std::string_view path) { return At(path)->GetTransform().LocalScale().x; }
  float TimeScale() { return engine.Clock().TimeScale(); }
  /// Play, then the first-jump hint: the run is on, and the start screen has slid away.
  void StartRun() {
    Tap(ui_names::kPlayButton);
    Tap(ui_names::kFirstJump);
    Run(1.1f);
    ASSERT_TRUE(GameManager::InRun());
  }
  /// The one-shots played since the last call, by name.
  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    for (const auto& played : audio.OneShots()) names.push_back(played.name);
    audio.ClearPlayed();
    return names;
  }

  SilentAudioDevice audio;
  Engine engine{Wire(&audio)};
};

}  // namespace upshot
