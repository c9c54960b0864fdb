/*
 * Turns UTF-8 into code points and back, sorts code points into classes (breaks, ignorable, marks,
 * spaces, scripts, direction) and builds UTF-16 stretches for ICU. The functions share no state.
 * Utf16 takes indices into a code point vector such as DecodeUtf8 returns, and relies on
 * IsIgnorable to choose what it masks.
 */
#include "platform/render/unicode_text.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace upshot::unicode {

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      need = 1, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      need = 2, cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;  // overlong
      if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      need = 3, cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;  // overlong
      if (b0 == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k <= static_cast<size_t>(need); ++k) {
      if (i + k >= s.size()) break;
      const unsigned char b = byte(i + k);
      const bool ok = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
      if (!ok) break;
      // Each continuation byte adds six low bits: C3 A9 starts with cp = 3 and ends as 0xC0 | 0x29
      // = U+00E9.
      cp = (cp << 6) | (b & 0x3F);
    }
    // k stops at the first byte that does not fit, which is left to be decoded afresh: E2 82 41
    // gives one U+FFFD, skips two bytes, then reads 'A'. Since k is at least 1, the loop moves on
    // even when the second byte fails.
    if (k <= static_cast<size_t>(need)) {
      out.push_back(kReplacement);
      i += k;  // the valid prefix is swallowed by the one replacement
    } else {
      out.push_back(cp);
      i += k;
    }
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// CR is not listed, so CR LF counts as one break; IsIgnorable covers the CR.
bool IsLineBreak(char32_t c) {
  return c == '\n' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool IsIgnorable(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 || c == 0xFEFF;
}

bool IsMark(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0; }

bool IsSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) || IsIgnorable(c); }

UScriptCode ScriptOf(char32_t c) {
  UErrorCode err = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &err);
  // A failed lookup falls back to a script that IsNeutralScript accepts.
  return U_SUCCESS(err) ? script : USCRIPT_COMMON;
}

bool IsNeutralScript(UScriptCode s) {
  return s == USCRIPT_COMMON || s == USCRIPT_INHERITED || s == USCRIPT_UNKNOWN;
}

// Digits, spaces and punctuation are not strong, so they are passed over.
UBiDiLevel FirstStrongLevel(const std::vector<char32_t>& cps) {
  for (char32_t c : cps) {
    const UCharDirection d = u_charDirection(static_cast<UChar32>(c));
    if (d == U_LEFT_TO_RIGHT) return 0;
    if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) return 1;
  }
  return 0;
}

// Ignorable characters are replaced, not removed, so each code point keeps a unit. 'A' and U+1F600
// over 0..2 give three units and cpAt {0, 1, 1, 2}.
Utf16::Utf16(const std::vector<char32_t>& cps, size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    const char32_t c = IsIgnorable(cps[i]) ? kWordJoiner : cps[i];
    if (c >= 0x10000) {
      units.push_back(U16_LEAD(c));
      units.push_back(U16_TRAIL(c));
      cpAt.insert(cpAt.end(), 2, i);
    } else {
      units.push_back(static_cast<UChar>(c));
      cpAt.push_back(i);
    }
  }
  // Lets a boundary after the last unit be looked up too.
  cpAt.push_back(end);
}

}  // namespace upshot::unicode
