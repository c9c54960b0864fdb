#include "level/coin_manager.h"

#include "foundation/base_panel.h"
#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "level/coin_animation.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_label.h"
#include "services/google_ad_manager.h"

#include <climits>

#include <cmath>
#include <string>

namespace upshot {

void CoinManager::OnCreated() {
  // The coins-for-advert reward is paid by the coin manager of the scene in force.
  GoogleAdManager::RegisterGrant(AdType::AddCoin, *this, [this] {
    // An advert that was started before the day's last paid view ended pays nothing more.
    if (AdCoinViewsLeft() > 0) {
      // The view counted with its coins, in one commit: a kill between would spend a view of
      // the day and pay nothing for it.
      const std::string key = Common::TodayKey(StoreKey::AdCoinViews);
      Wallet::Credit(kAdCoinReward, PrefsBatch().SetInt(key, Prefs::GetInt(key, 0) + 1));
    }
    CloseViewAd();
  });
}

int CoinManager::AdCoinViewsLeft() {
  const int seen = Prefs::GetInt(Common::TodayKey(StoreKey::AdCoinViews), 0);
  // A count below zero is damage; it never grants more than a day's views.
  if (seen <= 0) return kAdCoinViewsPerDay;
  return seen >= kAdCoinViewsPerDay ? 0 : kAdCoinViewsPerDay - seen;
}

void CoinManager::OnDestroyed() { GoogleAdManager::UnregisterGrant(AdType::AddCoin, *this); }

void CoinManager::OnEnabled() { Tool::EventRegister::EventStartListening<CoinsChanged>(this); }

void CoinManager::OnDisabled() { Tool::EventRegister::EventStopListening<CoinsChanged>(this); }

void CoinManager::OnFirstFrame() {
  Wallet::WarnIfDamaged();
  ShowBalance();
}

void CoinManager::OnEvent(const CoinsChanged& change) {
  // Only the scene in force counts: a scene on its way out (loaded over this frame) is not shown.
  if (Instance() == this) RunCount(static_cast<float>(change.before), change.change);
}

void CoinManager::RunCount(float from, int coin) {
  Ref<CoinManager> self = this;
  Sequence sequence = Tweens::NewSequence();
  sequence.AppendCallback([self, coin] {
    CoinManager* manager = self.Get();
    if (!manager || coin < 0) return;  // spending shows no flight
    CoinAnimation::Play(0, manager->tuning.flightStart, manager->FlightTarget(), manager->tuning.flightCount);
  });
  sequence.AppendInterval(tuning.countDelay);
  // The count-up is made when it starts, so that it runs to the balance of that moment (a
  // second credit within the delay is counted in too).
  sequence.AppendCallback([self, from] {
    CoinManager* manager = self.Get();
    if (!manager) return;
    manager->shownCount_ = LLONG_MIN;
    Tweens::Value(from, static_cast<float>(Wallet::Coins()), manager->tuning.countSeconds,
                  [self](float value) {
                    if (CoinManager* m = self.Get()) m->ShowCounting(value);
                  })
        .SetTarget(&manager->Owner())
        .OnComplete([self] {
          // Only show: the balance was stored when it changed.
          if (CoinManager* m = self.Get()) m->ShowBalance();
        });
  });
  sequence.SetTarget(&Owner());
}

Vec3 CoinManager::FlightTarget() const {
  if (SceneObject* point = flightTarget.Get()) return point->GetTransform().Position();
  // The counter is a UI element: its transform says nothing of where it shows. The coins fly
  // in the world, so they head for the world point that the camera draws under the counter.
  const Vec3 start = tuning.flightStart;
  UiLabel* label = totalCoinText.Get();
  RectTransform* rect = label ? label->Owner().GetComponent<RectTransform>() : nullptr;
  Camera* camera = GetEngine().MainCamera();
  if (!rect || !camera) return start;
  const Vec2 screen = rect->ScreenRect().Center();
  const Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {world.x, world.y, start.z};
}

void CoinManager::ShowBalance() {
  if (UiLabel* label = totalCoinText.Get()) label->SetText(Common::GetStrByIntger(Wallet::Coins()));
}

void CoinManager::ShowCounting(float value) {
  // Clamped in double: a float near the int limits rounds beyond them.
  const double floored = std::floor(static_cast<double>(value));
  const long long shown = floored >= INT_MAX   ? INT_MAX
                          : floored <= INT_MIN ? INT_MIN
                                               : static_cast<long long>(floored);
  if (shown == shownCount_) return;
  shownCount_ = shown;
  // The form the balance settles in: a large balance does not flash its raw digits as it counts.
  if (UiLabel* label = totalCoinText.Get()) label->SetText(Common::GetStrByIntger(static_cast<int>(shown)));
}

void CoinManager::ShowTips() {
  if (BasePanel* offer = viewAdPanel.Get()) offer->Active();
}

void CoinManager::CloseViewAd() {
  if (BasePanel* offer = viewAdPanel.Get()) offer->UnActive();
}

}  // namespace upshot
