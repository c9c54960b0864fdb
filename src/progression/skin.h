#pragma once
// One item of the skin store, of either tab: a character skin or a ball. An item is locked
// (price, advert button and lock cover shown), revealed by a boss box (lock cover gone, still to
// be bought), unlocked (select button) or selected (selected mark). The store only ever unlocks.
//
// Its store key is its object's name followed by its position among its siblings ("Skin2",
// "Ball3"): the object is renamed to that key when the store initializes, so the keys that the
// sign-in and the box opening write directly find the right item.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

#include <array>
#include <string>

namespace upshot {

class UiImage;
class UiLabel;
class UIStorePanel;

class Skin : public Component {
 public:
  /// The looks of an item card, in the order of the sprites in cardLooks.
  enum class Look { Locked, Revealed, Unlocked, Selected };

  // Configured in the scene, in the item's locked look.
  bool isSkin = true;  ///< a character skin; false for a ball
  int price = 0;       ///< coins
  Ref<UiLabel> priceText;
  Ref<SceneObject> priceBtn;     ///< the buy button; its click calls Buy
  Ref<SceneObject> adBtn;        ///< the unlock-by-advert button; its click calls ViewAd
  Ref<SceneObject> selectBtn;    ///< shown on an unlocked item that is not selected; calls SetSelected
  Ref<SceneObject> selectedBtn;  ///< the mark of the selected item
  Ref<SceneObject> lockBtn;      ///< the lock cover of a locked item
  /// The card behind the item, and its picture for each Look (either may be left empty).
  Ref<UiImage> card;
  std::array<Sprite, 4> cardLooks;

  /// The store that lists this item (set by the store before Init); else the shown store.
  Ref<UIStorePanel> store;

  /// Takes the item's key and position, shows the price, and shows the item unlocked when its
  /// key holds 1 (revealed when the key holds anything else). Once per scene load.
  void Init();
  /// The unlocked look, not selected. Changes only the look: callers that unlock write the key.
  void Unlock();
  /// Buys the item with coins; with too few, opens the coins-for-advert offer and spends nothing.
  void Buy();
  /// Asks for a rewarded advert that unlocks this item (the store grants it).
  void ViewAd();
  /// The unselected look of an unlocked item.
  void SetSelect();
  /// Selects the item ("Click") and applies it to the character at once.
  void SetSelected();
  void SelectedSkin();
  void SelectedBall();

  /// The store key ("Skin0", "Ball3"); empty before Init.
  const std::string& Key() const { return key_; }
  /// The position among its siblings, taken by Init: the skin or ball index.
  int Position() const { return position_; }
  /// Whether the key says unlocked.
  bool IsUnlocked() const;
  /// The card's look, as its buttons show it.
  Look CurrentLook() const;

 private:
  UIStorePanel* Store() const;
  /// The selected look, and this item in place of the store's previous selection of its kind.
  /// Returns whether the selection moved to this item.
  bool TakeSelection(Ref<Skin>& selection);
  void ShowCard();

  std::string key_;
  int position_ = 0;
};

}  // namespace upshot
