// The store access of the game code, and the "|" form of the daily integer arrays.

#include "foundation/prefs.h"

#include "foundation/game_fixture.h"
#include "foundation/store_items.h"
#include "foundation/store_keys.h"

#include <climits>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/game_fixture.h"
#include "foundation/store_keys.h"

namespace upshot {
namespace {

// Checks that Prefs reads and writes the store the engine was wired with, and that integer arrays
// survive the trip through their text form. The fixture tests work from both sides, writing
// through Prefs and looking in the store or the reverse, so the stored text is pinned as well as
// the value read back.
class PrefsTest : public GameFixture {};

TEST_F(PrefsTest, ArraysAreStoredAsDecimalsJoinedByBarsAndReadBack) {
  struct Case {
    std::vector<int> array;
    std::string text;
  };
  const Case cases[] = {
      {{0, 0, 1, 0, 0}, "0|0|1|0|0"},
      {{7}, "7"},
      {{INT_MIN, -1, INT_MAX}, "-2147483648|-1|2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(Prefs::SetIntArray("TaskList12/18/2023", c.array));
    EXPECT_EQ(store.GetString("TaskList12/18/2023"), c.text) << "written as a text, into the engine's store";
    EXPECT_EQ(Prefs::GetIntArray("TaskList12/18/2023"), c.array);
  }
}

TEST_F(PrefsTest, EmptyArrayIsNotWrittenAndLeavesTheKeyAsItWas) {
  EXPECT_FALSE(Prefs::SetIntArray("Absent", {}));
  EXPECT_FALSE(store.HasKey("Absent"));
  store.SetString("Kept", "1|2");
  EXPECT_FALSE(Prefs::SetIntArray("Kept", {}));
  EXPECT_EQ(store.GetString("Kept"), "1|2");
}

TEST_F(PrefsTest, AbsentKeyOrTextThatIsNotPlainDecimalsReadsAsEmpty) {
  EXPECT_TRUE(Prefs::GetIntArray("Absent").empty());
  // One bad part voids the whole text: 1|x|3 gives an empty array, not 1 and 3. 99999999999 and
  // -2147483649 are well-formed decimals but do not fit an int, the second by just one.
  for (const char* text :
       {"1|x|3", "1||3", "", "99999999999", "|", "1|", "-", "+1", " 1", "1.5", "0x1", "-2147483649"}) {
    SCOPED_TRACE(text);
    store.SetString("Broken", text);
    EXPECT_TRUE(Prefs::GetIntArray("Broken").empty());
  }
  store.SetInt("Broken", 5);
  EXPECT_TRUE(Prefs::GetIntArray("Broken").empty()) << "an integer where a text belongs";
}

TEST_F(PrefsTest, ReadsAndWritesGoToTheEnginesStoreWithTheirDefaults) {
  EXPECT_EQ(Prefs::GetInt(StoreKey::MapLevel, 1), 1);
  EXPECT_EQ(Prefs::GetString(StoreKey::LastTime, "01/01/2021"), "01/01/2021");
  // Reading with a default must not store that default, or the key would exist after the first
  // read.
  EXPECT_FALSE(Prefs::HasKey(StoreKey::MapLevel));
  Prefs::SetInt(StoreKey::MapLevel, 12);
  Prefs::SetString(StoreKey::LanguageType, "Arabic");
  // The literal names pin the key texts: if a constant's text changed, values already stored under
  // the old one would no longer be found.
  EXPECT_EQ(store.GetInt("MapLevel", 0), 12);
  EXPECT_EQ(store.GetString("LanguageType"), "Arabic");
  EXPECT_TRUE(Prefs::HasKey("MapLevel"));
}

// Uses a bare engine instead of the fixture, which would wire a store in.
TEST(PrefsWithoutStore, ValuesLiveInMemoryInstead) {
  Engine engine;  // no services at all
  Prefs::SetInt("NoStoreProbe", 3);
  EXPECT_EQ(Prefs::GetInt("NoStoreProbe", 0), 3);
  EXPECT_TRUE(Prefs::SetIntArray("NoStoreArray", {1, 2}));
  EXPECT_EQ(Prefs::GetIntArray("NoStoreArray"), (std::vector<int>{1, 2}));
}

TEST(StoreKeys, DayAndItemKeysAreJoinedWithoutSeparator) {
  EXPECT_EQ(StoreKey::DayKey(StoreKey::TaskList, "12/18/2023"), "TaskList12/18/2023");
  // The items' keys are the texts players' stores already hold.
  EXPECT_EQ(StoreItems::Ball(3).Key(), "Ball3");
  EXPECT_EQ(StoreItems::Skin(0).Key(), "Skin0");
}

}  // namespace
}  // namespace upshot
