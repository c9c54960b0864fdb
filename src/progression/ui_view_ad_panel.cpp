#include "progression/ui_view_ad_panel.h"

#include "level/coin_manager.h"
#include "screens/panel_window.h"

namespace upshot {
namespace {

/// The one way the offer asks for its advert.
void ShowCoinAd() {
  // The ad manager is not in the game yet: no advert is ever loaded, so nothing happens and
  // the popup stays open, as when none is ready.
}

}  // namespace

void UIViewAdPanel::Active() { PanelWindow::Show(Owner(), win.Get(), WindowStyle::ViewAd()); }

void UIViewAdPanel::UnActive() { PanelWindow::Hide(Owner(), win.Get(), WindowStyle::ViewAd()); }

void UIViewAdPanel::ViewAd() { ShowCoinAd(); }

void UIViewAdPanel::RewardCoin() { CoinManager::CoinCount(kRewardCoin); }

}  // namespace upshot
