#include "progression/ui_view_ad_panel.h"

#include "level/coin_manager.h"
#include "screens/panel_window.h"
#include "services/google_ad_manager.h"

namespace upshot {
namespace {

/// The one way the offer asks for its advert; nothing happens while none is ready, and the
/// coin manager takes the reward (it pays the coins and closes this popup).
void ShowCoinAd() {
  if (GoogleAdManager* ads = GoogleAdManager::Instance()) ads->ShowRewardAd(AdType::AddCoin);
}

}  // namespace

void UIViewAdPanel::Active() { PanelWindow::Show(Owner(), win.Get(), WindowStyle::ViewAd()); }

void UIViewAdPanel::UnActive() { PanelWindow::Hide(Owner(), win.Get(), WindowStyle::ViewAd()); }

void UIViewAdPanel::ViewAd() { ShowCoinAd(); }

void UIViewAdPanel::RewardCoin() { CoinManager::CoinCount(kRewardCoin); }

}  // namespace upshot
