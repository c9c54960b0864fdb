#pragma once
// The system's language, as a name the language detection understands: "ChineseSimplified",
// "ChineseTraditional", or a language's English name ("Arabic", "French", "English").
//
// The phone is asked through its runtime's classes (java/util/Locale and the host activity's
// configuration), reached through a PlatformBridge that tests replace with a fake. The desktop
// reads the process locale.

#include <memory>
#include <string>
#include <string_view>

namespace upshot {

/// A locale object of the phone's runtime (java/util/Locale) as the bridge hands it over.
class BridgeLocale {
 public:
  virtual ~BridgeLocale() = default;
  /// getDisplayLanguage(inLocale): this locale's language named in `inLocale`'s language.
  virtual std::string GetDisplayLanguage(const BridgeLocale& inLocale) const = 0;
  /// getLanguage(): the ISO language code ("zh").
  virtual std::string GetLanguage() const = 0;
  /// toLanguageTag(): the BCP 47 tag ("zh-Hans", "zh-CN").
  virtual std::string ToLanguageTag() const = 0;
  /// getCountry(): the ISO country code ("CN"), or empty.
  virtual std::string GetCountry() const = 0;
};

/// The application's host activity on the phone; nothing here looks inside it.
class HostActivity {
 public:
  virtual ~HostActivity() = default;
};

/// The calls into the phone's runtime. Each gives nullptr (or throws) when the call fails; the
/// detection then carries on with what it has.
class PlatformBridge {
 public:
  virtual ~PlatformBridge() = default;
  /// java/util/Locale.getDefault().
  virtual std::shared_ptr<BridgeLocale> DefaultLocale() = 0;
  /// The static field java/util/Locale.US.
  virtual std::shared_ptr<BridgeLocale> UsLocale() = 0;
  /// The player class's static field "currentActivity".
  virtual std::shared_ptr<HostActivity> CurrentActivity() = 0;
  /// activity.getResources().getConfiguration().locale.
  virtual std::shared_ptr<BridgeLocale> HostActivityLocale(HostActivity& activity) = 0;
};

/// The phone's language: the default locale's English language name, or for a Chinese
/// configuration "ChineseSimplified <tag>" / "ChineseTraditional <tag>" (a tag of exactly
/// "zh-Hans" or "zh-Hant" decides, else the country CN means simplified). `activity` may be null
/// (then only the default locale counts). Empty when the bridge answers nothing. Never throws.
std::string BridgeSystemLanguage(PlatformBridge& bridge, HostActivity* activity);

/// The language name of a POSIX locale text ("zh_CN.UTF-8" → "ChineseSimplified", "zh_TW" →
/// "ChineseTraditional", "ar_EG" → "Arabic", "fr_FR" → "French"); "English" for "C", "POSIX",
/// empty or unrecognised texts.
std::string LanguageNameOfLocale(std::string_view locale);

/// The process locale: the first non-empty of $LC_ALL, $LC_MESSAGES and $LANG; empty if none.
std::string ProcessLocale();

/// The desktop's language name: `overrideName` when not empty, else the process locale's.
std::string DesktopSystemLanguage(std::string_view overrideName);

}  // namespace upshot
