#include "platform/common/assets.h"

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
  }
  if (IsDirectory(UPSHOT_BUILD_ASSETS)) return UPSHOT_BUILD_ASSETS;
  return UPSHOT_SOURCE_ASSETS;
}

std::filesystem::path AssetDir() {
  static const std::filesystem::path dir = [] {
    const char* env = std::getenv("UPSHOT_ASSETS");
    return FindAssetDir(env ? std::filesystem::path(env) : std::filesystem::path(), ExecutablePath());
  }();
  return dir;
}

}  // namespace upshot
