#pragma once
// The coins-for-advert offer: a popup that gives coins for a rewarded advert, a few views a day
// (CoinManager holds the amount and the limit, and states what is left). It opens from
// its button on the start screen and by itself when a store item or an upgrade costs more than
// the balance. The coin manager and the start screen hold it through the panels' common face,
// since both sit below this folder.

#include "foundation/base_panel.h"
#include "platform/core/ref.h"

namespace upshot {

class LocalizedText;

class UIViewAdPanel : public BasePanel {
 public:
  // Configured in the scene.
  Ref<SceneObject> win;          ///< the popup's window, scaled in and out
  Ref<LocalizedText> offerText;  ///< "... {0} coins?": filled with the pay of a view
  Ref<LocalizedText> limitText;  ///< today's views left, or "come back tomorrow"
  Ref<SceneObject> watchButton;  ///< hidden once today's views are spent

  /// Pops the window in ("Active").
  void Active() override;
  /// Pops the window out ("UnActive"), then switches the popup off.
  void UnActive() override;
  /// The watch button: asks for a rewarded advert, while today's views last.
  void ViewAd();
  /// Shows the pay, the views left today and the watch button only while some are left.
  void ShowLimit();
};

}  // namespace upshot
