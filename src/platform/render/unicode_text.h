#pragma once
// The Unicode the text code needs beyond SDL_ttf: UTF-8 decoded as the Unicode recommendation
// says, the classes of characters that break lines or draw nothing, scripts and the first strong
// direction (ICU), and a stretch of text in UTF-16 as ICU's iterators want it.

#include <unicode/ubidi.h>
#include <unicode/uscript.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace upshot::unicode {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char16_t kWordJoiner = 0x2060;  // stands in for dropped characters in ICU's view

/// Decodes UTF-8, replacing each maximal invalid subsequence by one U+FFFD (the Unicode
/// recommendation: a truncated sequence is one error, a stray byte is one error).
std::vector<char32_t> DecodeUtf8(std::string_view s);
void AppendUtf8(std::string& out, char32_t c);

bool IsLineBreak(char32_t c);
/// Characters that draw nothing: controls (a NUL would also cut SDL_ttf's C string short),
/// line breaks once lines are split, and byte-order marks.
bool IsIgnorable(char32_t c);
bool IsMark(char32_t c);
bool IsSpace(char32_t c);
UScriptCode ScriptOf(char32_t c);
bool IsNeutralScript(UScriptCode s);
/// The paragraph level of the first strong character (0 when there is none).
UBiDiLevel FirstStrongLevel(const std::vector<char32_t>& cps);

/// A stretch of the text as ICU sees it: UTF-16 plus, per unit, the code point it belongs to.
struct Utf16 {
  std::vector<UChar> units;
  std::vector<size_t> cpAt;  // units.size() + 1 entries; the last is the stretch's end

  Utf16(const std::vector<char32_t>& cps, size_t begin, size_t end);
  int32_t size() const { return static_cast<int32_t>(units.size()); }
};

}  // namespace upshot::unicode
