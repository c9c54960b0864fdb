#pragma once
// Every key of the player's store, in one place, so that a reader and a writer can never spell
// one differently. Keys are the exact texts the store holds: changing one loses players' data.

#include <string>
#include <string_view>

namespace upshot::StoreKey {

inline constexpr std::string_view MapLevel = "MapLevel";          ///< int, default 1
inline constexpr std::string_view TotalCoin = "TotalCoin";        ///< int, default 0
inline constexpr std::string_view Jump = "Jump";                  ///< int upgrade level, default 1
inline constexpr std::string_view Bullet = "Bullet";              ///< int upgrade level, default 1
inline constexpr std::string_view Health = "Health";              ///< int upgrade level, default 1
inline constexpr std::string_view NowSkin = "NowSkin";            ///< int skin position, default 0
inline constexpr std::string_view NowBall = "NowBall";            ///< int ball position, default 0
inline constexpr std::string_view Voice = "Voice";                ///< int 0/1 music on, default 1
inline constexpr std::string_view Audio = "Audio";                ///< int 0/1 sounds on, default 1
inline constexpr std::string_view Shock = "Shock";                ///< int 0/1 vibration on, default 1
inline constexpr std::string_view Language = "Language";          ///< int LanguageType, read if present
inline constexpr std::string_view LanguageType = "LanguageType";  ///< text language name, read if present
inline constexpr std::string_view LastTime = "LastTime";          ///< text stored date, default 01/01/2021
inline constexpr std::string_view SignNum = "SignNum";            ///< int sign-in claims, default 0
inline constexpr std::string_view BoxCount = "BoxCount";          ///< int ball boxes given, default 0
inline constexpr std::string_view TaskList = "TaskList";          ///< base of the daily int-array key
/// text stored date: the newest day that daily keys were written for; the trusted clock's
/// date never goes back before it. Absent until this store's dates were read at a start.
inline constexpr std::string_view LatestDay = "LatestDay";
/// int: the boss level whose reward box is still owed (stored with the boss's win, cleared with
/// the box's claim or skip); 0 or absent when none is. The box opens again at the next start.
inline constexpr std::string_view BossBoxLevel = "BossBoxLevel";
/// int: the coins of a sign-in coin box opened but not yet claimed (stored with the day's
/// claim, cleared with the box's); 0 or absent when none is. Shown again at the next start.
inline constexpr std::string_view SignInBoxCoin = "SignInBoxCoin";
/// int: the extra coins the victory's double pays when its advert's reward arrives (stored when
/// the advert is asked for, cleared with the payment in one commit); 0 or absent when none is.
/// The reward pays it whatever scene is loaded by then; a later ask writes it anew.
inline constexpr std::string_view DoubleOwed = "DoubleOwed";
inline constexpr std::string_view FirstRunGuide =
    "FirstRunGuide";  ///< int 0/1 the first-run guide was done or skipped, default 0
/// Base of the day key counting today's paid views of the coins-for-advert offer (int, default 0).
inline constexpr std::string_view AdCoinViews = "AdCoinViews";

// Today's climb. Each day's results are day keys (the base followed by the stored date).
inline constexpr std::string_view DailyTime = "DailyTime";        ///< base: int best finish, centiseconds
inline constexpr std::string_view DailyHeight = "DailyHeight";    ///< base: int best height of a defeat
inline constexpr std::string_view DailyStreak = "DailyStreak";    ///< int days played in a row, default 0
inline constexpr std::string_view DailyLastDay = "DailyLastDay";  ///< text stored date last played
/// text stored date: the last day whose first finish was paid; no day up to it pays again.
inline constexpr std::string_view DailyRewardDay = "DailyRewardDay";
/// base: text, the best finish's ghost of a day's climb (base64); emptied a week later.
inline constexpr std::string_view DailyGhost = "DailyGhost";

// Ghosts: the best finish of each level, drawn on a later attempt.
inline constexpr std::string_view Ghost = "Ghost";    ///< base: text ghost of a level number (base64)
inline constexpr std::string_view Ghosts = "Ghosts";  ///< int 0/1 ghosts drawn, default 1

// The desktop window as the player left it (written when the game closes its window).
inline constexpr std::string_view WindowWidth = "WindowWidth";    ///< int screen points, default 540
inline constexpr std::string_view WindowHeight = "WindowHeight";  ///< int screen points, default 960
inline constexpr std::string_view WindowX = "WindowX";  ///< int desktop position, centred when absent
inline constexpr std::string_view WindowY = "WindowY";  ///< int desktop position, centred when absent
inline constexpr std::string_view WindowFullscreen = "WindowFullscreen";  ///< int 0/1, default 0

// The daily tasks; each is the base of a day key holding that day's progress.
inline constexpr std::string_view LoginTask = "LoginTask";
inline constexpr std::string_view GoldTask = "GoldTask";
inline constexpr std::string_view BoxTask = "BoxTask";
inline constexpr std::string_view BossTask = "BossTask";
inline constexpr std::string_view WatchTask = "WatchTask";

/// A key that lasts one day: `base` followed directly by the stored date ("GoldTask12/18/2023").
inline std::string DayKey(std::string_view base, std::string_view dateText) {
  std::string key;
  key.reserve(base.size() + dateText.size());
  key.append(base).append(dateText);
  return key;
}

/// A store item's unlock key: its object's base name followed by its position among its
/// siblings in decimal ("Ball3", "Skin0").
inline std::string ItemKey(std::string_view baseName, int position) {
  std::string key(baseName);
  key += std::to_string(position);
  return key;
}

}  // namespace upshot::StoreKey
