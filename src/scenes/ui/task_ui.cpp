/*
 * Builds the daily task window from the table in progression_tuning. Each table entry becomes a
 * row whose Task component receives its goal, its reward and pointers to the widgets it updates;
 * the panel keeps those components in table order. Clicks travel the other way, through Ref
 * handles to the task or the panel. The notice for an empty list and the panel itself are left
 * inactive.
 */
#include "scenes/ui/task_ui.h"

#include <string>

#include "foundation/common.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "progression/task.h"
#include "progression/ui_task_panel.h"
#include "screens/rtl_flip.h"
#include "scenes/progression_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"

#include <string>

namespace upshot {
namespace {

namespace P = progression_tuning;
namespace names = ui_names;

/// The title in the middle of the window's header band.
constexpr float kTitleFromTop = 68;
constexpr Vec2 kCentre{0.5f, 0.5f}, kLeft{0, 0.5f};

Task& BuildTask(SceneObject& list, const P::DailyTask& config, Vec2 at, const UiTheme& theme) {
  SceneObject& row = kit::UiNode(list, std::string(config.name), {kCentre, at, {880, 190}});
  kit::Picture(row, "task_row");
  auto& task = row.AddComponent<Task>();
  task.taskName = config.name;
  // The goal is looked up by task name rather than read from the table entry, so a new task's name
  // must also be one that TaskMaxNum knows.
  task.maxProgress = Common::TaskMaxNum(config.name);
  task.rewardCoin = config.reward;

  // Measured from the row's left edge, the text spans 30 to 610 and the reward button 610 to 850
  // of 880, so widening either makes them overlap.
  SceneObject& text = kit::UiNode(row, "Text", {{0, 1}, {320, -52}, {580, 70}});
  ui_layout::LocalizedStyled(text, std::string(config.textKey), theme.body).align = UiLabel::Align::Left;
  SceneObject& bar = kit::UiNode(row, "Slider", {kLeft, {290, -30}, {480, 40}});
  task.slider = &kit::Gauge(bar, "task_slider_track", "task_slider_fill", Color::White());
  // A child of the bar and of the same size, so the reading stays centred on the gauge and needs
  // no RtlFlip of its own.
  SceneObject& count = kit::UiNode(bar, "Count", {kCentre, {0, 0}, {480, 40}});
  task.nowProgressText = &ui_layout::Styled(count, "", theme.gauge);
  // The gauge style's 40 would fill the bar's whole height; this has to follow Styled, which sets
  // the style's size.
  count.GetComponent<UiLabel>()->SetFontSize(32);

  SceneObject& reward = kit::UiNode(row, std::string(names::kTaskRewardButton), {{1, 0.5f}, {-150, 0}, {240, 100}});
  // In Arabic the row reads from the right: text and slider there, the reward at the left.
  for (SceneObject* part : {&text, &bar, &reward}) part->AddComponent<RtlFlip>();
  UiButton& button = kit::Button(reward, "task_btn_normal");
  kit::Picture(kit::UiNode(reward, "Coin", {kLeft, {50, 2}, {56, 56}}), "coin");
  SceneObject& amount = kit::UiNode(reward, "Text", {kLeft, {150, 0}, {130, 70}});
  task.rewardCoinText = &ui_layout::Styled(amount, "", theme.small);
  task.rewardBtn = &button;
  task.waitingLook = Sprite::Named("task_btn_normal");
  task.claimableLook = Sprite::Named("task_btn_claimable");
  // The listener holds a handle, not a reference, and a click does nothing if the handle yields no
  // task.
  Ref<Task> self = &task;
  button.AddClickListener([self] {
    if (Task* t = self.Get()) t->CompleteTask();
  });
  return task;
}

}  // namespace

UITaskPanel& BuildTasks(SceneObject& canvas, const UiTheme& theme) {
  SceneObject& win = ui_layout::WindowFrame(canvas, names::LeafName(names::kTaskPanel), "Win", "task_window", {960, 1300},
                                            "tasks.title", theme, kTitleFromTop);
  SceneObject& root = *win.Parent();
  auto& panel = root.AddComponent<UITaskPanel>();
  panel.win = &win;
  Ref<UITaskPanel> self = &panel;
  ui_layout::CloseButton(win, "CloseButton").AddClickListener([self] {
    if (UITaskPanel* p = self.Get()) p->UnActive();
  });

  SceneObject& list = kit::UiNode(win, names::LeafName(names::kTaskList), {kCentre, {0, -50}, {900, 1080}});
  // Rows are 190 high and 210 apart, leaving gaps of 20. Three tasks would sit at y 210, 0 and
  // -210; five take 4 * 210 + 190 = 1030 of the list's 1080, and a sixth would overflow it.
  const ui_layout::Row rows{{}, {0, -210}, static_cast<int>(P::kTasks.size())};
  for (int i = 0; i < rows.count; ++i)
    panel.taskList.push_back(&BuildTask(list, P::kTasks[i], rows.At(static_cast<float>(i)), theme));

  SceneObject& none = kit::UiNode(win, names::LeafName(names::kTaskNone), {kCentre, {0, -50}, {860, 200}});
  ui_layout::LocalizedStyled(none, "tasks.all_done", theme.hint).wrap = true;
  none.SetActive(false);
  panel.noTask = &none;
  root.SetActive(false);
  return panel;
}

}  // namespace upshot
