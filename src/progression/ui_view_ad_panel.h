#pragma once
// The coins-for-advert offer: a popup that gives 1000 coins for a rewarded advert. It opens from
// its button on the start screen and by itself when a store item or an upgrade costs more than
// the balance. The coin manager and the start screen hold it through the panels' common face,
// since both sit below this folder.

#include "platform/core/ref.h"
#include "screens/base_panel.h"

namespace upshot {

class UIViewAdPanel : public BasePanel {
 public:
  static constexpr int kRewardCoin = 1000;

  // Configured in the scene.
  Ref<SceneObject> win;  ///< the popup's window, scaled in and out

  /// Pops the window in ("Active").
  void Active() override;
  /// Pops the window out ("UnActive"), then switches the popup off.
  void UnActive() override;
  /// The watch button: asks for a rewarded advert of 1000 coins.
  void ViewAd();
  /// Credits the 1000 coins.
  void RewardCoin();
};

}  // namespace upshot
