#include "progression/ui_view_ad_panel.h"

#include "level/coin_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/localized_text.h"
#include "screens/panel_window.h"
#include "services/google_ad_manager.h"

#include <string>

namespace upshot {
namespace {

/// The one way the offer asks for its advert; nothing happens while none is ready, and the
/// coin manager takes the reward (it pays the coins and closes this popup).
void ShowCoinAd() {
  if (GoogleAdManager* ads = GoogleAdManager::Instance()) ads->ShowRewardAd(AdType::AddCoin);
}

}  // namespace

void UIViewAdPanel::Active() {
  ShowLimit();
  PanelWindow::Show(Owner(), win.Get(), WindowStyle::ViewAd());
}

void UIViewAdPanel::UnActive() { PanelWindow::Hide(Owner(), win.Get(), WindowStyle::ViewAd()); }

void UIViewAdPanel::ViewAd() {
  // The day may have turned, or the last view been paid, while the popup stood open.
  ShowLimit();
  if (CoinManager::AdCoinViewsLeft() > 0) ShowCoinAd();
}

void UIViewAdPanel::ShowLimit() {
  const int left = CoinManager::AdCoinViewsLeft();
  if (LocalizedText* text = offerText.Get()) {
    text->arg = std::to_string(CoinManager::kAdCoinReward);
    text->Refresh();
  }
  if (LocalizedText* text = limitText.Get()) {
    text->arg = std::to_string(left) + "/" + std::to_string(CoinManager::kAdCoinViewsPerDay);
    text->SetKey(left > 0 ? "ad_offer.limit" : "ad_offer.none_left");
  }
  if (SceneObject* button = watchButton.Get()) button->SetActive(left > 0);
}

}  // namespace upshot
