#pragma once
// Drives a test's engine the way the game's frame loop and a player's finger do: frames of a
// given length, taps and holds on UI objects by path or by object, the scene builder's own
// scenes loaded by name, what a label shows and what the audio device was asked to play.
// Every scene fixture derives from it and hands it the engine it declares; the driver reaches
// the engine only once the fixture is built, and the ad network it may add outlives the engine.
// gtest's Test has a Run() of its own, so a fixture says which one it means:
//
//   class MyFixture : public ::testing::Test, protected TestServices, protected SceneDriver {
//    protected:
//     using SceneDriver::Run;
//     MyFixture() : SceneDriver(engine) {}
//     Engine engine{Wire()};
//   };

#include "platform/ads/simulated_ads_sdk.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace upshot {

class SceneDriver {
 public:
  /// One frame at 60 a second.
  static constexpr float kFrame = 1.0f / 60;

  explicit SceneDriver(Engine& engine) : engine_(engine) {}
  SceneDriver(const SceneDriver&) = delete;
  SceneDriver& operator=(const SceneDriver&) = delete;

  // --- Scenes ----------------------------------------------------------------------------
  /// Registers the scene builder's own scenes ("Main", "Boss", ...) on the engine.
  void UseGameScenes();
  /// Loads `scene` and runs frames through the loading screen until the play button shows.
  void LoadToStartScreen(std::string_view scene = "Main");

  // --- Frames ----------------------------------------------------------------------------
  /// One frame of `seconds` real time; the input fed before it counts for it alone.
  void Frame(float seconds = kFrame);
  void Frames(int n, float seconds = kFrame);
  /// Frames until `seconds` of game time have passed (the time scale as it stands).
  void Run(float seconds);
  /// Frames for `seconds` of real time: what a frozen game still shows.
  void RunRealTime(float seconds);

  // --- What the scene shows ----------------------------------------------------------------
  /// The object at `path` in the active scene, or nullptr.
  SceneObject* At(std::string_view path) const;
  bool Shown(std::string_view path) const;
  /// The text of the label at `path`; empty when there is none.
  std::string LabelAt(std::string_view path) const;
  /// Copies of `tpl` active in the scene right now.
  int ActiveCopies(const Template& tpl) const;
  void ForEachCopy(const Template& tpl, const std::function<void(SceneObject&)>& fn) const;

  // --- A finger, the keys and the buttons ----------------------------------------------------
  /// The screen point at the centre of a UI object.
  Vec2 CentreOf(const SceneObject& target) const;
  /// A press and a release within one frame, as a finger taps, at the centre of the UI object.
  void Tap(std::string_view path);
  void Tap(const SceneObject& target);
  /// A press held for `frames` frames, then released, at the centre of the UI object.
  void Hold(std::string_view path, int frames);
  void Hold(const SceneObject& target, int frames);
  /// The finger goes down (or up) at a screen point, and that frame runs.
  void Press(Vec2 screen);
  void Release(Vec2 screen);
  /// The button at `path` clicked directly, as the focus's confirm key does.
  void Click(std::string_view path);
  /// The phone's back key, and that frame.
  void PressBack();

  // --- Services -----------------------------------------------------------------------------
  /// Gives the scene an ad network on the frames' time whose adverts run to their end by
  /// themselves, as in a headless run; `fillRate` of its loads succeed. Before the scene loads.
  void UseAdNetwork(double fillRate = 1);
  /// The one-shots played since the last call, by name (with their volumes), from the engine's
  /// silent audio device.
  std::vector<std::string> TakeSoundNames();
  std::vector<std::pair<std::string, float>> TakeSounds();

  std::unique_ptr<SimulatedAdsSdk> adNetwork;  ///< outlives the engine and its ad manager

 private:
  SilentAudioDevice* Audio() const;

  Engine& engine_;
};

}  // namespace upshot
