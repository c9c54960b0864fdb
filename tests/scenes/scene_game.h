#pragma once
// The game's scenes on an engine of the test services, with a silent audio device that records
// what is played: a scene test loads them by name, steps frames and clicks UI objects by path.

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_button.h"
#include "scenes/scene_registry.h"

#include <gtest/gtest.h>

#include <string_view>

#include "support/test_services.h"

namespace upshot {

/// Frames at 60 a second until the start screen shows its play button: the two-second loading
/// bar, then the one-second slide.
constexpr int kStartScreenFrames = 185;

struct Game : TestServices {
  Game() { RegisterScenes(engine); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Step(1.0f / 60);
      engine.GetInput().BeginFrame();
    }
  }
  void Click(std::string_view path) {
    SceneObject* object = engine.ActiveScene()->Find(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_NE(object->GetComponent<UiButton>(), nullptr) << path;
    object->GetComponent<UiButton>()->Click();
  }

  SilentAudioDevice audio;
  Engine engine{Wire(&audio)};
};

}  // namespace upshot
