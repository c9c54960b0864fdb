/*
 * Passes the game's reads and writes to the current key-value store, and adds batches and integer
 * arrays on top of it. Each call asks Store() again, so it follows whichever engine is current.
 * PrefsBatch only gathers writes in memory until Commit hands them over in a single Write. Arrays
 * are kept as text, by way of EncodeIntArray and DecodeIntArray.
 */
#include "foundation/prefs.h"

#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/system/key_value_store.h"

#include <charconv>
#include <exception>

namespace upshot {

KeyValueStore& Prefs::Store() {
  if (Engine* engine = Engine::Current())
    if (KeyValueStore* store = engine->GetServices().store) return *store;
  // Built on first use and kept for the process; values put here are not carried over to a store
  // configured later.
  static MemoryStore fallback;
  return fallback;
}

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }

bool Prefs::SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

bool Prefs::SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }

bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void Prefs::SetIntSoon(std::string_view key, int value) { Store().SetIntSoon(key, value); }

void Prefs::QuietMoment() { Store().Checkpoint(); }

PrefsBatch& PrefsBatch::SetInt(std::string_view key, int value) {
  // The key is copied, so the caller's text need not live until Commit.
  writes_.emplace_back(std::string(key), value);
  return *this;
}

PrefsBatch& PrefsBatch::SetString(std::string_view key, std::string_view value) {
  writes_.emplace_back(std::string(key), std::string(value));
  return *this;
}

PrefsBatch& PrefsBatch::SetIntArray(std::string_view key, const std::vector<int>& intArray) {
  if (!intArray.empty()) SetString(key, Prefs::EncodeIntArray(intArray));
  return *this;
}

PrefsBatch& PrefsBatch::Add(const PrefsBatch& other) {
  writes_.insert(writes_.end(), other.writes_.begin(), other.writes_.end());
  return *this;
}

// An empty batch succeeds without touching the store. The writes stay in the batch afterwards, so
// a second Commit sends them again.
bool PrefsBatch::Commit() const { return writes_.empty() || Prefs::Store().Write(writes_); }

std::string Prefs::EncodeIntArray(const std::vector<int>& intArray) {
  std::string text;
  for (size_t i = 0; i < intArray.size(); ++i) {
    if (i > 0) text += '|';
    text += std::to_string(intArray[i]);
  }
  return text;
}

std::vector<int> Prefs::DecodeIntArray(std::string_view text) {
  std::vector<int> values;
  size_t start = 0;
  while (true) {
    // For "0|12" the first bar is at 1, giving "0"; start becomes 2, no bar follows, and "12" is
    // the last piece. A trailing bar, as in "0|", leaves an empty last piece.
    const size_t bar = text.find('|', start);
    const std::string_view piece =
        text.substr(start, bar == std::string_view::npos ? text.npos : bar - start);
    int value = 0;
    // from_chars takes no '+', blanks or other bases, and reports overflow instead of wrapping.
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // Comparing end refuses "12x", where parsing stops at the x with 12 already read. One bad
    // piece discards the values before it too.
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) return {};
    values.push_back(value);
    if (bar == std::string_view::npos) return values;
    start = bar + 1;
  }
}

bool Prefs::SetIntArray(std::string_view key, const std::vector<int>& intArray) {
  if (intArray.empty()) return false;
  // An exception while encoding or storing becomes a logged false, so callers have one kind of
  // failure to handle.
  try {
    return SetString(key, EncodeIntArray(intArray));
  } catch (const std::exception& e) {
    Log::Error("could not store the array under {}: {}", key, e.what());
    return false;
  }
}

std::vector<int> Prefs::GetIntArray(std::string_view key) {
  if (!HasKey(key)) return {};
  return DecodeIntArray(GetString(key));
}

}  // namespace upshot
