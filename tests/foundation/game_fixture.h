#pragma once
// An engine with the platform services the foundation reaches: an in-memory store, fake device
// and trusted clocks, and the US English culture. One scene, "Main", is loaded.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "support/test_services.h"

namespace upshot {

class GameFixture : public ::testing::Test, protected TestServices {
 protected:
  GameFixture() {
    engine.RegisterScene("Main", [](Scene&) {});
    engine.LoadScene("Main");
  }

  SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
    return engine.ActiveScene()->CreateObject(name, parent);
  }
  void Frame(float seconds = 1.0f / 60) { engine.Step(seconds); }

  Engine engine{Wire()};
};

}  // namespace upshot
