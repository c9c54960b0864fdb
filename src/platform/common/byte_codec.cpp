/*
 * Wraps zlib and a hand-written base64 coder in stateless functions, so calls need no order.
 * Deflate reports failure as an empty string, which no success gives, since even empty input packs
 * to a zlib header and checksum. Inflate and FromBase64 return nullopt rather than a partial
 * result.
 */
#include "platform/common/byte_codec.h"

#include <climits>
#include <zlib.h>

#include <algorithm>
#include <array>

namespace upshot::byte_codec {

std::string Deflate(std::string_view bytes) {
  // Keeps the cast to uLong and compressBound's margin from wrapping where unsigned long has 32
  // bits.
  if (bytes.size() > ULONG_MAX / 2) return {};
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string packed(size, '\0');
  // `size` goes in as the buffer's capacity and comes back as the packed length, hence the resize
  // below.
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  packed.resize(size);
  return packed;
}

std::optional<std::string> Inflate(std::string_view packed, size_t limit) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(std::min<size_t>(packed.size(), UINT_MAX));
  std::string out;
  std::array<char, 16384> chunk{};
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    // When the output chunk comes back full, the loop runs again even with no input left, because
    // zlib may still hold output.
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.append(chunk.data(), chunk.size() - stream.avail_out);
    // Checked after the append, so `out` can pass the limit by at most one chunk before it is
    // refused. The error status also overrides a stream end reached in that same chunk.
    if (out.size() > limit) status = Z_MEM_ERROR;
    // No progress with input left means the data stops short of its end.
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_DATA_ERROR;
  }
  // Bytes left after the stream's end make the input invalid too.
  const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return out;
}

uint32_t Crc32(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // crc32 takes a uInt length: long inputs go in pieces.
  while (!bytes.empty()) {
    // Chaining the running value gives the same CRC as a single pass.
    const size_t n = std::min<size_t>(bytes.size(), 1U << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n));
    bytes.remove_prefix(n);
  }
  return static_cast<uint32_t>(crc);
}

namespace {

constexpr std::string_view kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Accepts the digits of both alphabets, so the decoder need not be told which was used; -1 marks
// any other character.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

}  // namespace

std::string ToBase64(std::string_view bytes, bool url) {
  const std::string_view alphabet = url ? kUrl : kStandard;
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                       static_cast<uint8_t>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) text += alphabet[(v >> shift) & 63];
  }
  const size_t rest = bytes.size() - i;
  // One leftover byte gives two digits, two give three. "M" (0x4D) becomes 19 and 16, so "TQ==",
  // or "TQ" for a URL.
  if (rest > 0) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    text += alphabet[(v >> 18) & 63];
    text += alphabet[(v >> 12) & 63];
    if (rest == 2) text += alphabet[(v >> 6) & 63];
    if (!url) text.append(3 - rest, '=');
  }
  return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 3);
  uint32_t v = 0;
  int bits = 0;
  size_t digits = 0, padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int s = Sextet(c);
    if (s < 0 || padding > 0) return std::nullopt;  // a stray character, or a digit after "="
    ++digits;
    // Old bits are never cleared: they shift out of the top, and the mask below picks one byte.
    // For "TQ", v is 19 * 64 + 16 = 1232 with 12 bits; 1232 >> 4 is 77, "M", and the last 4 bits
    // are dropped.
    v = (v << 6) | static_cast<uint32_t>(s);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((v >> bits) & 0xff);
    }
  }
  // One digit left over holds no whole byte; padding must fill up to a group of four.
  if (digits % 4 == 1 || padding > 2 || (padding > 0 && (digits + padding) % 4 != 0)) return std::nullopt;
  return bytes;
}

}  // namespace upshot::byte_codec
