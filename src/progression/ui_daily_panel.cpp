/*
 * Fills the daily card from one DailyCard and opens or closes its window. Show writes the labels,
 * then the row of day cells, and calls Active last, so the window is filled before it appears.
 * Attempts pass through ShowResult, which picks a time, a height or a fallback text. The card is
 * reused, so optional parts are switched both on and off each time.
 */
#include "progression/ui_daily_panel.h"

#include "platform/core/scene_object.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "screens/panel_window.h"

#include <fmt/format.h>

namespace upshot {

std::string UIDailyPanel::Seconds(int centiseconds) {
  const int c = std::max(centiseconds, 0);
  // The fraction is padded to two digits: 4105 gives "41.05", not "41.5". Negative input reads as
  // "0.00".
  return fmt::format("{}.{:02}", c / 100, c % 100);
}

std::string UIDailyPanel::Tenths(int centiseconds) {
  const int c = std::max(centiseconds, 0);
  // Cuts rather than rounds: 4129 leaves 29, and 29 / 10 is 2, so "41.2".
  return fmt::format("{}.{}", c / 100, c % 100 / 10);
}

void UIDailyPanel::ShowResult(UiLabel& label, const std::optional<DailyClimb::Attempt>& attempt,
                              const char* timeKey, const char* heightKey, const char* noneKey) {
  if (!attempt)
    LocalizedText::Show(label, noneKey);
  else if (attempt->finished)
    LocalizedText::Show(label, timeKey, Seconds(attempt->centiseconds));
  else
    LocalizedText::Show(label, heightKey, std::to_string(attempt->height));
}

void UIDailyPanel::Show(const DailyCard& card) {
  // Without an attempt the text needs the row count, which ShowResult cannot pass on, so that case
  // is handled here.
  if (UiLabel* l = attemptText.Get()) {
    if (card.attempt)
      ShowResult(*l, card.attempt, "daily.this_time", "daily.this_height", "daily.rows");
    else
      LocalizedText::Show(*l, "daily.rows", std::to_string(card.rows));
  }
  if (UiLabel* l = bestText.Get())
    ShowResult(*l, card.best, "daily.best_time", "daily.best_height", "daily.no_best");
  if (SceneObject* n = newBest.Get()) n->SetActive(card.attempt && card.newBest);
  if (UiLabel* l = streakText.Get()) LocalizedText::Show(*l, "daily.streak", std::to_string(card.streak));
  if (UiLabel* l = rewardText.Get()) {
    l->Owner().SetActive(card.rewardCoins > 0);
    if (card.rewardCoins > 0) LocalizedText::Show(*l, "daily.reward", std::to_string(card.rewardCoins));
  }
  if (UiLabel* l = rivalText.Get()) {
    // Zero counts as a time; only a negative value hides the label.
    l->Owner().SetActive(card.rivalCentiseconds >= 0);
    if (card.rivalCentiseconds >= 0) LocalizedText::Show(*l, "daily.rival", Seconds(card.rivalCentiseconds));
  }
  if (UiLabel* l = climbText.Get()) LocalizedText::Show(*l, card.attempt ? "daily.retry" : "daily.climb");
  // Bounded by both lists, so a scene with fewer cells than the week has entries is not overrun.
  for (size_t i = 0; i < days.size() && i < card.week.size(); ++i) {
    const Day& d = days[i];
    const std::optional<DailyClimb::Attempt>& result = card.week[i];
    // Entry 6 is today and entry 0 six days earlier. Subtracting whole days crosses month ends
    // correctly: with today 2 March in a common year, entry 0 shows 24.
    const auto date = std::chrono::year_month_day(card.today - std::chrono::days(6 - static_cast<int>(i)));
    if (UiLabel* l = d.date.Get()) {
      LocalizedText::ShowPlain(*l, std::to_string(static_cast<unsigned>(date.day())));
      l->color = i + 1 == days.size() ? tuning.today : Color::White();
    }
    if (UiImage* p = d.plate.Get())
      p->color = !result ? tuning.idle : result->finished ? tuning.played : tuning.climbed;
    if (UiLabel* l = d.result.Get()) {
      // The empty text clears a result left from an earlier Show.
      if (!result)
        LocalizedText::ShowPlain(*l, "");
      else if (result->finished)
        LocalizedText::Show(*l, "daily.day_time", Tenths(result->centiseconds));
      else
        LocalizedText::Show(*l, "daily.day_height", std::to_string(result->height));
    }
  }
  Active();
}

void UIDailyPanel::Active() {
  isOpen_ = true;
  PanelWindow::Show(Owner(), win.Get(), WindowStyle::Pop());
}

void UIDailyPanel::UnActive() {
  // Cleared before hiding, so IsOpen turns false at once, whatever the window still does on its
  // way out.
  isOpen_ = false;
  PanelWindow::Hide(Owner(), win.Get(), WindowStyle::Pop());
}

}  // namespace upshot
