#pragma once
// The scene's advert buttons: the ad manager makes them clickable only while a rewarded advert
// is ready, and shows each one's "FailWait" child while none is. A scene's buttons take the
// advert's real state on its first frame: the ad manager outlives scene loads, and its next
// event may be long in coming.

#include "foundation/singleton.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_button.h"

#include <vector>

namespace upshot {

class AdBtnManager : public Singleton<AdBtnManager> {
 public:
  /// Configured in the scene. Each button has a child object named "FailWait".
  std::vector<Ref<UiButton>> BtnList;

  /// Shows the advert's state on every button now.
  void OnFirstFrame() override;
  /// Clickable while an advert is ready, else unclickable with its wait mark; without an ad
  /// manager nothing can play.
  void ShowReady(bool ready);
};

}  // namespace upshot
