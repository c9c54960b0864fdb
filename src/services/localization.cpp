/*
 * Turns a stored or detected language name into two results that change together: the package's
 * current language and the static currentLanguage. Creating an instance runs LanguageInit, which
 * takes the stored name when its key exists and otherwise maps the text from the bridge or the
 * desktop. The bridge, the kept activity and the override are static, so they affect an instance's
 * first detection only if set before it is created.
 */
#include "services/localization.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"

#include <exception>

namespace upshot {

LocalizationPackage* Localization::Package() {
  if (!localizationPackage) localizationPackage = LocalizationPackage::Current();
  return localizationPackage.Get();
}

void Localization::LanguageInit() {
  // Detection stores nothing, so the next start without the key detects again.
  if (!Prefs::HasKey(StoreKey::LanguageType))
    ApplyDetected();
  else if (storesLanguage)
    ChangeLanguage(Prefs::GetString(StoreKey::LanguageType));
  else
    Apply(Prefs::GetString(StoreKey::LanguageType));
}

void Localization::ChangeLanguage(const std::string& name) {
  Apply(name);
  Prefs::SetString(StoreKey::LanguageType, name);
}

void Localization::Apply(const std::string& name) {
  if (LocalizationPackage* package = Package()) package->SetCurrentLanguage(name);
  currentLanguage = StringToEnum(name);
}

void Localization::GetLanguage() {
  // Without an instance there is no package reference to go through, so only the static value
  // changes.
  if (Localization* self = Instance())
    self->ApplyDetected();
  else
    currentLanguage = LanguageOfSystemText(SystemLanguageText());
}

void Localization::ApplyDetected() {
  const LanguageType language = LanguageOfSystemText(SystemLanguageText());
  if (LocalizationPackage* package = Package()) package->SetCurrentLanguage(std::string(ToString(language)));
  currentLanguage = language;
}

LanguageType Localization::StringToEnum(std::string_view value) {
  return LanguageTypeFromString(value).value_or(LanguageType::English);
}

std::string Localization::SystemLanguageText() {
  if (!bridge_) return DesktopSystemLanguage(systemLanguageOverride_);
  std::shared_ptr<HostActivity> activity = CurrentActivity();
  // The local shared_ptr keeps the activity alive during the call; it may be null.
  return BridgeSystemLanguage(*bridge_, activity.get());
}

LanguageType Localization::LanguageOfSystemText(std::string_view s) {
  auto contains = [s](std::string_view part) { return s.find(part) != std::string_view::npos; };
  // Bare "Chinese" is compared whole because "ChineseTraditional" contains it too and would end
  // here as Chinese.
  if (contains("ChineseSimplified") || s == "Chinese") return LanguageType::Chinese;
  if (contains("ChineseTraditional")) return LanguageType::ChineseTraditional;
  if (contains("Arabic")) return LanguageType::Arabic;
  return LanguageType::English;
}

std::shared_ptr<HostActivity> Localization::CurrentActivity() {
  // Asked again while the answer is none: early in start-up the activity may not exist yet.
  if (!hostActivity_ && bridge_) {
    try {
      hostActivity_ = bridge_->CurrentActivity();
    } catch (const std::exception&) {
      hostActivity_.reset();  // the detection then goes by the default locale alone
    }
  }
  return hostActivity_;
}

void Localization::SetPlatformBridge(PlatformBridge* bridge) {
  bridge_ = bridge;
  // CurrentActivity asks only while nothing is kept, so an activity from the previous bridge would
  // otherwise be used with the new one.
  hostActivity_.reset();
}

void Localization::SetSystemLanguageOverride(std::string name) { systemLanguageOverride_ = std::move(name); }

}  // namespace upshot
