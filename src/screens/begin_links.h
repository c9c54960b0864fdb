#pragma once
// What the start screen asks of the progression panels it opens. Those panels sit higher up
// (progression/) and reach the start screen's badge, so the start screen cannot include them:
// it calls these, implemented on the progression side (progression/begin_links.cpp). Each does
// nothing when its handle reads as none.

#include "platform/core/ref.h"

namespace upshot {

class RectTransform;
class UISignInPanel;
class UIStorePanel;
class UITaskPanel;
class UIViewAdPanel;
class UpgradeTips;

namespace BeginLinks {

void OpenStore(const Ref<UIStorePanel>& store);
void OpenViewAd(const Ref<UIViewAdPanel>& offer);

void OpenSignIn(const Ref<UISignInPanel>& panel);
void OpenTasks(const Ref<UITaskPanel>& panel);
void HideTasks(const Ref<UITaskPanel>& panel);
/// The badge logic that sits on the upgrades button (none without one).
Ref<UpgradeTips> TipsOf(const Ref<RectTransform>& upgradeButton);
/// Refreshes the upgrades and their badge.
void ShowUpgradeTips(const Ref<UpgradeTips>& tips);
void HideUpgradeTips(const Ref<UpgradeTips>& tips);

}  // namespace BeginLinks
}  // namespace upshot
