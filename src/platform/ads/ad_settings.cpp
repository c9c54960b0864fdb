/*
 * Builds the advert settings by laying checked values from a JSON file over the defaults.
 * LoadAdSettings returns the untouched defaults when the file is absent, unreadable or has the
 * wrong overall shape. Otherwise Reader takes the keys one by one and writes a setting only after
 * its value has passed every check, so one bad value leaves the others in force.
 */
#include "platform/ads/ad_settings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>

namespace upshot {

// The whole text must match, so extra characters before or after the identifier are refused. The
// pattern is static and thus compiled only on the first call.
bool IsAdUnitId(std::string_view id) {
  static const std::regex form(R"(ca-app-pub-\d{16}/\d{10})");
  return std::regex_match(id.begin(), id.end(), form);
}

namespace {

using nlohmann::json;

// An absent key is silently accepted as "keep the default"; a present but unusable one is reported
// and also leaves `out` alone. The problem list may be null, in which case reports are dropped.
class Reader {
 public:
  Reader(const std::filesystem::path& file, std::vector<std::string>* problems)
      : file_(file.string()), problems_(problems) {}

  void Problem(const std::string& what) {
    if (problems_) problems_->push_back(fmt::format("{}: {}", file_, what));
  }

  void UnitId(const json& ads, const char* key, std::string& out) {
    const auto it = ads.find(key);
    if (it == ads.end()) return;
    if (!it->is_string()) return Problem(fmt::format("ads.{} must be a text, not {}", key, it->type_name()));
    const std::string id = it->get<std::string>();
    if (!IsAdUnitId(id))
      return Problem(
          fmt::format("ads.{} \"{}\" is not an ad unit (ca-app-pub-<16 digits>/<10 digits>)", key, id));
    out = id;
  }

  void FillRate(const json& ads, double& out) {
    const auto it = ads.find("fillRate");
    if (it == ads.end()) return;
    if (!it->is_number())
      return Problem(fmt::format("ads.fillRate must be a number, not {}", it->type_name()));
    const double rate = it->get<double>();
    // Written as a negation so that a NaN, for which both comparisons are false, is refused as
    // well.
    if (!(rate >= 0 && rate <= 1)) return Problem(fmt::format("ads.fillRate {} is outside 0..1", rate));
    out = rate;
  }

  void Latency(const json& ads, int& out) {
    const auto it = ads.find("latencyMs");
    if (it == ads.end()) return;
    // A number written with a fraction is refused even when it is whole: 500 passes, 500.0 does
    // not.
    if (!it->is_number_integer())
      return Problem(fmt::format("ads.latencyMs must be a whole number, not {}", it->type_name()));
    // Checked at 64 bits before narrowing, so 5000000000 is reported as out of range instead of
    // being cut down to some other int.
    const int64_t ms = it->get<int64_t>();
    if (ms < 0 || ms > 600000) return Problem(fmt::format("ads.latencyMs {} is outside 0..600000", ms));
    out = static_cast<int>(ms);
  }

 private:
  std::string file_;
  std::vector<std::string>* problems_;
};

}  // namespace

AdSettings LoadAdSettings(const std::filesystem::path& file, std::vector<std::string>* problems) {
  AdSettings settings;
  Reader reader(file, problems);
  std::error_code ec;
  // With the error code this overload does not throw; a check that fails counts as a missing file.
  if (!std::filesystem::exists(file, ec)) return settings;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Tests the file stream, not the text buffer: an empty file gets past here and is reported by
  // the parser as invalid JSON.
  if (!in) {
    reader.Problem("cannot be read; using the default settings");
    return settings;
  }
  json root;
  try {
    root = json::parse(text.str());
  } catch (const json::parse_error& e) {
    reader.Problem(fmt::format("is not valid JSON ({}); using the default settings", e.what()));
    return settings;
  }
  if (!root.is_object()) {
    reader.Problem(
        fmt::format("must hold a JSON object, not {}; using the default settings", root.type_name()));
    return settings;
  }
  const auto ads = root.find("ads");
  if (ads == root.end()) return settings;
  if (!ads->is_object()) {
    reader.Problem(fmt::format("\"ads\" must be an object, not {}; using the default advert settings",
                               ads->type_name()));
    return settings;
  }
  for (const auto& [key, value] : ads->items()) {
    // Must list every key read below. Absent keys raise no report, so this check is what reveals a
    // misspelling such as "fillrate".
    static const char* const known[] = {"bannerUnitId", "interstitialUnitId", "rewardedUnitId", "fillRate",
                                        "latencyMs"};
    if (std::find(std::begin(known), std::end(known), key) == std::end(known))
      reader.Problem(fmt::format("unknown setting ads.{} ignored", key));
  }
  reader.UnitId(*ads, "bannerUnitId", settings.bannerUnitId);
  reader.UnitId(*ads, "interstitialUnitId", settings.interstitialUnitId);
  reader.UnitId(*ads, "rewardedUnitId", settings.rewardedUnitId);
  reader.FillRate(*ads, settings.fillRate);
  reader.Latency(*ads, settings.latencyMs);
  return settings;
}

}  // namespace upshot
