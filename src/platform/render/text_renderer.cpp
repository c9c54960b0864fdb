/*
 * Measures, inspects and draws UI text. The TextRenderer methods decode their string and build a
 * fresh Layouter from the style, so no layout is kept between calls. A Layout holds lines of
 * pieces placed without outline padding, and the methods that read positions add layout.pad to
 * reach surface coordinates. Render passes the pieces to DrawPieces, which has SDL_ttf rasterize
 * them one by one and BlendOver composite them into a transparent surface. Measuring reads the
 * same positions without drawing, so it agrees with Render as long as both wrap alike.
 */
#include "platform/render/text_renderer.h"

#include "platform/common/log.h"
#include "platform/render/text_layout.h"
#include "platform/render/unicode_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <climits>
#include <unicode/uscript.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace upshot {
namespace {

using namespace text_layout;
using namespace unicode;

constexpr int kMaxSurfaceSide = 16384;

// Alpha is forced to 255 here because DrawPieces hands the colour's own alpha to BlendOver;
// carrying it in both places would apply it twice. Channels round to nearest: 0.5 becomes 127.5,
// then 128.
SDL_Color Opaque(const Color& c) {
  const auto channel = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
  return SDL_Color{channel(c.r), channel(c.g), channel(c.b), 255};
}

Uint8 AlphaOf(const Color& c) { return static_cast<Uint8>(std::lround(Clamp01(c.a) * 255)); }

/// Composites a straight-alpha ARGB8888 `src` over `dst` at (dx, dy), its alpha scaled by
/// `alpha`. SDL_BlitSurface cannot be used: blending onto transparent pixels it darkens the
/// edges (it treats the destination as premultiplied).
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, Uint8 alpha) {
  if (alpha == 0) return;
  SDL_Surface* converted = nullptr;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return;
    src = converted;
  }
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  // Clips the source box to the destination. With dx = -3 the loop starts at x = 0 and reads
  // source column 3; a box wholly outside leaves an empty range.
  const int y0 = std::max(0, dy), y1 = std::min(dst->h, dy + src->h);
  const int x0 = std::max(0, dx), x1 = std::min(dst->w, dx + src->w);
  for (int y = y0; y < y1; ++y) {
    auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    const auto* srow =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + (y - dy) * src->pitch);
    for (int x = x0; x < x1; ++x) {
      const Uint32 s = srow[x - dx];
      // Adding 127 rounds the division: a pixel of alpha 128 drawn at alpha 128 gives 16511 / 255
      // = 64.
      const Uint32 sa = ((s >> 24) * alpha + 127) / 255;
      if (sa == 0) continue;
      const Uint32 d = drow[x];
      const Uint32 da = d >> 24;
      // Nothing lies beneath, so the source colour is taken unmixed. With this case and sa == 0
      // gone, outA255 below cannot be zero when it divides.
      if (da == 0) {
        drow[x] = (sa << 24) | (s & 0xFFFFFF);
        continue;
      }
      // Straight-alpha "over" in integers. Half-opaque white (sa 128) on opaque black gives dw =
      // 255 * 127 = 32385 and outA255 = 65025, so alpha stays 255 and each channel becomes 128.
      // The sums stay near 255 cubed, well inside 32 bits.
      const Uint32 dw = da * (255 - sa);     // destination weight, scaled by 255
      const Uint32 outA255 = sa * 255 + dw;  // result alpha, scaled by 255
      Uint32 out = ((outA255 + 127) / 255) << 24;
      for (int shift = 0; shift <= 16; shift += 8) {
        const Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        const Uint32 c = (sc * sa * 255 + dc * dw + outA255 / 2) / outA255;
        out |= std::min<Uint32>(c, 255) << shift;
      }
      drow[x] = out;
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
  if (converted) SDL_FreeSurface(converted);
}

/// centred on where the plain piece sits (SDL_ttf grows an outlined surface on every side).
void DrawPieces(Layouter& layouter, const Layout& layout, SDL_Surface* target, int outline,
                const Color& color) {
  const SDL_Color fg = Opaque(color);
  const Uint8 alpha = AlphaOf(color);
  if (alpha == 0) return;
  for (const Line& line : layout.lines) {
    for (const Piece& piece : line.pieces) {
      // Positions come from the plain face even for the rim; only the glyphs are taken from the
      // outlined face of the same family.
      const Face face = outline > 0 ? layouter.FaceFor(piece.face.family, outline) : piece.face;
      if (!face.font) continue;
      // Pieces share faces, and direction and script are state of the face, so they are set again
      // before each draw or the previous piece's would apply.
      Layouter::PrepareShaping(face.font, piece.rtl, piece.script);
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face.font, piece.utf8.c_str(), fg);
      if (!glyphs) continue;  // e.g. a text of zero width
      const int left = layout.pad + line.x + piece.x;
      const int top = layout.pad + line.baseline - piece.baseline;
      // Negative when the outlined surface is larger: 40 px plain against 44 px outlined shifts by
      // -2. Floor keeps odd differences going the same way, so 45 px shifts by -3, where integer
      // division would give -2.
      const int dx = static_cast<int>(std::floor((piece.width - glyphs->w) / 2.0));
      const int dy = static_cast<int>(std::floor((piece.height - glyphs->h) / 2.0));
      BlendOver(target, glyphs, left + dx, top + dy, alpha);
      SDL_FreeSurface(glyphs);
    }
  }
}

}  // namespace

FontFamily GuessFamily(std::string_view utf8) {
  bool cjk = false;
  for (char32_t c : DecodeUtf8(utf8)) {
    const UScriptCode s = ScriptOf(c);
    // Arabic returns at once, while CJK is only noted, since an Arabic letter later in the text
    // still wins.
    if (s == USCRIPT_ARABIC) return FontFamily::Arabic;
    // The two ranges add CJK punctuation and the full-width forms, many of which ICU does not
    // assign to a CJK script.
    if (s == USCRIPT_HAN || s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA || s == USCRIPT_BOPOMOFO ||
        s == USCRIPT_HANGUL || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF))
      cjk = true;
  }
  return cjk ? FontFamily::Chinese : FontFamily::Latin;
}

TextRenderer::TextRenderer(FontLibrary& fonts) : fonts_(fonts) {}

int TextRenderer::MeasureWidth(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return 0;
  Layouter layouter(fonts_, style);
  const Layout layout = layouter.LayOut(Decode(utf8), false, false);
  // Zero width means nothing to draw, so the padding is not counted either; Render returns no
  // surface in the same case.
  if (!layout.ok || layout.width == 0) return 0;
  return layout.width + 2 * layout.pad;
}

TextExtent TextRenderer::MeasureExtent(std::string_view utf8, const TextStyle& style) {
  TextExtent extent;
  if (utf8.empty()) return extent;
  const std::vector<char32_t> cps = Decode(utf8);
  Layouter layouter(fonts_, style);
  const Layout layout = layouter.LayOut(cps, true, false);
  if (!layout.ok || layout.width == 0) return extent;
  extent.width = layout.width + 2 * layout.pad;
  extent.height = layout.height + 2 * layout.pad;
  // Starting values that the first inked glyph replaces. If none has ink, top stays above bottom,
  // which the check after the loop detects.
  extent.inkTop = INT_MAX;
  extent.inkBottom = INT_MIN;
  for (const Line& line : layout.lines)
    for (const Piece& piece : line.pieces)
      for (size_t i = piece.begin; i < piece.end; ++i) {
        int miny = 0, maxy = 0;
        if (IsIgnorable(cps[i]) || IsSpace(cps[i]) ||
            TTF_GlyphMetrics32(piece.face.font, cps[i], nullptr, nullptr, &miny, &maxy, nullptr) != 0 ||
            maxy <= miny)
          continue;
        const int baseline = layout.pad + line.baseline;
        // maxy and miny are measured upwards from the baseline, and the rim widens the ink by pad
        // both ways. With pad 2, line baseline 30, maxy 20 and miny -5, the ink runs from row 10
        // to row 39.
        extent.inkTop = std::min(extent.inkTop, baseline - maxy - layout.pad);
        extent.inkBottom = std::max(extent.inkBottom, baseline - miny + layout.pad);
      }
  if (extent.inkTop > extent.inkBottom)
    extent.inkTop = extent.inkBottom = extent.height / 2;  // no ink at all
  return extent;
}

std::vector<char32_t> TextRenderer::MissingGlyphs(std::string_view utf8, const TextStyle& style) {
  std::vector<char32_t> missing;
  Layouter layouter(fonts_, style);
  // Without a primary face the list stays empty rather than naming the whole text.
  if (!layouter.Ready()) return missing;
  for (char32_t c : Decode(utf8)) {
    if (IsIgnorable(c) || IsLineBreak(c) || IsSpace(c) || layouter.Provided(c)) continue;
    if (std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
  }
  return missing;
}

SDL_Surface* TextRenderer::Render(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return nullptr;
  Layouter layouter(fonts_, style);
  const Layout layout = layouter.LayOut(Decode(utf8), true, false);
  if (!layout.ok || layout.width == 0) return nullptr;
  const int w = layout.width + 2 * layout.pad, h = layout.height + 2 * layout.pad;
  // Checked with padding included and before the surface is allocated.
  if (w > kMaxSurfaceSide || h > kMaxSurfaceSide) {
    Log::Error("Text: a {}x{} px label is too large to draw", w, h);
    return nullptr;
  }
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) {
    Log::Error("Text: cannot create a {}x{} px surface: {}", w, h, SDL_GetError());
    return nullptr;
  }
  // BlendOver reads what is already in the target, so it has to start fully transparent.
  SDL_FillRect(target, nullptr, 0);
  // Every rim first, so that one character's rim never covers its neighbour's fill.
  if (layout.pad > 0) DrawPieces(layouter, layout, target, layout.pad, style.outlineColor);
  DrawPieces(layouter, layout, target, 0, style.color);
  return target;
}

std::vector<int> TextRenderer::CharacterOffsets(std::string_view utf8, const TextStyle& style) {
  const std::vector<char32_t> cps = Decode(utf8);
  Layouter layouter(fonts_, style);
  const Layout layout = layouter.LayOut(cps, false, true);
  if (!layout.ok || layout.lines.empty()) return std::vector<int>(cps.size(), 0);
  const Line& line = layout.lines.front();
  // An empty slot marks a character that got no position of its own; 0 is a real position and
  // could not serve as the mark.
  std::vector<std::optional<int>> at(cps.size());
  for (const Piece& piece : line.pieces) {
    for (size_t i = piece.begin; i < piece.end; ++i) {
      if (IsIgnorable(cps[i])) continue;
      int x = piece.x;
      // In a right-to-left piece at x 10 covering three characters, the middle one starts at 10
      // plus the width of the last: 19 if that is 9 px wide.
      if (piece.rtl)  // what follows logically lies to the left
        x += layouter.MeasurePart(cps, piece, i + 1, piece.end);
      else if (!piece.cluster && i > piece.begin)
        x += layouter.MeasurePart(cps, piece, piece.begin, i);
      at[i] = x;
    }
  }
  // Characters that draw nothing sit where the next one starts.
  std::vector<int> offsets(cps.size());
  // Walking backwards hands each unplaced character the position of the one after it; those at the
  // end of the text get the line's right edge. Positions {0, none, 20} become {0, 20, 20} before
  // padding.
  int next = line.width;
  for (size_t i = cps.size(); i-- > 0;) {
    if (at[i]) next = *at[i];
    offsets[i] = layout.pad + line.x + next;
  }
  return offsets;
}

std::vector<TextRun> TextRenderer::LayoutRuns(std::string_view utf8, const TextStyle& style) {
  std::vector<TextRun> runs;
  if (utf8.empty()) return runs;
  Layouter layouter(fonts_, style);
  const Layout layout = layouter.LayOut(Decode(utf8), true, false);
  if (!layout.ok) return runs;
  for (size_t l = 0; l < layout.lines.size(); ++l) {
    const Line& line = layout.lines[l];
    for (size_t i = 0; i < line.pieces.size(); ++i) {
      const Piece& piece = line.pieces[i];
      const int left = layout.pad + line.x + piece.x;
      // Letter spacing splits a run into one piece per character, and these are joined again here.
      // Requiring i > 0 keeps the comparison within a line and guarantees that runs.back() exists.
      if (i > 0 && line.pieces[i - 1].run == piece.run) {
        TextRun& run = runs.back();
        run.utf8 += piece.utf8;
        // Measured to this piece's right edge, so gaps between pieces count: a run at 10 whose
        // next piece is at 22 and 8 wide becomes 20 wide.
        run.width = left + piece.width - run.x;
        continue;
      }
      runs.push_back({piece.utf8, piece.rtl, piece.face.family, static_cast<int>(l), left, piece.width});
    }
  }
  return runs;
}

}  // namespace upshot
