#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace upshot {

/// One stored value: the store keeps integers and texts apart.
using StoredValue = std::variant<int, std::string>;

/// Writes that belong to one outcome (a win and its coins, a price and the item bought): the
/// store takes all of them or none. A key written twice keeps its last value.
using StoreBatch = std::vector<std::pair<std::string, StoredValue>>;

/// The player's persistent key-value store: one value per key, an integer or a text.
/// Nothing is ever deleted; writing a value of the other kind replaces the old one.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  /// The integer under `key`; `defaultValue` if the key is absent or holds a text.
  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  /// Stores `value` under `key`, replacing whatever was there. False when a durable store
  /// could not write it: the value is then held in memory, unsaved (see SqliteStore).
  virtual bool SetInt(std::string_view key, int value) = 0;
  /// The text under `key`; `defaultValue` if the key is absent or holds an integer.
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  /// The text under `key`, or the empty text.
  std::string GetString(std::string_view key) const { return GetString(key, ""); }
  /// Stores `value` under `key`, replacing whatever was there; false as SetInt.
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  /// Stores every value of `batch` in one transaction: after a kill the store holds all of
  /// them or none. False as SetInt; the whole batch is then held unsaved, and written whole.
  /// This default writes them one by one: right for a store that nothing can kill halfway
  /// (in memory); a durable store overrides it.
  virtual bool Write(const StoreBatch& batch);
  /// Stores `batch` for reading at once, and on disk with the next commit or the next
  /// CommitSoon: for counters that change inside the physics step, where a commit would stall
  /// the frame. A kill may lose such values from the last moments.
  virtual void WriteSoon(const StoreBatch& batch) { Write(batch); }
  /// One integer, as WriteSoon would hold it: a counter bumped inside the physics step builds
  /// no batch, so a store that already knows the key takes it without a heap allocation.
  virtual void SetIntSoon(std::string_view key, int value) { WriteSoon({{std::string(key), value}}); }
  /// Commits what WriteSoon held back; true when nothing is left unsaved.
  virtual bool CommitSoon() { return true; }
  /// A moment when waiting on the disk costs the player nothing (a scene load, the pause, the
  /// start screen): a durable store folds its journal into its file now rather than inside a
  /// commit made during play.
  virtual void Checkpoint() {}
  /// Whether any value, integer or text, is stored under `key`.
  virtual bool HasKey(std::string_view key) const = 0;
  /// Every key and value, sorted by key (for state dumps).
  virtual std::vector<std::pair<std::string, StoredValue>> All() const = 0;
};

/// A store that lives only as long as the object: for tests, and as the read cache of the
/// durable stores.
class MemoryStore final : public KeyValueStore {
 public:
  int GetInt(std::string_view key, int defaultValue) const override;
  bool SetInt(std::string_view key, int value) override;
  void SetIntSoon(std::string_view key, int value) override { SetInt(key, value); }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  using KeyValueStore::GetString;
  bool SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  std::vector<std::pair<std::string, StoredValue>> All() const override;

 private:
  // std::less<> lets lookups take a string_view without building a std::string.
  std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace upshot
