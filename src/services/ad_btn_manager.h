#pragma once
// The scene's advert buttons: the ad manager makes them clickable only while a rewarded advert
// is ready, and shows each one's "FailWait" child while none is.

#include "foundation/singleton.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_button.h"

#include <vector>

namespace upshot {

class AdBtnManager : public Singleton<AdBtnManager> {
 public:
  /// Configured in the scene. Each button has a child object named "FailWait".
  std::vector<Ref<UiButton>> BtnList;
};

}  // namespace upshot
