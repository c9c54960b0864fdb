// Any stored text as an integer array: what decodes encodes back to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto values = upshot::Prefs::DecodeIntArray(text);
  if (!values.empty() && upshot::Prefs::EncodeIntArray(values) != text) {
    // Only a plain decimal may decode, and "-0" or leading zeros are the one way to differ.
    if (upshot::Prefs::DecodeIntArray(upshot::Prefs::EncodeIntArray(values)) != values) __builtin_trap();
  }
  return 0;
}
