/*
 * Builds the daily climb from three pieces: the card, left hidden; the flow, on a scene object of
 * its own; and the button under the play button that opens the card. The card comes first, because
 * the flow is handed the finished panel and the start screen. Clicks then go from the buttons to
 * the flow, not to the panel. Each listener keeps a Ref to the flow and looks it up at the click,
 * so a click that finds no flow does nothing.
 */
#include "scenes/ui/daily_ui.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "progression/daily_flow.h"
#include "progression/ui_daily_panel.h"
#include "scenes/scene_builder.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/settle_window_ui.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "scenes/ui/ui_theme.h"
#include "screens/rtl_flip.h"
#include "screens/ui_begin_panel.h"

#include <string>

namespace upshot {
namespace {

namespace names = ui_names;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kWindowSize{860, 1240};
// Leaves 50 units free on each side of the 860-wide window.
constexpr float kLineWidth = 760;
constexpr int kDays = 7;
// Cells 100 wide at this step leave gaps of 8; seven of them span 6 * 108 + 100 = 748, inside the
// 780-wide row.
constexpr float kDayStep = 108;
constexpr Vec2 kDaySize{100, 140};

// An empty line of text, `y` units above the window's centre (below it when negative). The caller
// keeps the label so that its text can be set later.
UiLabel& Line(SceneObject& win, std::string name, float y, float height, const TextStyle& style) {
  return ui_layout::Styled(kit::UiNode(win, std::move(name), {kCentre, {0, y}, {kLineWidth, height}}), "",
                           style);
}

// Appends the cells in index order, so days[i] is the node "Day" + i. It doesn't clear the list
// first: a second call on the same panel would add seven more.
void BuildWeek(SceneObject& win, UIDailyPanel& panel, const UiTheme& theme) {
  SceneObject& week = kit::UiNode(win, names::LeafName(names::kDailyWeek), {kCentre, {0, -240}, {780, 160}});
  TextStyle date = theme.body;
  TextStyle result = theme.body;
  result.size = 28;
  for (int i = 0; i < kDays; ++i) {
    // Centres the row on its parent: (7 - 1) / 2 = 3, so day 0 stands at -324, day 3 at 0 and day
    // 6 at 324. The float division keeps the half step that an even count would need.
    const float x = (static_cast<float>(i) - (kDays - 1) / 2.0f) * kDayStep;
    SceneObject& day = kit::UiNode(week, "Day" + std::to_string(i), {kCentre, {x, 0}, kDaySize});
    // Oldest first in the reading direction: right to left in Arabic.
    day.AddComponent<RtlFlip>();
    UIDailyPanel::Day cell;
    cell.plate = &kit::Picture(day, "solid", Color::Hex(0x3a3566));
    // The date hangs from the cell's top edge and the result stands on its bottom edge, so each
    // keeps its margin if the cell's height changes.
    cell.date = &ui_layout::Styled(kit::UiNode(day, "Date", {{0.5f, 1}, {0, -38}, {90, 56}}), "", date);
    cell.result = &ui_layout::Styled(kit::UiNode(day, "Result", {{0.5f, 0}, {0, 36}, {96, 44}}), "", result);
    panel.days.push_back(cell);
  }
}

}  // namespace

void BuildDaily(SceneParts& parts, UIBeginPanel& begin, const UiTheme& theme) {
  // The canvas must exist already: it is dereferenced at once.
  SceneObject& canvas = *parts.canvas;
  SceneObject& win = ui_layout::WindowFrame(canvas, names::LeafName(names::kDailyPanel),
                                            names::LeafName(names::kDailyWindow), "settings_window",
                                            kWindowSize, "daily.title", theme);
  // The panel sits on the window's parent, so hiding that root takes the window with it.
  SceneObject& root = *win.Parent();
  auto& panel = root.AddComponent<UIDailyPanel>();
  panel.win = &win;
  panel.attemptText = &Line(win, "Attempt", 350, 90, theme.counter);
  panel.bestText = &Line(win, "Best", 250, 84, theme.hint);
  // Its words are fixed, so the panel gets the node to show or hide, not a label to write.
  SceneObject& fresh = kit::UiNode(win, "NewBest", {kCentre, {0, 165}, {kLineWidth, 80}});
  ui_layout::LocalizedStyled(fresh, "daily.new_best", theme.announcement);
  fresh.SetActive(false);
  panel.newBest = &fresh;
  panel.streakText = &Line(win, "Streak", 75, 84, theme.hint);
  panel.rewardText = &Line(win, "Reward", -5, 96, theme.announcement);
  panel.rivalText = &Line(win, "Rival", -95, 80, theme.body);
  BuildWeek(win, panel, theme);

  // On an object of its own: it watches the run while the card is hidden.
  auto& flow = canvas.GetScene().CreateObject("DailyFlow").AddComponent<DailyFlow>();
  flow.panel = &panel;
  flow.begin = &begin;
  Ref<DailyFlow> self = &flow;
  UiButton& climb = settle_ui::WideButton(win, names::LeafName(names::kDailyClimb), "settle_btn_next",
                                          "daily.climb", {70, -420}, -25, theme);
  climb.AddClickListener([self] {
    if (DailyFlow* f = self.Get()) f->Climb();
  });
  // The label is found by its child name: if that name changes in the shared button builder,
  // climbText stays unset and nothing reports it.
  if (SceneObject* text = climb.Owner().FindChild("Text")) panel.climbText = text->GetComponent<UiLabel>();
  UiButton& home =
      settle_ui::RoundButton(win, names::LeafName(names::kDailyHome), "settle_btn_home", {-250, -420});
  // Back leaves for home; it neither starts a climb nor shares a ghost.
  home.isBack = true;
  home.AddClickListener([self] {
    if (DailyFlow* f = self.Get()) f->Home();
  });
  settle_ui::WideButton(win, names::LeafName(names::kDailyShareGhost), "ui_button", "victory.share_ghost",
                        {0, -545}, 0, theme)
      .AddClickListener([self] {
        if (DailyFlow* f = self.Get()) f->ShareGhost();
      });
  root.SetActive(false);

  // Under the play button, and shown and hidden with it.
  SceneObject* play = begin.start.Get();
  // Without a play button the card and its flow still stand; just the button that opens them is
  // left out.
  if (!play) return;
  SceneObject& button =
      kit::UiNode(*play, names::LeafName(names::kDailyButton), {{0.5f, 0}, {0, -75}, {400, 120}});
  kit::Button(button, "ui_button", "ui_button_pressed");
  ui_layout::LocalizedStyled(kit::UiNode(button, "Text", {kCentre, {0, 6}, {340, 90}}), "daily.button",
                             theme.badge);
  button.GetComponent<UiButton>()->AddClickListener([self] {
    if (DailyFlow* f = self.Get()) f->Open();
  });
}

}  // namespace upshot
