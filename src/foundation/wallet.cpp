/*
 * Keeps the coin balance and item ownership as values in the preference store, with no copy in
 * memory. Credit and Spend check their amount, then hand over to Change, which commits the new
 * balance with the caller's batch and raises CoinsChanged. Buy is a Spend whose batch also carries
 * the ownership write, so a refused price leaves the item locked too.
 */
#include "foundation/wallet.h"

#include "foundation/event_manager.h"
#include "foundation/store_keys.h"
#include "platform/common/log.h"

#include <climits>

namespace upshot {
namespace {

constexpr int kOwned = 1;
constexpr int kRevealed = 0;  ///< what a boss box writes for a skin it shows but does not give

/// The new balance and `with`, stored in one commit; then the counter is told.
void Change(int before, int change, PrefsBatch with, Wallet::Show show) {
  const int after = Wallet::SaturatedAdd(before, change);
  PrefsBatch().SetInt(StoreKey::TotalCoin, after).Add(with).Commit();
  // Raised after the commit, so a listener that calls Coins() already gets the new balance.
  if (show == Wallet::Show::Now) Tool::EventManager::TriggerEvent(CoinsChanged{before, change});
}

}  // namespace

int Wallet::Coins() {
  const int stored = Prefs::Get(StoreKey::TotalCoin);
  return stored < 0 ? 0 : stored;
}

void Wallet::WarnIfDamaged() {
  if (const int stored = Prefs::Get(StoreKey::TotalCoin); stored < 0)
    Log::Warn("stored TotalCoin {} is below zero; reading it as 0", stored);
}

int Wallet::SaturatedAdd(int balance, int coins) {
  const long long sum = static_cast<long long>(balance) + coins;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

bool Wallet::Credit(int coins, PrefsBatch with, Show show) {
  if (coins < 0) {
    Log::Error("a credit of {} coins refused: a price is paid with Spend", coins);
    with.Commit();
    return false;
  }
  Change(Coins(), coins, std::move(with), show);
  return true;
}

bool Wallet::Spend(int price, PrefsBatch with) {
  const int before = Coins();
  // Without the sign test, a price of -5 would pass the balance test and add 5 coins.
  if (price < 0 || before < price) return false;
  Change(before, -price, std::move(with), Show::Now);
  return true;
}

void Wallet::ShowCredit(int coins) {
  // With 130 coins stored and 30 of them credited earlier, the count starts from 100.
  Tool::EventManager::TriggerEvent(CoinsChanged{SaturatedAdd(Coins(), -coins), coins});
}

bool Wallet::Owns(const StoreItem& item) { return Prefs::GetInt(item.Key(), 0) == kOwned; }

bool Wallet::Revealed(const StoreItem& item) {
  const std::string key = item.Key();
  // A missing key would also read as 0 here, so HasKey tells a shown item from one never shown.
  return Prefs::HasKey(key) && Prefs::GetInt(key, 0) != kOwned;
}

void Wallet::Reveal(const StoreItem& item) {
  const std::string key = item.Key();
  // An existing key may hold kOwned, and writing over it would take the item away.
  if (!Prefs::HasKey(key)) Prefs::SetInt(key, kRevealed);
}

PrefsBatch Wallet::Unlocking(const StoreItem& item) { return PrefsBatch().SetInt(item.Key(), kOwned); }

void Wallet::Unlock(const StoreItem& item, PrefsBatch with) { with.Add(Unlocking(item)).Commit(); }

bool Wallet::Buy(const StoreItem& item, int price, PrefsBatch with) {
  if (Owns(item)) return false;
  return Spend(price, Unlocking(item).Add(with));
}

}  // namespace upshot
