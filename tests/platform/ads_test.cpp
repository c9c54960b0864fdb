// The simulated ad network: its settings file, the order and thread of its events, and the
// test advert that covers the game.

#include "platform/ads/ad_settings.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/input/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace upshot {
namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch directory: gtest builds a new fixture for every test, so the
// constructor and destructor bracket exactly one test and no settings file carries over to the
// next.
class AdSettingsTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  AdSettingsTest() : dir_(fs::temp_directory_path() / ("upshot-ads-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~AdSettingsTest() override { fs::remove_all(dir_); }
  // Every call replaces the same settings.json. The temporary stream is destroyed at the end of
  // its statement, which flushes and closes the file before the path reaches the loader.
  fs::path Write(const std::string& text) {
    const fs::path file = dir_ / "settings.json";
    std::ofstream(file) << text;
    return file;
  }
  fs::path dir_;
};

TEST_F(AdSettingsTest, GoodValuesAreReadAndTheDefaultsAreTheTestUnits) {
  std::vector<std::string> problems;
  // A missing file is an ordinary case: the defaults come back and no problem is reported.
  const AdSettings defaults = LoadAdSettings(dir_ / "missing.json", &problems);
  EXPECT_TRUE(problems.empty());
  for (const std::string& id : {defaults.bannerUnitId, defaults.interstitialUnitId, defaults.rewardedUnitId})
    EXPECT_TRUE(IsAdUnitId(id)) << id;
  EXPECT_EQ(defaults.fillRate, 1);
  EXPECT_EQ(defaults.latencyMs, 500);

  // The file leaves out bannerUnitId, which must then keep its default while the other values
  // change. Both 0.25 and 40 are held exactly, so plain equality is enough. The problems list is
  // reused without clearing because it was just found empty.
  const AdSettings read = LoadAdSettings(
      Write(R"({"ads": {"rewardedUnitId": "ca-app-pub-1234567890123456/0987654321", "fillRate": 0.25,
                        "latencyMs": 40}})"),
      &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(read.rewardedUnitId, "ca-app-pub-1234567890123456/0987654321");
  EXPECT_EQ(read.bannerUnitId, defaults.bannerUnitId);
  EXPECT_EQ(read.fillRate, 0.25);
  EXPECT_EQ(read.latencyMs, 40);
}

TEST_F(AdSettingsTest, ABadFileIsNamedWithItsProblemAndTheDefaultsStand) {
  struct Case {
    std::string text;
    std::string problem;
  };
  // Far longer than the 80 characters a message may quote, so an uncut token would also break the
  // length limit checked below.
  const std::string longToken(5000, 'k');
  // Each text holds one mistake and each problem is a part of the expected message. The two huge
  // latencies are the ends of the 64-bit ranges: cut down to 32 bits, -9223372036854775808 would
  // become 0 and pass as valid, so the range has to be checked before narrowing. In the
  // unterminated string the opening quote counts towards the 80 characters, which leaves 79 of the
  // letter k.
  const Case cases[] = {
      {"{\"ads\": {\"fillRate\": 0.5,", "not valid JSON"},
      // Past a double's range: once an abort at every start.
      {R"({"ads": {"fillRate": 1e400}})", "number overflow parsing '1e400'"},
      {R"({"ads": {"latencyMs": 18446744073709551615}})", "outside 0..600000"},
      {R"({"ads": {"latencyMs": -9223372036854775808}})", "outside 0..600000"},
      // What a message quotes of the file: control characters escaped, at most 80 characters.
      {R"({"ads": {"a\nb\u0007": 1}})", "unknown setting ads.a\\nb\\x07 ignored"},
      {R"({"ads": {")" + longToken + R"(": 1}})",
       "unknown setting ads." + std::string(80, 'k') + "... ignored"},
      {R"({"ads": {"bannerUnitId": ")" + longToken + R"("}})",
       "\"" + std::string(80, 'k') + "...\" is not an ad unit"},
      {R"({"ads": {"fillRate": ")" + longToken, "last read: '\"" + std::string(79, 'k') + "...'"},
      {"{\"ads\": {\"bannerUnitId\": \"ab\ncd\"}}", "not valid JSON"},
      {"[1, 2]", "must hold a JSON object"},
      {R"({"ads": 3})", "\"ads\" must be an object"},
      {R"({"ads": {"fillRate": "half"}})", "ads.fillRate must be a number"},
      {R"({"ads": {"fillRate": 1.5}})", "outside 0..1"},
      {R"({"ads": {"latencyMs": 2.5}})", "ads.latencyMs must be a whole number"},
      {R"({"ads": {"latencyMs": -1}})", "outside 0..600000"},
      {R"({"ads": {"bannerUnitId": 7}})", "ads.bannerUnitId must be a text"},
      {R"({"ads": {"bannerUnitId": "banner"}})", "is not an ad unit"},
      {R"({"ads": {"fillrate": 0}})", "unknown setting ads.fillrate"},
  };
  const AdSettings defaults;
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const fs::path file = Write(c.text);
    const AdSettings s = LoadAdSettings(file, &problems);
    // Stops the test unless there is exactly one problem, since the checks below index
    // problems[0].
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_NE(problems[0].find(file.string()), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    EXPECT_EQ(problems[0].find('\n'), std::string::npos) << "one line";
    // Leaves 300 characters beyond the path for the wording and the excerpt; the 5000-character
    // token could not fit.
    EXPECT_LT(problems[0].size(), file.string().size() + 300) << "an excerpt, not the whole token";
    // Values read before the mistake must not stick either: the first case holds a fillRate of 0.5
    // ahead of the point where the text breaks off, yet the default of 1 is expected.
    EXPECT_EQ(s.fillRate, defaults.fillRate) << c.text;
    EXPECT_EQ(s.latencyMs, defaults.latencyMs) << c.text;
    EXPECT_EQ(s.bannerUnitId, defaults.bannerUnitId) << c.text;
  }
}

/// Records events with the thread that raised them.
struct EventLog {
  // Guards both lists, because callbacks append on the SDK's thread while the test reads on its
  // own.
  std::mutex mutex;
  std::vector<std::string> names;
  std::vector<std::thread::id> threads;
  // The callback captures this log by pointer, so the log must stay in place while events can
  // still arrive. Name and thread are pushed under one lock, which keeps equal indexes in the two
  // lists belonging to the same event.
  AdEvent Recorder(std::string name) {
    return [this, name] {
      std::lock_guard lock(mutex);
      names.push_back(name);
      threads.push_back(std::this_thread::get_id());
    };
  }
  // Returns a copy, so the caller can compare it after the lock is released.
  std::vector<std::string> Names() {
    std::lock_guard lock(mutex);
    return names;
  }
};

class SimulatedSdkTest : public ::testing::Test {
 protected:
  // Has to run before any other helper, since they all use sdk. Zero latency keeps loads from
  // waiting, and a fill of 1 lets them succeed unless the test asks otherwise.
  void Make(AdOverlay::Options overlay, double fill = 1) {
    sdk = std::make_unique<SimulatedAdsSdk>(
        SimulatedAdsConfig{.fillRate = fill, .latencyMs = 0, .overlay = overlay});
  }
  // Handlers are attached before LoadAd so that even an immediate result is recorded. WaitIdle
  // then lets the SDK thread finish, so on return either "loaded" or "failed" is already in the
  // log.
  std::shared_ptr<RewardedAd> LoadedRewarded() {
    auto ad = sdk->CreateRewarded("ca-app-pub-3940256099942544/5224354917");
    ad->OnAdLoaded(log.Recorder("loaded"));
    ad->OnAdFailedToLoad(log.Recorder("failed"));
    ad->OnAdOpening(log.Recorder("opening"));
    ad->OnUserEarnedReward(log.Recorder("earned"));
    ad->OnAdClosed(log.Recorder("closed"));
    ad->LoadAd(sdk->BuildDefaultRequest());
    sdk->Thread().WaitIdle();
    return ad;
  }
  /// One frame of the overlay with the pointer pressed and released at `tap` (when given).
  void OverlayFrame(float seconds, const Vec2* tap = nullptr) {
    // The new frame must begin before the pointer events are fed in, so that they belong to the
    // frame the overlay is about to see.
    input.BeginFrame();
    if (tap) {
      input.PointerDown(*tap);
      input.PointerUp(*tap);
    }
    sdk->Overlay().Frame(input, seconds, kScreen);
    // Events raised by this frame run on the SDK thread; waiting here makes the log complete
    // before the caller looks at it.
    sdk->Thread().WaitIdle();
  }
  static constexpr Vec2 kScreen{540, 960};
  std::unique_ptr<SimulatedAdsSdk> sdk;
  EventLog log;
  Input input;
};

TEST_F(SimulatedSdkTest, AWatchedShowingRaisesOpeningEarnedClosedOnTheSdkThread) {
  Make({.closesBySelf = true});
  auto ad = LoadedRewarded();
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded()) << "one showing per advert";
  // 360 frames of a sixtieth of a second make six seconds, long enough for the reward to be earned
  // and the advert to close by itself.
  for (int i = 0; i < 6 * 60; ++i) OverlayFrame(1.0f / 60);
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"loaded", "opening", "earned", "closed"}));
  // The list is read without the lock, which works because the last OverlayFrame left the SDK
  // thread idle.
  for (std::thread::id id : log.threads) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_FALSE(sdk->Overlay().IsShowing());
}

TEST_F(SimulatedSdkTest, NoFillFailsTheLoad) {
  Make({}, 0);
  auto ad = LoadedRewarded();
  EXPECT_FALSE(ad->IsLoaded());
  // Showing an advert that never loaded must do nothing: no overlay appears and no opening or
  // closed event joins the single "failed".
  ad->Show();
  EXPECT_FALSE(sdk->Overlay().IsShowing());
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"failed"}));
}

TEST_F(SimulatedSdkTest, OnTheDesktopThePlayerClosesAndClosingEarlyEarnsNothing) {
  Make({});
  Vec2 min, size;
  AdOverlay::CloseButton(kScreen, min, size);
  // The centre of the button, worked out from the overlay's own layout so the test follows if the
  // button moves.
  const Vec2 close = min + size * 0.5f;
  // One second is too short to earn the reward and six are enough; the two later frames add only
  // 0.2 seconds, so the early pass stays early at 1.2.
  for (bool early : {true, false}) {
    log.names.clear();
    auto ad = LoadedRewarded();
    ad->Show();
    OverlayFrame(early ? 1 : 6);
    EXPECT_TRUE(sdk->Overlay().IsShowing()) << "nobody closed it yet";
    const Vec2 elsewhere{10, 900};
    OverlayFrame(0.1f, &elsewhere);
    EXPECT_FALSE(input.PointerPressed() || input.PointerReleased()) << "the game gets no pointer";
    OverlayFrame(0.1f, &close);
    EXPECT_FALSE(sdk->Overlay().IsShowing());
    const std::vector<std::string> watched{"loaded", "opening", "earned", "closed"};
    const std::vector<std::string> skipped{"loaded", "opening", "closed"};
    EXPECT_EQ(log.Names(), early ? skipped : watched);
  }
}

TEST_F(SimulatedSdkTest, APressHeldOverCloseForSeveralFramesClosesItOnRelease) {
  Make({});
  Vec2 min, size;
  AdOverlay::CloseButton(kScreen, min, size);
  const Vec2 close = min + size * 0.5f, elsewhere{10, 900};
  struct Case {
    // Selects the moment of the press, one or six seconds into the showing, and with it the list
    // of events expected.
    bool early;      // "Close (no reward)" or "Close" after the reward
    int heldFrames;  // a finger's tap lasts 3 to 9 frames; a slow click longer
    Vec2 down, up;
    bool closes;
  };
  // Press and release must both land on the button. The last two cases each get one end wrong and
  // must leave the advert open.
  const Case cases[] = {
      {true, 2, close, close, true},      {true, 6, close, close, true},
      {false, 6, close, close, true},     {false, 60, close, close, true},
      {true, 6, close, elsewhere, false}, {false, 6, elsewhere, close, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.early ? "early" : "watched") << ", held " << c.heldFrames);
    log.names.clear();
    auto ad = LoadedRewarded();
    ad->Show();
    OverlayFrame(c.early ? 1 : 6);
    input.BeginFrame();
    input.PointerDown(c.down);
    // Calls Frame directly because OverlayFrame would release the pointer in the same frame. This
    // frame counts as the first of heldFrames, so the loop below starts at 1: a hold of 6 runs
    // five more.
    sdk->Overlay().Frame(input, 1.0f / 60, kScreen);
    for (int i = 1; i < c.heldFrames; ++i) OverlayFrame(1.0f / 60);
    EXPECT_TRUE(sdk->Overlay().IsShowing()) << "a press alone closes nothing";
    input.BeginFrame();
    input.PointerUp(c.up);
    sdk->Overlay().Frame(input, 1.0f / 60, kScreen);
    sdk->Thread().WaitIdle();
    EXPECT_EQ(!sdk->Overlay().IsShowing(), c.closes);
    EXPECT_FALSE(input.PointerReleased()) << "the game underneath sees no tap";
    if (!c.closes) {
      OverlayFrame(0.1f, &close);  // out of the way of the next case
      continue;
    }
    const std::vector<std::string> watched{"loaded", "opening", "earned", "closed"};
    const std::vector<std::string> skipped{"loaded", "opening", "closed"};
    EXPECT_EQ(log.Names(), c.early ? skipped : watched);
  }
}

TEST_F(SimulatedSdkTest, KeysAndThePadReachNothingUnderTheAdvertAndBackClosesIt) {
  Make({});
  Controls& controls = input.GetControls();
  // Escape and the east button each close a showing early: no reward.
  for (const bool byPad : {false, true}) {
    SCOPED_TRACE(byPad ? "east button" : "Escape");
    log.names.clear();
    // An aim held when the advert comes up is let go without a shot.
    input.BeginFrame();
    // The aim starts before there is an advert, so the overlay meets a key that is already down.
    controls.KeyDown(Key::Space);
    ASSERT_TRUE(controls.AimPressed());
    auto ad = LoadedRewarded();
    ad->Show();
    OverlayFrame(0.1f);
    EXPECT_TRUE(controls.AimCanceled());
    EXPECT_FALSE(controls.AimHeld() || controls.AimReleased());
    // Presses behind the advert: nothing aims, moves a menu or goes back.
    input.BeginFrame();
    // Releasing and pressing again within the frame makes this a new press of Space, not the
    // continuation of the one already cancelled.
    controls.KeyUp(Key::Space);
    controls.KeyDown(Key::Space);
    controls.PadButtonDown(PadButton::DpadDown);
    controls.PadAxisMoved(PadAxis::RightTrigger, 1);
    sdk->Overlay().Frame(input, 0.1f, kScreen);
    EXPECT_FALSE(controls.AimPressed() || controls.AimHeld() || controls.AnyPressed());
    EXPECT_EQ(controls.MenuMovePressed(), MenuMove::None);
    EXPECT_TRUE(sdk->Overlay().IsShowing());

    input.BeginFrame();
    if (byPad)
      controls.PadButtonDown(PadButton::East);
    else
      controls.KeyDown(Key::Escape);
    sdk->Overlay().Frame(input, 0.1f, kScreen);
    sdk->Thread().WaitIdle();
    EXPECT_FALSE(sdk->Overlay().IsShowing());
    EXPECT_FALSE(input.KeyPressed(InputKey::Back)) << "the back that closed the advert goes no further";
    // Three overlay frames of 0.1 seconds add up to 0.3, well short of the reward, so "earned"
    // must be absent.
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    // Space, the trigger and the D-pad held through the advert are let go afterwards: no shot.
    input.BeginFrame();
    controls.KeyUp(Key::Space);
    controls.PadAxisMoved(PadAxis::RightTrigger, 0);
    controls.PadButtonUp(PadButton::DpadDown);
    EXPECT_FALSE(controls.AimReleased() || controls.AimHeld());
    // Both are released, whichever one this pass used, so that the next pass starts with neither
    // down.
    controls.KeyUp(Key::Escape);
    controls.PadButtonUp(PadButton::East);
  }
}

TEST_F(SimulatedSdkTest, TheBannerShowsOnceLoadedUnlessHidden) {
  Make({});
  auto banner =
      sdk->CreateBanner("ca-app-pub-3940256099942544/6300978111", AdSize::SmartBanner, AdPosition::Bottom);
  // Hidden before the load, so a load that finishes later must not bring the banner up on its own.
  banner->Hide();
  banner->LoadAd(sdk->BuildDefaultRequest());
  sdk->Thread().WaitIdle();
  EXPECT_FALSE(sdk->Overlay().BannerShown());
  banner->Show();
  EXPECT_TRUE(sdk->Overlay().BannerShown());
  const std::vector<OverlayShape> shapes = sdk->Overlay().Shapes(kScreen);
  ASSERT_FALSE(shapes.empty());
  // Overlay coordinates grow upwards, so a y of 0 is the bottom edge of the screen.
  EXPECT_EQ(shapes[0].min.y, 0) << "a strip at the bottom";
  EXPECT_EQ(shapes[0].size.x, kScreen.x);
  banner->Destroy();
  EXPECT_FALSE(sdk->Overlay().BannerShown());
}

TEST(AdOverlayDrawTest, TheRendererDrawsTheAdvertOverTheGameAndTheBannerAtTheBottom) {
  // Declared before the engine, which keeps a pointer to it, so the overlay is destroyed after the
  // engine.
  AdOverlay overlay({});
  Engine engine(Services{.overlay = &overlay});
  engine.RegisterScene("Test", [](Scene& scene) {
    SceneObject& cam = scene.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().background = Color::White();
  });
  engine.LoadScene("Test");
  engine.SetScreenSize({100, 200});
  std::string error;
  std::unique_ptr<Renderer> renderer = Renderer::Offscreen(100, 200, &error);
  ASSERT_TRUE(renderer) << error;
  auto brightness = [&](int x, int yFromBottom) {
    // SDL counts rows from the top, so in the 200-pixel picture a height of 2 becomes row 197. The
    // result is the mean of red, green and blue: 0 for black, 255 for white.
    SDL_Rect rect{x, 199 - yFromBottom, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer->Native(), &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return static_cast<int>(((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) / 3;
  };

  int banner = 0;
  overlay.SetBanner(&banner, true);
  renderer->Draw(engine);
  EXPECT_LT(brightness(50, 2), 100) << "the strip at the bottom";
  // The camera clears to white, so any pixel left uncovered reads close to 255.
  EXPECT_GT(brightness(50, 100), 200) << "the game above it";

  overlay.Begin({.kind = AdOverlay::Kind::Interstitial});
  renderer->Draw(engine);
  // This pixel is near the left edge and far above the banner, so it turns dark only if the advert
  // reaches the sides of the screen.
  EXPECT_LT(brightness(3, 100), 100) << "the advert covers the game";
}

}  // namespace
}  // namespace upshot
