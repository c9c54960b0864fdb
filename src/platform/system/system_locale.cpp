#include "platform/system/system_locale.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <vector>

namespace upshot {
namespace {

/// A bridge call that throws (a runtime exception crossing the bridge) counts as no answer.
template <class Call>
auto Ask(Call&& call) -> decltype(call()) {
  try {
    return call();
  } catch (const std::exception&) {
    return {};
  }
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool AllLetters(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
}

/// Splits "language[-_]parts..." at dashes and underscores (codeset and modifier already cut).
std::vector<std::string_view> Subtags(std::string_view locale) {
  std::vector<std::string_view> parts;
  for (size_t start = 0; start <= locale.size();) {
    size_t end = locale.find_first_of("_-", start);
    if (end == std::string_view::npos) end = locale.size();
    parts.push_back(locale.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

/// The script and region of a Chinese locale or language tag, lower case; empty when absent.
struct ChineseSubtags {
  std::string script, region;
};

ChineseSubtags SplitChinese(std::string_view locale) {
  ChineseSubtags out;
  const std::vector<std::string_view> parts = Subtags(locale);
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].size() == 4 && AllLetters(parts[i]))
      out.script = Lower(parts[i]);
    else if (parts[i].size() == 2 && out.region.empty())
      out.region = Lower(parts[i]);
  }
  return out;
}

/// The script decides when there is one; else the region: mainland China and Singapore write
/// simplified characters, Taiwan, Hong Kong, Macau and every other place traditional ones.
bool WritesSimplified(const ChineseSubtags& chinese) {
  if (chinese.script == "hans") return true;
  if (chinese.script == "hant") return false;
  return chinese.region == "cn" || chinese.region == "sg";
}

/// The English name ICU knows for an ISO language code; empty when it knows none.
std::string EnglishLanguageName(const std::string& code) {
  icu::Locale locale(code.c_str());
  icu::UnicodeString name;
  locale.getDisplayLanguage(icu::Locale::getUS(), name);
  std::string utf8;
  name.toUTF8String(utf8);
  // ICU echoes the code back for a language it has no name for.
  return Lower(utf8) == code ? std::string() : utf8;
}

}  // namespace

std::string BridgeSystemLanguage(PlatformBridge& bridge, HostActivity* activity) {
  std::string s;
  std::shared_ptr<BridgeLocale> defaultLocale = Ask([&] { return bridge.DefaultLocale(); });
  std::shared_ptr<BridgeLocale> us = Ask([&] { return bridge.UsLocale(); });
  if (defaultLocale && us) s = Ask([&] { return defaultLocale->GetDisplayLanguage(*us); });

  std::shared_ptr<BridgeLocale> configured =
      activity ? Ask([&] { return bridge.HostActivityLocale(*activity); }) : nullptr;
  if (!configured || Ask([&] { return configured->GetLanguage(); }) != "zh") return s;
  const std::string tag = Ask([&] { return configured->ToLanguageTag(); });
  ChineseSubtags subtags = SplitChinese(tag);
  if (subtags.region.empty()) subtags.region = Lower(Ask([&] { return configured->GetCountry(); }));
  return (WritesSimplified(subtags) ? "ChineseSimplified " : "ChineseTraditional ") + tag;
}

std::string LanguageNameOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; BCP 47 dashes are taken too ("zh-Hant-TW").
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::vector<std::string_view> parts = Subtags(locale);
  const std::string language = Lower(parts.front());
  if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) return "English";

  if (language == "zh") return WritesSimplified(SplitChinese(locale)) ? "ChineseSimplified" : "ChineseTraditional";
  if (language == "ar") return "Arabic";
  std::string name = EnglishLanguageName(language);
  return name.empty() ? "English" : name;
}

std::string ProcessLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return {};
}

std::string DesktopSystemLanguage(std::string_view overrideName) {
  if (!overrideName.empty()) return std::string(overrideName);
  return LanguageNameOfLocale(ProcessLocale());
}

}  // namespace upshot
