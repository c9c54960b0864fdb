#pragma once
// An engine with the platform services the foundation reaches: an in-memory store, fake device
// and trusted clocks, and the US English culture. One scene, "Main", is loaded.

#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scene_driver.h"
#include "support/test_services.h"

namespace upshot {

class GameFixture : public ::testing::Test, protected TestServices, protected SceneDriver {
 protected:
  using SceneDriver::Run;  // not the test's own Run()

  GameFixture() : SceneDriver(engine) {
    engine.RegisterScene("Main", [](Scene&) {});
    engine.LoadScene("Main");
  }

  SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
    return engine.ActiveScene()->CreateObject(name, parent);
  }

  Engine engine{Wire()};
};

}  // namespace upshot
