#include "app/game_app.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/autopilot.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "app/scripted_input.h"
#include "app/state_dump.h"
#include "platform/audio/audio_device.h"
#include "platform/system/clocks.h"
#include "platform/system/culture.h"
#include "platform/core/engine.h"
#include "platform/backend/headless_backend.h"
#include "platform/common/log.h"
#include "platform/backend/sdl_backend.h"
#include "platform/system/sqlite_store.h"
#include "scenes/scene_registry.h"
#include "services/localization.h"

namespace upshot {
namespace {

/// Makes the data directory, or says why it cannot be used.
bool PrepareDataDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    std::cerr << "upshot: cannot use the data directory " << dir << ": "
              << (ec ? ec.message() : "not a directory") << "\n";
    return false;
  }
  return true;
}

uint64_t SeedFromClock() {
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

/// The platform services of one run; they outlive the engine that uses them.
struct Platform {
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<DeviceClock> deviceClock;
  std::unique_ptr<TrustedClock> trustedClock;
  std::unique_ptr<Culture> culture;
  std::unique_ptr<AudioDevice> audio;
  AdSettings adSettings;
  std::unique_ptr<SimulatedAdsSdk> ads;

  Services AsServices() const {
    return {store.get(), deviceClock.get(), trustedClock.get(), culture.get(), audio.get(), ads.get(), ads.get(), &adSettings};
  }
};

/// The ad network's settings: settings.json over the defaults, the flags over both. A file's
/// problems are reported and lose nothing: the values concerned keep their defaults.
AdSettings ReadAdSettings(const Options& o) {
  std::vector<std::string> problems;
  AdSettings settings = LoadAdSettings(o.dataDir / "settings.json", &problems);
  for (const std::string& problem : problems) std::cerr << "upshot: " << problem << "\n";
  if (o.adsFill) settings.fillRate = *o.adsFill;
  if (o.adsLatencyMs) settings.latencyMs = *o.adsLatencyMs;
  return settings;
}

std::unique_ptr<SimulatedAdsSdk> MakeAdsSdk(const Options& o, const AdSettings& settings) {
  SimulatedAdsConfig config;
  config.fillRate = settings.fillRate;
  config.latencyMs = settings.latencyMs;
  // Headless runs repeat exactly: the network keeps the frames' time and works between frames.
  config.virtualTime = o.headless;
  config.overlay.closesBySelf = o.headless;
  config.overlay.closeEarly = o.adsCloseEarly;
  config.seed = o.seed.value_or(1);
  return std::make_unique<SimulatedAdsSdk>(config);
}

/// Opens the services; false (after saying why on stderr) when the game cannot run.
bool OpenPlatform(const Options& o, Platform& p) {
  if (!PrepareDataDir(o.dataDir)) return false;
  std::string message;
  p.store = SqliteStore::Open(o.dataDir / "progress.sqlite3", &message);
  if (!message.empty()) std::cerr << "upshot: " << message << "\n";
  if (!p.store) return false;
  std::optional<TimePoint> start;
  if (!o.now.empty()) start = ParseLocalTime(o.now);
  p.deviceClock = std::make_unique<DeviceClock>(start);
  p.trustedClock = std::make_unique<TrustedClock>(*p.deviceClock, o.dataDir / "trusted-clock");
  p.culture = std::make_unique<Culture>();
  if (o.headless)
    p.audio = std::make_unique<SilentAudioDevice>();
  else
    p.audio = std::make_unique<SdlAudioDevice>();
  p.adSettings = ReadAdSettings(o);
  p.ads = MakeAdsSdk(o, p.adSettings);
  return true;
}

}  // namespace

int RunGame(const Options& o) {
  Log::SetVerbose(o.verbose);
  Platform platform;
  if (!OpenPlatform(o, platform)) return 1;

  ScriptedInput script;
  if (!o.script.empty()) {
    std::string error;
    if (!script.Load(o.script, &error)) {
      std::cerr << "upshot: --script " << o.script.string() << ": " << error << "\n";
      return 2;
    }
  }

  Engine engine(platform.AsServices());
  engine.GetRandom().Seed(o.seed.value_or(SeedFromClock()));
  Localization::SetSystemLanguageOverride(o.systemLanguage);
  RegisterScenes(engine);
  if (!engine.HasScene(o.scene)) {
    std::cerr << "upshot: --scene: there is no scene named \"" << o.scene << "\"\n";
    return 2;
  }

  std::unique_ptr<Autopilot> pilot;
  if (o.autoplay) pilot = std::make_unique<Autopilot>();
  auto beforeFrame = [&](Engine& e) {
    script.Feed(e);
    if (pilot) pilot->Feed(e);
  };

  int code = 0;
  if (o.headless) {
    HeadlessBackend backend;
    engine.LoadScene(o.scene);
    backend.Run(engine, o.frames, beforeFrame);
    std::string error;
    if (!o.screenshot.empty() && !backend.SaveScreenshot(o.screenshot, &error)) {
      std::cerr << "upshot: could not save the screenshot " << o.screenshot << ": " << error << "\n";
      code = 1;
    }
  } else {
    SdlBackend backend;
    WindowOptions window;
    window.width = o.windowWidth;
    window.height = o.windowHeight;
    window.fullscreen = o.fullscreen;
    window.dataDir = o.dataDir;
    std::string error;
    if (!backend.Open(window, &error)) {
      std::cerr << "upshot: cannot open the window: " << error << "\n";
      return 1;
    }
    engine.SetScreenSize(backend.DrawableSize());  // the first frame lays out for the real window
    engine.LoadScene(o.scene);
    backend.Run(engine, o.frames, beforeFrame);
    if (!o.screenshot.empty() && !backend.SaveScreenshot(o.screenshot)) {
      std::cerr << "upshot: could not save the screenshot " << o.screenshot << "\n";
      code = 1;
    }
  }
  if (!o.dumpState.empty() && !WriteStateDump(engine, o.dumpState)) {
    std::cerr << "upshot: could not write the state dump " << o.dumpState << "\n";
    code = 1;
  }
  return code;
}

}  // namespace upshot
