#pragma once
// What the run asks of the screens. The panels call GameManager and read the character, so the
// run cannot include them back: it sees the HUD through RunHud and reaches the panel registry
// through RunScreens, both implemented on the screens' side (screens/run_screens.cpp).

#include "platform/core/ref.h"

namespace upshot {

class BasePanel;
class UIMrg;

/// The HUD as the character and the level content use it: the run's bullets and health live
/// there. UIMainPanel implements it.
class RunHud {
 public:
  /// Bullets left; the character needs one to aim or fire.
  virtual int BulletCount() const = 0;
  virtual void BulletTimeBegin() = 0;
  virtual void BulletTimeStop() = 0;
  virtual void BulletUse() = 0;
  /// One bullet back, or all of them.
  virtual void BulletRecovery(bool isAll) = 0;
  virtual void HealthHurt() = 0;
  /// One health point back, or all of them.
  virtual void HealthRecovery(bool isAll) = 0;
  virtual void Warning() = 0;

 protected:
  ~RunHud() = default;
};

namespace RunScreens {

/// The registry's HUD (reached even while hidden), else the scene's HUD, made bare if there is
/// none. nullptr only without an engine. Transient.
RunHud* Hud();
/// The registry's HUD, else a HUD that is shown; never a made-up one. Transient.
RunHud* ShownHud();
/// Shows or hides `panel`; nothing when it reads as none.
void SetPanelShown(const Ref<BasePanel>& panel, bool shown);

}  // namespace RunScreens
}  // namespace upshot
