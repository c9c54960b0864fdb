#pragma once
// The items of the skin store, by id. An item's id is its kind and its number: the number names
// its pictures, is the character's skin index or the bullet's ball, and is what "NowSkin" and
// "NowBall" hold; its store key is the kind's word and the number ("Skin2", "Ball3"). Where an
// item stands in the store's grid is the store's own business: moving it changes none of this.

#include <array>
#include <string>

namespace upshot {

enum class ItemKind { Skin, Ball };

struct StoreItem {
  ItemKind kind = ItemKind::Skin;
  int number = 0;

  /// The store key that holds 1 once the item is the player's ("Skin0", "Ball3").
  std::string Key() const { return (kind == ItemKind::Skin ? "Skin" : "Ball") + std::to_string(number); }
  bool operator==(const StoreItem&) const = default;
};

namespace StoreItems {

inline constexpr StoreItem Skin(int number) { return {ItemKind::Skin, number}; }
inline constexpr StoreItem Ball(int number) { return {ItemKind::Ball, number}; }

/// Every item the game has; number 0 of each kind is the look every player starts with.
inline constexpr std::array<StoreItem, 5> kSkins{Skin(0), Skin(1), Skin(2), Skin(3), Skin(4)};
inline constexpr std::array<StoreItem, 7> kBalls{Ball(0), Ball(1), Ball(2), Ball(3),
                                                 Ball(4), Ball(5), Ball(6)};
/// The balls the sign-in's first and second box give.
inline constexpr std::array<StoreItem, 2> kSignInBoxBalls{Ball(3), Ball(6)};

}  // namespace StoreItems
}  // namespace upshot
