/*
 * Fills an AdSettings from JSON text, starting from the defaults and replacing a value only after
 * it has passed its check. LoadAdSettings reads the file and hands its bytes to ParseAdSettings,
 * which parses them, checks the outer shape, reports unknown keys and then has a Reader check each
 * setting in turn. Bad input does not end in a JSON exception for the caller: it becomes a line in
 * the problem list, and the setting concerned stays as it was.
 */
#include "platform/ads/ad_settings.h"

#include "platform/system/plain_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>

namespace upshot {

bool IsAdUnitId(std::string_view id) {
  // Static, so the pattern is compiled on the first call only. regex_match must cover the whole
  // text: an identifier with a space or an eleventh digit at its end is refused.
  static const std::regex form(R"(ca-app-pub-\d{16}/\d{10})");
  return std::regex_match(id.begin(), id.end(), form);
}

namespace {

using nlohmann::json;

constexpr int64_t kMaxLatencyMs = 600000;
// A settings file is a few lines; anything far longer is not one, and is not read.
constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;

// The library's message without its tag, its quote of the input cut to an excerpt:
// "[json.exception.parse_error.101] parse error at line 1, column 3: ...; last read: '...'".
std::string JsonProblem(const json::exception& e) {
  std::string what = e.what();
  if (const auto tag = what.find("] "); what.rfind("[json.exception", 0) == 0 && tag != std::string::npos)
    what.erase(0, tag + 2);
  // The library quotes input after one of these two phrases. The words before the quote are kept
  // whole, and the quote and the rest are shortened separately, so a long quote cannot push out
  // the explanation.
  for (const std::string_view quoteStart : {"; last read: '", " parsing '"}) {
    const auto start = what.find(quoteStart);
    if (start == std::string::npos) continue;
    const auto quoted = start + quoteStart.size();
    // The closing quote is searched from the end, since the quoted input may hold quotes itself.
    // "'; expected" goes first because the expected token can be quoted too, as in "expected '}'",
    // and the last quote would then be the wrong one.
    auto end = what.rfind("'; expected");
    if (end == std::string::npos) end = what.rfind('\'');
    // With no closing quote, rfind lands on the opening one, at quoted - 1.
    if (end == std::string::npos || end < quoted) continue;
    return what.substr(0, quoted) + Excerpt(std::string_view(what).substr(quoted, end - quoted)) +
           Excerpt(std::string_view(what).substr(end));
  }
  return Excerpt(what, 200);
}

// Checks single settings and names the file in every problem. An absent key is no problem, and a
// refused value returns through Problem with `out` untouched.
class Reader {
 public:
  Reader(const std::filesystem::path& file, std::vector<std::string>* problems)
      : file_(file.string()), problems_(problems) {}

  void Problem(const std::string& what) {
    // A caller that passes no list gets the same settings, without the reasons.
    if (problems_) problems_->push_back(fmt::format("{}: {}", file_, what));
  }

  void UnitId(const json& ads, const char* key, std::string& out) {
    const auto it = ads.find(key);
    if (it == ads.end()) return;
    if (!it->is_string()) return Problem(fmt::format("ads.{} must be a text, not {}", key, it->type_name()));
    const std::string id = it->get<std::string>();
    if (!IsAdUnitId(id))
      return Problem(fmt::format("ads.{} \"{}\" is not an ad unit (ca-app-pub-<16 digits>/<10 digits>)", key,
                                 Excerpt(id)));
    out = id;
  }

  void FillRate(const json& ads, double& out) {
    const auto it = ads.find("fillRate");
    if (it == ads.end()) return;
    if (!it->is_number())
      return Problem(fmt::format("ads.fillRate must be a number, not {}", it->type_name()));
    const double rate = it->get<double>();
    // Written as a negated range so that a NaN, which fails both comparisons, would be refused
    // too. Both 0 and 1 are accepted.
    if (!(rate >= 0 && rate <= 1)) return Problem(fmt::format("ads.fillRate {} is outside 0..1", rate));
    out = rate;
  }

  void Latency(const json& ads, int& out) {
    const auto it = ads.find("latencyMs");
    if (it == ads.end()) return;
    // The type follows the way the number is written: 500 passes, 500.0 does not. The parser
    // stores 500 as unsigned and -5 as signed, hence the two branches below.
    if (!it->is_number_integer())
      return Problem(fmt::format("ads.latencyMs must be a whole number, not {}", it->type_name()));
    // Read in the type it was parsed as: a number past int64 must not wrap into range.
    const bool inRange = it->is_number_unsigned()
                             ? it->get<uint64_t>() <= kMaxLatencyMs
                             : it->get<int64_t>() >= 0 && it->get<int64_t>() <= kMaxLatencyMs;
    if (!inRange) return Problem(fmt::format("ads.latencyMs {} is outside 0..{}", it->dump(), kMaxLatencyMs));
    // The range check comes first, so this narrowing loses nothing: the value is at most 600000.
    out = it->get<int>();
  }

 private:
  std::string file_;
  std::vector<std::string>* problems_;
};

}  // namespace

AdSettings LoadAdSettings(const std::filesystem::path& file, std::vector<std::string>* problems) {
  const PlainFile read = ReadPlainFile(file, kMaxSettingsBytes);
  if (read.status == PlainFile::Status::kMissing) return {};
  if (read.status != PlainFile::Status::kRead) {
    Reader(file, problems).Problem(read.problem + "; using the default settings");
    return {};
  }
  return ParseAdSettings(read.bytes, file, problems);
}

AdSettings ParseAdSettings(std::string_view text, const std::filesystem::path& file,
                           std::vector<std::string>* problems) {
  AdSettings settings;
  Reader reader(file, problems);
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    // Not only a syntax error: a number past a double's range (1e400) is refused too.
    reader.Problem(fmt::format("is not valid JSON ({}); using the default settings", JsonProblem(e)));
    return settings;
  }
  // Valid JSON need not be an object: [] or 5 parses without an exception and is turned down here.
  if (!root.is_object()) {
    reader.Problem(
        fmt::format("must hold a JSON object, not {}; using the default settings", root.type_name()));
    return settings;
  }
  const auto ads = root.find("ads");
  // Other keys at the top level are not reported; only those inside "ads" are checked.
  if (ads == root.end()) return settings;
  if (!ads->is_object()) {
    reader.Problem(fmt::format("\"ads\" must be an object, not {}; using the default advert settings",
                               ads->type_name()));
    return settings;
  }
  // This pass only reports. A misspelt key, say "fillrate", gives a line here while fillRate keeps
  // its default.
  for (const auto& [key, value] : ads->items()) {
    static const char* const known[] = {"bannerUnitId", "interstitialUnitId", "rewardedUnitId", "fillRate",
                                        "latencyMs"};
    if (std::find(std::begin(known), std::end(known), key) == std::end(known))
      reader.Problem(fmt::format("unknown setting ads.{} ignored", Excerpt(key)));
  }
  // The settings do not depend on each other: with fillRate 2 and latencyMs 200, the first is
  // reported and stays 1, the second is taken.
  reader.UnitId(*ads, "bannerUnitId", settings.bannerUnitId);
  reader.UnitId(*ads, "interstitialUnitId", settings.interstitialUnitId);
  reader.UnitId(*ads, "rewardedUnitId", settings.rewardedUnitId);
  reader.FillRate(*ads, settings.fillRate);
  reader.Latency(*ads, settings.latencyMs);
  return settings;
}

}  // namespace upshot
