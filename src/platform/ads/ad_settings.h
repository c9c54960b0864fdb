#pragma once
// The advert settings: the three ad unit identifiers and how the simulated ad network behaves.
// They come from an optional settings.json in the data directory:
//
//   { "ads": { "bannerUnitId": "ca-app-pub-.../..........", "interstitialUnitId": "...",
//              "rewardedUnitId": "...", "fillRate": 1, "latencyMs": 500 } }
//
// Every value may be left out. The defaults are the ad network's public test units, which
// never pay out and never count against an account.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace upshot {

struct AdSettings {
  std::string bannerUnitId = "ca-app-pub-3940256099942544/6300978111";
  std::string interstitialUnitId = "ca-app-pub-3940256099942544/1033173712";
  std::string rewardedUnitId = "ca-app-pub-3940256099942544/5224354917";
  /// The share of loads that succeed, 0..1.
  double fillRate = 1;
  /// How long a load takes, in milliseconds of real time.
  int latencyMs = 500;
};

/// Whether `id` has the ad-unit form: "ca-app-pub-", the publisher's digits, "/", ten digits.
bool IsAdUnitId(std::string_view id);

/// Reads `file` over the defaults. A missing file is no problem. Each problem (unreadable,
/// not JSON, a value of the wrong type or out of range, an unknown key) is one line naming the
/// file, added to `problems`; the values concerned keep their defaults (all of them when the
/// file cannot be parsed).
/// A directory, FIFO or device there is named and never read, as is a file over 1 MiB.
AdSettings LoadAdSettings(const std::filesystem::path& file, std::vector<std::string>* problems);

/// The same for the file's text already read; `file` names it in the problems. Each problem
/// is one line: what it quotes of the file is cut short, its control characters escaped.
AdSettings ParseAdSettings(std::string_view text, const std::filesystem::path& file,
                           std::vector<std::string>* problems);

}  // namespace upshot
