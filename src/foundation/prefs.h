#pragma once
// The game's access to the player's persistent store. Each reader states its own default, so an
// absent key never fails. Without a configured store (a bare test, a tool) values live in a
// process-wide memory store instead, so game code never has to check for one.

#include "foundation/store_keys.h"
#include "platform/system/key_value_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace upshot {

/// The writes of one outcome the player sees as one (a win and its coins, a price and the item,
/// a claim and its date): Commit stores them in one transaction, so that a kill leaves the
/// store before the outcome or after it, never between.
class PrefsBatch {
 public:
  PrefsBatch& SetInt(std::string_view key, int value);
  PrefsBatch& SetString(std::string_view key, std::string_view value);
  /// As Prefs::SetIntArray: an empty array is left out.
  PrefsBatch& SetIntArray(std::string_view key, const std::vector<int>& intArray);
  /// Adds every write of `other`, after this one's.
  PrefsBatch& Add(const PrefsBatch& other);
  bool Empty() const { return writes_.empty(); }
  /// Stores every write at once; false as Prefs::SetInt (the whole batch is then held unsaved).
  bool Commit() const;

 private:
  StoreBatch writes_;
};

class Prefs {
 public:
  Prefs() = delete;

  /// The integer under `key`; its fallback when absent or when a text is stored there.
  static int Get(const IntKey& key) { return GetInt(key.name, key.fallback); }
  /// The text under `key`; its fallback when absent or when an integer is stored there.
  static std::string Get(const TextKey& key) { return GetString(key.name, key.fallback); }
  /// The integer under `key`; `defaultValue` when absent or when a text is stored there.
  static int GetInt(std::string_view key, int defaultValue);
  /// Stores an integer under `key`, replacing whatever was there. False when the store could
  /// not write it to disk: the game still reads the new value, held unsaved until it can.
  static bool SetInt(std::string_view key, int value);
  /// The text under `key`; `defaultValue` when absent or when an integer is stored there.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  /// Stores a text under `key`, replacing whatever was there; false as SetInt.
  static bool SetString(std::string_view key, std::string_view value);
  /// Whether any value is stored under `key`.
  static bool HasKey(std::string_view key);
  /// Stores an integer for reading at once and on disk with the next commit (at the latest
  /// within a second): for counters bumped inside the physics step, which must not wait on disk.
  static void SetIntSoon(std::string_view key, int value);
  /// Says that the player is not playing right now (the pause, the start screen): the store may
  /// wait on the disk, folding its journal into its file (see KeyValueStore::Checkpoint).
  static void QuietMoment();

  /// Stores the array as its decimals joined by "|" ([0,1,0] as "0|1|0"). An empty array is not
  /// written and gives false, leaving the key as it was. A store that cannot write it gives false
  /// too; GetIntArray then reads the new array, held unsaved until the store takes it.
  static bool SetIntArray(std::string_view key, const std::vector<int>& intArray);
  /// The array stored under `key`; empty when the key is absent or when any piece of the text
  /// is not a plain decimal 32-bit integer (the caller then writes a fresh one). Never throws.
  static std::vector<int> GetIntArray(std::string_view key);

  /// The text form of SetIntArray ("" for an empty array).
  static std::string EncodeIntArray(const std::vector<int>& intArray);
  /// The inverse of EncodeIntArray; empty for a text that EncodeIntArray cannot have written.
  static std::vector<int> DecodeIntArray(std::string_view text);

 private:
  friend class PrefsBatch;
  static KeyValueStore& Store();
};

}  // namespace upshot
