/*
 * Loads one table of texts per language on first use and answers lookups by key, going from the
 * current language to English and then to the key itself. Lookups pass through EnsureLoaded, which
 * fills `tables_` once, and then through Find. LocalizedText objects get into `bound_` while they
 * refresh, and SetCurrentLanguage walks that list to re-label those still alive. A file that
 * cannot be read or parsed costs its own texts and a log line, while the other languages still
 * load.
 */
#include "platform/ui/localization_package.h"

#include "platform/common/assets.h"
#include "platform/common/log.h"
#include "platform/system/plain_file.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/ui_label.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace upshot {
namespace {

/// A missing key shows on every refresh of every label that asks for it; one line says enough.
void SayOnce(Log::Level level, std::string text) {
  // Shared by warnings and errors for the whole run, and matched on the full text: the same key
  // missing twice logs once, two different keys log twice.
  static std::set<std::string> said;
  if (said.insert(text).second) Log::Write(level, std::move(text));
}
void WarnOnce(std::string text) { SayOnce(Log::Level::Warning, std::move(text)); }

using Table = std::map<std::string, std::string, std::less<>>;

// A language's texts run to some kilobytes; a file far larger is not one and is not read.
constexpr std::size_t kMaxTableBytes = 4 * 1024 * 1024;

/// The texts of one file; empty (after a log line naming the file) when it cannot be read.
Table ReadTable(const std::filesystem::path& file) {
  const PlainFile read = ReadPlainFile(file, kMaxTableBytes);
  if (read.status != PlainFile::Status::kRead) {
    WarnOnce(fmt::format("translations: cannot open {} (it {}); English texts are shown instead",
                         file.string(), read.problem));
    return {};
  }
  return ParseTranslations(read.bytes, file);
}

}  // namespace

std::map<std::string, std::string, std::less<>> ParseTranslations(std::string_view text,
                                                                  const std::filesystem::path& file) {
  // Both ways to fail, a parse exception and valid JSON that is not an object, end in `why`, so
  // one log line and one empty return serve them.
  nlohmann::json doc;
  std::string why;
  try {
    doc = nlohmann::json::parse(text);
    if (!doc.is_object()) why = "not an object of key → text";
  } catch (const nlohmann::json::exception& e) {
    why = Excerpt(e.what(), 200);
  }
  if (!why.empty()) {
    SayOnce(Log::Level::Error,
            fmt::format("translations: {} is malformed ({}); English texts are shown instead", file.string(),
                        why));
    return {};
  }
  Table table;
  int skipped = 0;
  for (const auto& [key, value] : doc.items()) {
    // An empty text is an unfinished translation: the English one reads better than a blank.
    if (value.is_string() && !value.get_ref<const std::string&>().empty())
      table.emplace(key, value.get<std::string>());
    else
      ++skipped;
  }
  if (skipped > 0)
    WarnOnce(fmt::format("translations: {} has {} empty or non-text values; English is shown for them",
                         file.string(), skipped));
  return table;
}

namespace {

TextScript ScriptOf(std::string_view language) {
  if (language == "Arabic") return TextScript::Arabic;
  if (language == "Chinese" || language == "ChineseTraditional") return TextScript::Chinese;
  return TextScript::Latin;
}

}  // namespace

LocalizationPackage::LocalizationPackage() { live_.emplace_back(this); }

LocalizationPackage* LocalizationPackage::Current() {
  // Constructors append, so once the dead entries are gone the last one is the newest package
  // alive.
  std::erase_if(live_, [](const Ref<LocalizationPackage>& p) { return !p; });
  return live_.empty() ? nullptr : live_.back().Get();
}

void LocalizationPackage::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a failed file is not tried again, and a `directory` changed after the
  // first lookup has no effect.
  loaded_ = true;
  const std::filesystem::path dir = directory.empty() ? AssetDir() / "i18n" : directory;
  for (std::string_view language : kLanguages) {
    // An empty table is not stored, so a non-null result from Find means the language has at least
    // one text.
    Table table = ReadTable(dir / (std::string(language) + ".json"));
    if (!table.empty()) tables_.emplace(std::string(language), std::move(table));
  }
}

const LocalizationPackage::Table* LocalizationPackage::Find(std::string_view language) const {
  auto it = tables_.find(language);
  return it == tables_.end() ? nullptr : &it->second;
}

bool LocalizationPackage::HasLanguage(std::string_view language) {
  EnsureLoaded();
  return Find(language) != nullptr;
}

std::vector<std::string> LocalizationPackage::Keys(std::string_view language) {
  EnsureLoaded();
  std::vector<std::string> keys;
  if (const Table* table = Find(language))
    for (const auto& entry : *table) keys.push_back(entry.first);
  return keys;
}

const std::string* LocalizationPackage::TextIn(std::string_view language, std::string_view key) {
  EnsureLoaded();
  const Table* table = Find(language);
  if (!table) return nullptr;
  auto it = table->find(key);
  return it == table->end() ? nullptr : &it->second;
}

void LocalizationPackage::SetCurrentLanguage(std::string name) {
  EnsureLoaded();
  if (std::find(kLanguages.begin(), kLanguages.end(), name) == kLanguages.end())
    WarnOnce(fmt::format("translations: no language \"{}\"; English texts are shown", name));
  // The script follows the texts really shown: a language whose file failed shows English.
  UiLabel::SetLanguageScript(Find(name) ? ScriptOf(name) : TextScript::Latin);
  // Must come before the refreshes below: they look their texts up through `current_`.
  current_ = std::move(name);
  std::erase_if(bound_, [](const Ref<LocalizedText>& t) { return !t; });
  // Copied: a refresh may bind or unbind labels.
  const std::vector<Ref<LocalizedText>> labels = bound_;
  // Tested again for each entry, since an earlier refresh may have led to the destruction of a
  // later label.
  for (const Ref<LocalizedText>& label : labels)
    if (label) label->Refresh();
}

std::string LocalizationPackage::Text(std::string_view key) { return std::string(TextView(key)); }

std::string_view LocalizationPackage::TextView(std::string_view key) {
  EnsureLoaded();
  // The current language comes first, so its text wins; a name without a table gives a null
  // pointer here and is passed over.
  for (const Table* table : {Find(current_), Find("English")}) {
    if (!table) continue;
    if (auto it = table->find(key); it != table->end()) return it->second;
  }
  WarnOnce(fmt::format("translations: no text for \"{}\" in any language", key));
  return key;
}

std::string LocalizationPackage::Text(std::string_view key, std::string_view arg) {
  std::string text = Text(key);
  constexpr std::string_view kSlot = "{0}";
  // The search resumes behind the inserted text, so an `arg` that itself contains "{0}" is not
  // expanded again. With "Day {0}" and "3" the slot is found at 4, the text becomes "Day 3" and
  // the search goes on from 5.
  for (size_t at = text.find(kSlot); at != std::string::npos; at = text.find(kSlot, at + arg.size()))
    text.replace(at, kSlot.size(), arg);
  return text;
}

void LocalizationPackage::Bind(LocalizedText& text) {
  Ref<LocalizedText> ref(&text);
  // LocalizedText binds on every refresh that has a key, so without this test the list would grow
  // and labels would refresh several times per language change.
  if (std::find(bound_.begin(), bound_.end(), ref) == bound_.end()) bound_.push_back(ref);
}

void LocalizationPackage::Unbind(const LocalizedText& text) {
  std::erase_if(bound_, [&](const Ref<LocalizedText>& t) { return !t || t.Get() == &text; });
}

}  // namespace upshot
