#pragma once
// What the progress store's files on disk are, judged before SQLite opens them: SQLite would
// block on a FIFO, read a device without end, take a stray journal beside a foreign file for
// its own and reset it. Only the few bytes each judgement needs are read.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace upshot {

struct StoreFileLook {
  enum class Verdict {
    kAbsent,      ///< nothing there (or an empty file): SQLite starts a fresh store
    kDatabase,    ///< begins as an SQLite database does; the open judges the rest
    kDamaged,     ///< not a database, or not a file at all (directory, FIFO, device, socket)
    kUnreadable,  ///< there but not readable by this user: not damage, never moved aside
  };
  Verdict verdict = Verdict::kAbsent;
  /// For kDamaged and kUnreadable: what is wrong, to follow the file's name.
  std::string problem;
};

/// Looks at the store file itself.
StoreFileLook LookAtStoreFile(const std::filesystem::path& file);

/// Looks at the journal beside the store: kAbsent for none or an empty one, kDatabase for a
/// journal whose header checks out, kDamaged for anything else (SQLite would silently reset
/// it, dropping whatever it was, so it is kept aside instead; a torn last frame after a kill
/// is normal and SQLite's own business: only the header is judged).
StoreFileLook LookAtJournal(const std::filesystem::path& journal);

/// Moves `file` (the suffix "") and whichever of its `companions` ("-wal", "-shm") exist to one
/// free damaged name, keeping SQLite's naming beside it, so that renaming the copy back brings
/// its journal with it. The name, or nullopt with `*error` set.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::initializer_list<const char*> companions,
                                               std::string* error);

/// Before the store is opened: a journal that is not one (or no file at all) is moved aside with
/// its index, and an index (-shm) that is no file at all (directory, FIFO, device, socket, a
/// link to one) is moved aside alone; SQLite rebuilds the index from the journal. One line in
/// `notes` for each. False, with its line, when the journal cannot be read or something cannot
/// be moved: the store must not be opened then.
bool KeepOddCompanionsAside(const std::filesystem::path& file, std::vector<std::string>& notes);

/// A "file:" URI naming `file`, for opening it with URI parameters.
std::string FileUri(const std::filesystem::path& file);

}  // namespace upshot
