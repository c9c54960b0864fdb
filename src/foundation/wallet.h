#pragma once
// The player's coins and the store items they own. Every credit and purchase of the game goes
// through here, and each is one store commit together with the rest of its outcome (the item,
// the claim, the level won), so that a kill leaves the store before the outcome or after it.
// The balance is the store's "TotalCoin" and nothing else keeps a copy of it: the counter on
// screen reads Coins() and plays its show when told of a change (CoinsChanged on the event bus).

#include "foundation/prefs.h"
#include "foundation/store_items.h"

namespace upshot {

/// Raised on the event bus (Tool::EventManager) after the balance changed, for the counter's
/// show: a count from `before` to the balance of the moment the count starts, with a flight of
/// coins for a change of 0 or more. Also raised by Wallet::ShowCredit, for a credit made earlier.
struct CoinsChanged {
  int before = 0;
  int change = 0;
};

class Wallet {
 public:
  Wallet() = delete;

  /// When a credit is shown: at once, or later through ShowCredit (a won level's coins, banked
  /// when the level is won and counted in when the player leaves the victory).
  enum class Show { Now, Later };

  /// The balance. A stored balance below zero is damage, never something the game wrote: it
  /// reads as no coins (and is replaced by the next change).
  static int Coins();
  /// Whether the balance covers `price`.
  static bool CanPay(int price) { return Coins() >= price; }

  /// Adds `coins` (0 or more), held at the largest int instead of wrapping, and stores the new
  /// balance with `with` in one commit. The new balance is read at once even when the disk
  /// could not take it yet (the store holds it unsaved). A negative amount is no credit (a price
  /// is paid with Spend): the balance stays, the error is logged and false returned, but `with`
  /// is still stored, as the outcome it belongs to (a won level, a claim) did happen.
  static bool Credit(int coins, PrefsBatch with = {}, Show show = Show::Now);
  /// Takes `price` (0 or more) and stores the new balance with `with` in one commit; when the
  /// balance is short (or the price negative) nothing is written and false returned.
  static bool Spend(int price, PrefsBatch with = {});
  /// The counter's show of `coins` credited earlier with Show::Later; changes nothing stored.
  static void ShowCredit(int coins);

  /// Writes a warning when the stored balance is damaged (below zero). For the moment a scene
  /// first shows the balance, so the log says so once a scene rather than at every read.
  static void WarnIfDamaged();

  /// Whether the player owns `item` (its key holds 1).
  static bool Owns(const StoreItem& item);
  /// Whether a boss box showed `item` without giving it: its key holds something other than 1.
  static bool Revealed(const StoreItem& item);
  /// Marks `item` revealed unless its key holds anything already.
  static void Reveal(const StoreItem& item);
  /// Gives `item` to the player, stored with `with` in one commit.
  static void Unlock(const StoreItem& item, PrefsBatch with = {});
  /// The write that gives `item`, for an outcome that commits it with its own (a sign-in box).
  static PrefsBatch Unlocking(const StoreItem& item);
  /// Buys `item`: its price and the item in one commit; false, with nothing written, when the
  /// balance is short or the item owned already (a second press must not take the price again).
  static bool Buy(const StoreItem& item, int price, PrefsBatch with = {});

  /// `balance` + `coins`, held at the int limits instead of wrapping.
  static int SaturatedAdd(int balance, int coins);
};

}  // namespace upshot
