// "Loading", the loading screen's look that the window opens with while "Main" loads: it must
// read as "Main"'s own first frame (in the player's language, the bar empty, no logo yet), store
// nothing, and leave "Main"'s loading screen to work as ever when that loads after it.

#include "scenes/loading_scene.h"

#include "platform/core/engine.h"
#include "platform/system/clocks.h"
#include "platform/system/culture.h"
#include "platform/ui/ui_label.h"
#include "scenes/scene_registry.h"
#include "scenes/ui/ui_names.h"
#include "services/localization.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/counting_store.h"
#include "support/scene_driver.h"

namespace upshot {
namespace {

constexpr std::string_view kCaption = "Canvas/LoadingPanel/Text";
constexpr std::string_view kLogo = "Canvas/LoadingPanel/Logo";

struct LoadingGame : SceneDriver {
  LoadingGame() : SceneDriver(engine) { UseGameScenes(); }
  ~LoadingGame() { Localization::SetSystemLanguageOverride(""); }

  CountingStore store;
  FakeClock deviceClock, trustedClock;
  Culture culture{"en_US"};
  Engine engine{
      {.store = &store, .deviceClock = &deviceClock, .trustedClock = &trustedClock, .culture = &culture}};
};

TEST(LoadingScene, LooksAsMainOpensInThePlayersLanguageAndStoresNothing) {
  struct Case {
    const char* stored;  ///< "LanguageType" in the store, or none
    const char* system;  ///< the system's language
  };
  const Case cases[] = {
      {"Arabic", "ChineseSimplified"}, {nullptr, "ChineseSimplified"}, {nullptr, "English"}};
  std::set<std::string> captions;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + " / " + c.system);
    LoadingGame game;
    if (c.stored) game.store.values.SetString("LanguageType", c.stored);
    Localization::SetSystemLanguageOverride(c.system);

    game.engine.LoadScene(kLoadingScene);
    const std::string caption = game.LabelAt(kCaption);
    EXPECT_FALSE(caption.empty());
    EXPECT_EQ(game.LabelAt(ui_names::kLoadingText), "0%");
    EXPECT_FALSE(game.Shown(kLogo)) << "Main's logo grows in from nothing";
    game.Frames(30);  // it stays as it is: nothing of it moves on
    EXPECT_EQ(game.LabelAt(kCaption), caption);
    EXPECT_TRUE(game.store.commits.empty()) << "the store was written before Main loaded";
    captions.insert(caption);

    // Main then opens with the same caption, and its loading screen runs through to the start
    // screen as it does without "Loading" before it.
    game.engine.LoadScene("Main");
    game.Frame();
    EXPECT_EQ(game.LabelAt(kCaption), caption);
    game.LoadToStartScreen("Main");
    EXPECT_TRUE(game.Shown(ui_names::kPlayButton));
  }
  EXPECT_EQ(captions.size(), 3u) << "each language's caption differs";
}

}  // namespace
}  // namespace upshot
