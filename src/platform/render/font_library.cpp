#include "platform/render/font_library.h"

#include <strings.h>

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <vector>

#include "platform/common/log.h"

namespace upshot {
namespace {

#ifndef __EMSCRIPTEN__
// Letters that a face must have to stand in for a family fontconfig did not find by name:
// the ones the game's own texts of that language use.
std::vector<FcChar32> SampleLetters(FontFamily family) {
  switch (family) {
    case FontFamily::Latin: return {'L', 'e', 'v', 'l', 'C', 'a', 'r', '7'};
    case FontFamily::Chinese: return {0x7B2C, 0x5173, 0x95DC, 0x5DF2, 0x5B8C, 0x6210};
    case FontFamily::Arabic: return {0x0627, 0x0644, 0x0645, 0x0633, 0x062A, 0x0648, 0x0649};
  }
  return {};
}

bool HasFamilyName(FcPattern* pattern, const char* wanted) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(name), wanted) == 0) return true;
  return false;
}

bool CoversSamples(FcPattern* pattern, FontFamily family) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
  const std::vector<FcChar32> samples = SampleLetters(family);
  return std::all_of(samples.begin(), samples.end(),
                     [&](FcChar32 c) { return FcCharSetHasChar(charset, c) == FcTrue; });
}

#endif

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 loses a few bytes once per process while parsing its configuration; without
// this the leak checker would fail every sanitized program that looks a font up.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

const char* FontFamilyName(FontFamily family) {
  switch (family) {
    case FontFamily::Latin: return "DejaVu Sans";
    case FontFamily::Chinese: return "WenQuanYi Micro Hei";
    case FontFamily::Arabic: return "Noto Naskh Arabic";
  }
  return "DejaVu Sans";
}

#ifdef __EMSCRIPTEN__
// The page has no fontconfig: it ships each family's face, cut down to the letters the game
// writes, at a fixed place of its file system.
std::optional<FontFile> FontLibrary::FindWithFontconfig(FontFamily family) {
  switch (family) {
    case FontFamily::Latin:
      return FontFile{"/fonts/latin.ttf", 0};
    case FontFamily::Chinese:
      return FontFile{"/fonts/chinese.ttf", 0};
    case FontFamily::Arabic:
      return FontFile{"/fonts/arabic.ttf", 0};
  }
  return std::nullopt;
}
#else
std::optional<FontFile> FontLibrary::FindWithFontconfig(FontFamily family) {
  const char* name = FontFamilyName(family);
  FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, name, FC_WEIGHT,
                                      FcTypeInteger, FC_WEIGHT_REGULAR, FC_SLANT, FcTypeInteger,
                                      FC_SLANT_ROMAN, nullptr);
  if (!pattern) return std::nullopt;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;

  std::optional<FontFile> found;
  FcChar8* path = nullptr;
  // fontconfig always answers with its best guess; a guess of another script would draw boxes.
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
      (HasFamilyName(match, name) || CoversSamples(match, family))) {
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found = FontFile{reinterpret_cast<const char*>(path), index};
    if (!HasFamilyName(match, name))
      Log::Info("Font: {} is not installed; using {} for its script", name, found->path);
  }
  FcPatternDestroy(match);
  return found;
}
#endif

FontLibrary::FontLibrary() : FontLibrary(&FontLibrary::FindWithFontconfig) {}

FontLibrary::FontLibrary(Locator locator) : locator_(std::move(locator)) {
  if (TTF_WasInit() == 0) {
    if (TTF_Init() != 0) {
      Log::Error("Font: TTF_Init failed ({}); text will not be drawn", TTF_GetError());
      return;
    }
    ownsTtf_ = true;
  }
  ttfReady_ = true;
}

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : open_) TTF_CloseFont(font);
  open_.clear();
  if (ownsTtf_) TTF_Quit();
}

const std::optional<FontFile>& FontLibrary::FileOf(FontFamily family) {
  auto it = files_.find(family);
  if (it == files_.end()) {
    std::optional<FontFile> file = locator_ ? locator_(family) : std::nullopt;
    it = files_.emplace(family, std::move(file)).first;
  }
  if (it->second && broken_.count(*it->second)) it->second.reset();
  return it->second;
}

std::optional<FontFamily> FontLibrary::Resolve(FontFamily family) {
  if (!ttfReady_) return std::nullopt;
  if (FileOf(family)) return family;
  if (family != FontFamily::Latin && warned_.insert(family).second)
    Log::Warn("Font: no font for the {} family; falling back to {}", FontFamilyName(family),
              FontFamilyName(FontFamily::Latin));
  if (FileOf(FontFamily::Latin)) return FontFamily::Latin;
  if (!reportedNoFont_) {
    reportedNoFont_ = true;
    Log::Error("Font: {} is missing too; text will not be drawn",
               FontFamilyName(FontFamily::Latin));
  }
  return std::nullopt;
}

TTF_Font* FontLibrary::Get(FontFamily family, int pixelSize, int outline) {
  if (pixelSize < 1 || pixelSize > kMaxPixelSize) return nullptr;
  outline = std::clamp(outline, 0, kMaxOutline);
  // A file that fails to open is marked broken, which moves the family on to its fallback:
  // at most two rounds (the family, then Latin).
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<FontFamily> served = Resolve(family);
    if (!served) return nullptr;
    const FontFile& file = *FileOf(*served);
    if (TTF_Font* font = Open(file, pixelSize, outline)) return font;
    broken_.insert(file);
  }
  return nullptr;
}

TTF_Font* FontLibrary::Open(const FontFile& file, int pixelSize, int outline) {
  if (auto it = open_.find(std::tie(file, pixelSize, outline)); it != open_.end()) return it->second;
  // At SDL_ttf's default 72 dpi a point is a pixel, so the point size is the em size in px.
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
  if (!font) {
    Log::Error("Font: cannot open {} (face {}): {}", file.path, file.index, TTF_GetError());
    return nullptr;
  }
  TTF_SetFontKerning(font, 1);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  if (!checkedShaping_) {
    checkedShaping_ = true;
    if (TTF_SetFontScriptName(font, "Latn") != 0)
      Log::Warn("Font: SDL_ttf was built without HarfBuzz; Arabic letters will not join");
  }
  open_.emplace(std::make_tuple(file, pixelSize, outline), font);
  return font;
}

}  // namespace upshot
