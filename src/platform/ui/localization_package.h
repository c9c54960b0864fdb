#pragma once
// The UI's texts by key, one JSON file per language (<assets>/i18n/<Language>.json, a flat
// object of key → text). Setting the current language re-labels every bound LocalizedText at
// once and switches the labels' script (font and direction).

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace upshot {

class LocalizedText;

/// The texts of a language file's content (a flat JSON object of key → text); `file` names it
/// in the log. Empty, after one line, when the content is not such an object; values that are
/// not texts, or empty, are left out (English shows for them).
std::map<std::string, std::string, std::less<>> ParseTranslations(std::string_view text,
                                                                  const std::filesystem::path& file);

class LocalizationPackage : public Component {
 public:
  /// The languages with a file of texts. English is the fallback for every other one.
  static constexpr std::array<std::string_view, 4> kLanguages{"English", "Chinese", "ChineseTraditional",
                                                              "Arabic"};

  /// Where the language files are; empty = <assets>/i18n. Read on first use.
  std::filesystem::path directory;

  LocalizationPackage();

  /// The most recently made package that is still alive, or nullptr. Transient: do not store.
  static LocalizationPackage* Current();

  /// Switches to the language `name` ("Arabic"), updates every bound LocalizedText at once and
  /// sets the labels' script. A name without texts shows the English ones (said once in the log).
  void SetCurrentLanguage(std::string name);
  /// The name last set, as given (unknown names included); "English" at first.
  const std::string& CurrentLanguage() const { return current_; }
  /// The text of `key` in the current language; the English text where that language lacks
  /// it; the key itself where English lacks it too (said once in the log).
  std::string Text(std::string_view key);
  /// As Text(key), without a copy: a view of the held text (or of `key`), valid until the
  /// language changes or the package goes. A label refreshed in play compares it and copies
  /// nothing when its text is already this.
  std::string_view TextView(std::string_view key);
  /// Text(key) with every "{0}" replaced by `arg` ("Day {0}" → "Day 3").
  std::string Text(std::string_view key, std::string_view arg);
  /// Whether `language`'s file was read and held texts.
  bool HasLanguage(std::string_view language);
  /// The keys of `language` that hold a text, sorted; empty for a language without a file.
  std::vector<std::string> Keys(std::string_view language);
  /// The text of `key` as `language`'s own file has it (no fallback); nullptr without one.
  const std::string* TextIn(std::string_view language, std::string_view key);

 private:
  friend class LocalizedText;

  /// The texts of a language file's content (a flat JSON object of key → text); `file` names it
  /// in the log. Empty, after one line, when the content is not such an object; values that are
  /// not texts, or empty, are left out (English shows for them).
  std::map<std::string, std::string, std::less<>> ParseTranslations(std::string_view text,
                                                                    const std::filesystem::path& file);
  using Table = std::map<std::string, std::string, std::less<>>;

  void Bind(LocalizedText& text);
  void Unbind(const LocalizedText& text);
  void EnsureLoaded();
  const Table* Find(std::string_view language) const;

  std::map<std::string, Table, std::less<>> tables_;
  bool loaded_ = false;
  std::string current_ = "English";
  std::vector<Ref<LocalizedText>> bound_;

  static inline std::vector<Ref<LocalizationPackage>> live_;
};

}  // namespace upshot
