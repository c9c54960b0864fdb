// What every key-value store keeps, the memory store and the SQLite store alike: defaults,
// kinds, exact values and sorted listing.

#include "platform/store_fixture.h"

namespace upshot {
namespace {

using namespace store_fixture;

// Runs one set of tests against both stores through the KeyValueStore interface. Each Kind
// supplies a static Make, which the fixture calls to build a new store for every test; the typed
// suite then repeats each test body once per Kind. A kind added to StoreKinds needs only such a
// Make.
struct MemoryKind {
  static std::unique_ptr<KeyValueStore> Make(const fs::path&) { return std::make_unique<MemoryStore>(); }
};
struct SqliteKind {
  static std::unique_ptr<KeyValueStore> Make(const fs::path& dir) {
    return OpenOrFail(dir / "progress.sqlite3");
  }
};

template <class Kind>
class StoreContract : public ::testing::Test {
 protected:
  // Must stay declared before store_: Make needs its path, and the reverse order of destruction
  // releases the store before the directory is removed.
  TempDir dir_;
  std::unique_ptr<KeyValueStore> store_ = Kind::Make(dir_.path());
};
using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
TYPED_TEST_SUITE(StoreContract, StoreKinds);

TYPED_TEST(StoreContract, AbsentKeysGiveTheDefaults) {
  // The fixture is a dependent base class here, so its members are found only through this->.
  KeyValueStore& store = *this->store_;
  EXPECT_EQ(store.GetInt("MapLevel", 1), 1);
  EXPECT_EQ(store.GetString("LastTime", "01/01/2021"), "01/01/2021");
  EXPECT_EQ(store.GetString("LanguageType"), "");
  EXPECT_FALSE(store.HasKey("MapLevel"));
  EXPECT_TRUE(store.All().empty());
}

TYPED_TEST(StoreContract, IntegersAndTextsAreKeptApart) {
  KeyValueStore& store = *this->store_;
  store.SetInt("Coin", 7);
  EXPECT_TRUE(store.HasKey("Coin"));
  // Reading a key as the other kind gives the caller's default, not a converted "7".
  EXPECT_EQ(store.GetString("Coin", "none"), "none");

  store.SetString("Coin", "7");  // One value per key: the text replaces the integer.
  EXPECT_EQ(store.GetInt("Coin", -1), -1);
  EXPECT_EQ(store.GetString("Coin"), "7");

  store.SetInt("Coin", 8);
  EXPECT_EQ(store.GetString("Coin", "none"), "none");
  EXPECT_EQ(store.All(), (Entries{{"Coin", 8}}));
}

TYPED_TEST(StoreContract, ValuesComeBackExactly) {
  KeyValueStore& store = *this->store_;
  const std::vector<std::pair<std::string, int>> ints = {
      {"Min", INT_MIN}, {"Max", INT_MAX}, {"Zero", 0}, {"", -5}};
  // The explicit length 3 keeps the byte after the NUL; without it the string would end at "a".
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"Empty", ""},
      {"TaskList12/18/2023", "0|1|0|0|0"},
      {"Chinese", "12月18日"},
      {"Nul", std::string("a\0b", 3)},
      {"it's'; DROP TABLE progress; --", "'); DELETE FROM progress; --"}};
  // All writes come before the first read, so a write that disturbs another key shows up below.
  for (const auto& [key, value] : ints) {
    store.SetInt(key, value);
  }
  for (const auto& [key, value] : texts) {
    store.SetString(key, value);
  }
  store.SetString("Unset", std::string_view{});  // A null view is still the empty text.
  // 42 is none of the stored values, so a lost key cannot pass as found.
  for (const auto& [key, value] : ints) {
    EXPECT_EQ(store.GetInt(key, 42), value) << key;
  }
  for (const auto& [key, value] : texts) {
    EXPECT_EQ(store.GetString(key, "default"), value) << key;
  }
  EXPECT_TRUE(store.HasKey("Unset"));
  EXPECT_EQ(store.GetString("Unset", "default"), "");
}

TYPED_TEST(StoreContract, AllIsSortedByKey) {
  KeyValueStore& store = *this->store_;
  store.SetInt("b", 2);
  store.SetString("a", "one");
  store.SetInt("C", 3);
  // Uppercase sorts first by byte value: 'C' is 0x43, 'a' is 0x61.
  EXPECT_EQ(store.All(), (Entries{{"C", 3}, {"a", std::string("one")}, {"b", 2}}));
}

}  // namespace
}  // namespace upshot
