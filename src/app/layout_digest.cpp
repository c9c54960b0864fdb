#include "app/layout_digest.h"

#include "app/options.h"
#include "foundation/store_keys.h"
#include "level/obstacle_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/system/clocks.h"
#include "platform/system/culture.h"
#include "platform/system/key_value_store.h"
#include "scenes/scene_registry.h"
#include "services/localization.h"

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string_view>

namespace upshot {

namespace {

// 2026-01-01 12:00 UTC: a fixed day, so that nothing the scene does on its first frame depends
// on when or where the digest is taken.
constexpr std::chrono::seconds kDigestTime{1767268800};

void Mix(uint64_t& hash, std::string_view text) {
  for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
}

/// Thousandths of a unit: exact in a double for any float the level places, and rounded by
/// llround, which IEEE makes exact, so both builds write the same digits.
long long Milli(float value) { return std::llround(static_cast<double>(value) * 1000.0); }

}  // namespace

LayoutDigest DigestLevelLayout(uint64_t seed, int level) {
  LayoutDigest digest;
  MemoryStore store;
  store.SetInt(StoreKey::MapLevel, level);
  FakeClock deviceClock{TimePoint{kDigestTime}};
  FakeClock trustedClock{TimePoint{kDigestTime}};
  Culture culture{"en_US"};
  SilentAudioDevice audio;
  Localization::SetSystemLanguageOverride("English");
  Engine engine({.store = &store,
                 .deviceClock = &deviceClock,
                 .trustedClock = &trustedClock,
                 .culture = &culture,
                 .audio = &audio});
  engine.GetRandom().Seed(seed);
  RegisterScenes(engine);
  engine.LoadScene("Main");
  engine.Step(1.0f / 60);
  ObstacleManager* obstacles = engine.FindComponent<ObstacleManager>();
  if (!obstacles || obstacles->tempList.empty()) {
    digest.error = "the \"Main\" scene laid out no level";
    return digest;
  }
  // SpawnObstacle does nothing once every row is out, so this ends.
  while (obstacles->waveCount > 0) obstacles->SpawnObstacle();
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const Ref<SceneObject>& entry : obstacles->tempList) {
    const SceneObject* object = entry.Get();
    if (!object) {
      Mix(hash, "-\n");
      continue;
    }
    const Template* tpl = object->SourceTemplate();
    const Vec3 at = object->GetTransform().Position();
    char position[64];
    std::snprintf(position, sizeof position, " %lld %lld\n", Milli(at.x), Milli(at.y));
    Mix(hash, tpl ? std::string_view(tpl->name) : std::string_view(object->Name()));
    Mix(hash, position);
  }
  digest.fnv1a = hash;
  digest.objects = static_cast<int>(obstacles->tempList.size());
  return digest;
}

int PrintLayoutDigest(const Options& o) {
  const uint64_t seed = o.seed.value_or(0);
  const LayoutDigest digest = DigestLevelLayout(seed, o.layoutDigest);
  if (!digest.error.empty()) {
    std::cerr << "upshot: --layout-digest " << o.layoutDigest << ": " << digest.error << "\n";
    return 1;
  }
  std::printf("layout-digest level=%d seed=%" PRIu64 " objects=%d fnv1a=%016" PRIx64 "\n", o.layoutDigest,
              seed, digest.objects, digest.fnv1a);
  return 0;
}

}  // namespace upshot
