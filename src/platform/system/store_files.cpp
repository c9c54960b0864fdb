#include "platform/system/store_files.h"

#include "platform/system/file_aside.h"
#include "platform/system/plain_file.h"

#include <fmt/format.h>

#include <cstdint>
#include <string_view>
#include <system_error>

namespace upshot {
namespace {

using Verdict = StoreFileLook::Verdict;
namespace fs = std::filesystem;

constexpr std::string_view kDatabaseMagic("SQLite format 3\0", 16);
// A WAL file starts with a 32-byte header (https://www.sqlite.org/fileformat.html#walformat).
constexpr std::size_t kWalHeaderBytes = 32;
constexpr std::uint32_t kWalMagic = 0x377f0682;
constexpr std::uint32_t kWalVersion = 3007000;

std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

std::uint32_t LittleEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[3]} << 24) | (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[1]} << 8) |
         std::uint32_t{bytes[0]};
}

bool IsJournalHeader(std::string_view bytes) {
  if (bytes.size() < kWalHeaderBytes) {
    return false;
  }
  const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint32_t magic = BigEndian32(h);
  if ((magic & ~1U) != kWalMagic || BigEndian32(h + 4) != kWalVersion) {
    return false;
  }
  const bool bigEndian = (magic & 1U) != 0;
  std::uint32_t s0 = 0;
  std::uint32_t s1 = 0;
  for (std::size_t i = 0; i < 24; i += 8) {
    s0 += (bigEndian ? BigEndian32(h + i) : LittleEndian32(h + i)) + s1;
    s1 += (bigEndian ? BigEndian32(h + i + 4) : LittleEndian32(h + i + 4)) + s0;
  }
  return s0 == BigEndian32(h + 24) && s1 == BigEndian32(h + 28);
}

// Reads the first `bytes` bytes; the verdict is settled here unless the file was read.
StoreFileLook Look(const std::filesystem::path& file, std::size_t bytes, std::string* head) {
  PlainFile read = ReadPlainFile(file, bytes, /*prefixOnly=*/true);
  switch (read.status) {
    case PlainFile::Status::kRead:
      if (read.bytes.empty()) return {};
      *head = std::move(read.bytes);
      return {Verdict::kDatabase, ""};
    case PlainFile::Status::kMissing:
      return {};
    case PlainFile::Status::kUnreadable:
      return {Verdict::kUnreadable, read.problem};
    case PlainFile::Status::kNotAFile:
    case PlainFile::Status::kTooLarge:
      break;
  }
  return {Verdict::kDamaged, read.problem};
}

}  // namespace

StoreFileLook LookAtStoreFile(const std::filesystem::path& file) {
  std::string head;
  StoreFileLook look = Look(file, kDatabaseMagic.size(), &head);
  if (look.verdict == Verdict::kDatabase && head != kDatabaseMagic)
    return {Verdict::kDamaged, "is not a database"};
  return look;
}

StoreFileLook LookAtJournal(const std::filesystem::path& journal) {
  std::string head;
  StoreFileLook look = Look(journal, kWalHeaderBytes, &head);
  if (look.verdict == Verdict::kDatabase && !IsJournalHeader(head))
    return {Verdict::kDamaged, "is not a journal"};
  return look;
}

// Moves the file and whichever companions exist to one free damaged name, keeping
// SQLite's naming beside it, so that renaming the copy back brings its journal with it.
std::optional<fs::path> MoveAside(const fs::path& file, std::initializer_list<const char*> companions,
                                  std::string* error) {
  const std::optional<fs::path> aside = FreeAsideName(file);
  if (!aside) {
    *error = "no free name to move it to";
    return std::nullopt;
  }
  for (const char* companion : companions) {
    const fs::path from = WithSuffix(file, companion);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec))) {
      continue;
    }
    fs::rename(from, WithSuffix(*aside, companion), ec);
    if (ec) {
      *error = fmt::format("cannot rename {}: {}", from.string(), ec.message());
      return std::nullopt;
    }
  }
  return aside;
}

namespace {

// A journal whose header is not one, or that is no file at all, is kept aside; the store
// opens without it.
bool KeepGarbageJournalAside(const fs::path& file, std::vector<std::string>& notes) {
  const fs::path journal = WithSuffix(file, "-wal");
  const StoreFileLook look = LookAtJournal(journal);
  if (look.verdict == StoreFileLook::Verdict::kUnreadable) {
    notes.push_back(
        fmt::format("cannot open the progress store's journal {}: it {}", journal.string(), look.problem));
    return false;
  }
  if (look.verdict != StoreFileLook::Verdict::kDamaged) {
    return true;
  }
  std::string why;
  const std::optional<fs::path> aside = MoveAside(file, {"-wal", "-shm"}, &why);
  if (!aside) {
    notes.push_back(
        fmt::format("the journal {} {} and cannot be moved aside ({})", journal.string(), look.problem, why));
    return false;
  }
  notes.push_back(fmt::format("the journal {} {}; it was moved to {}-wal", journal.string(), look.problem,
                              aside->string()));
  return true;
}

// The index is SQLite's scratch, rebuilt from the journal: its bytes are not judged, but where
// no file stands SQLite cannot open the store at all.
bool KeepOddIndexAside(const fs::path& file, std::vector<std::string>& notes) {
  const fs::path index = WithSuffix(file, "-shm");
  const std::string kind = SpecialKind(index);
  if (kind.empty()) {
    return true;
  }
  std::string why;
  const std::optional<fs::path> aside = MoveAside(file, {"-shm"}, &why);
  if (!aside) {
    notes.push_back(fmt::format("the journal's index {} is {}, not a file, and cannot be moved aside ({})",
                                index.string(), kind, why));
    return false;
  }
  notes.push_back(fmt::format("the journal's index {} is {}, not a file; it was moved to {}-shm",
                              index.string(), kind, aside->string()));
  return true;
}

}  // namespace

bool KeepOddCompanionsAside(const fs::path& file, std::vector<std::string>& notes) {
  return KeepGarbageJournalAside(file, notes) && KeepOddIndexAside(file, notes);
}

std::string FileUri(const std::filesystem::path& file) {
  // Everything but the unreserved characters and '/' is escaped, so that a '?', '#' or '%'
  // in a directory's name is not read as the start of the parameters.
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(file, ec);
  if (ec) full = file;
  const std::string path = full.lexically_normal().string();
  std::string uri = "file:";
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    uri += plain ? std::string(1, c) : fmt::format("%{:02X}", u);
  }
  return uri;
}

}  // namespace upshot
