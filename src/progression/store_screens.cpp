/*
 * Opens the store panel or the advert offer through a Ref, doing nothing when no panel is behind
 * it.
 */
#include "screens/store_screens.h"

#include "progression/ui_store_panel.h"
#include "progression/ui_view_ad_panel.h"

namespace upshot::StoreScreens {

void OpenStore(const Ref<UIStorePanel>& store) {
  if (UIStorePanel* panel = store.Get()) panel->Active();
}

void OpenViewAd(const Ref<UIViewAdPanel>& offer) {
  if (UIViewAdPanel* panel = offer.Get()) panel->Active();
}

}  // namespace upshot::StoreScreens
