#pragma once
// Reading the small files the game is handed (its store's header, the clock's anchor, the
// settings, a script, a translation) without ever blocking or filling the memory: a FIFO, a
// device, a socket or a directory where a file is expected is named, never read.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace upshot {

struct PlainFile {
  enum class Status {
    kRead,        ///< `bytes` holds the file (or its first `maxBytes` bytes, see ReadPlainFile)
    kMissing,     ///< nothing at the path (a dangling link counts as nothing)
    kNotAFile,    ///< a directory, FIFO, device or socket (or a link to one): `problem` names it
    kTooLarge,    ///< longer than allowed: `problem` says so
    kUnreadable,  ///< there, but cannot be opened or read (permissions, I/O): `problem` says why
  };
  Status status = Status::kMissing;
  std::string bytes;
  /// What is wrong, ready to follow the file's name: "is a FIFO, not a file".
  std::string problem;
};

/// What stands at `file` when it is not a plain file: "a directory", "a FIFO", "a device",
/// "a socket"; empty for a regular file (or a link to one) and for nothing at all.
std::string SpecialKind(const std::filesystem::path& file);

/// Reads `file` whole when it is a regular file of at most `maxBytes` bytes. With
/// `prefixOnly`, a longer file is not refused: its first `maxBytes` bytes are read.
/// Opens without blocking (O_NONBLOCK) and judges the open file itself (fstat), so that a
/// file swapped for a FIFO between the look and the open is still refused.
PlainFile ReadPlainFile(const std::filesystem::path& file, std::size_t maxBytes, bool prefixOnly = false);

/// `text` fit for a one-line message: control characters escaped (\n, \t, \x01), bytes that
/// are not UTF-8 shown as \xNN, cut to `maxChars` characters with "..." after.
std::string Excerpt(std::string_view text, std::size_t maxChars = 80);

}  // namespace upshot
