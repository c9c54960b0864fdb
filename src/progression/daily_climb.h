#pragma once
// Today's climb: one ordinary level laid out from a seed of the trusted date alone, so every
// player on every device meets the same rows that day; short on Monday, long on Sunday. Its
// results live in the store under keys of their own (never MapLevel, the chapter map or the
// box): the day's best, the streak of days played, and the first finish's reward, paid once.

#include "foundation/prefs.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace upshot {

struct DailyClimbTuning {
  int mondayRows = 11;      ///< the shortest climb, as long as level 1
  int rowsPerDay = 3;       ///< each later weekday adds this many rows (Sunday 29)
  int mondayTemplates = 5;  ///< Monday meets the first five kinds, as levels 1 to 5 do
  int templatesPerDay = 1;  ///< one more kind each day
  int firstFinishCoins = 200;
};

class DailyClimb {
 public:
  DailyClimb() = delete;

  /// The layout of a day's climb: how many rows, and how many of the obstacle templates (from
  /// the front of the generator's ordered list) its rows may draw.
  struct Shape {
    int rows = 0;
    int templates = 0;
  };

  using Tuning = DailyClimbTuning;
  static constexpr Tuning kTuning{};

  /// The seed of `day`'s layout: the date's digits mixed, so neighbouring days lay out unlike
  /// levels. Depends on nothing but the date.
  static uint64_t SeedFor(std::chrono::sys_days day);
  /// The rows and mix of `day`'s climb by its weekday; `templates` is capped at `available`.
  static Shape ShapeFor(std::chrono::sys_days day, int available);

  /// One attempt's result. A finish is scored by its time (lower is better) and beats every
  /// defeat; a defeat by the height reached (higher is better).
  struct Attempt {
    bool finished = false;
    int centiseconds = 0;  ///< time to the finish, for a finish
    int height = 0;        ///< whole world units climbed, for a defeat
  };
  /// What the store holds for one day; nullopt for a day not played.
  static std::optional<Attempt> Best(std::chrono::sys_days day);
  /// Days played in a row, ending at the last day played (0 before the first).
  static int Streak();
  /// The streak as it stands on `today`: broken (0) once a whole day has passed unplayed.
  static int StreakOn(std::chrono::sys_days today);
  /// Whether `day`'s first-finish reward is still to be paid: never for a day at or before
  /// the last one that paid, so a clock set back cannot open an earlier day's reward again.
  static bool RewardOpen(std::chrono::sys_days day);

  /// What Settle did.
  struct Outcome {
    bool newBest = false;
    std::optional<Attempt> previousBest;
    int streak = 0;
    int rewardCoins = 0;  ///< the first finish's bonus, 0 for a repeat or a defeat
  };
  /// Keeps `attempt` for `day`: the best, the streak, the reward (with `coins` caught in the
  /// run) and the writes of `with` (the run's ghost), all in one store commit. A day before the
  /// last one played only keeps its best.
  static Outcome Settle(std::chrono::sys_days day, const Attempt& attempt, int coins,
                        const PrefsBatch& with = PrefsBatch());
  /// The store key of `day`'s best ghost.
  static std::string GhostKey(std::chrono::sys_days day);
  /// Empties, in `writes`, the ghosts of the days from a month to a week before `today`: a
  /// day's ghost is raced only while its day is in the calendar. (The store deletes nothing.)
  static void PruneGhosts(std::chrono::sys_days today, PrefsBatch& writes);

  /// The last seven days' results, oldest first, ending with `today`.
  static std::array<std::optional<Attempt>, 7> LastWeek(std::chrono::sys_days today);

  /// Today by the trusted clock.
  static std::chrono::sys_days Today();
};

}  // namespace upshot
