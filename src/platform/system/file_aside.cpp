/*
 * Moves a file out of the way under a timestamped name, and swaps in new contents by way of a
 * temporary file. FreeAsideName builds candidates from LocalStamp and WithSuffix but reserves
 * nothing; MoveFileAside does the rename right after. ReplaceFileDurably depends on its order:
 * write, fsync, close, rename over the target, then fsync of the directory.
 */
#include "platform/system/file_aside.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

namespace upshot {
namespace {

namespace fs = std::filesystem;

// Past this many same-second copies something else is wrong; give up.
constexpr int kMaxAsideSuffix = 1000;

// symlink_status does not follow links, so a dangling symlink still counts as an occupied name.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A signal arrived before any byte was taken; the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // write may accept only part: of 10 bytes with 4 taken, the next pass sends the remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A rename changes the directory, not the file, so it needs its own fsync to survive a power cut.
bool SyncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return "00000000-000000";
  std::array<char, 32> stamp{};
  const std::size_t length = std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
  return {stamp.data(), length};
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path out = file;
  out += std::string(suffix);
  return out;
}

std::optional<fs::path> FreeAsideName(const fs::path& file) {
  const fs::path base = WithSuffix(file, ".damaged-" + LocalStamp());
  for (int n = 0; n < kMaxAsideSuffix; ++n) {
    // The plain stamp is tried first, then "-1" up to "-999".
    const fs::path candidate = n == 0 ? base : WithSuffix(base, fmt::format("-{}", n));
    if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal")) &&
        !Exists(WithSuffix(candidate, "-shm"))) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::optional<fs::path> MoveFileAside(const fs::path& file, std::string* error) {
  const std::optional<fs::path> aside = FreeAsideName(file);
  if (!aside) {
    *error = "no free name to move it to";
    return std::nullopt;
  }
  std::error_code ec;
  fs::rename(file, *aside, ec);
  if (ec) {
    *error = fmt::format("cannot rename {}: {}", file.string(), ec.message());
    return std::nullopt;
  }
  return aside;
}

bool ReplaceFileDurably(const fs::path& file, std::string_view bytes, std::string* error) {
  // The temporary sits beside the target, so the rename stays within one directory and replaces
  // the name in one step.
  const fs::path temp = WithSuffix(file, ".tmp");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = fmt::format("cannot create {}: {}", temp.string(), ErrnoText());
    return false;
  }
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // The text is taken before close, which may overwrite errno.
  const std::string why = written ? "" : ErrnoText();
  // close can report a late write error, so its result counts as part of the write.
  const bool closed = ::close(fd) == 0;
  std::error_code ec;
  if (!written || !closed) {
    *error = fmt::format("cannot write {}: {}", temp.string(), written ? ErrnoText() : why);
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, file, ec);
  if (ec) {
    *error = fmt::format("cannot replace {}: {}", file.string(), ec.message());
    fs::remove(temp, ec);
    return false;
  }
  const fs::path directory = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (!SyncDirectory(directory)) {
    *error = fmt::format("cannot flush the directory {}: {}", directory.string(), ErrnoText());
    return false;
  }
  return true;
}

}  // namespace upshot
