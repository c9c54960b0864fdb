#pragma once
// A store in memory that counts what a durable store would do on disk: each SetInt, SetString
// and Write is one commit; Checkpoint is a quiet moment. For tests that an outcome is one commit.

#include "platform/system/key_value_store.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace upshot {

class CountingStore final : public KeyValueStore {
 public:
  int GetInt(std::string_view key, int defaultValue) const override {
    return values.GetInt(key, defaultValue);
  }
  bool SetInt(std::string_view key, int value) override {
    Commit({std::string(key)});
    return values.SetInt(key, value);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return values.GetString(key, defaultValue);
  }
  using KeyValueStore::GetString;
  bool SetString(std::string_view key, std::string_view value) override {
    Commit({std::string(key)});
    return values.SetString(key, value);
  }
  bool Write(const StoreBatch& batch) override {
    std::vector<std::string> keys;
    for (const auto& entry : batch) keys.push_back(entry.first);
    Commit(std::move(keys));
    return values.Write(batch);
  }
  bool HasKey(std::string_view key) const override { return values.HasKey(key); }
  std::vector<std::pair<std::string, StoredValue>> All() const override { return values.All(); }
  void Checkpoint() override { ++checkpoints; }

  MemoryStore values;
  /// The keys of each commit, in order.
  std::vector<std::vector<std::string>> commits;
  int checkpoints = 0;

 private:
  void Commit(std::vector<std::string> keys) { commits.push_back(std::move(keys)); }
};

}  // namespace upshot
