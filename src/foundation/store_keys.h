#pragma once
// Every key of the player's store, in one place, so that a reader and a writer can never spell
// one differently. Keys are the exact texts the store holds: changing one loses players' data.
// A key that a reader may find absent carries the value it then reads as (Prefs::Get), so that
// no two readers can disagree on it.

#include <array>
#include <string>
#include <string_view>

namespace upshot {

/// An integer key and what it reads as while absent. Converts to its name, for the store's
/// plain calls and the day keys built on it.
struct IntKey {
  std::string_view name;
  int fallback = 0;
  constexpr operator std::string_view() const { return name; }  // NOLINT: a key is its name
};

/// A text key and what it reads as while absent.
struct TextKey {
  std::string_view name;
  std::string_view fallback;
  constexpr operator std::string_view() const { return name; }  // NOLINT: a key is its name
};

}  // namespace upshot

namespace upshot::StoreKey {

inline constexpr IntKey MapLevel{"MapLevel", 1};
inline constexpr IntKey TotalCoin{"TotalCoin", 0};
inline constexpr IntKey Jump{"Jump", 1};                          ///< upgrade level
inline constexpr IntKey Bullet{"Bullet", 1};                      ///< upgrade level
inline constexpr IntKey Health{"Health", 1};                      ///< upgrade level
inline constexpr IntKey NowSkin{"NowSkin", 0};                    ///< the selected skin's number (StoreItem)
inline constexpr IntKey NowBall{"NowBall", 0};                    ///< the selected ball's number (StoreItem)
inline constexpr IntKey Voice{"Voice", 1};                        ///< 0/1 music on
inline constexpr IntKey Audio{"Audio", 1};                        ///< 0/1 sounds on
inline constexpr IntKey Shock{"Shock", 1};                        ///< 0/1 vibration on
inline constexpr std::string_view Language = "Language";          ///< int LanguageType, read if present
inline constexpr std::string_view LanguageType = "LanguageType";  ///< text language name, read if present
inline constexpr TextKey LastTime{"LastTime", "01/01/2021"};      ///< stored date
inline constexpr IntKey SignNum{"SignNum", 0};                    ///< sign-in claims
inline constexpr IntKey BoxCount{"BoxCount", 0};                  ///< ball boxes given
inline constexpr std::string_view TaskList = "TaskList";          ///< base of the daily int-array key
/// text stored date: the newest day that daily keys were written for; the trusted clock's
/// date never goes back before it. Absent until this store's dates were read at a start.
inline constexpr std::string_view LatestDay = "LatestDay";
/// int: the boss level whose reward box is still owed (stored with the boss's win, cleared with
/// the box's claim or skip); 0 or absent when none is. The box opens again at the next start.
inline constexpr IntKey BossBoxLevel{"BossBoxLevel", 0};
/// int: the coins of a sign-in coin box opened but not yet claimed (stored with the day's
/// claim, cleared with the box's); 0 or absent when none is. Shown again at the next start.
inline constexpr IntKey SignInBoxCoin{"SignInBoxCoin", 0};
/// int: the extra coins the victory's double pays when its advert's reward arrives (stored when
/// the advert is asked for, cleared with the payment in one commit); 0 or absent when none is.
/// The reward pays it whatever scene is loaded by then; a later ask writes it anew.
inline constexpr IntKey DoubleOwed{"DoubleOwed", 0};
inline constexpr IntKey FirstRunGuide{"FirstRunGuide", 0};  ///< 0/1 the first-run guide was done or skipped
/// Base of the day key counting today's paid views of the coins-for-advert offer (int, default 0).
inline constexpr std::string_view AdCoinViews = "AdCoinViews";

// Today's climb. Each day's results are day keys (the base followed by the stored date).
inline constexpr std::string_view DailyTime = "DailyTime";        ///< base: int best finish, centiseconds
inline constexpr std::string_view DailyHeight = "DailyHeight";    ///< base: int best height of a defeat
inline constexpr IntKey DailyStreak{"DailyStreak", 0};            ///< days played in a row
inline constexpr std::string_view DailyLastDay = "DailyLastDay";  ///< text stored date last played
/// text stored date: the last day whose first finish was paid; no day up to it pays again.
inline constexpr std::string_view DailyRewardDay = "DailyRewardDay";
/// base: text, the best finish's ghost of a day's climb (base64); emptied a week later.
inline constexpr std::string_view DailyGhost = "DailyGhost";

// Ghosts: the best finish of each level, drawn on a later attempt.
inline constexpr std::string_view Ghost = "Ghost";    ///< base: text ghost of a level number (base64)
inline constexpr IntKey Ghosts{"Ghosts", 1};  ///< 0/1 ghosts drawn

// The desktop window as the player left it (written when the game closes its window).
// Read with the command line's size as their default (--window, else 540 x 960).
inline constexpr std::string_view WindowWidth = "WindowWidth";    ///< int screen points
inline constexpr std::string_view WindowHeight = "WindowHeight";  ///< int screen points
inline constexpr std::string_view WindowX = "WindowX";  ///< int desktop position, centred when absent
inline constexpr std::string_view WindowY = "WindowY";  ///< int desktop position, centred when absent
inline constexpr IntKey WindowFullscreen{"WindowFullscreen", 0};  ///< 0/1 (or --fullscreen)

// The daily tasks; each is the base of a day key holding that day's progress.
inline constexpr std::string_view LoginTask = "LoginTask";
inline constexpr std::string_view GoldTask = "GoldTask";
inline constexpr std::string_view BoxTask = "BoxTask";
inline constexpr std::string_view BossTask = "BossTask";
inline constexpr std::string_view WatchTask = "WatchTask";
/// The daily tasks in the order of the day's "TaskList" array: a task's place here is its place
/// there, whatever order the task panel shows them in.
inline constexpr std::array<std::string_view, 5> kDailyTasks{LoginTask, GoldTask, BoxTask, BossTask,
                                                             WatchTask};
/// A task's place in kDailyTasks; -1 for a name that is no daily task.
inline constexpr int DailyTaskSlot(std::string_view name) {
  for (size_t i = 0; i < kDailyTasks.size(); ++i)
    if (kDailyTasks[i] == name) return static_cast<int>(i);
  return -1;
}

/// A key that lasts one day: `base` followed directly by the stored date ("GoldTask12/18/2023").
inline std::string DayKey(std::string_view base, std::string_view dateText) {
  std::string key;
  key.reserve(base.size() + dateText.size());
  key.append(base).append(dateText);
  return key;
}

}  // namespace upshot::StoreKey
