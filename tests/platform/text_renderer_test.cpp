/*
 * Checks how text becomes pixels: a FontLibrary finds and caches font faces, and a TextRenderer
 * built on it splits a text into runs, places them in visual order, measures them and draws them
 * onto an SDL surface. The tests compare these answers with one another, such as measured width
 * with surface width, and then look at the pixels themselves. Fonts come from the system in most
 * tests, while some pass their own finder to act out missing fonts. Those also capture the log,
 * because a fallback has to be reported once and not at each draw.
 */
#include "platform/render/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/font_library.h"
#include "platform/common/log.h"

namespace upshot {
namespace {

// The level-clear texts of the four languages.
const std::string kEnglish = "Level 7 Clear";
const std::string kChinese = "第7关已完成";
const std::string kChineseTraditional = "第7關已完成";
const std::string kArabicPrefix = "واضح";
const std::string kArabicSuffix = "المستوى ";
// Joined in reading order: the prefix is read first and so is drawn on the right. The space at the
// end of the suffix belongs to its run.
const std::string kArabic = kArabicPrefix + "7" + kArabicSuffix;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Uint32 PixelAt(const SDL_Surface* s, int x, int y) {
  // The pitch is the length of a row in bytes and may exceed four times the width, so the row is
  // found in bytes before the cast to 32-bit pixels. The coordinates are not checked.
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Counts pixels with an alpha above zero. The alpha is in the top eight bits, as
// SDL_PIXELFORMAT_ARGB8888 has it.
int InkCount(const SDL_Surface* s) {
  int count = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) count += (PixelAt(s, x, y) >> 24) > 0;
  return count;
}

// Asks for an alpha above 64, a quarter of the range, so that a faint smoothed edge does not count
// as ink.
bool ColumnHasInk(const SDL_Surface* s, int x) {
  for (int y = 0; y < s->h; ++y)
    if ((PixelAt(s, x, y) >> 24) > 64) return true;
  return false;
}

TextStyle Style(FontFamily family, int pixelSize = 32) {
  TextStyle style;
  style.family = family;
  style.pixelSize = pixelSize;
  return style;
}

class TextRendererTest : public ::testing::Test {
 protected:
  Surface Render(const std::string& text, const TextStyle& style) {
    // The unique_ptr takes ownership of the surface. A null result is fine, since the deleter is
    // not called for null.
    return Surface(renderer.Render(text, style), &SDL_FreeSurface);
  }

  // Declared before the renderer, which is built from it, and therefore destroyed after it.
  FontLibrary fonts;
  TextRenderer renderer{fonts};
};

TEST_F(TextRendererTest, SampleTextsRenderVisiblyInTheirLanguagesFace) {
  struct Case {
    std::string text;
    FontFamily family;
  };
  const Case cases[] = {{kEnglish, FontFamily::Latin},
                        {kChinese, FontFamily::Chinese},
                        {kChineseTraditional, FontFamily::Chinese},
                        {kArabic, FontFamily::Arabic}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Surface surface = Render(c.text, Style(c.family));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
    // At 32 pixels this asks for more than 96 in width, which a single glyph drawn in place of the
    // whole text would hardly reach.
    EXPECT_GT(surface->w, 32 * 3);
    EXPECT_GE(surface->h, 32);
    EXPECT_GT(InkCount(surface.get()), 300);
    // The digit too is drawn with the language's own face: it has Latin digits.
    for (const TextRun& run : renderer.LayoutRuns(c.text, Style(c.family)))
      EXPECT_EQ(run.face, c.family) << run.utf8;
  }
}

TEST_F(TextRendererTest, MixedArabicLineIsPlacedInVisualOrder) {
  struct Case {
    std::string text;
    bool forceRtl;
    std::vector<std::string> visual;  // runs from left to right
    std::vector<bool> rtl;
  };
  // The space between the two scripts goes with the direction of the paragraph. Left to right it
  // ends the Latin run, "Level 7 ", and with rightToLeft set it joins the Arabic one, leaving
  // "Level 7". A digit next to Arabic forms a left-to-right run of its own, while after Latin it
  // stays in the Latin run.
  const Case cases[] = {
      // Arabic first: a right-to-left paragraph, so the digit sits between the two words and
      // the prefix, read first, is on the right.
      {kArabic, false, {kArabicSuffix, "7", kArabicPrefix}, {true, false, true}},
      {"المستوى 7 واضح", false, {" واضح", "7", "المستوى "}, {true, false, true}},
      // Latin first: left to right, unless the caller says otherwise.
      {"Level 7 واضح", false, {"Level 7 ", "واضح"}, {false, true}},
      {"Level 7 واضح", true, {" واضح", "Level 7"}, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextStyle style = Style(FontFamily::Arabic);
    style.rightToLeft = c.forceRtl;
    const std::vector<TextRun> runs = renderer.LayoutRuns(c.text, style);
    ASSERT_EQ(runs.size(), c.visual.size());
    // Follows the pen from left to right: each run has to start where the one before it ended, so
    // the widths add up to the width of the surface.
    int x = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].utf8, c.visual[i]);
      EXPECT_EQ(runs[i].rightToLeft, c.rtl[i]);
      EXPECT_EQ(runs[i].x, x) << "runs abut on one line";
      x += runs[i].width;
    }
    const Surface surface = Render(c.text, style);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, x);
  }

  // The digit's pixels really are drawn in the gap between the words.
  const std::vector<TextRun> runs = renderer.LayoutRuns(kArabic, Style(FontFamily::Arabic));
  const Surface surface = Render(kArabic, Style(FontFamily::Arabic));
  ASSERT_EQ(runs.size(), 3u);
  int digitColumns = 0;
  // The middle run is the digit. Ink in more than a third of its columns shows that a glyph is
  // there and not an empty gap.
  for (int x = runs[1].x; x < runs[1].x + runs[1].width; ++x)
    digitColumns += ColumnHasInk(surface.get(), x);
  EXPECT_GT(digitColumns, runs[1].width / 3);
}

TEST_F(TextRendererTest, ArabicIsJoinedAndRunsRightToLeft) {
  const TextStyle style = Style(FontFamily::Arabic, 48);
  // Joined letters take less room than the same letters standing alone.
  const std::string word = "المستوى";
  int isolated = 0;
  // A step of one byte would cut letters in half. The word has seven letters in 14 bytes, so the
  // loop measures seven pieces.
  for (size_t i = 0; i < word.size(); i += 2)  // two UTF-8 bytes per Arabic letter
    isolated += renderer.MeasureWidth(word.substr(i, 2), style);
  // The joined word has to be at least a tenth narrower, so a difference from rounding is not
  // enough to pass.
  EXPECT_LT(renderer.MeasureWidth(word, style), isolated * 9 / 10);

  // Noon (dot above) followed by tatweels: in right-to-left order the letter is at the right
  // end and the flat tatweel stroke runs off to the left.
  const Surface surface = Render("نـــــــــ", style);
  ASSERT_NE(surface, nullptr);
  // Holds for each column the row of its topmost ink, where a smaller number is higher up.
  std::vector<int> tops;
  for (int x = 0; x < surface->w; ++x) {
    for (int y = 0; y < surface->h; ++y) {
      if ((PixelAt(surface.get(), x, y) >> 24) > 64) {
        tops.push_back(y);
        break;
      }
    }
    // The size is still x when the inner loop found nothing, so an empty column gets the surface
    // height, which is below any ink. This keeps one entry per column.
    if (static_cast<int>(tops.size()) <= x) tops.push_back(surface->h);
  }
  // nth_element reorders its input, and tops has to stay in column order, hence the copy.
  std::vector<int> sorted = tops;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  // The stroke fills most of the columns, so the median of the tops is the height of the stroke.
  const int strokeTop = sorted[sorted.size() / 2];
  long sum = 0, count = 0;
  // Picks the columns whose ink begins more than 48 / 6 = 8 pixels above the stroke, which are
  // those of the dot. Their average position then tells on which side the letter is.
  for (int x = 0; x < surface->w; ++x)
    if (tops[x] < strokeTop - 48 / 6) sum += x, ++count;
  // Also protects the division below from a zero count.
  ASSERT_GT(count, 0);
  EXPECT_GT(sum / count, surface->w / 2);

  // Character offsets follow: the first letter of an Arabic word is its rightmost.
  const std::vector<int> offsets = renderer.CharacterOffsets(kArabicPrefix, style);
  // Four letters in eight bytes: offsets are given per character, not per byte.
  ASSERT_EQ(offsets.size(), 4u);
  EXPECT_GT(offsets.front(), offsets.back());
}

TEST_F(TextRendererTest, MeasureWidthFollowsSpacingAndOutlineAndMatchesRender) {
  struct Case {
    std::string text;
    FontFamily family;
    float spacing;
    int outline;
  };
  const Case cases[] = {{kEnglish, FontFamily::Latin, 0, 0},  {kEnglish, FontFamily::Latin, 2, 0},
                        {kEnglish, FontFamily::Latin, 5, 0},  {kEnglish, FontFamily::Latin, 5, 3},
                        {kChinese, FontFamily::Chinese, 4, 0}, {kArabic, FontFamily::Arabic, 0, 2},
                        {"Level\nClear", FontFamily::Latin, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " spacing " + std::to_string(c.spacing));
    TextStyle style = Style(c.family);
    style.letterSpacing = c.spacing;
    // In this table an outline of 0 means that the outline is switched off.
    style.outline = c.outline > 0;
    style.outlineSize = c.outline;
    const Surface surface = Render(c.text, style);
    ASSERT_NE(surface, nullptr);
    // Measuring and drawing have to agree to the pixel in each combination, or a text laid out by
    // its measured width would not fit its surface.
    EXPECT_EQ(renderer.MeasureWidth(c.text, style), surface->w);
  }

  TextStyle style = Style(FontFamily::Latin);
  const int plain = renderer.MeasureWidth(kEnglish, style);
  style.letterSpacing = 2;
  const int spaced2 = renderer.MeasureWidth(kEnglish, style);
  const std::vector<int> offsets2 = renderer.CharacterOffsets(kEnglish, style);
  style.letterSpacing = 5;
  const int spaced5 = renderer.MeasureWidth(kEnglish, style);
  const std::vector<int> offsets5 = renderer.CharacterOffsets(kEnglish, style);
  EXPECT_LT(plain, spaced2);
  // Spacing goes between characters and not after the last. "Level 7 Clear" has 13 characters and
  // 12 gaps, so three more pixels of spacing widen it by 36.
  const int gaps = static_cast<int>(kEnglish.size()) - 1;
  EXPECT_EQ(spaced5 - spaced2, 3 * gaps);
  ASSERT_EQ(offsets5.size(), kEnglish.size());
  for (size_t i = 0; i < offsets5.size(); ++i) {
    // Character i has i gaps before it, so it moves by 3 * i: not at all for the first, by 36 for
    // the last. One pixel of tolerance allows for rounding.
    EXPECT_NEAR(offsets5[i] - offsets2[i], 3.0 * i, 1.0) << "character " << i;
    if (i > 0) {
      EXPECT_GT(offsets5[i], offsets5[i - 1]);
    }
  }
  style.outline = true;
  style.outlineSize = 3;
  // An outline of 3 is added on the left and on the right, which makes 6.
  EXPECT_EQ(renderer.MeasureWidth(kEnglish, style), spaced5 + 6);

  // Arabic letters join, so spacing leaves a word alone.
  TextStyle arabic = Style(FontFamily::Arabic);
  const int unspaced = renderer.MeasureWidth(kArabicPrefix, arabic);
  arabic.letterSpacing = 10;
  // Moving the letters apart would tear the strokes that connect them.
  EXPECT_EQ(renderer.MeasureWidth(kArabicPrefix, arabic), unspaced);

  // The preferred width of a text with a line break is that of its wider line.
  const TextStyle latin = Style(FontFamily::Latin);
  EXPECT_EQ(renderer.MeasureWidth("Level\nClear", latin),
            std::max(renderer.MeasureWidth("Level", latin), renderer.MeasureWidth("Clear", latin)));
}

TEST_F(TextRendererTest, WrapsAtWordBoundariesWithinMaxWidth) {
  struct Case {
    std::string text;
    FontFamily family;
    int maxWidth;
  };
  const Case cases[] = {
      {"The quick brown fox jumps over the lazy dog", FontFamily::Latin, 220},
      {"Watch the Supercalifragilisticexpialidocious magma rise", FontFamily::Latin, 160},
      {"这是一个很长的中文句子用于测试自动换行功能", FontFamily::Chinese, 200},
      {"مرحبا بك في اللعبة الجديدة، استمتع باللعب", FontFamily::Arabic, 220},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextStyle style = Style(c.family);
    const Surface single = Render(c.text, style);
    style.maxWidth = c.maxWidth;
    // Right alignment makes each line end at the same known place, which the loop over the lines
    // checks.
    style.align = TextStyle::Align::Right;
    const Surface wrapped = Render(c.text, style);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(wrapped, nullptr);
    // More than one and a half times the height of the single line means that there are at least
    // two lines.
    EXPECT_GT(wrapped->h, single->h * 3 / 2);
    EXPECT_LT(wrapped->w, single->w);

    const std::vector<TextRun> runs = renderer.LayoutRuns(c.text, style);
    ASSERT_FALSE(runs.empty());
    // Lines are numbered from 0 and the last run is on the last line, so a value above 0 shows
    // that the text was wrapped.
    EXPECT_GT(runs.back().line, 0);
    for (int line = 0; line <= runs.back().line; ++line) {
      // Both start at the opposite edge, so the first run of the line sets them and later ones can
      // only widen the range.
      int left = wrapped->w, right = 0;
      std::string text;
      for (const TextRun& run : runs) {
        if (run.line != line) continue;
        left = std::min(left, run.x);
        right = std::max(right, run.x + run.width);
        text += run.utf8;
      }
      SCOPED_TRACE(text);
      EXPECT_EQ(right, wrapped->w) << "right-aligned";
      // A line with one long Latin word may be wider than the limit, as in the second case.
      // Chinese has no spaces either, but it can break between characters, so its lines are still
      // held to the limit.
      const bool singleWord = text.find(' ') == std::string::npos && c.family == FontFamily::Latin;
      if (!singleWord) {
        EXPECT_LE(right - left, c.maxWidth);
      }
    }
  }

  // A word never breaks: it overflows on a line of its own.
  TextStyle style = Style(FontFamily::Latin);
  style.maxWidth = 50;
  const Surface word = Render("Supercalifragilistic", style);
  ASSERT_NE(word, nullptr);
  EXPECT_GT(word->w, 50);
  // One run means one line: the word was neither split nor hyphenated.
  EXPECT_EQ(renderer.LayoutRuns("Supercalifragilistic", style).size(), 1u);
}

TEST_F(TextRendererTest, SurfaceHasStraightAlphaInTheTextColourAndAnOutlineRim) {
  TextStyle style = Style(FontFamily::Latin, 40);
  style.color = Color::Hex(0xFFD040);
  const Surface plain = Render(kEnglish, style);
  ASSERT_NE(plain, nullptr);
  // Straight alpha: edge pixels keep the full colour (premultiplied ones would darken).
  for (int y = 0; y < plain->h; ++y)
    for (int x = 0; x < plain->w; ++x)
      if (const Uint32 p = PixelAt(plain.get(), x, y); p >> 24) {
        // With premultiplied alpha, a pixel of alpha 128 would hold about 0x806820 here instead of
        // 0xFFD040. ASSERT stops at the first wrong pixel, so that a failure does not print
        // thousands of lines.
        ASSERT_EQ(p & 0xFFFFFF, 0xFFD040u);
      }

  style.outline = true;
  style.outlineSize = 3;
  style.outlineColor = Color::Hex(0x000000);
  const Surface outlined = Render(kEnglish, style);
  ASSERT_NE(outlined, nullptr);
  // The rim of 3 pixels adds 6 to the width and to the height, and the text itself keeps its size.
  EXPECT_EQ(outlined->w, plain->w + 6);
  EXPECT_EQ(outlined->h, plain->h + 6);
  int fill = 0, rim = 0;
  for (int y = 0; y < outlined->h; ++y) {
    for (int x = 0; x < outlined->w; ++x) {
      const Uint32 p = PixelAt(outlined.get(), x, y);
      // Where fill and rim blend, or the rim fades out, the colour is a mixture, so only fully
      // opaque pixels are sorted into the two counts.
      if ((p >> 24) != 255) continue;
      fill += (p & 0xFFFFFF) == 0xFFD040;
      rim += (p & 0xFFFFFF) == 0;
    }
  }
  // If the rim were drawn last it would cover much of the fill. A third of the plain ink leaves
  // room for the smoothed edges skipped above.
  EXPECT_GT(fill, InkCount(plain.get()) / 3) << "the fill is drawn over the rim";
  EXPECT_GT(rim, fill / 2);
}

TEST_F(TextRendererTest, InvalidUtf8IsDrawnAsReplacementCharacters) {
  struct Case {
    std::string bytes;
    size_t codePoints;  // after each maximal invalid sequence became one U+FFFD
  };
  // The first literal is split because a hex escape takes in all hex digits that follow, and the
  // "c" would become part of it. In the surrogate and the too-large value the second byte is
  // already not allowed after the first, so each byte is an error of its own and becomes one
  // character.
  const Case cases[] = {
      {"ab\xff" "c", 4},            // a stray byte
      {"\xe6\x97" "x", 2},           // a truncated sequence is one error
      {"\xc0\xaf", 2},               // overlong: two errors
      {"\xed\xa0\x80", 3},           // a UTF-16 surrogate is not a character
      {"\xf4\x90\x80\x80", 4},       // beyond U+10FFFF
      {std::string("a\0b", 3), 3},  // a NUL must not cut the text short
      {"\xe7\xac\xac\xe0", 2},       // a valid character, then a lead byte at the very end
  };
  for (const Case& c : cases) {
    // PrintToString escapes the bytes, which could not be shown as text otherwise.
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    const Surface surface = Render(c.bytes, Style(FontFamily::Latin));
    ASSERT_NE(surface, nullptr);
    EXPECT_GT(InkCount(surface.get()), 0);
    EXPECT_EQ(renderer.CharacterOffsets(c.bytes, Style(FontFamily::Latin)).size(), c.codePoints);
  }
  // A text without characters gives no surface, so callers have to expect null from Render even
  // when the fonts are fine.
  EXPECT_EQ(Render("", Style(FontFamily::Latin)), nullptr);
  EXPECT_EQ(renderer.MeasureWidth("", Style(FontFamily::Latin)), 0);
}

TEST(FontLibraryTest, MissingFamilyFallsBackToLatinAndWarnsOnce) {
  // This finder reports the Arabic font as missing and leaves the other families to the system.
  FontLibrary fonts([](FontFamily family) {
    return family == FontFamily::Arabic ? std::nullopt : FontLibrary::FindWithFontconfig(family);
  });
  TextRenderer renderer(fonts);
  Log::BeginCapture();
  // A new size and a repeated one: neither may bring a second warning for the same family.
  for (int size : {24, 32, 32}) {
    const Surface surface(renderer.Render(kArabic, Style(FontFamily::Arabic, size)),
                          &SDL_FreeSurface);
    ASSERT_NE(surface, nullptr);
    // The fallback face still has to leave visible ink and not an empty surface.
    EXPECT_GT(InkCount(surface.get()), 100);
  }
  EXPECT_EQ(renderer.LayoutRuns(kArabic, Style(FontFamily::Arabic)).front().face,
            FontFamily::Latin);
  const std::vector<Log::Line> lines = Log::EndCapture();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, Log::Level::Warning);
  EXPECT_NE(lines[0].text.find("Noto Naskh Arabic"), std::string::npos) << lines[0].text;
  EXPECT_EQ(fonts.Resolve(FontFamily::Arabic), FontFamily::Latin);
  // The fallback concerns the missing family alone.
  EXPECT_EQ(fonts.Resolve(FontFamily::Chinese), FontFamily::Chinese);
}

TEST(FontLibraryTest, WithoutAnyFontNothingIsDrawnAndNothingCrashes) {
  FontLibrary fonts([](FontFamily) { return std::nullopt; });
  TextRenderer renderer(fonts);
  Log::BeginCapture();
  // Null, zero and an empty list are the answers a caller gets without fonts, and none of these
  // calls may throw or crash.
  EXPECT_EQ(renderer.Render(kEnglish, Style(FontFamily::Latin)), nullptr);
  EXPECT_EQ(renderer.Render(kChinese, Style(FontFamily::Chinese)), nullptr);
  EXPECT_EQ(renderer.MeasureWidth(kArabic, Style(FontFamily::Arabic)), 0);
  EXPECT_TRUE(renderer.LayoutRuns(kEnglish, Style(FontFamily::Latin)).empty());
  // The offsets still have one entry for each of the 13 characters, so code that indexes them by
  // character stays within bounds.
  EXPECT_EQ(renderer.CharacterOffsets(kEnglish, Style(FontFamily::Latin)).size(), kEnglish.size());
  EXPECT_TRUE(Log::Captured("DejaVu Sans is missing"));
  const std::vector<Log::Line> lines = Log::EndCapture();
  // Three families were asked for, yet the missing last resort is reported as a single error.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const Log::Line& l) { return l.level == Log::Level::Error; }),
            1);

  // A file that cannot be opened counts as missing.
  FontLibrary broken([](FontFamily) { return FontFile{"/nonexistent/font.ttf", 0}; });
  Log::BeginCapture();
  // Here the finder succeeds and the opening fails. The second call has to give the same null
  // answer as the first.
  EXPECT_EQ(broken.Get(FontFamily::Latin, 32), nullptr);
  EXPECT_EQ(broken.Get(FontFamily::Latin, 32), nullptr);
  EXPECT_TRUE(Log::Captured("/nonexistent/font.ttf"));
  Log::EndCapture();
}

TEST(FontLibraryTest, InitialisesSdlTtfOnlyWhenNobodyHas) {
  // SDL_ttf counts its initialisations, so the tests compare counts instead of asking yes or no.
  const int before = TTF_WasInit();
  {
    FontLibrary fonts;
    EXPECT_GE(TTF_WasInit(), 1);
    EXPECT_NE(fonts.Get(FontFamily::Latin, 16), nullptr);
  }
  // The library gives back its own initialisation when it is destroyed, so the count is the same
  // as before it existed.
  EXPECT_EQ(TTF_WasInit(), before);

  ASSERT_EQ(TTF_Init(), 0);
  // Somebody else has now initialised SDL_ttf. A FontLibrary that comes and goes must not use up
  // that initialisation, or the caller's fonts would stop working.
  const int callers = TTF_WasInit();
  { FontLibrary fonts; }
  EXPECT_EQ(TTF_WasInit(), callers) << "the caller's init is left alone";
  // Matches the TTF_Init of this test, so that later tests find the count unchanged.
  TTF_Quit();
}

TEST(FontLibraryTest, CachesOneFacePerSizeAndOutline) {
  FontLibrary fonts;
  // The tests below compare pointers: the same family, size and outline give the same face, and a
  // change in size or outline gives another.
  TTF_Font* a = fonts.Get(FontFamily::Chinese, 32);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(fonts.Get(FontFamily::Chinese, 32), a);
  EXPECT_NE(fonts.Get(FontFamily::Chinese, 33), a);
  EXPECT_NE(fonts.Get(FontFamily::Chinese, 32, 2), a);
  // Sizes outside 1 to kMaxPixelSize give null instead of a face of a nearby size.
  EXPECT_EQ(fonts.Get(FontFamily::Chinese, 0), nullptr);
  EXPECT_EQ(fonts.Get(FontFamily::Chinese, FontLibrary::kMaxPixelSize + 1), nullptr);
  // Asks the opened font itself for its name, since a system font search may answer with a
  // substitute when the wanted font is absent.
  EXPECT_STREQ(TTF_FontFaceFamilyName(a), "WenQuanYi Micro Hei");
}

// Arabic or Chinese characters decide the family even when Latin letters or digits come first.
// Digits alone, invalid bytes and the empty text give Latin.
TEST(GuessFamilyTest, PicksTheScriptsFamily) {
  struct Case {
    std::string text;
    FontFamily family;
  };
  const Case cases[] = {{kEnglish, FontFamily::Latin},        {kChinese, FontFamily::Chinese},
                        {kChineseTraditional, FontFamily::Chinese}, {kArabic, FontFamily::Arabic},
                        {"Level 7 واضح", FontFamily::Arabic},  {"Top: 第1", FontFamily::Chinese},
                        {"12345", FontFamily::Latin},         {"\xff\xfe", FontFamily::Latin},
                        {"", FontFamily::Latin}};
  for (const Case& c : cases) EXPECT_EQ(GuessFamily(c.text), c.family) << c.text;
}

}  // namespace
}  // namespace upshot
