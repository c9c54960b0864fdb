#pragma once
// Sharing a ghost: the best run kept for a level (or a day's climb) written as a file on the
// desktop, or offered as a link whose fragment carries it (base64url) in the browser; and a
// friend's ghost taken from either, refused with its reason when it is not one to race.

#include "run/ghost_run.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace upshot {

class GhostShare {
 public:
  GhostShare() = delete;

  /// Where shared ghost files are written (the game sets it beside the store).
  static inline std::filesystem::path folder;
  /// The name a link's fragment gives its ghost: "#ghost=...".
  static constexpr std::string_view kFragmentKey = "ghost=";

  /// Shares the ghost kept under store key `key` as `stem` (a file `stem`.ghost, or a link).
  /// Returns what the player is told: where it went, or why nothing was shared.
  static std::string Share(std::string_view key, std::string_view stem);
  /// The best ghost of level `level`.
  static std::string ShareLevel(int level);
  /// The victory's button: shares the level just won and says where it went.
  static void ShareWonLevel();

  /// A link's fragment for `run`, and the ghost's bytes back from one; nullopt when the
  /// fragment carries no ghost (another key) or its text is not base64url.
  static std::string Fragment(const GhostRun& run);
  static std::optional<std::string> FragmentBytes(std::string_view fragment);
  /// Whether `fragment` is meant to carry a ghost (whatever state it is in).
  static bool CarriesGhost(std::string_view fragment) {
    return fragment.substr(0, kFragmentKey.size()) == kFragmentKey;
  }

  /// Takes `read` as the friend's ghost to race when it holds one.
  static void Race(const GhostRead& read);

  /// Says `message` on screen for a few seconds (over every screen, as the game's notices are).
  static void Tell(std::string message);
  /// What is being said now (for a few seconds from the first time it is asked); empty when nothing.
  static std::string Notice();
};

}  // namespace upshot
