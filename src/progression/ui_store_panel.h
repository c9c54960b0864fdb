#pragma once
// The skin store: two tabs of items, character skins and balls. The selected skin and ball are
// remembered ("NowSkin", "NowBall") and applied to the character at once; an item is bought
// with coins or unlocked by a rewarded advert.

#include "foundation/singleton.h"
#include "foundation/store_keys.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "screens/ui_mrg.h"

#include <array>
#include <vector>

namespace upshot {

class Animator;
class Skin;
class UiImage;

class UIStorePanel : public Singleton<UIStorePanel, BasePanel> {
 public:
  static constexpr PanelSlot kSlot = PanelSlot::Store;
  // Configured in the scene.
  Ref<SceneObject> skinScroll;          ///< the list of character skin items
  Ref<SceneObject> ballScroll;          ///< the list of ball items
  std::array<Ref<UiImage>, 2> tabList;  ///< the tab headers: skins, balls
  std::array<Sprite, 2> tabSprite;      ///< the active tab's look, the inactive tab's look
  std::vector<Ref<Skin>> skinList;      ///< the skin cards, in the grid's order
  std::vector<Ref<Skin>> ballList;      ///< the ball cards, likewise
  Ref<Animator> modelAni;               ///< the character preview

  Ref<Skin> selectedSkin;
  Ref<Skin> selectedBall;
  /// The item whose unlock by advert is in progress.
  Ref<Skin> unlockObj;

  void OnCreated() override;
  /// Initializes the items: the panel's first frame, the first time it is shown.
  void OnFirstFrame() override;
  void OnDestroyed() override;

  /// Shows the store ("Active").
  void Active() override;
  /// Hides the store ("UnActive"); bound to its close button.
  void UnActive() override;
  /// Bound to the tab headers: true for the skins.
  void ChangeTab(bool isSkinTab);
  /// The preview shows character skin `index`.
  void ChangeModelAni(int index);
  /// The reward of an advert asked for by Skin::ViewAd: unlocks unlockObj and writes its key.
  void UnlockSkin();

  /// Whether the items have taken their keys (the panel has had its first frame).
  bool Initialized() const { return initialized_; }

 private:
  /// The item at the stored position, or the first when the stored one lies outside the list.
  static Ref<Skin> StoredSelection(const std::vector<Ref<Skin>>& list, const IntKey& key);
  void InitList(const std::vector<Ref<Skin>>& list, const Ref<Skin>& selected);

  bool initialized_ = false;
};

}  // namespace upshot
