#pragma once
// One item of the skin store, of either tab: a character skin or a ball. An item is locked
// (price, advert button and lock cover shown), revealed by a boss box (lock cover gone, still to
// be bought), unlocked (select button) or selected (selected mark). The store only ever unlocks.
//
// It stands for one StoreItem, given by the scene: the item's key says whether the player owns
// it, and its number is the skin or ball put on the character. Where the card stands in the
// store's grid says nothing of which item it is, so moving cards never remaps a purchase.

#include "foundation/store_items.h"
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
  StoreItem item;  ///< which skin or ball this card sells
  int price = 0;   ///< coins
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

  /// Shows the price, and shows the item unlocked when the player owns it (revealed when a box
  /// showed it). Once per scene load.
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

  /// The store key ("Skin0", "Ball3").
  std::string Key() const { return item.Key(); }
  /// The skin or ball number the item puts on the character.
  int Number() const { return item.number; }
  /// A character skin; false for a ball.
  bool IsSkin() const { return item.kind == ItemKind::Skin; }
  /// Whether the player owns the item.
  bool IsUnlocked() const;
  /// The card's look, as its buttons show it.
  Look CurrentLook() const;

 private:
  UIStorePanel* Store() const;
  /// The selected look, and this item in place of the store's previous selection of its kind.
  /// Returns whether the selection moved to this item.
  bool TakeSelection(Ref<Skin>& selection);
  void ShowCard();
};

}  // namespace upshot
