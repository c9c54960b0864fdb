#pragma once
// Today's climb as the run sees it: whether the run in play is the climb, whose magma pace it
// takes, and who settles its finish. The climb's flow (progression/daily_flow) sets them; the
// run only asks, so that a climb's finish never raises MapLevel nor opens the chapter's
// settlement or the box.

#include <functional>

namespace upshot {

struct DailyRun {
  DailyRun() = delete;
  /// The run in play (and its retries) is today's climb.
  static inline bool active = false;
  /// The level whose magma pace the climb takes: the same for every player that day.
  static inline int paceLevel = 1;
  /// Settles a finish in place of the level's victory commit, with the coins caught, and
  /// opens the climb's results.
  static inline std::function<void(int coins)> onFinish;
};

}  // namespace upshot
