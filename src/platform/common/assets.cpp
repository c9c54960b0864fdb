#include "platform/common/assets.h"

#include "platform/common/log.h"

#include <cstdlib>
#include <system_error>

namespace upshot {
namespace {

bool IsDirectory(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

}  // namespace

std::filesystem::path FindAssetDir(const std::filesystem::path& overrideDir,
                                   const std::filesystem::path& executable) {
  // An explicit override wins even when it does not exist yet: the loaders then report the
  // missing files by their full paths, which says more than a silent fallback would.
  if (!overrideDir.empty()) return overrideDir;
  if (!executable.empty()) {
    std::filesystem::path beside = executable.parent_path() / "assets";
    if (IsDirectory(beside)) return beside;
    // Installed as PREFIX/bin/upshot (PREFIX/games/upshot in the Debian package) with its data
    // in PREFIX/share/upshot: found from the binary's own place, so the game can be installed
    // under any prefix and moved.
    std::filesystem::path installed = executable.parent_path().parent_path() / "share" / "upshot";
    if (IsDirectory(installed / "sprites")) return installed.lexically_normal();
  }
  if (IsDirectory(UPSHOT_BUILD_ASSETS)) return UPSHOT_BUILD_ASSETS;
  return UPSHOT_SOURCE_ASSETS;
}

std::filesystem::path AssetDir() {
  static const std::filesystem::path dir = [] {
    const char* env = std::getenv("UPSHOT_ASSETS");
    std::filesystem::path found =
        FindAssetDir(env ? std::filesystem::path(env) : std::filesystem::path(), ExecutablePath());
    Log::Info("assets from {}", found.string());
    return found;
  }();
  return dir;
}

}  // namespace upshot
