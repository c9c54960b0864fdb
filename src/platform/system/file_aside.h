#pragma once
// Keeping damaged files for recovery and replacing small files so that a kill or a full disk
// never leaves half of one behind.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace upshot {

/// The local time as YYYYMMDD-HHMMSS, for the names of files kept aside.
std::string LocalStamp();

/// `file` with `suffix` appended to its name ("progress.sqlite3" + "-wal").
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

/// A free name `<file>.damaged-YYYYMMDD-HHMMSS[-N]`: neither it nor the SQLite companions
/// beside it (-wal, -shm) exist, so that an earlier copy is never overwritten.
std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& file);

/// Renames `file` to a free damaged name; the name, or nullopt with `*error` set.
std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& file, std::string* error);

/// Replaces `file` with `bytes` as a database would: written to `<file>.tmp`, flushed,
/// renamed over, the directory flushed. On failure the old file is left whole, the
/// temporary is removed and `*error` says why.
bool ReplaceFileDurably(const std::filesystem::path& file, std::string_view bytes, std::string* error);

}  // namespace upshot
