#pragma once
// An engine with the platform services the foundation reaches: an in-memory store, fake device
// and trusted clocks, and the US English culture. One scene, "Main", is loaded.

#include <gtest/gtest.h>

#include <string>

#include "platform/system/clocks.h"
#include "platform/system/culture.h"
#include "platform/core/engine.h"
#include "platform/system/key_value_store.h"

namespace upshot {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    engine.RegisterScene("Main", [](Scene&) {});
    engine.LoadScene("Main");
  }

  SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
    return engine.ActiveScene()->CreateObject(name, parent);
  }
  void Frame(float seconds = 1.0f / 60) { engine.Step(seconds); }

  // The services before the engine: the engine's teardown may still reach them.
  MemoryStore store;
  FakeClock deviceClock;
  FakeClock trustedClock;
  Culture culture{"en_US"};
  Engine engine{Services{
      .store = &store, .deviceClock = &deviceClock, .trustedClock = &trustedClock, .culture = &culture}};
};

}  // namespace upshot
