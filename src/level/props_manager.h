#pragma once
// Grants the buffs: a random one when a box opens, all five on a revive. Magnet, jump and
// shield run on HUD timers (UIPropItem); blast and bullet act at once. A floating tip names the
// buff a box gave.

#include "foundation/game_types.h"
#include "foundation/singleton.h"
#include "platform/core/ref.h"
#include "platform/core/tween.h"

#include <vector>

namespace upshot {

class SceneObject;
class UIPropItem;

class PropsManager : public Singleton<PropsManager> {
 public:
  // Configured in the scene.
  Ref<UIPropItem> magneticBuff;
  Ref<UIPropItem> jumpBuff;
  Ref<UIPropItem> shieldBuff;
  /// Tip objects indexed by BuffType value (five in "Main"; the boss scene uses 0, 2 and 3).
  std::vector<Ref<SceneObject>> buffTipsList;

  struct Tuning {
    float tipRise = 150;      ///< local y (canvas units) a tip floats up to
    float tipSeconds = 0.5f;  ///< ... over this long
  } tuning;

  /// A box opened: a random buff with its tip (magnet, shield or bullet refill in a boss scene).
  void RandomBuff();
  /// Starts one buff on GameManager's player and, for the timed ones, its HUD timer. No tip.
  void ShowBuff(BuffType buffType);
  /// Magnet, shield or bullet refill with equal chance, with its tip.
  void ShowBossBuff();
  /// Tip `value` floats up from its origin and hides (ignored outside buffTipsList).
  void ShowBuffTips(int value);

  /// Readies the tips with the scene (their floats' slots, their texts), so that the first box
  /// of a run shows one without allocating.
  void OnFirstFrame() override;

 private:
  std::vector<Tween> tipTweens_;  ///< the running float of each tip, so a repeat restarts it
};

}  // namespace upshot
