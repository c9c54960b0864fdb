// What a player has won survives a kill at any moment, and is never paid twice: the game killed
// right after each commit of a repeatable run (the store's kill hook), then started again; and
// quit at every frame of a victory settlement and of a box opening.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

namespace names = ui_names;
using Values = std::map<std::string, long long>;

constexpr const char* kNow = "2026-12-23T08:30:00";
constexpr const char* kToday = "12/23/2026";  // the sign-in already taken today
constexpr unsigned kWorkers = 6;

/// One commit as the game logged it: its integer values, and the text keys it wrote.
struct Commit {
  Values ints;
  std::vector<std::string> texts;
  bool Has(const std::string& key) const {
    return ints.count(key) || std::find(texts.begin(), texts.end(), key) != texts.end();
  }
  bool HasAny(std::initializer_list<const char*> keys) const {
    return std::any_of(keys.begin(), keys.end(), [this](const char* k) { return Has(k); });
  }
};

std::vector<Commit> Commits(const std::string& log) {
  static const std::regex line(R"(progress store: (commit \d+|saved ([^=\n]+)(=(-?\d+))?)\n)");
  std::vector<Commit> commits;
  for (std::sregex_iterator m(log.begin(), log.end(), line), end; m != end; ++m) {
    if ((*m)[2].length() == 0) {
      commits.emplace_back();
    } else if (!commits.empty()) {
      if ((*m)[4].matched)
        commits.back().ints[(*m)[2]] = std::stoll((*m)[4]);
      else
        commits.back().texts.push_back((*m)[2]);
    }
  }
  return commits;
}

/// The integers of the store after the first `n` commits, over `start`.
Values After(const Values& start, const std::vector<Commit>& commits, size_t n) {
  Values values = start;
  for (size_t i = 0; i < n && i < commits.size(); ++i)
    for (const auto& [key, value] : commits[i].ints) values[key] = value;
  return values;
}

/// The integers stored in `dataDir`, read as the game reads them at a start.
Values Stored(const std::filesystem::path& dataDir) {
  Values values;
  std::string message;
  auto store = SqliteStore::Open(dataDir / "progress.sqlite3", &message);
  if (!store) return values;
  for (const auto& [key, value] : store->All())
    if (const int* number = std::get_if<int>(&value)) values[key] = *number;
  return values;
}

/// Runs `job(i)` for i in [0, count) on a few threads.
void ForEachParallel(size_t count, const std::function<void(size_t)>& job) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < kWorkers; ++w)
    workers.emplace_back([&] {
      for (size_t i = next++; i < count; i = next++) job(i);
    });
  for (std::thread& t : workers) t.join();
}

std::string Show(const Values& values) {
  std::string text;
  for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + " ";
  return text;
}

// --- The run that is killed ------------------------------------------------------------------

/// One scenario: how its store starts, and how it is played (the same every time).
struct Scenario {
  std::map<std::string, int> ints;
  std::map<std::string, std::string> texts;
  bool signInDue = false;
  std::string script;  ///< events; empty: the pilot plays
  uint64_t frames = 0;
  uint64_t seed = 1;
  bool doubles = false;  ///< the pilot watches the double's advert at its victory

  /// The store as the scenario starts.
  void Prepare(GameLaunch& game) const {
    game.Store(ints).StoreTexts(texts);
    if (signInDue)
      game.SignInDue();
    else
      GameLaunch::TakeSignInAhead(game.DataDir());
  }
  /// Plays on whatever the store holds; killed right after commit `killAfter` if given.
  GameRun Play(GameLaunch& game, std::optional<size_t> killAfter, uint64_t frameCount) const {
    game.Env("UPSHOT_PILOT_UPGRADES", "1");
    game.Env("UPSHOT_PILOT_DOUBLE", doubles ? "1" : "0");
    game.Env("UPSHOT_STORE_KILL_AFTER_COMMIT", killAfter ? std::to_string(*killAfter) : "0");
    std::vector<std::string> args = {"--verbose", "--now", kNow};
    if (script.empty())
      args.push_back("--autoplay");
    else
      game.Script(script);
    return game.Run(frameCount, seed, args);
  }
};

/// The run plays to the end once; then, for every commit n of it, a launch of its own is
/// killed right after commit n. Its store must hold exactly what the first n commits wrote:
/// every outcome whole or not at all. `restart` then checks a start on that store.
void SweepKills(const Scenario& scenario,
                const std::function<void(const std::vector<Commit>&)>& checkOutcomes,
                const std::function<void(const Values& killed, GameLaunch&)>& restart) {
  GameLaunch reference;
  scenario.Prepare(reference);
  const GameRun whole = scenario.Play(reference, std::nullopt, scenario.frames);
  ASSERT_EQ(whole.exitCode, 0) << whole.errors;
  const std::vector<Commit> commits = Commits(whole.errors);
  ASSERT_GE(commits.size(), 8u) << "the run must commit for the kills to mean anything";
  checkOutcomes(commits);
  if (::testing::Test::HasFailure()) return;

  GameLaunch fresh;
  scenario.Prepare(fresh);
  const Values start = Stored(fresh.DataDir());
  std::vector<std::string> faults(commits.size());
  ForEachParallel(commits.size(), [&](size_t i) {
    const size_t n = i + 1;
    GameLaunch game;
    scenario.Prepare(game);
    const GameRun killed = scenario.Play(game, n, scenario.frames);
    const Values expected = After(start, commits, n);
    const Values stored = Stored(game.DataDir());
    // Killed: no exit of its own (the shell reports the signal as 128 + 9).
    if (killed.exitCode != -1 && killed.exitCode != 137) faults[i] += "not killed; ";
    for (const auto& [key, value] : expected)
      if (!stored.count(key) || stored.at(key) != value)
        faults[i] += key + " is " + (stored.count(key) ? std::to_string(stored.at(key)) : "absent") +
                     ", not " + std::to_string(value) + "; ";
    if (faults[i].empty()) {
      game.Env("UPSHOT_STORE_KILL_AFTER_COMMIT", "0");
      restart(stored, game);
    }
    if (!faults[i].empty()) faults[i] = "after commit " + std::to_string(n) + ": " + faults[i];
  });
  for (const std::string& fault : faults) EXPECT_EQ(fault, "");
}

// Level 9, the boss of level 10 and its box, the day's sign-in and upgrades, played by the
// pilot; every commit killed once.
TEST(OutcomeKills, AKillAfterAnyCommitOfLevelsTheBossItsBoxTheSignInAndUpgradesLosesOrRepaysNothing) {
  Scenario scenario;
  scenario.ints = {{"MapLevel", 9}, {"TotalCoin", 300}};
  scenario.signInDue = true;
  scenario.frames = 6200;  // the pilot has won the boss and claimed the box by then
  scenario.seed = 1;
  auto outcomes = [](const std::vector<Commit>& commits) {
    bool wonLevel = false, wonBoss = false, claimedBox = false, signedIn = false, upgraded = false;
    for (const Commit& c : commits) {
      // Every outcome carries all of its parts in its one commit.
      if (c.Has("MapLevel")) {
        EXPECT_TRUE(c.Has("TotalCoin")) << "a won level without its coins";
        wonLevel = true;
        wonBoss = wonBoss || c.ints.count("BossBoxLevel");
      }
      if (c.HasAny({"Jump", "Bullet", "Health"})) {
        EXPECT_TRUE(c.Has("TotalCoin")) << "an upgrade without its price";
        upgraded = true;
      }
      if (c.HasAny({"SignNum", "LastTime"})) {
        EXPECT_TRUE(c.Has("SignNum") && c.Has("LastTime") && c.Has("TotalCoin")) << "a sign-in in parts";
        signedIn = true;
      }
      if (c.ints.count("Skin1") && c.ints.at("Skin1") == 1) {
        EXPECT_EQ(c.ints.count("BossBoxLevel") ? c.ints.at("BossBoxLevel") : -1, 0)
            << "a prize with its box still owed";
        claimedBox = true;
      }
    }
    EXPECT_TRUE(wonLevel && wonBoss && claimedBox && signedIn && upgraded)
        << wonLevel << wonBoss << claimedBox << signedIn << upgraded
        << ": the run must hold every kind of outcome";
  };
  auto restart = [&](const Values& killed, GameLaunch& game) {
    const GameRun again = scenario.Play(game, std::nullopt, 1500);
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    const Values after = Stored(game.DataDir());
    const std::vector<Commit> commits = Commits(again.errors);
    const long long level = killed.count("MapLevel") ? killed.at("MapLevel") : 1;
    for (const Commit& c : commits) {
      // A level stored as won is not won again, the boss not fought again.
      if (c.ints.count("MapLevel")) {
        EXPECT_GT(c.ints.at("MapLevel"), level) << Show(killed);
      }
      EXPECT_FALSE(c.ints.count("BossBoxLevel") && c.ints.at("BossBoxLevel") != 0) << Show(killed);
      // The prize is paid once: not again when it was, and once when the box was still owed.
      if (c.ints.count("Skin1") && c.ints.at("Skin1") == 1) {
        EXPECT_NE(killed.count("Skin1") ? killed.at("Skin1") : 0, 1) << Show(killed);
      }
    }
    EXPECT_EQ(after.count("SignNum") ? after.at("SignNum") : 0, 1)
        << "one sign-in on one day; " << Show(killed);
    if (killed.count("BossBoxLevel") && killed.at("BossBoxLevel") == 10) {
      EXPECT_EQ(after.count("BossBoxLevel") ? after.at("BossBoxLevel") : -1, 0)
          << "the owed box opened again";
      EXPECT_EQ(after.count("Skin1") ? after.at("Skin1") : 0, 1) << "and its prize claimed";
    }
  };
  SweepKills(scenario, outcomes, restart);
}

// Items bought in the store, a skin and a ball: each price taken with its item or not at all.
TEST(OutcomeKills, AKillAfterAnyCommitOfPurchasesTakesNoPriceWithoutItsItem) {
  Scenario scenario;
  scenario.ints = {{"TotalCoin", 2500}};
  scenario.texts = {{"LastTime", kToday}};
  auto item = [](std::string_view list, std::string_view key) {
    return std::string(list) + "/" + std::string(key) + "/" + std::string(names::kItemBuy);
  };
  const std::vector<std::string> taps = {
      std::string(names::kStoreButton), item(names::kStoreSkinList, "Skin1"),
      item(names::kStoreSkinList, "Skin2"), std::string(names::kStoreBallTab),
      item(names::kStoreBallList, "Ball1")};
  for (size_t i = 0; i < taps.size(); ++i)
    scenario.script += (i ? "," : "") + std::string(R"({"frame": )") + std::to_string(20 + 10 * i) +
                       R"(, "tap": ")" + taps[i] + R"("})";
  scenario.frames = 120;
  auto outcomes = [](const std::vector<Commit>& commits) {
    int bought = 0;
    for (const Commit& c : commits)
      for (const char* key : {"Skin1", "Skin2", "Ball1"})
        if (c.ints.count(key)) {
          EXPECT_TRUE(c.Has("TotalCoin")) << key << " without its price";
          ++bought;
        }
    EXPECT_EQ(bought, 3);
  };
  auto restart = [&](const Values& killed, GameLaunch& game) {
    // Started again, nothing is bought a second time and the coins are what the store says.
    game.Script("");
    const GameRun again = game.Run(20, 1, {"--now", kNow});
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_EQ(again.dump["totalCoin"], killed.at("TotalCoin"));
  };
  SweepKills(scenario, outcomes, restart);
}

// Level 1 won and its coins doubled by the advert: the extra coins are owed from the ask and
// paid with the mark cleared in one commit; killed anywhere, a start pays nothing again.
TEST(OutcomeKills, AKillAfterAnyCommitOfTheDoublePaysItOnceOrNotAtAll) {
  Scenario scenario;
  scenario.ints = {{"MapLevel", 1}, {"FirstRunGuide", 1}};
  scenario.frames = 1500;  // the victory, its advert and the next level's start
  scenario.doubles = true;
  auto outcomes = [](const std::vector<Commit>& commits) {
    long long owed = 0;
    bool paid = false;
    for (const Commit& c : commits) {
      if (!c.ints.count("DoubleOwed")) continue;
      if (c.ints.at("DoubleOwed") > 0) {
        owed = c.ints.at("DoubleOwed");
        EXPECT_FALSE(c.Has("TotalCoin")) << "asking pays nothing";
      } else {
        EXPECT_TRUE(c.Has("TotalCoin")) << "the mark cleared without its coins";
        EXPECT_GT(owed, 0) << "paid before it was asked for";
        paid = true;
      }
    }
    EXPECT_TRUE(paid) << "the run must double its coins";
  };
  auto restart = [&](const Values& killed, GameLaunch& game) {
    Scenario again = scenario;
    again.doubles = false;
    const GameRun run = again.Play(game, std::nullopt, 600);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const Commit& c : Commits(run.errors))
      EXPECT_FALSE(c.Has("DoubleOwed")) << "an owed double is paid only by its advert; " << Show(killed);
    const Values after = Stored(game.DataDir());
    EXPECT_LE(after.count("TotalCoin") ? after.at("TotalCoin") : 0,
              killed.count("TotalCoin") ? killed.at("TotalCoin") : 0)
        << "nothing credited before the next level is won; " << Show(killed);
  };
  SweepKills(scenario, outcomes, restart);
}

// --- Quits at every frame --------------------------------------------------------------------

/// The first frame count (from the start screen) at which `done` holds of the store a run
/// leaves when it quits there, found by halving [low, high].
uint64_t FirstFrame(const std::function<GameRun(uint64_t)>& run,
                    const std::function<bool(const GameRun&)>& done, uint64_t low, uint64_t high) {
  while (low < high) {
    const uint64_t mid = (low + high) / 2;
    if (done(run(mid)))
      high = mid;
    else
      low = mid + 1;
  }
  return low;
}

/// An integer of a run's stored progress; `fallback` when absent, or when the run left no dump.
int Int(const GameRun& run, const char* key, int fallback) {
  if (!run.dump.is_object() || !run.dump.contains("store") || !run.dump["store"].is_object()) return fallback;
  return run.dump["store"].value(key, fallback);
}

// A quit at each frame from the level's win to the next level: the level and the run's coins
// are stored together, so after a start they always agree.
TEST(OutcomeQuits, AQuitAtEveryFrameOfAVictorySettlementKeepsLevelAndCoinsTogether) {
  auto run = [](uint64_t frames) {
    GameLaunch game;
    game.Store({{"MapLevel", 3}});
    return game.Run(frames, 6, {"--autoplay", "--now", kNow});
  };
  auto won = [](const GameRun& r) { return Int(r, "MapLevel", 1) > 3; };
  const uint64_t win = FirstFrame(run, won, 0, 5000);
  ASSERT_LT(win, 5000u) << "the pilot must win level 3";
  const int coins = Int(run(win), "TotalCoin", 0);
  ASSERT_GT(coins, 0);
  // Until the next level is laid out: the fly-out, the box bar, the window, the count, the
  // pilot's press and the cover (about five seconds).
  constexpr uint64_t kSettlement = 300;
  std::vector<std::string> faults(kSettlement + 2);
  ForEachParallel(faults.size(), [&](size_t i) {
    const uint64_t frame = win - 2 + i;
    const GameRun quit = run(frame);
    const int level = Int(quit, "MapLevel", 1);
    const int total = Int(quit, "TotalCoin", 0);
    const bool before = level == 3 && total == 0;
    const bool after = level == 4 && total == coins;
    if (quit.exitCode != 0 || !(before || after) || (frame >= win) != after)
      faults[i] = "quit at " + std::to_string(frame) + ": level " + std::to_string(level) + ", coins " +
                  std::to_string(total) + " (exit " + std::to_string(quit.exitCode) + ")";
  });
  for (const std::string& fault : faults) EXPECT_EQ(fault, "");
}

// A quit during the box: the boss's win is kept whatever happens, the box is owed until its
// claim pays the prize, and a box still owed opens again at the next start.
TEST(OutcomeQuits, AQuitAtEveryFrameOfTheBoxNeitherRefightsTheBossNorPaysTwice) {
  auto run = [](uint64_t frames) {
    GameLaunch game;
    game.Store({{"MapLevel", 10}});
    return game.Run(frames, 6, {"--scene", "Boss", "--autoplay", "--now", kNow});
  };
  auto won = [](const GameRun& r) { return Int(r, "MapLevel", 1) > 10; };
  auto claimed = [](const GameRun& r) { return Int(r, "Skin1", 0) == 1; };
  const uint64_t win = FirstFrame(run, won, 0, 4000);
  ASSERT_LT(win, 4000u) << "the pilot must beat the boss";
  const uint64_t claim = FirstFrame(run, claimed, win, win + 1200);
  ASSERT_LT(claim, win + 1200) << "the pilot must claim the box";
  // Every frame of the fly-out, the box's pop-in and reveal, and around the claim; every few
  // frames while the prize waits for its advert, so that the fights stay within a minute or two.
  std::vector<uint64_t> frames;
  for (uint64_t f = win - 1; f <= claim + 2; ++f)
    if (f < win + 60 || f + 15 > claim || (f - win) % 4 == 0) frames.push_back(f);
  std::vector<std::string> faults(frames.size());
  std::atomic<int> reopened{0};
  ForEachParallel(frames.size(), [&](size_t i) {
    const uint64_t frame = frames[i];
    GameLaunch game;
    game.Store({{"MapLevel", 10}});
    const GameRun quit = game.Run(frame, 6, {"--scene", "Boss", "--autoplay", "--now", kNow});
    const int level = Int(quit, "MapLevel", 1), owed = Int(quit, "BossBoxLevel", 0);
    const int skin = Int(quit, "Skin1", -1);
    const bool fought = level == 10 && owed == 0 && skin != 1;
    const bool inBox = level == 11 && owed == 10 && skin != 1;
    const bool paid = level == 11 && owed == 0 && skin == 1;
    if (quit.exitCode != 0 || !(fought || inBox || paid)) {
      faults[i] = "quit at " + std::to_string(frame) + ": " + quit.dump.dump() + " " + quit.errors;
      return;
    }
    // Now and then, the start after the quit: the box opens again over the start screen.
    if (!inBox || i % 6 != 0) return;
    const GameRun next = game.Run(1, 1, {"--now", kNow});
    if (!next.dump.is_object() || !next.dump["panels"].value("UIOpenBoxPanel", false))
      faults[i] = "quit at " + std::to_string(frame) + ": the owed box is not there at the next start";
    ++reopened;
  });
  for (const std::string& fault : faults) EXPECT_EQ(fault, "");
  EXPECT_GT(reopened.load(), 0);
}

}  // namespace
}  // namespace upshot::e2e
