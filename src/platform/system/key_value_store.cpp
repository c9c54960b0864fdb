/*
 * Reads and writes go to one ordered map held in memory, while the base class's batch write goes
 * through the virtual setters and so reaches whichever store inherits it.
 */
#include "platform/system/key_value_store.h"

namespace upshot {

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) {
    return defaultValue;
  }
  // get_if yields null for the other kind, so a stored text "7" reads as the default, neither
  // converted nor thrown on.
  const int* value = std::get_if<int>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

bool MemoryStore::SetInt(std::string_view key, int value) {
  // Looking up first means a std::string is built for the key only when it is new.
  const auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    found->second = value;
  }
  return true;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) {
    return std::string(defaultValue);
  }
  const std::string* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) {
  const auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else {
    found->second = std::string(value);
  }
  return true;
}

bool KeyValueStore::Write(const StoreBatch& batch) {
  bool ok = true;
  // The setter stands left of &&, so it runs even after a failure: if the first of three fails,
  // the other two are still attempted and the result is false.
  for (const auto& [key, value] : batch) {
    if (const int* number = std::get_if<int>(&value))
      ok = SetInt(key, *number) && ok;
    else
      ok = SetString(key, std::get<std::string>(value)) && ok;
  }
  return ok;
}

bool MemoryStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::pair<std::string, StoredValue>> MemoryStore::All() const {
  return {values_.begin(), values_.end()};
}

}  // namespace upshot
