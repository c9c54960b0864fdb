#pragma once
// The fonts of the four UI languages, found once through fontconfig and opened once per size.
// A language whose font is missing falls back to the Latin font, so a label always shows
// something; only when the Latin font is missing too does text go blank.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;  // SDL_ttf's opaque font, same typedef as SDL_ttf.h

namespace upshot {

/// The font families of the UI: one per script the game writes in.
enum class FontFamily { Latin, Chinese, Arabic };

/// The fontconfig family name of `family` ("DejaVu Sans", "WenQuanYi Micro Hei",
/// "Noto Naskh Arabic"). Static storage.
const char* FontFamilyName(FontFamily family);

/// Where a family's face lives: a font file and the face index inside it (collections).
struct FontFile {
  std::string path;
  int index = 0;
  // Spelled out: the browser's standard library has no three-way comparison of strings.
  bool operator==(const FontFile& o) const { return index == o.index && path == o.path; }
  bool operator<(const FontFile& o) const { return path != o.path ? path < o.path : index < o.index; }
};

/// Opens and caches the UI fonts. Main thread only. Calls TTF_Init itself when nobody has
/// yet, and then TTF_Quit when destroyed; otherwise the caller's TTF_Init must outlive it.
class FontLibrary {
 public:
  /// Finds the file of a family; nullopt when the system has none.
  using Locator = std::function<std::optional<FontFile>(FontFamily)>;

  /// Finds the families with fontconfig.
  FontLibrary();
  /// Finds the families with `locator` (tests pretend a family is missing this way).
  explicit FontLibrary(Locator locator);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// The face of `family` at an em size of `pixelSize` px, stroked `outline` px wide when
  /// outline > 0 (a separate face: SDL_ttf keeps the stroke as font state). Falls back to the
  /// Latin face, warning once per family. Owned by the library and valid until it is
  /// destroyed; nullptr when no font is usable or pixelSize is not in 1..kMaxPixelSize.
  TTF_Font* Get(FontFamily family, int pixelSize, int outline = 0);

  /// The family whose face actually serves `family`: itself, or Latin after a fallback;
  /// nullopt when no font at all is usable.
  std::optional<FontFamily> Resolve(FontFamily family);

  /// The fontconfig lookup behind the default constructor: the best match for the family's
  /// name, accepted when it is that family or at least covers the script's sample letters.
  static std::optional<FontFile> FindWithFontconfig(FontFamily family);

  static constexpr int kMaxPixelSize = 1024;
  static constexpr int kMaxOutline = 64;

 private:
  /// The file of `family`, located on first use; nullopt when missing or unopenable.
  const std::optional<FontFile>& FileOf(FontFamily family);
  TTF_Font* Open(const FontFile& file, int pixelSize, int outline);

  Locator locator_;
  bool ownsTtf_ = false;
  bool ttfReady_ = false;
  std::map<FontFamily, std::optional<FontFile>> files_;
  // Looked up by a tuple of references (every label drawn asks): no copy of the path.
  std::map<std::tuple<FontFile, int, int>, TTF_Font*, std::less<>> open_;
  std::set<FontFile> broken_;  // files that failed to open: treated as missing from then on
  std::set<FontFamily> warned_;
  bool reportedNoFont_ = false;
  bool checkedShaping_ = false;
};

}  // namespace upshot
