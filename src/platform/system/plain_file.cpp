#include "platform/system/plain_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace upshot {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

PlainFile Refused(PlainFile::Status status, std::string problem) {
  PlainFile out;
  out.status = status;
  out.problem = std::move(problem);
  return out;
}

// Closes on every way out of the read.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// The length of a well-formed UTF-8 sequence starting at text[i], or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  if (lead >= 0xc2 && lead <= 0xdf)
    length = 2;
  else if (lead >= 0xe0 && lead <= 0xef)
    length = 3;
  else if (lead >= 0xf0 && lead <= 0xf4)
    length = 4;
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return 0;
  return length;
}

}  // namespace

std::string SpecialKind(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return "";
  return KindOf(info.st_mode);
}

PlainFile ReadPlainFile(const std::filesystem::path& file, std::size_t maxBytes, bool prefixOnly) {
  using S = PlainFile::Status;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  // O_NOCTTY: a terminal named as a file must not become the game's controlling terminal.
  Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (in.fd < 0) {
    const int error = errno;
    if (error == ENOENT) return Refused(S::kMissing, "does not exist");
    // A socket cannot be opened at all; say what it is rather than "no such device".
    if (const std::string kind = SpecialKind(file); !kind.empty())
      return Refused(S::kNotAFile, fmt::format("is {}, not a file", kind));
    return Refused(S::kUnreadable, fmt::format("cannot be read: {}", ErrnoText(error)));
  }
  struct stat info {};
  if (::fstat(in.fd, &info) != 0)
    return Refused(S::kUnreadable, fmt::format("cannot be read: {}", ErrnoText(errno)));
  if (const std::string kind = KindOf(info.st_mode); !kind.empty())
    return Refused(S::kNotAFile, fmt::format("is {}, not a file", kind));
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > maxBytes && !prefixOnly)
    return Refused(S::kTooLarge, fmt::format("is larger than {} bytes", maxBytes));
  PlainFile out;
  out.status = S::kRead;
  // Never more than the cap, whatever the size said: the file may grow while it is read.
  out.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, maxBytes)) + 1);
  std::size_t filled = 0;
  while (filled < out.bytes.size()) {
    const ssize_t n = ::read(in.fd, out.bytes.data() + filled, out.bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Refused(S::kUnreadable, fmt::format("cannot be read: {}", ErrnoText(errno)));
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  if (filled > maxBytes) {
    if (!prefixOnly) return Refused(S::kTooLarge, fmt::format("is larger than {} bytes", maxBytes));
    filled = maxBytes;
  }
  out.bytes.resize(filled);
  return out;
}

std::string Excerpt(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t shown = 0;  // characters as printed: an escape counts for each of its own
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::string piece;
    std::size_t length = 1;
    bool letter = false;  // one multi-byte UTF-8 character, shown as itself
    if (c == '\n') {
      piece = "\\n";
    } else if (c == '\r') {
      piece = "\\r";
    } else if (c == '\t') {
      piece = "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      piece = fmt::format("\\x{:02x}", c);
    } else if (c < 0x80) {
      piece = std::string(1, static_cast<char>(c));
    } else if ((length = Utf8Length(text, i)) > 0) {
      piece = std::string(text.substr(i, length));
      letter = true;
    } else {
      length = 1;
      piece = fmt::format("\\x{:02x}", c);
    }
    const std::size_t width = letter ? 1 : piece.size();
    if (shown + width > maxChars) return out + "...";
    out += piece;
    shown += width;
    i += length;
  }
  return out;
}

}  // namespace upshot
