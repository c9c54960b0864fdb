#pragma once
// Today's climb's card: opened from the start screen before a climb and after each finish. It
// shows this attempt against the day's best, the streak of days played, the first finish's
// reward, a friend's ghost's time, the last seven days and the ways on (climb or retry, home).

#include "platform/core/ref.h"
#include "progression/daily_climb.h"
#include "foundation/base_panel.h"

#include <array>
#include <chrono>
#include <optional>
#include <vector>

namespace upshot {

class LocalizedText;
class UiImage;
class UiLabel;

/// What the card shows.
struct DailyCard {
  std::chrono::sys_days today{};
  int rows = 0;                                ///< today's climb's length
  std::optional<DailyClimb::Attempt> attempt;  ///< the attempt just made; none on the way in
  std::optional<DailyClimb::Attempt> best;     ///< today's best, this attempt counted
  bool newBest = false;
  int streak = 0;
  int rewardCoins = 0;                                     ///< the first finish's bonus just paid
  int rivalCentiseconds = -1;                              ///< a friend's ghost for today: its time
  std::array<std::optional<DailyClimb::Attempt>, 7> week;  ///< oldest first, ending today
};

class UIDailyPanel : public BasePanel {
 public:
  // Configured in the scene.
  Ref<SceneObject> win;
  Ref<UiLabel> attemptText;  ///< this attempt, or today's length on the way in
  Ref<UiLabel> bestText;
  Ref<SceneObject> newBest;  ///< "New best!"
  Ref<UiLabel> streakText;
  Ref<UiLabel> rewardText;  ///< hidden without a reward
  Ref<UiLabel> rivalText;   ///< hidden without a friend's ghost
  Ref<UiLabel> climbText;   ///< "Climb!" on the way in, "Retry" after an attempt
  struct Day {
    Ref<UiImage> plate;
    Ref<UiLabel> date;    ///< the day of the month
    Ref<UiLabel> result;  ///< its best: a time, a height, or nothing
  };
  std::vector<Day> days;  ///< seven, oldest first

  struct Tuning {
    Color played = Color::Hex(0x1f8a78);   ///< a finished day's plate
    Color climbed = Color::Hex(0xa8641c);  ///< a day with only a defeat
    Color idle = Color::Hex(0x3a3566);     ///< a day not played
    Color today = Color::Hex(0xffe066);    ///< today's date
  } tuning;

  /// Fills the card with `card` and pops it in.
  void Show(const DailyCard& card);
  void Active() override;
  void UnActive() override;
  bool IsOpen() const override { return isOpen_ && Owner().ActiveInHierarchy(); }

  /// "41.23": a time in centiseconds as seconds with two decimals.
  static std::string Seconds(int centiseconds);
  /// "41.2": the same with one decimal, for the calendar's small cells.
  static std::string Tenths(int centiseconds);

 private:
  void ShowResult(UiLabel& label, const std::optional<DailyClimb::Attempt>& attempt, const char* timeKey,
                  const char* heightKey, const char* noneKey);
  bool isOpen_ = false;
};

}  // namespace upshot
