#pragma once
// What the screens ask of the store and the coin offer, which sit above them in
// progression/: the start screen's buttons open them through these, implemented on the
// progression side (progression/store_screens.cpp).

#include "platform/core/ref.h"

namespace upshot {

class UIStorePanel;
class UIViewAdPanel;

namespace StoreScreens {

/// Shows the skin store; nothing when `store` reads as none.
void OpenStore(const Ref<UIStorePanel>& store);
/// Shows the coins-for-advert offer; nothing when `offer` reads as none.
void OpenViewAd(const Ref<UIViewAdPanel>& offer);

}  // namespace StoreScreens
}  // namespace upshot
