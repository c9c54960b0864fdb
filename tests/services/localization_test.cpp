// Choosing the language: the stored choice, else the phone's or the desktop's system language,
// handed to the scene's localization package and kept in currentLanguage.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/system/key_value_store.h"
#include "platform/ui/localization_package.h"
#include "platform/common/log.h"
#include "platform/ui/ui_label.h"
#include "support/fake_bridge.h"
#include "services/localization.h"

namespace upshot {
namespace {

/// Counts the writes of one key, to see that a value is stored again.
class CountingStore final : public KeyValueStore {
 public:
  // The fixture's own SetString calls are counted too, so a test sets this back to 0 after
  // preparing the store.
  int languageWrites = 0;
  int GetInt(std::string_view k, int d) const override { return inner_.GetInt(k, d); }
  bool SetInt(std::string_view k, int v) override { return inner_.SetInt(k, v); }
  // An override hides the base's other GetString overloads; the using-declaration after it keeps
  // the call without a default available.
  std::string GetString(std::string_view k, std::string_view d) const override { return inner_.GetString(k, d); }
  using KeyValueStore::GetString;
  bool SetString(std::string_view k, std::string_view v) override {
    // The comparison adds 1 for this key and 0 for others, and it counts a write even when the
    // value is the one already stored.
    languageWrites += k == "LanguageType";
    return inner_.SetString(k, v);
  }
  bool HasKey(std::string_view k) const override { return inner_.HasKey(k); }
  std::vector<std::pair<std::string, StoredValue>> All() const override { return inner_.All(); }

 private:
  MemoryStore inner_;
};

// Language, bridge, override and label script are static and would leak from one test into the
// next, so the constructor sets a known start and the destructor puts it back. The bridge and the
// store are declared before the engine, so they are still there while it is torn down.
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    Log::BeginCapture();  // an unknown language is said in the log; that is expected here
    Localization::currentLanguage = LanguageType::English;
    // The bridge has no locale until a test calls Device; tests that skip it leave a null locale
    // behind both locale questions.
    Localization::SetPlatformBridge(&bridge);
    Localization::SetSystemLanguageOverride("");
    engine.RegisterScene("Main", [this](Scene& s) {
      SceneObject& o = s.CreateObject("Localization");
      auto& package = o.AddComponent<LocalizationPackage>();
      package.directory = UPSHOT_SOURCE_ASSETS "/i18n";
      // The package is added first because the Localization is handed a pointer to it.
      o.AddComponent<Localization>().localizationPackage = &package;
      // Every load builds a new package, so this is renewed each time and checks after a second
      // Open read the new scene's one.
      lastPackage = &package;
    });
  }
  ~LocalizationTest() override {
    Log::EndCapture();
    // Members are destroyed after this body, so the static pointer is cleared while the bridge
    // still exists.
    Localization::SetPlatformBridge(nullptr);
    Localization::SetSystemLanguageOverride("");
    Localization::currentLanguage = LanguageType::English;
    UiLabel::SetLanguageScript(TextScript::Latin);
  }
  // Replaces the locale the bridge hands out; it matters from the next Open on.
  void Device(const char* language, const char* tag, const char* country, const char* display) {
    bridge.locale = std::make_shared<FakeLocale>(language, tag, country, display);
  }
  /// Opens the scene: its Localization applies the language as it is created.
  void Open() { engine.LoadScene("Main"); }

  FakeBridge bridge;
  CountingStore store;
  Engine engine{Services{.store = &store}};
  LocalizationPackage* lastPackage = nullptr;
};

TEST_F(LocalizationTest, FirstStartFollowsThePhoneWithoutStoringIt) {
  // The Chinese rows share language and display name, so only tag and country can tell them apart:
  // Hant, TW, HK and MO give Traditional, while Hans, CN and SG give Simplified. French and
  // German, which the game does not offer here, end in English.
  const struct {
    const char* language;
    const char* tag;
    const char* country;
    const char* display;
    LanguageType expected;
  } cases[] = {
      {"zh", "zh-Hans", "", "Chinese", LanguageType::Chinese},
      {"zh", "zh-Hant", "", "Chinese", LanguageType::ChineseTraditional},
      {"zh", "zh-CN", "CN", "Chinese", LanguageType::Chinese},
      {"zh", "zh-TW", "TW", "Chinese", LanguageType::ChineseTraditional},
      {"zh", "zh-HK", "HK", "Chinese", LanguageType::ChineseTraditional},
      {"zh", "zh-SG", "SG", "Chinese", LanguageType::Chinese},
      {"zh", "zh-Hans-SG", "SG", "Chinese", LanguageType::Chinese},
      {"zh", "zh-MO", "MO", "Chinese", LanguageType::ChineseTraditional},
      {"ar", "ar-EG", "EG", "Arabic", LanguageType::Arabic},
      {"fr", "fr-FR", "FR", "French", LanguageType::English},
      {"de", "de-DE", "DE", "German", LanguageType::English},
      {"en", "en-US", "US", "English", LanguageType::English},
  };
  for (const auto& c : cases) {
    Device(c.language, c.tag, c.country, c.display);
    Open();
    EXPECT_EQ(Localization::currentLanguage, c.expected) << c.tag;
    EXPECT_EQ(lastPackage->CurrentLanguage(), ToString(c.expected)) << c.tag;
    // This also keeps the rows independent: a stored result from the first row would win over the
    // device in all later ones.
    EXPECT_FALSE(store.HasKey("LanguageType"));
  }
  // Twelve rows mean twelve scene loads, yet the counter stands at 1.
  EXPECT_EQ(bridge.activityFetches, 1) << "the host activity is fetched once and kept";
}

TEST_F(LocalizationTest, DesktopUsesTheOverrideNames) {
  // Without a bridge the phone's locale is out of reach, and the override name decides.
  Localization::SetPlatformBridge(nullptr);
  // Names are matched by exact case, so "chinese" falls to English. "ChineseSimplified" is
  // understood as a system language, although StringToEnum does not know it as a stored one.
  const struct {
    const char* reported;
    LanguageType expected;
  } cases[] = {
      {"ChineseSimplified", LanguageType::Chinese}, {"Chinese", LanguageType::Chinese},
      {"ChineseTraditional", LanguageType::ChineseTraditional}, {"Arabic", LanguageType::Arabic},
      {"French", LanguageType::English}, {"chinese", LanguageType::English},
  };
  for (const auto& c : cases) {
    Localization::SetSystemLanguageOverride(c.reported);
    Open();
    EXPECT_EQ(Localization::currentLanguage, c.expected) << c.reported;
  }
}

TEST_F(LocalizationTest, AStoredLanguageWinsOverTheDevice) {
  // The device says Simplified Chinese, so an Arabic result can only come from the store.
  Device("zh", "zh-CN", "CN", "Chinese");
  store.SetString("LanguageType", "Arabic");
  Open();
  EXPECT_EQ(Localization::currentLanguage, LanguageType::Arabic);
  EXPECT_EQ(lastPackage->CurrentLanguage(), "Arabic");
  // Applying the language also switches the script that labels use.
  EXPECT_EQ(UiLabel::LanguageScript(), TextScript::Arabic);
}

TEST_F(LocalizationTest, AnUnknownStoredNameReachesThePackageAndIsStoredAgain) {
  store.SetString("LanguageType", "Klingon");
  // The line above has already counted one write; without this reset the check below would see 2.
  store.languageWrites = 0;
  Open();
  EXPECT_EQ(Localization::currentLanguage, LanguageType::English);
  // The two sides differ on purpose: the enum falls back to English, while the package is given
  // the raw name and its texts fall back to the English ones.
  EXPECT_EQ(lastPackage->CurrentLanguage(), "Klingon");
  EXPECT_EQ(lastPackage->Text("start.play"), "Play");
  EXPECT_EQ(store.languageWrites, 1);
  EXPECT_EQ(store.GetString("LanguageType"), "Klingon");
}

TEST_F(LocalizationTest, ChangeLanguageAppliesAtOnceAndIsKeptForTheNextScene) {
  // With an English device and nothing stored, the second Open would give English, so Traditional
  // there proves that the choice was kept.
  Device("en", "en-US", "US", "English");
  Open();
  Localization::Instance()->ChangeLanguage("ChineseTraditional");
  EXPECT_EQ(Localization::currentLanguage, LanguageType::ChineseTraditional);
  // No frame or load lies between the change and this check: the package already in the scene has
  // switched.
  EXPECT_EQ(lastPackage->Text("start.play"), "開始");
  Open();  // a scene load: the new scene's Localization applies the stored choice
  EXPECT_EQ(lastPackage->CurrentLanguage(), "ChineseTraditional");
}

TEST_F(LocalizationTest, StringToEnumIsExact) {
  EXPECT_EQ(Localization::StringToEnum("Chinese"), LanguageType::Chinese);
  EXPECT_EQ(Localization::StringToEnum("ChineseTraditional"), LanguageType::ChineseTraditional);
  EXPECT_EQ(Localization::StringToEnum("Arabic"), LanguageType::Arabic);
  EXPECT_EQ(Localization::StringToEnum("English"), LanguageType::English);
  // Wrong case, a trailing space and a system-language name all miss, since nothing is trimmed or
  // folded before the comparison.
  for (const char* other : {"arabic", "Chinese ", "", "ChineseSimplified"})
    EXPECT_EQ(Localization::StringToEnum(other), LanguageType::English) << other;
}

}  // namespace
}  // namespace upshot
