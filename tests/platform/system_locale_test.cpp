// The system language: the desktop's process locale, and the phone's answer through a fake of
// its runtime bridge.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "support/scoped_env.h"
#include "support/fake_bridge.h"
#include "platform/system/system_locale.h"

namespace upshot {
namespace {

TEST(SystemLocale, DesktopLocaleTextsMapToLanguageNames) {
  // For Chinese a script tag outranks the country, so zh-Hant-CN is Traditional although zh_CN is
  // Simplified. Without a script, CN and SG give Simplified, while TW, HK, MO and a bare zh give
  // Traditional. Hyphen and underscore both separate, encoding and modifier suffixes do not
  // matter, and unknown or malformed text falls back to English.
  const struct {
    const char* locale;
    const char* name;
  } cases[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},      {"zh_SG.GB2312", "ChineseSimplified"},
      {"zh", "ChineseTraditional"},         {"zh_Hans_SG", "ChineseSimplified"},
      {"zh-Hant-CN", "ChineseTraditional"}, {"zh_MO", "ChineseTraditional"},
      {"zh-Hans-SG", "ChineseSimplified"},  {"zh-Hant-SG", "ChineseTraditional"}, {"ar_EG.UTF-8", "Arabic"},
      {"ar", "Arabic"},                     {"fr_FR.UTF-8", "French"},
      {"de_DE@euro", "German"},             {"en_US.UTF-8", "English"},
      {"C", "English"},                     {"POSIX", "English"},
      {"", "English"},                      {"qq_ZZ", "English"},
      {"!!", "English"},                    {"_", "English"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageNameOfLocale(c.locale), c.name) << c.locale;
}

TEST(SystemLocale, ProcessLocaleTakesTheFirstNonEmptyVariable) {
  // LC_ALL is present but empty here, so the lookup has to pass over it as if it were unset and go
  // on to LC_MESSAGES before LANG.
  ScopedEnv all("LC_ALL", ""), messages("LC_MESSAGES", "ar_EG.UTF-8"), lang("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(ProcessLocale(), "ar_EG.UTF-8");
  // An empty argument means no override, which leaves the choice to the environment.
  EXPECT_EQ(DesktopSystemLanguage(""), "Arabic");
  EXPECT_EQ(DesktopSystemLanguage("ChineseTraditional"), "ChineseTraditional") << "the override wins";
  {
    ScopedEnv none("LC_MESSAGES", nullptr);
    EXPECT_EQ(DesktopSystemLanguage(""), "French");
    // LC_ALL now has a value and beats LANG, which still says French.
    ScopedEnv all2("LC_ALL", "zh_CN.UTF-8");
    EXPECT_EQ(DesktopSystemLanguage(""), "ChineseSimplified");
  }
  // The empty result below depends on the inner LC_ALL having been undone at the end of its block;
  // a leftover zh_CN would be found first.
  ScopedEnv noLang("LANG", nullptr), noMessages("LC_MESSAGES", nullptr);
  EXPECT_EQ(ProcessLocale(), "");
  EXPECT_EQ(DesktopSystemLanguage(""), "English");
}

TEST(SystemLocale, PhoneAnswerMarksChineseByScriptTagOrCountry) {
  const struct {
    const char* language;
    const char* tag;
    // Passed apart from the tag because the tag may lack it: the row with tag zh and country SG is
    // Simplified by the country alone, where a bare zh on the desktop is Traditional.
    const char* country;
    const char* display;
    // Chinese answers carry the language name, a space and the tag unchanged; the other languages
    // give the name without a tag.
    const char* expected;
  } cases[] = {
      {"zh", "zh-Hans", "", "Chinese", "ChineseSimplified zh-Hans"},
      {"zh", "zh-Hant", "", "Chinese", "ChineseTraditional zh-Hant"},
      {"zh", "zh-CN", "CN", "Chinese", "ChineseSimplified zh-CN"},
      {"zh", "zh-Hans-CN", "CN", "Chinese", "ChineseSimplified zh-Hans-CN"},
      {"zh", "zh-TW", "TW", "Chinese", "ChineseTraditional zh-TW"},
      {"zh", "zh-HK", "HK", "Chinese", "ChineseTraditional zh-HK"},
      {"zh", "zh-SG", "SG", "Chinese", "ChineseSimplified zh-SG"},
      {"zh", "zh-Hans-SG", "SG", "Chinese", "ChineseSimplified zh-Hans-SG"},
      {"zh", "zh-Hant-SG", "SG", "Chinese", "ChineseTraditional zh-Hant-SG"},
      {"zh", "zh-Hant-CN", "CN", "Chinese", "ChineseTraditional zh-Hant-CN"},
      {"zh", "zh-MO", "MO", "Chinese", "ChineseTraditional zh-MO"},
      {"zh", "zh", "SG", "Chinese", "ChineseSimplified zh"},
      {"ar", "ar-EG", "EG", "Arabic", "Arabic"},
      {"fr", "fr-FR", "FR", "French", "French"},
      {"de", "de-DE", "DE", "German", "German"},
      {"en", "en-US", "US", "English", "English"},
  };
  FakeBridge bridge;
  HostActivity activity;
  for (const auto& c : cases) {
    bridge.locale = std::make_shared<FakeLocale>(c.language, c.tag, c.country, c.display);
    EXPECT_EQ(BridgeSystemLanguage(bridge, &activity), c.expected) << c.tag;
  }
}

TEST(SystemLocale, PhoneBridgeFailuresGiveWhatIsKnown) {
  FakeBridge bridge;
  bridge.locale = std::make_shared<FakeLocale>("zh", "zh-TW", "TW", "Chinese");
  // The display name comes back unmarked here, with neither script nor tag, even though the locale
  // is zh-TW.
  EXPECT_EQ(BridgeSystemLanguage(bridge, nullptr), "Chinese") << "without the activity: the default locale";
  bridge.throwing = true;
  HostActivity activity;
  // The exception must not escape, and the answer keeps its script and tag. A valid activity is
  // passed so that the throwing bridge is the one failure in play.
  EXPECT_EQ(BridgeSystemLanguage(bridge, &activity), "ChineseTraditional zh-TW");
  bridge.locale = nullptr;
  // Throwing is switched off again so that the missing locale alone causes the empty answer, which
  // differs from the desktop's fallback to English.
  bridge.throwing = false;
  EXPECT_EQ(BridgeSystemLanguage(bridge, &activity), "");
}

}  // namespace
}  // namespace upshot
