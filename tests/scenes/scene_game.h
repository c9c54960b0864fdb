#pragma once
// The game's scenes on an engine of the test services, with a silent audio device that records
// what is played: a scene test loads them by name, steps frames and clicks UI objects by path.

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_button.h"
#include "scenes/scene_registry.h"

#include <gtest/gtest.h>

#include <string_view>

#include "support/scene_driver.h"
#include "support/test_services.h"

namespace upshot {

/// Frames at 60 a second until the start screen shows its play button: the two-second loading
/// bar, then the one-second slide.
constexpr int kStartScreenFrames = 185;

struct Game : TestServices, SceneDriver {
  Game() : SceneDriver(engine) { UseGameScenes(); }

  SilentAudioDevice audio;
  Engine engine{Wire(&audio)};
};

}  // namespace upshot
