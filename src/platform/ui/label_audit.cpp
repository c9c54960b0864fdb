#include "platform/ui/label_audit.h"

#include "platform/core/engine.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/localization_package.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_label.h"

#include <climits>
#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace upshot {
namespace {

// Canvas units of slack: measuring rounds to whole pixels, and a glyph's side bearing may
// touch the edge without anything being cut.
constexpr float kSlack = 2;
// English texts shorter than this ("OK", "x2") may well be the same in every language.
constexpr size_t kMinUntranslatedLetters = 3;

std::string PathOf(const SceneObject& object) {
  std::string path = object.Name();
  for (const SceneObject* up = object.Parent(); up; up = up->Parent()) path = up->Name() + "/" + path;
  return path;
}

/// "prefix.name" or deeper, in the keys' own lower-case style: a key that has no text.
bool LooksLikeKey(std::string_view text) {
  // True while the next character must open a segment, which takes a lower-case letter.
  // "start.play" ends with one dot and an open segment, so it passes; "3.5" fails on its first
  // digit, "Done." on its capital, and "wait." because nothing follows the dot.
  bool segmentStart = true;
  int dots = 0;
  for (char c : text) {
    const bool lower = c >= 'a' && c <= 'z';
    const bool tail = lower || (c >= '0' && c <= '9') || c == '_';
    if (c == '.') {
      if (segmentStart) return false;
      segmentStart = true;
      ++dots;
    } else if (segmentStart ? !lower : !tail) {
      return false;
    } else {
      segmentStart = false;
    }
  }
  return dots > 0 && !segmentStart;
}

size_t AsciiLetters(std::string_view text) {
  return static_cast<size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }));
}

/// The translation side of the audit: the keys, and the English texts another language
/// replaces with its own.
struct Texts {
  std::set<std::string, std::less<>> keys;
  std::map<std::string, std::string, std::less<>> englishLeftIn;  // English text -> its key

  // Without a package both containers stay empty, so lookups in them find nothing.
  explicit Texts(LocalizationPackage* package) {
    if (!package) return;
    const std::string language = package->CurrentLanguage();
    for (const std::string& key : package->Keys("English")) {
      keys.insert(key);
      const std::string* english = package->TextIn("English", key);
      if (language == "English" || !english || AsciiLetters(*english) < kMinUntranslatedLetters) continue;
      const std::string* own = package->TextIn(language, key);
      // A translation identical to the English is left out, since showing it is correct. A missing
      // or different one is recorded, so a label still showing the English can be matched. When
      // several keys share an English text, emplace keeps the first key, and that is the one
      // reported.
      if (!own || *own != *english) englishLeftIn.emplace(*english, key);
    }
  }
};

std::string Codes(const std::vector<char32_t>& missing) {
  std::string out;
  for (char32_t c : missing)
    out += fmt::format("{}U+{:04X}", out.empty() ? "" : " ", static_cast<uint32_t>(c));
  return out;
}

using Report = std::function<void(LabelProblem::Kind, std::string)>;

/// The text's surface and ink against the rectangle, which the renderer centres it on.
void CheckFit(const UiLabel& label, const Rect& rect, const TextExtent& extent, const Report& report) {
  const float w = static_cast<float>(extent.width), h = static_cast<float>(extent.height);
  // Negative when the text is taller than its rectangle, which alone is no fault: the ink rows
  // decide. A 30-high text in a 20-high rectangle has top = -5; ink starting at row 4 lands at -1,
  // within the slack, while ink starting at row 2 lands at -3 and is reported.
  const float top = (rect.height - h) / 2;
  const bool oneLine = !label.wrap && label.Text().find('\n') == std::string::npos;
  const bool tooTall =
      (oneLine || label.wrap) && (top + static_cast<float>(extent.inkTop) < -kSlack ||
                                  top + static_cast<float>(extent.inkBottom) > rect.height + kSlack);
  if (w > rect.width + kSlack || tooTall)
    report(LabelProblem::Kind::Overflow,
           fmt::format("text {:.0f}x{:.0f} (ink rows {} to {}) in a {:.0f}x{:.0f} rectangle", w, h,
                       extent.inkTop, extent.inkBottom, rect.width, rect.height));
}

/// Only the part the text takes: a wide rectangle may hang out as long as its text does not.
void CheckOnScreen(const UiLabel& label, const RectTransform& rt, const Rect& rect, const TextExtent& extent,
                   Vec2 screen, const Report& report) {
  const Rect shown = rt.ScreenRect();
  // Converts canvas units to screen pixels; a zero width falls back to 1 to avoid dividing by
  // zero. If a 200-unit rectangle shows 100 pixels wide, the scale is 0.5, so a centred 120-unit
  // text takes 60 pixels and starts 20 in from the left.
  const float scale = shown.width != 0 && rect.width != 0 ? std::fabs(shown.width / rect.width) : 1;
  // Capped at the rectangle, because text running past it is CheckFit's concern.
  const float textWidth = std::min(static_cast<float>(extent.width), rect.width) * scale;
  const float textHeight = std::min(static_cast<float>(extent.height), rect.height) * scale;
  float left = shown.x;
  if (label.align == UiLabel::Align::Center) left += (std::fabs(shown.width) - textWidth) / 2;
  if (label.align == UiLabel::Align::Right) left += std::fabs(shown.width) - textWidth;
  const float bottom = shown.y + (std::fabs(shown.height) - textHeight) / 2;
  // Wholly outside is parked out of sight (a part slid away); cut by an edge is a fault.
  const bool outside =
      left >= screen.x || bottom >= screen.y || left + textWidth <= 0 || bottom + textHeight <= 0;
  // On a 1000-pixel-wide screen, a 60-pixel text starting at 950 ends at 1010, past the 1002
  // allowed, and is reported; starting at 1000 it is wholly outside and is not.
  const bool inside = left >= -kSlack && bottom >= -kSlack && left + textWidth <= screen.x + kSlack &&
                      bottom + textHeight <= screen.y + kSlack;
  if (!outside && !inside)
    report(LabelProblem::Kind::OffScreen,
           fmt::format("text at {:.0f},{:.0f} {:.0f}x{:.0f} px on a {:.0f}x{:.0f} screen", left, bottom,
                       textWidth, textHeight, screen.x, screen.y));
}

void CheckTexts(const UiLabel& label, const Texts& texts, const Report& report) {
  const std::string& text = label.Text();
  if (HasNumberGluedToWord(text))
    report(LabelProblem::Kind::NumberGlued, "a number touching a word: one translated pattern places it");
  if (texts.keys.count(text) || LooksLikeKey(text)) report(LabelProblem::Kind::KeyShown, "a translation key");
  if (auto it = texts.englishLeftIn.find(text); it != texts.englishLeftIn.end())
    report(LabelProblem::Kind::Untranslated, "the English text of " + it->second);
  if (const std::vector<char32_t> missing = label.MissingGlyphs(); !missing.empty())
    report(LabelProblem::Kind::MissingGlyph, "no font has " + Codes(missing));
}

void AuditLabel(const UiLabel& label, const RectTransform& rt, Vec2 screen, const Texts& texts,
                std::vector<LabelProblem>& out) {
  // Captures by reference, so it must not outlive this call; the checks use it only while they
  // run.
  const Report report = [&](LabelProblem::Kind kind, std::string detail) {
    out.push_back({kind, PathOf(label.Owner()), label.Text(), std::move(detail)});
  };
  const Rect rect = rt.GetRect();
  const TextExtent extent = label.Extent(rect.width);
  CheckFit(label, rect, extent, report);
  CheckOnScreen(label, rt, rect, extent, screen, report);
  CheckTexts(label, texts, report);
}

using Visit = std::function<void(const UiLabel&, const RectTransform&)>;

/// Every label drawn now in `object`'s subtree: active, enabled, with a text, not transparent or
/// scaled to nothing. A nested canvas is left out; it is walked on its own.
void VisitShown(const SceneObject& object, bool isRoot, const Visit& visit) {
  if (!object.ActiveInHierarchy()) return;
  if (!isRoot && object.GetComponent<UiCanvas>()) return;
  if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
    const Vec2 scale = rt->CumulativeScale();
    for (const auto& c : object.Components()) {
      const auto* label = dynamic_cast<const UiLabel*>(c.get());
      if (label && label->Enabled() && !label->Text().empty() && label->color.a > 0 && scale.x != 0 &&
          scale.y != 0 && label->fontSize > 0)
        visit(*label, *rt);
    }
  }
  for (const SceneObject* child : object.Children()) VisitShown(*child, false, visit);
}

void VisitShown(Engine& engine, const Visit& visit) {
  for (const UiCanvas* canvas : engine.FindComponents<UiCanvas>())
    if (canvas->Enabled()) VisitShown(canvas->Owner(), true, visit);
}

/// Letters of scripts that space their words: a digit against one is glued on.
bool SpacesWords(UChar32 c) {
  if (!u_isalpha(c)) return false;
  UErrorCode error = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(c, &error);
  return U_SUCCESS(error) && (script == USCRIPT_LATIN || script == USCRIPT_ARABIC);
}

}  // namespace

std::string_view ToString(LabelProblem::Kind kind) {
  switch (kind) {
    case LabelProblem::Kind::Overflow:
      return "overflow";
    case LabelProblem::Kind::OffScreen:
      return "offScreen";
    case LabelProblem::Kind::KeyShown:
      return "keyShown";
    case LabelProblem::Kind::Untranslated:
      return "untranslated";
    case LabelProblem::Kind::MissingGlyph:
      return "missingGlyph";
    case LabelProblem::Kind::NumberGlued:
      return "numberGlued";
  }
  return "overflow";
}

bool HasNumberGluedToWord(std::string_view text) {
  // Runs of letters of a word-spacing script, and whether a digit touches each run's ends.
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
  int32_t at = 0;
  bool digitBefore = false;  // the character before the current run is a digit
  int letters = 0;           // letters in the current run
  bool arabic = false;       // the run is Arabic (a single Arabic letter is a word too)
  while (at < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    if (c < 0) c = 0xFFFD;
    const bool digit = u_isdigit(c) != 0;
    if (SpacesWords(c)) {
      if (letters == 0) arabic = false;
      ++letters;
      UErrorCode error = U_ZERO_ERROR;
      arabic = arabic || uscript_getScript(c, &error) == USCRIPT_ARABIC;
      continue;
    }
    const bool word = letters >= 2 || (letters == 1 && arabic);
    if (word && (digitBefore || digit)) return true;
    digitBefore = digit;
    letters = 0;
  }
  return (letters >= 2 || (letters == 1 && arabic)) && digitBefore;
}

std::vector<ShownLabel> ShownLabels(Engine& engine) {
  std::vector<ShownLabel> shown;
  VisitShown(engine, [&](const UiLabel& label, const RectTransform&) {
    shown.push_back({PathOf(label.Owner()), label.Text()});
  });
  return shown;
}

std::vector<LabelProblem> AuditLabels(Engine& engine) {
  std::vector<LabelProblem> problems;
  const Texts texts(LocalizationPackage::Current());
  const Vec2 screen = engine.ScreenSize();
  VisitShown(engine, [&](const UiLabel& label, const RectTransform& rt) {
    AuditLabel(label, rt, screen, texts, problems);
  });
  return problems;
}

}  // namespace upshot
