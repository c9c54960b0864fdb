#pragma once
// The real "Main" scene with its sign-in, task and upgrade panels, on fake device and trusted
// clocks that the tests set to a day; reloading the scene is a restart, the store carries over.

#include <string>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/core/scene.h"
#include "platform/system/clocks.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "progression/day.h"
#include "progression/task.h"
#include "progression/ui_sign_in_panel.h"
#include "progression/ui_task_panel.h"
#include "progression/upgrade.h"
#include "support/main_scene_rig.h"
#include "scenes/ui/ui_names.h"

namespace upshot {

class ProgressionRig : public MainSceneRig {
 protected:
  ProgressionRig() { SetDay("2026-12-23"); }

  /// Both clocks at noon of `date` ("2026-12-23").
  void SetDay(const std::string& date) {
    SetDeviceDay(date);
    SetTrustedDay(date);
  }
  void SetDeviceDay(const std::string& date) { deviceClock.Set(*ParseLocalTime(date + "T12:00:00")); }
  void SetTrustedDay(const std::string& date) { trustedClock.Set(*ParseLocalTime(date + "T12:00:00")); }

  /// A restart: the scene built again over the same store, then the loading bar and the start
  /// screen's slide (and, on a new day, the sign-in popping in by itself).
  void Restart() {
    LoadMain();
    Frames(200);
  }
  bool IsOpen(std::string_view panel) { return Find(panel).ActiveSelf(); }
  SceneObject& Find(std::string_view path) {
    SceneObject* found = engine.ActiveScene()->Find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  std::string Path(std::string_view parent, std::string_view leaf) { return std::string(parent) + "/" + std::string(leaf); }

  // --- The sign-in -------------------------------------------------------------------------
  UISignInPanel& SignIn() { return *Find(ui_names::kSignInPanel).GetComponent<UISignInPanel>(); }
  void OpenSignIn() {
    if (!IsOpen(ui_names::kSignInPanel)) Tap(std::string(ui_names::kSignButton));
    Frames(40);  // the window is in
  }
  void CloseSignIn() {
    if (IsOpen(ui_names::kSignInPanel)) Tap(std::string(ui_names::kSignInClose));
    Frames(40);
  }
  std::string DayPath(int i) { return Path(ui_names::kSignInDays, "Day" + std::to_string(i)); }
  Day& DayAt(int i) { return *Find(DayPath(i)).GetComponent<Day>(); }
  /// The entries a press would claim now.
  std::vector<int> Claimable() {
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(SignIn().rewardsList.size()); ++i) {
      Day& d = DayAt(i);
      if (d.isToday && d.button->interactable) found.push_back(i);
    }
    return found;
  }
  bool ShownTaken(int i) { return DayAt(i).received->ActiveSelf() && DayAt(i).bg->ActiveSelf(); }
  void TapDay(int i) {
    Tap(DayPath(i));
    Frames(5);
  }

  // --- The tasks ---------------------------------------------------------------------------
  UITaskPanel& Tasks() { return *Find(ui_names::kTaskPanel).GetComponent<UITaskPanel>(); }
  void OpenTasks() {
    CloseSignIn();
    Tap(std::string(ui_names::kTaskButton));
    Frames(40);
  }
  void CloseTasks() {
    Tap(std::string(ui_names::kTaskClose));
    Frames(40);
  }
  std::string TaskPath(std::string_view name) { return Path(ui_names::kTaskList, name); }
  Task& TaskNamed(std::string_view name) { return *Find(TaskPath(name)).GetComponent<Task>(); }
  std::string ProgressText(std::string_view name) { return TaskNamed(name).nowProgressText->Text(); }
  void TapReward(std::string_view name) { Tap(Path(TaskPath(name), ui_names::kTaskRewardButton)); }

  // --- The upgrades ------------------------------------------------------------------------
  std::string UpgradePath(std::string_view name) { return Path(ui_names::kUpgradeList, name); }
  Upgrade& UpgradeNamed(std::string_view name) { return *Find(UpgradePath(name)).GetComponent<Upgrade>(); }
  void OpenUpgrades() {
    CloseSignIn();
    if (!IsOpen(ui_names::kUpgradePanel)) Tap(std::string(ui_names::kUpgradeButton));
  }
  void TapUpgrade(std::string_view name) { Tap(Path(UpgradePath(name), ui_names::kUpgradeBuyButton)); }
};

}  // namespace upshot
