#pragma once
// Decides the language in force: the stored choice, or on a first start the system's language.
// It hands the language name to the scene's localization package (which re-labels the UI) and
// keeps the value in currentLanguage for the texts the game composes itself.

#include "foundation/game_types.h"
#include "foundation/singleton.h"
#include "platform/core/ref.h"
#include "platform/system/system_locale.h"
#include "platform/ui/localization_package.h"

#include <memory>
#include <string>
#include <string_view>

namespace upshot {

class Localization : public Singleton<Localization> {
 public:
  /// The language in force.
  static inline LanguageType currentLanguage = LanguageType::English;

  /// The package whose language is set, configured in the scene. None = the most recent live
  /// package (LocalizationPackage::Current()).
  Ref<LocalizationPackage> localizationPackage;
  /// Whether LanguageInit stores the language it applies. The loading look the window shows
  /// before "Main" loads only shows it: "Main"'s own Localization stores it a moment later.
  bool storesLanguage = true;

  void OnCreated() override { LanguageInit(); }

  /// Applies the stored "LanguageType" through ChangeLanguage, or without one the system's.
  void LanguageInit();
  /// Sets the package's language to `name` (as given, even an unknown one), currentLanguage to
  /// StringToEnum(name), and stores `name` under "LanguageType".
  void ChangeLanguage(const std::string& name);
  /// Detects the system language and applies it to the current scene's Localization and to
  /// currentLanguage, storing nothing.
  static void GetLanguage();
  /// "Chinese", "ChineseTraditional", "English", "Arabic" to their value (exact match); any
  /// other text to English.
  static LanguageType StringToEnum(std::string_view value);

  /// The host activity of the phone, asked of the bridge on first use and then kept; nullptr on
  /// the desktop or while the bridge has none.
  static std::shared_ptr<HostActivity> CurrentActivity();
  /// Runs the detection on the phone through `bridge` (not owned; it must outlive its use);
  /// nullptr = the desktop. Forgets the kept host activity.
  static void SetPlatformBridge(PlatformBridge* bridge);
  /// The language name the desktop reports instead of the process locale's ("ChineseSimplified",
  /// "Arabic", ...); empty = none (the command line's --system-language).
  static void SetSystemLanguageOverride(std::string name);

  /// The detection's input text: the phone's answer, or the desktop's language name.
  static std::string SystemLanguageText();
  /// The detection's mapping of that text to a language.
  static LanguageType LanguageOfSystemText(std::string_view s);

 private:
  void ApplyDetected();
  /// Sets the package's language and currentLanguage, storing nothing.
  void Apply(const std::string& name);
  LocalizationPackage* Package();

  static inline PlatformBridge* bridge_ = nullptr;
  static inline std::shared_ptr<HostActivity> hostActivity_;
  static inline std::string systemLanguageOverride_;
};

}  // namespace upshot
