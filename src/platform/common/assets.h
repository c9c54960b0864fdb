#pragma once
// Where the game's data files (sprites, translations, sounds) are read from.

#include <filesystem>

namespace upshot {

/// The asset directory: $UPSHOT_ASSETS when set, else `assets` beside the executable when it
/// exists (a copied game), else `../share/upshot` beside it (an installed game), else the build
/// tree's copy, else the source tree's.
/// Decided once per process.
std::filesystem::path AssetDir();

/// The same choice, worked out afresh from an override (empty = none) and the executable's
/// path; AssetDir() caches its result of this.
std::filesystem::path FindAssetDir(const std::filesystem::path& overrideDir,
                                   const std::filesystem::path& executable);

}  // namespace upshot
