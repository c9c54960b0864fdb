/*
 * Ties the store's two item lists to the stored selections, switches between them and passes a
 * rewarded advert's unlock on to the waiting item. The first frame resolves each stored number to
 * an item, initializes the items and sets the preview. The advert grant is registered on creation
 * and withdrawn on destruction; it acts on whatever unlockObj refers to when the reward arrives.
 */
#include "progression/ui_store_panel.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "level/level_support.h"
#include "platform/common/log.h"
#include "platform/render/animator.h"
#include "platform/ui/ui_image.h"
#include "progression/skin.h"
#include "services/google_ad_manager.h"

namespace upshot {
namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void UIStorePanel::OnCreated() {
  GoogleAdManager::RegisterGrant(AdType::UnlockSkin, *this, [this] { UnlockSkin(); });
}

void UIStorePanel::OnDestroyed() { GoogleAdManager::UnregisterGrant(AdType::UnlockSkin, *this); }

Ref<Skin> UIStorePanel::StoredSelection(const std::vector<Ref<Skin>>& list, const IntKey& key) {
  if (list.empty()) return {};
  const int stored = Prefs::Get(key);
  // Matched by the item's Number(), not its place in the list: a stored 3 finds the item numbered
  // 3 wherever it stands.
  for (const Ref<Skin>& entry : list)
    if (const Skin* item = entry.Get(); item && item->Number() == stored) return entry;
  // Never written by the game: the character shows skin 0 for it too, and the store agrees.
  Log::Warn("stored {} {} is none of the store's {} items; selecting the first", key.name, stored,
            list.size());
  return list.front();
}

void UIStorePanel::OnFirstFrame() {
  selectedSkin = StoredSelection(skinList, StoreKey::NowSkin);
  InitList(skinList, selectedSkin);
  selectedBall = StoredSelection(ballList, StoreKey::NowBall);
  InitList(ballList, selectedBall);
  // The preview follows the selection only when it changes; at the start it must show the
  // stored skin, not the animator's first one.
  if (Skin* skin = selectedSkin.Get()) ChangeModelAni(skin->Number());
  // Set last, so Initialized() still answers false while the Init() and SetSelected() calls above
  // run.
  initialized_ = true;
}

void UIStorePanel::InitList(const std::vector<Ref<Skin>>& list, const Ref<Skin>& selected) {
  for (const Ref<Skin>& ref : list) {
    Skin* item = ref.Get();
    if (!item) continue;
    // The back reference goes in first, so it is in place when Init() and SetSelected() run.
    item->store = this;
    item->Init();
    if (ref == selected) item->SetSelected();
  }
}

void UIStorePanel::Active() {
  LevelSupport::PlaySound("Active", 1);
  Owner().SetActive(true);
}

void UIStorePanel::UnActive() {
  LevelSupport::PlaySound("UnActive", 1);
  Owner().SetActive(false);
}

void UIStorePanel::ChangeTab(bool isSkinTab) {
  LevelSupport::PlaySound("Click", 1);
  SetShown(skinScroll, isSkinTab);
  SetShown(ballScroll, !isSkinTab);
  // An index into tabSprite, where 0 is the active look. For the balls tab it is 1, so the skins
  // header takes tabSprite[1] and the balls header tabSprite[0].
  const size_t skinLook = isSkinTab ? 0 : 1;
  if (UiImage* tab = tabList[0].Get()) tab->sprite = tabSprite[skinLook];
  if (UiImage* tab = tabList[1].Get()) tab->sprite = tabSprite[1 - skinLook];
}

void UIStorePanel::ChangeModelAni(int index) {
  if (Animator* preview = modelAni.Get()) preview->SetInteger("SkinNum", index);
}

void UIStorePanel::UnlockSkin() {
  Skin* item = unlockObj.Get();
  if (!item) return;
  Wallet::Unlock(item->item);
  item->Unlock();
}

}  // namespace upshot
