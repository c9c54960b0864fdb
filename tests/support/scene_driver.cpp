/*
 * Turns a test's wishes into input events, engine steps and scene lookups. Input is queued on the
 * engine first and takes effect in the next Frame, through which the other ways of advancing time
 * also go. Objects are found by path in the active scene at the moment of the call, so nothing is
 * cached across a load. Failed lookups in the void helpers raise a fatal gtest failure that ends
 * the helper but not the calling test.
 */
#include "support/scene_driver.h"

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "scenes/scene_registry.h"
#include "scenes/ui/ui_names.h"

#include <gtest/gtest.h>

namespace upshot {

void SceneDriver::UseGameScenes() { RegisterScenes(engine_); }

void SceneDriver::LoadToStartScreen(std::string_view scene) {
  engine_.LoadScene(scene);
  Frame();
  // The limit of 600 frames, ten seconds at the default length, makes a scene that never gets
  // ready fail instead of hanging.
  for (int i = 0; i < 600 && !Shown(ui_names::kPlayButton); ++i) Frame();
  ASSERT_TRUE(Shown(ui_names::kPlayButton)) << "the start screen never showed its play button";
}

void SceneDriver::Frame(float seconds) {
  // The ad network sees the input before the game does and moves by the same frame length.
  // BeginFrame comes last, because clearing the input any earlier would lose a tap before Step
  // reads it.
  if (adNetwork) adNetwork->Frame(engine_.GetInput(), seconds, engine_.ScreenSize());
  engine_.Step(seconds);
  engine_.GetInput().BeginFrame();
}

void SceneDriver::Frames(int n, float seconds) {
  for (int i = 0; i < n; ++i) Frame(seconds);
}

// The loop ends by game time, so the clock must be running: with a time scale of zero it would not
// finish. Use RunRealTime there.
void SceneDriver::Run(float seconds) {
  // The clock sums frame lengths in floats: a little short of the mark is on it.
  const float until = engine_.Clock().Time() + seconds;
  while (engine_.Clock().Time() + 1e-5f < until) Frame();
}

// Adding 0.5 rounds to the nearest frame: 0.51 s is 30.6 frames and runs 31. It also absorbs a
// quotient that lands just under a whole number.
void SceneDriver::RunRealTime(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

SceneObject* SceneDriver::At(std::string_view path) const {
  Scene* scene = engine_.ActiveScene();
  return scene ? scene->Find(path) : nullptr;
}

bool SceneDriver::Shown(std::string_view path) const {
  const SceneObject* o = At(path);
  return o && o->ActiveInHierarchy();
}

// An empty result can mean no object, no label on it, or a label without text.
std::string SceneDriver::LabelAt(std::string_view path) const {
  const SceneObject* o = At(path);
  const UiLabel* label = o ? o->GetComponent<UiLabel>() : nullptr;
  return label ? label->Text() : "";
}

int SceneDriver::ActiveCopies(const Template& tpl) const {
  int n = 0;
  ForEachCopy(tpl, [&](SceneObject&) { ++n; });
  return n;
}

// Copies are recognised by the address of their template, so an equal but separate Template
// matches nothing. The walk visits a parent before its children and passes through inactive
// objects, but calls fn for active ones only.
void SceneDriver::ForEachCopy(const Template& tpl, const std::function<void(SceneObject&)>& fn) const {
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (o.SourceTemplate() == &tpl && o.ActiveInHierarchy()) fn(o);
    for (SceneObject* c : o.Children()) walk(*c);
  };
  if (Scene* scene = engine_.ActiveScene())
    for (SceneObject* root : scene->Roots()) walk(*root);
}

Vec2 SceneDriver::CentreOf(const SceneObject& target) const {
  const RectTransform* rect = target.GetComponent<RectTransform>();
  // A function that returns a value cannot use ASSERT, so the failure is recorded and a default
  // point returned.
  EXPECT_NE(rect, nullptr) << target.Name() << " is not a UI object";
  return rect ? rect->ScreenRect().Center() : Vec2{};
}

void SceneDriver::Tap(std::string_view path) {
  const SceneObject* target = At(path);
  ASSERT_NE(target, nullptr) << path;
  Tap(*target);
}

void SceneDriver::Tap(const SceneObject& target) {
  const Vec2 centre = CentreOf(target);
  // Both events are queued before the single Frame, so the engine meets press and release in the
  // same step.
  engine_.GetInput().PointerDown(centre);
  engine_.GetInput().PointerUp(centre);
  Frame();
}

void SceneDriver::Hold(std::string_view path, int frames) {
  const SceneObject* target = At(path);
  ASSERT_NE(target, nullptr) << path;
  Hold(*target, frames);
}

// Release runs a frame of its own, so a hold of 3 steps the engine 4 times. The finger stays at
// the centre measured at the start, even if the target moves.
void SceneDriver::Hold(const SceneObject& target, int frames) {
  const Vec2 centre = CentreOf(target);
  engine_.GetInput().PointerDown(centre);
  Frames(frames);
  Release(centre);
}

void SceneDriver::Press(Vec2 screen) {
  engine_.GetInput().PointerDown(screen);
  Frame();
}

void SceneDriver::Release(Vec2 screen) {
  engine_.GetInput().PointerUp(screen);
  Frame();
}

void SceneDriver::Click(std::string_view path) {
  SceneObject* object = At(path);
  ASSERT_NE(object, nullptr) << path;
  UiButton* button = object->GetComponent<UiButton>();
  ASSERT_NE(button, nullptr) << path;
  // This goes past the pointer input and runs no frame; a test that needs the effects of later
  // updates must call Frame itself.
  button->Click();
}

void SceneDriver::PressBack() {
  engine_.GetInput().KeyDown(InputKey::Back);
  Frame();
}

void SceneDriver::UseAdNetwork(double fillRate) {
  adNetwork = std::make_unique<SimulatedAdsSdk>(
      SimulatedAdsConfig{.fillRate = fillRate, .overlay = {.closesBySelf = true}, .virtualTime = true});
  // One object serves as both the ad source and the overlay. The engine keeps plain pointers to
  // it, so adNetwork must stay alive as long as they are used.
  engine_.GetServices().ads = adNetwork.get();
  engine_.GetServices().overlay = adNetwork.get();
}

SilentAudioDevice* SceneDriver::Audio() const {
  auto* audio = dynamic_cast<SilentAudioDevice*>(engine_.GetServices().audio);
  EXPECT_NE(audio, nullptr) << "the engine has no silent audio device to listen to";
  return audio;
}

std::vector<std::string> SceneDriver::TakeSoundNames() {
  std::vector<std::string> names;
  // The temporary list lives until the loop ends, so its names can be moved out.
  for (auto& sound : TakeSounds()) names.push_back(std::move(sound.first));
  return names;
}

std::vector<std::pair<std::string, float>> SceneDriver::TakeSounds() {
  std::vector<std::pair<std::string, float>> out;
  SilentAudioDevice* audio = Audio();
  if (!audio) return out;
  for (const auto& played : audio->OneShots()) out.emplace_back(played.name, played.volume);
  // Clearing after the copy is what limits the next call to new sounds. It empties the device's
  // whole history, music starts included.
  audio->ClearPlayed();
  return out;
}

}  // namespace upshot
