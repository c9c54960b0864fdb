#pragma once
// Bytes packed for the store, a file or an address: zlib's deflate and a bounded inflate, its
// CRC-32, and base64 (the standard alphabet for the store's texts, the URL-safe one without
// padding for a link's fragment).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace upshot::byte_codec {

/// `bytes` deflated at the best compression.
std::string Deflate(std::string_view bytes);
/// The inflated bytes, or nullopt when `packed` is not whole deflate data or would grow past
/// `limit` bytes (a small file must not unpack into gigabytes).
std::optional<std::string> Inflate(std::string_view packed, size_t limit);
/// zlib's CRC-32 of `bytes`.
uint32_t Crc32(std::string_view bytes);

/// Base64 with "+/" and "=" padding (`url`: "-_" and no padding).
std::string ToBase64(std::string_view bytes, bool url = false);
/// The bytes of either alphabet, padded or not; nullopt for any other character or a length
/// no encoder writes. Spaces and line breaks around or inside (a pasted link) are skipped.
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace upshot::byte_codec
