// The skin store and the coin offer as a player meets them: the real binary, headless, its
// data directory kept from one launch to the next, each launch opening the store from the
// start screen.

#include "scenes/ui/ui_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

namespace names = ui_names;

constexpr const char* kNow = "2026-12-23T08:30:00";
// Today's sign-in is taken, so that nothing opens over the start screen by itself.
constexpr const char* kToday = "12/23/2026";

class StoreRun : public ::testing::Test {
 protected:
  StoreRun() { game.StoreTexts({{"LastTime", kToday}}); }

  /// One launch: the store opens from the start screen, then `taps` follow, ten frames apart;
  /// the game runs `frames` frames past the start screen.
  GameRun Launch(const std::vector<std::string>& taps, int frames = 120, bool openStore = true) {
    std::vector<std::string> all;
    if (openStore) all.push_back(std::string(names::kStoreButton));
    all.insert(all.end(), taps.begin(), taps.end());
    std::string events;
    for (size_t i = 0; i < all.size(); ++i)
      events += (i ? "," : "") + std::string(R"({"frame": )") + std::to_string(20 + 10 * i) +
                R"(, "tap": ")" + all[i] + R"("})";
    GameRun run = game.Script(events).Run(frames, 1, {"--now", kNow});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.dump.is_object()) << run.errors;
    return run;
  }
  static std::string Item(std::string_view list, std::string_view key, std::string_view part) {
    return std::string(list) + "/" + std::string(key) + "/" + std::string(part);
  }
  static int Stored(const GameRun& run, const std::string& key) { return run.dump["store"].value(key, -1); }
  static bool Shown(const GameRun& run, const std::string& panel) {
    return run.dump["panels"].value(panel, false);
  }

  GameLaunch game;
};

TEST_F(StoreRun, ASkinBoughtWithExactlyItsPriceStaysBoughtAfterARestart) {
  const std::string buy = Item(names::kStoreSkinList, "Skin1", names::kItemBuy);
  game.Store({{"TotalCoin", 599}});
  GameRun run = Launch({buy});
  EXPECT_TRUE(Shown(run, "UIViewAdPanel")) << "599 coins do not buy an item of 600";
  EXPECT_EQ(run.dump["totalCoin"], 599);
  EXPECT_EQ(Stored(run, "Skin1"), -1);

  game.Store({{"TotalCoin", 600}});
  run = Launch({buy});
  EXPECT_FALSE(Shown(run, "UIViewAdPanel"));
  EXPECT_EQ(run.dump["totalCoin"], 0);
  EXPECT_EQ(Stored(run, "TotalCoin"), 0);
  EXPECT_EQ(Stored(run, "Skin1"), 1);
  EXPECT_EQ(run.dump["player"]["skinIndex"], 0) << "bought, not selected";

  // After a restart the item offers its select button, which only an unlocked item shows.
  run = Launch({Item(names::kStoreSkinList, "Skin1", names::kItemSelect)});
  EXPECT_EQ(Stored(run, "NowSkin"), 1);
  EXPECT_EQ(run.dump["player"]["skinIndex"], 1);
  EXPECT_EQ(run.dump["totalCoin"], 0);
  run = Launch({}, 20, /*openStore=*/false);
  EXPECT_EQ(run.dump["player"]["skinIndex"], 1);
}

TEST_F(StoreRun, AWatchedAdvertUnlocksABallThatIsThenFiredAfterARestart) {
  // The advert loads within the loading bar and plays for five seconds.
  GameRun run =
      Launch({std::string(names::kStoreBallTab), Item(names::kStoreBallList, "Ball2", names::kItemAd)}, 600);
  EXPECT_EQ(Stored(run, "Ball2"), 1) << run.errors;
  EXPECT_EQ(run.dump["totalCoin"], 0);

  run = Launch({std::string(names::kStoreBallTab), Item(names::kStoreBallList, "Ball2", names::kItemSelect)});
  EXPECT_EQ(Stored(run, "NowBall"), 2);
  EXPECT_EQ(run.dump["player"]["bullet"], "Bullet2");
  run = Launch({}, 20, /*openStore=*/false);
  EXPECT_EQ(run.dump["player"]["bullet"], "Bullet2");
}

TEST_F(StoreRun, TheCoinOfferPaysItsViewsOfTheDayAndThenSaysComeBackTomorrow) {
  // Four rounds of opening the offer and watching, each long enough for the advert to load,
  // play and close: three pay, the fourth finds the watch button gone.
  std::string events;
  for (int round = 0; round < 4; ++round) {
    const int at = 20 + 450 * round;
    events += std::string(round ? "," : "") + R"({"frame": )" + std::to_string(at) + R"(, "tap": ")" +
              std::string(names::kCoinOfferButton) + R"("}, {"frame": )" + std::to_string(at + 10) +
              R"(, "tap": ")" + std::string(names::kViewAdWatch) + R"("})";
  }
  GameRun run = game.Script(events).Run(20 + 450 * 4, 1, {"--now", kNow});
  ASSERT_TRUE(run.dump.is_object()) << run.errors;
  EXPECT_EQ(run.dump["totalCoin"], 3 * 400);
  EXPECT_EQ(Stored(run, "TotalCoin"), 3 * 400);
  EXPECT_TRUE(Shown(run, "UIViewAdPanel")) << "the fourth round's offer stays open, with nothing to watch";
  int views = -1;
  for (const auto& [key, value] : run.dump["store"].items())
    if (key.rfind("AdCoinViews", 0) == 0) views = value.get<int>();
  EXPECT_EQ(views, 3);

  // The next launch, the same day, pays nothing more; the next day pays again.
  run = Launch({std::string(names::kCoinOfferButton), std::string(names::kViewAdWatch)}, 600,
               /*openStore=*/false);
  EXPECT_EQ(run.dump["totalCoin"], 3 * 400);
  game.StoreTexts({{"LastTime", "12/24/2026"}});
  run = game.Script(R"({"frame": 20, "tap": ")" + std::string(names::kCoinOfferButton) +
                    R"("}, {"frame": 30, "tap": ")" + std::string(names::kViewAdWatch) + R"("})")
            .Run(600, 1, {"--now", "2026-12-24T08:30:00"});
  EXPECT_EQ(run.dump["totalCoin"], 4 * 400) << run.errors;
  EXPECT_FALSE(Shown(run, "UIViewAdPanel"));
}

}  // namespace
}  // namespace upshot::e2e
