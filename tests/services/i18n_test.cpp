// The shipped translations: every file parses, every language has exactly English's keys, and
// a text's "{0}" slot survives translation.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace upshot {
namespace {

// The macro has to be a string literal, since it is joined to "/i18n" at compile time. The tests
// therefore read the files in the source tree.
const std::filesystem::path kDir = UPSHOT_SOURCE_ASSETS "/i18n";
// English is in the list too: its keys match themselves, but its texts still have to be real ones.
const char* const kLanguages[] = {"English", "Chinese", "ChineseTraditional", "Arabic"};

/// The file's key → text object; a test failure (and an empty object) when it is not one.
nlohmann::json Read(const std::string& language) {
  std::ifstream in(kDir / (language + ".json"));
  if (!in) {
    ADD_FAILURE() << language << ".json is missing";
    return nlohmann::json::object();
  }
  try {
    // Throws on bad syntax. The catch turns that into a failure that names the language, and the
    // empty object returned then lets the remaining languages be checked.
    nlohmann::json doc = nlohmann::json::parse(in);
    if (doc.is_object()) return doc;
    ADD_FAILURE() << language << ".json is not an object";
  } catch (const nlohmann::json::exception& e) {
    ADD_FAILURE() << language << ".json does not parse: " << e.what();
  }
  return nlohmann::json::object();
}

TEST(Translations, EveryLanguageHasExactlyTheEnglishKeysWithRealTexts) {
  const nlohmann::json english = Read("English");
  // Stops here because Read returns an empty object on failure, and every other language would
  // then report all of its keys as extra.
  ASSERT_FALSE(english.empty());
  for (const char* language : kLanguages) {
    const nlohmann::json texts = Read(language);
    std::set<std::string> missing, extra;
    for (const auto& [key, value] : english.items())
      if (!texts.contains(key)) missing.insert(key);
    for (const auto& [key, value] : texts.items()) {
      if (!english.contains(key)) extra.insert(key);
      EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << language << ": " << key;
      // Both sides are checked first, because get<std::string>() throws on a value of another
      // type.
      if (value.is_string() && english.contains(key) && english[key].is_string()) {
        const bool slotInEnglish = english[key].get<std::string>().find("{0}") != std::string::npos;
        const bool slotHere = value.get<std::string>().find("{0}") != std::string::npos;
        // Works both ways: a slot that only the translation has fails just like a lost one.
        EXPECT_EQ(slotHere, slotInEnglish) << language << ": " << key << " must keep its {0}";
      }
    }
    for (const std::string& key : missing) ADD_FAILURE() << language << " lacks " << key;
    for (const std::string& key : extra) ADD_FAILURE() << language << " has a key English lacks: " << key;
  }
}

}  // namespace
}  // namespace upshot
