#include "app/game_app.h"

#include "app/autopilot.h"
#include "app/layout_digest.h"
#include "app/page_bridge.h"
#include "app/run_recorder.h"
#include "app/scripted_input.h"
#include "app/shared_ghost.h"
#include "app/state_dump.h"
#include "app/window_start.h"
#include "foundation/store_keys.h"
#include "foundation/stored_dates.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "platform/audio/audio_device.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/sdl_backend.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/system/clocks.h"
#include "platform/system/culture.h"
#include "platform/system/instance_lock.h"
#include "platform/system/plain_file.h"
#include "platform/system/sqlite_store.h"
#include "platform/system/stop_signals.h"
#include "run/game_manager.h"
#include "run/ghost_share.h"
#include "scenes/scene_registry.h"
#include "services/localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <system_error>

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

// Often enough that a freed disk is noticed soon, rarely enough that a failing store does
// not cost every frame.
constexpr std::chrono::seconds kRetrySavingEvery{2};
/// Frames a counter bumped in the physics step waits before its commit (a second at 60 a second).
constexpr int kCommitHeldFrames = 60;

void PrintLines(const std::string& text) {
  std::string::size_type start = 0;
  while (start < text.size()) {
    const auto end = std::min(text.find('\n', start), text.size());
    std::cerr << "upshot: " << text.substr(start, end - start) << "\n";
    start = end + 1;
  }
}

/// The platform services of one run; they outlive the engine that uses them.
struct Platform {
  std::unique_ptr<InstanceLock> lock;  // first in, last out: held until the store is closed
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<DeviceClock> deviceClock;
  std::unique_ptr<TrustedClock> trustedClock;
  std::unique_ptr<Culture> culture;
  std::unique_ptr<AudioDevice> audio;
  AdSettings adSettings;
  std::unique_ptr<SimulatedAdsSdk> ads;

  Services AsServices() const {
    return {store.get(), deviceClock.get(), trustedClock.get(), culture.get(),
            audio.get(), ads.get(),         ads.get(),          &adSettings};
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
  // Before anything is read: a second game on the same store would undo the first's progress.
  p.lock = InstanceLock::Acquire(o.dataDir, &message);
  if (!p.lock) {
    PrintLines(message);
    return false;
  }
  p.store = SqliteStore::Open(o.dataDir / "progress.sqlite3", &message);
  PrintLines(message);
  if (!p.store) return false;
  std::optional<TimePoint> start;
  if (!o.now.empty()) start = ParseLocalTime(o.now);
  p.deviceClock = std::make_unique<DeviceClock>(start);
  // Dates an earlier version stored in the device culture's form are rewritten first, so that
  // the newest day the store has recorded can hold the trusted clock's date.
  StoredDates::Migrate(*p.store, std::chrono::sys_days(LocalDate(p.deviceClock->Now())));
  std::optional<TimePoint> floor;
  if (const std::optional<std::chrono::sys_days> latest = StoredDates::LatestDay(*p.store))
    floor = LocalDayStart(std::chrono::year_month_day(*latest));
  // An anchor the player cannot read is refused as an unreadable store is: replacing it would
  // let the date move back. Anything else wrong with it is the clock's to handle.
  const std::filesystem::path anchor = o.dataDir / "trusted-clock";
  if (const PlainFile look = ReadPlainFile(anchor, 64); look.status == PlainFile::Status::kUnreadable) {
    std::cerr << "upshot: cannot open the trusted clock's anchor " << anchor.string() << ": it "
              << look.problem << "\n";
    return false;
  }
  p.trustedClock = std::make_unique<TrustedClock>(*p.deviceClock, anchor, floor);
  p.culture = std::make_unique<Culture>();
  p.adSettings = ReadAdSettings(o);
  p.ads = MakeAdsSdk(o, p.adSettings);
  return true;
}

/// The sound device, apart from the other services: a window's start opens them on a thread
/// beside SDL's video, and SDL's subsystems start one at a time.
void OpenAudio(const Options& o, Platform& p) {
  if (o.headless)
    p.audio = std::make_unique<SilentAudioDevice>();
  else
    p.audio = std::make_unique<SdlAudioDevice>();
}

/// Commits what the frame's physics held back (task counters), a second after it came, and
/// writes again what the store could not take, now and then; says on screen that progress is
/// not being saved while it cannot.
class SaveWatch {
 public:
  explicit SaveWatch(SqliteStore& store) : store_(store), remadeSeen_(store.TimesRemade()) {}
  /// Runs after the store was found gone and made again.
  std::function<void()> onRemade;
  /// Once a frame. Held values wait a number of frames, not of seconds, so that a headless run
  /// commits the same things in the same order every time (the kill tests count commits).
  void Tick() {
    const auto now = std::chrono::steady_clock::now();
    if (store_.TimesRemade() != remadeSeen_) {
      remadeSeen_ = store_.TimesRemade();
      remadeShownUntil_ = now + kRemadeNoticeFor;
      if (onRemade) onRemade();
    }
    if (!store_.HasUnsaved()) {
      heldFrames_ = 0;
      return;
    }
    if (store_.LastError().empty()) {
      if (++heldFrames_ < kCommitHeldFrames) return;
      heldFrames_ = 0;
      store_.CommitSoon();
      nextTry_ = now + kRetrySavingEvery;
      return;
    }
    if (now < nextTry_) return;
    nextTry_ = now + kRetrySavingEvery;
    store_.SaveUnsaved();
  }
  std::string Notice() const {
    if (!store_.LastError().empty()) return "Progress is not being saved: " + store_.LastError();
    if (std::chrono::steady_clock::now() < remadeShownUntil_)
      return "Progress store was removed while playing; it has been made again and everything saved into it";
    return "";
  }
  /// The last try at exit; false (after saying what is lost) when something stays unsaved.
  bool Finish() const {
    if (store_.SaveUnsaved()) return true;
    std::string keys;
    for (const std::string& key : store_.Unsaved()) keys += (keys.empty() ? "" : ", ") + key;
    std::cerr << "upshot: progress not saved to " << store_.File().string() << " (" << store_.LastError()
              << "): " << keys << "\n";
    return false;
  }

 private:
  // Long enough to be read; the store is whole again, so it need not stay.
  static constexpr std::chrono::seconds kRemadeNoticeFor{6};

  SqliteStore& store_;
  std::chrono::steady_clock::time_point nextTry_{};
  int heldFrames_ = 0;
  int remadeSeen_;
  std::chrono::steady_clock::time_point remadeShownUntil_{};
};

/// The window as it was left last time, with the flags over it.
WindowOptions RememberedWindow(const KeyValueStore& store, const Options& o) {
  WindowOptions window;
  window.width = store.GetInt(StoreKey::WindowWidth, o.windowWidth);
  window.height = store.GetInt(StoreKey::WindowHeight, o.windowHeight);
  if (o.windowGiven || window.width < 90 || window.height < 160 || window.width > 16384 ||
      window.height > 16384) {
    window.width = o.windowWidth;  // a size no window could have is not kept
    window.height = o.windowHeight;
  }
  if (store.HasKey(StoreKey::WindowX) && store.HasKey(StoreKey::WindowY)) {
    window.x = store.GetInt(StoreKey::WindowX, 0);
    window.y = store.GetInt(StoreKey::WindowY, 0);
  }
  window.fullscreen =
      o.fullscreen || store.GetInt(StoreKey::WindowFullscreen.name, StoreKey::WindowFullscreen.fallback) == 1;
  return window;
}

// One commit: a window size kept without its place (or the other way) would reopen the
// window somewhere it never was.
void RememberWindow(KeyValueStore& store, const WindowOptions& window) {
  StoreBatch batch = {{std::string(StoreKey::WindowWidth), window.width},
                      {std::string(StoreKey::WindowHeight), window.height},
                      {std::string(StoreKey::WindowFullscreen), window.fullscreen ? 1 : 0}};
  if (window.x && window.y) {
    batch.emplace_back(std::string(StoreKey::WindowX), *window.x);
    batch.emplace_back(std::string(StoreKey::WindowY), *window.y);
  }
  store.Write(batch);
}

}  // namespace

int RunGame(const Options& given) {
  Log::SetVerbose(given.verbose);
  StopSignals::Install();
  if (given.layoutDigest > 0) return PrintLayoutDigest(given);
  ScriptedInput script;
  const bool replaying = !given.replay.empty();
  const std::string scriptFlag = replaying ? "--replay " : "--script ";
  const std::filesystem::path& scriptFile = replaying ? given.replay : given.script;
  if (!scriptFile.empty()) {
    std::string error;
    if (!script.Load(scriptFile, &error)) {
      std::cerr << "upshot: " << scriptFlag << scriptFile.string() << ": " << error << "\n";
      return 2;
    }
  }
  // The seed and the start time are settled here, so that a recording can name them and a
  // replay take them back: everything else a run does follows from them and its inputs.
  Options o = given;
  if (replaying) {
    o.seed = script.Seed();
    o.now = script.Now();
  }
  if (!o.seed) o.seed = SeedFromClock();
  if (o.now.empty() && !o.record.empty()) o.now = FormatLocalTime(std::chrono::system_clock::now());

  // Said now rather than after the whole run has been played for nothing. A FIFO or device
  // there is not opened at all: opening it could wait for a reader forever.
  if (const std::string kind = o.record.empty() ? "" : SpecialKind(o.record); !kind.empty()) {
    std::cerr << "upshot: --record " << o.record.string() << ": is " << kind << ", not a file\n";
    return 2;
  }
  if (!o.record.empty() && !std::ofstream(o.record, std::ios::app)) {
    std::cerr << "upshot: --record " << o.record.string() << ": cannot write the file\n";
    return 2;
  }

  Platform platform;
  // A window's video starts while the services open; see WindowStart.
  std::unique_ptr<SdlBackend> window;
  WindowStart start;
  if (o.headless) {
    if (!OpenPlatform(o, platform)) return 1;
    OpenAudio(o, platform);
  } else {
    window = std::make_unique<SdlBackend>();
    std::string error;
    if (!start.StartVideo(
            *window, [&] { return OpenPlatform(o, platform); }, &error)) {
      if (!error.empty()) std::cerr << "upshot: cannot open the window: " << error << "\n";
      return 1;
    }
  }

  Engine engine(platform.AsServices());
  engine.GetRandom().Seed(*o.seed);
  RunRecorder recorder;
  if (!o.record.empty()) recorder.Attach(engine);
  Localization::SetSystemLanguageOverride(o.systemLanguage);
  RegisterScenes(engine);
  // A friend's ghost is judged against the level the store says the player is on; refused,
  // the game is played without it.
  GhostShare::folder = o.dataDir / "ghosts";
  RaceSharedGhost(o.ghost);
  if (!engine.HasScene(o.scene)) {
    std::cerr << "upshot: --scene: there is no scene named \"" << o.scene << "\"\n";
    return 2;
  }

  std::unique_ptr<Autopilot> pilot;
  if (o.autoplay) pilot = std::make_unique<Autopilot>();
  SaveWatch saves(*platform.store);
  // The lock went with the removed directory: taken again in the new one, so that a second
  // game started there now is still turned away.
  saves.onRemade = [&] {
    std::string why;
    if (auto lock = InstanceLock::Acquire(o.dataDir, &why)) {
      platform.lock = std::move(lock);
    } else {
      Log::Error("{}", why);
    }
  };
  std::function<void()> quit;
  script.onQuit = [&] { quit(); };
  auto beforeFrame = [&](Engine& e) {
    if (StopSignals::Caught() != 0) {
      quit();
      return;
    }
    saves.Tick();
    script.Feed(e);
    if (!script.Failure().empty()) {
      quit();
      return;
    }
    if (pilot) pilot->Feed(e);
  };

  int code = 0;
  // Each screenshot a script takes is audited for label problems, which the dump lists.
  nlohmann::json labelProblems = nlohmann::json::array();
  nlohmann::json extraDump = nlohmann::json::object();
  const auto shot = [&](const std::string& file, const std::function<bool(std::string*)>& save) {
    std::string error;
    if (!save(&error)) {
      std::cerr << "upshot: could not save the screenshot " << file << ": " << error << "\n";
      code = 1;
    }
    for (nlohmann::json& p : LabelProblems(engine, file)) {
      Log::Warn("label problem at frame {} ({}): {} {}: \"{}\" ({})", p["frame"].get<uint64_t>(), file,
                p["kind"].get<std::string>(), p["path"].get<std::string>(), p["text"].get<std::string>(),
                p["detail"].get<std::string>());
      labelProblems.push_back(std::move(p));
    }
  };
  if (o.headless) {
    HeadlessBackend backend;
    quit = [&backend] { backend.RequestQuit(); };
    script.onScreenshot = [&](const std::string& file) {
      shot(file, [&](std::string* error) { return backend.SaveScreenshot(file, error); });
    };
    // No window, but a screen of the asked size: a screenshot shows how the layout fits it.
    if (o.windowGiven)
      engine.SetScreenSize({static_cast<float>(o.windowWidth), static_cast<float>(o.windowHeight)});
    engine.LoadScene(o.scene);
    backend.Run(engine, o.frames, beforeFrame);
    std::string error;
    if (!o.screenshot.empty() && !backend.SaveScreenshot(o.screenshot, &error)) {
      std::cerr << "upshot: could not save the screenshot " << o.screenshot << ": " << error << "\n";
      code = 1;
    }
  } else {
    SdlBackend& backend = *window;
    quit = [&backend] { backend.RequestQuit(); };
    backend.SetNotice([&saves] {
      std::string notice = saves.Notice();
      return notice.empty() ? GhostShare::Notice() : notice;
    });
    backend.SetPlayWatch([] { return GameManager::InRun(); });
    WindowOptions options = RememberedWindow(*platform.store, o);
    options.dataDir = o.dataDir;
    std::string error;
    if (!start.OpenWindow(backend, engine, options, o.scene, &error)) {
      std::cerr << "upshot: cannot open the window: " << error << "\n";
      return 1;
    }
    script.onScreenshot = [&](const std::string& file) {
      shot(file, [&](std::string* why) {
        *why = "see the log";
        return backend.SaveScreenshot(file);
      });
    };
    // Once the window shows something: the device takes a while to start, and the first
    // sound comes with the scene.
    OpenAudio(o, platform);
    engine.GetServices().audio = platform.audio.get();
    start.LoadFirstScene(backend, engine, o.scene);
    // The browser's page asks for the dump while it runs.
    ExposeToPage(engine, labelProblems, [&pilot] {
      if (pilot) pilot->LeaveAfterRun();
    });
    backend.Run(engine, o.frames, beforeFrame);
    RememberWindow(*platform.store, backend.WindowState());
    const FrameTimes& t = backend.Times();
    const double frames = t.frames ? static_cast<double>(t.frames) : 1.0;
    extraDump["window"] = {
        {"frames", t.frames},
        {"meanWorkMs", t.totalWorkMs / frames},
        {"slowestWorkMs", t.slowestWorkMs},
        {"workOver16_7ms", t.workOver16_7ms},
        {"refreshMs", t.refreshMs},
        {"intervals", t.intervals},
        {"missedRefreshes", t.missedRefreshes},
        {"slowestIntervalMs", t.slowestIntervalMs},
        {"meanFrameMs", t.totalMs / frames},
        {"slowestFrameMs", t.slowestMs},
        {"meanOverdraw", t.totalOverdraw / frames},
        {"maxOverdraw", t.maxOverdraw},
        {"playFrames", t.playFrames},
        {"meanPlayOverdraw", t.playFrames ? t.totalPlayOverdraw / static_cast<double>(t.playFrames) : 0.0},
        {"maxPlayOverdraw", t.maxPlayOverdraw}};
    // Only a build with the C allocation counter (the benchmark build's) can say these.
    const auto perPlayFrame = [&](long long n) -> nlohmann::json {
      if (!t.allocationsCounted || !t.playFrames) return nullptr;
      return static_cast<double>(n) / static_cast<double>(t.playFrames);
    };
    extraDump["window"]["allocsPerPlayFrame"] = perPlayFrame(t.playAllocations);
    extraDump["window"]["mainThreadAllocsPerPlayFrame"] = perPlayFrame(t.playAllocationsMain);
    extraDump["window"]["presentAllocsPerPlayFrame"] = perPlayFrame(t.playPresentAllocationsMain);
    if (!o.screenshot.empty() && !backend.SaveScreenshot(o.screenshot)) {
      std::cerr << "upshot: could not save the screenshot " << o.screenshot << "\n";
      code = 1;
    }
    backend.Close();  // the window goes with the run's last frame, not after the saving below
  }
  if (const std::string kind = o.dumpState.empty() ? "" : SpecialKind(o.dumpState); !kind.empty()) {
    std::cerr << "upshot: could not write the state dump " << o.dumpState << ": it is " << kind
              << ", not a file\n";
    code = 1;
  } else if (!o.dumpState.empty() && !WriteStateDump(engine, o.dumpState, labelProblems, extraDump)) {
    std::cerr << "upshot: could not write the state dump " << o.dumpState << "\n";
    code = 1;
  }
  if (!o.record.empty()) {
    recorder.AddScriptEvents(script, engine.Clock().FrameCount());
    std::string error;
    if (!recorder.Write(o.record, *o.seed, o.now, &error)) {
      std::cerr << "upshot: --record " << o.record.string() << ": " << error << "\n";
      code = 1;
    }
  }
  const bool saved = saves.Finish();
  if (!saved) code = 1;
  if (!script.Failure().empty()) {
    std::cerr << "upshot: " << scriptFlag << scriptFile.string() << ": " << script.Failure() << "\n";
    code = 2;
  }
  if (const int signal = StopSignals::Caught(); signal != 0) {
    std::cerr << "upshot: ended by " << StopSignals::Name(signal)
              << (saved ? "; all progress is saved" : "; the values named above are not saved") << "\n";
    code = StopSignals::ExitCode(signal);
  }
  return code;
}

}  // namespace upshot
