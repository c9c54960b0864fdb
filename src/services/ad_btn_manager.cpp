/*
 * Switches the scene's advert buttons between clickable and waiting, on the first frame and at
 * each ShowReady call.
 */
#include "services/ad_btn_manager.h"

#include "platform/core/scene_object.h"
#include "services/google_ad_manager.h"

namespace upshot {

void AdBtnManager::OnFirstFrame() {
  const GoogleAdManager* ads = GoogleAdManager::Kept();
  ShowReady(ads && ads->AdIsLoaded());
}

void AdBtnManager::ShowReady(bool ready) {
  for (Ref<UiButton>& ref : BtnList) {
    UiButton* button = ref.Get();
    // An empty entry is skipped, so the buttons after it still change.
    if (!button) continue;
    button->interactable = ready;
    if (SceneObject* wait = button->Owner().FindChild("FailWait")) wait->SetActive(!ready);
  }
}

}  // namespace upshot
