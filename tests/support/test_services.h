#pragma once
// The platform services a test's engine runs on: an in-memory store, fake device and trusted
// clocks and the US English culture. A fixture derives from it before it declares its engine,
// so that the services are made first and outlive the engine's teardown, which may reach them.
//
//   class MyFixture : public ::testing::Test, protected TestServices {
//     Engine engine{Wire()};
//   };

#include "platform/core/engine.h"
#include "platform/system/clocks.h"
#include "platform/system/culture.h"
#include "platform/system/key_value_store.h"

namespace upshot {

struct TestServices {
  MemoryStore store;
  FakeClock deviceClock;
  FakeClock trustedClock;
  Culture culture{"en_US"};

  /// The services above, plus `audio` when the test listens to what is played.
  Services Wire(AudioDevice* audio = nullptr) {
    return {.store = &store, .deviceClock = &deviceClock, .trustedClock = &trustedClock, .culture = &culture,
            .audio = audio};
  }
};

}  // namespace upshot
