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

#include "support/scene_driver.h"
#include "support/test_services.h"

namespace upshot {

class StartScreensFixture : public ::testing::Test, protected TestServices, protected SceneDriver {
 protected:
  using SceneDriver::Run;  // not the test's own Run()

  StartScreensFixture() : SceneDriver(engine) {
    deviceClock.Set(*ParseLocalTime("2026-12-24T10:00:00"));
    trustedClock.Set(deviceClock.Now());
    // Today's sign-in is taken, so that the loading screen does not open it over these screens.
    store.SetString("LastTime", "12/24/2026");
    UseGameScenes();
  }
  ~StartScreensFixture() override { Localization::SetSystemLanguageOverride(""); }

  /// Loads "Main" and runs its first frame: the loading screen starts.
  void Load() {
    engine.LoadScene("Main");
    Frame();
  }
  float WindowScale(std::string_view path) { return At(path)->GetTransform().LocalScale().x; }
  float TimeScale() { return engine.Clock().TimeScale(); }
  /// Play, then the first-jump hint: the run is on, and the start screen has slid away.
  void StartRun() {
    Tap(ui_names::kPlayButton);
    Tap(ui_names::kFirstJump);
    RunRealTime(1.1f);
    ASSERT_TRUE(GameManager::InRun());
  }
  SilentAudioDevice audio;
  Engine engine{Wire(&audio)};
};

}  // namespace upshot
