#pragma once
// The real "Main" scene with a run under way, for the settlements: a level is won or lost the
// way the game ends a run, and the panels are driven through their buttons. "Boss" is a stand-in
// that counts its loads: empty, or (UseMainAsBoss) the "Main" scene under the boss scene's name,
// for what the settlements do differently there.

#include "platform/core/scene.h"
#include "scenes/main_scene.h"
#include "scenes/scene_builder.h"
#include "scenes/ui/ui_names.h"
#include "screens/ui_fail_settle_panel.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_success_settle_panel.h"

#include <gtest/gtest.h>

#include <string_view>

#include "support/main_scene_rig.h"

namespace upshot {

class SettleFixture : public MainSceneRig {
 protected:
  SettleFixture() {
    engine.RegisterScene("Boss", [this](Scene&) { ++bossLoads; });
  }

  void UseMainAsBoss() {
    engine.RegisterScene("Boss", [this](Scene& scene) {
      ++bossLoads;
      SceneConfig config = MainSceneConfig();
      config.name = "Boss";
      config.boss = true;
      BuildScene(scene, config);
    });
  }

  /// Loads "Main" at `level` and runs its first frame.
  void LoadMain(int level) {
    store.SetInt("MapLevel", level);
    MainSceneRig::LoadMain();
  }
  /// Wins the run under way with `coins` collected, as the finish line does, and runs until the
  /// victory settlement has popped in (its level number raised).
  void Win(int coins) {
    Game().run.StartClimb();
    Game().run.AddCoins(coins);
    Game().GameEnd();
    Run(0.55f + 1.5f + 0.55f);
  }
  /// The character dies in the run under way; runs until the defeat settlement's window is in.
  void Lose() {
    P().SetDeath();
    Run(0.55f);
  }

  UIMrg& Mrg() { return *engine.FindComponent<UIMrg>(); }
  /// Through the registry: the HUD may be hidden.
  UIMainPanel& Hud() { return *Mrg().Get<UIMainPanel>(); }
  UISuccessSettlePanel& Victory() { return *Mrg().Get<UISuccessSettlePanel>(); }
  UIFailSettlePanel& Defeat() { return *Mrg().Get<UIFailSettlePanel>(); }

  int bossLoads = 0;
};

}  // namespace upshot
