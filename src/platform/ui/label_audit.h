#pragma once
// What a player would see wrong in the labels on screen now: a text that runs past its
// rectangle or off the screen, a translation key shown instead of its text, an English text
// left in another language, a character no installed font has (a box). The screen walk
// fails on any of them.

#include <string>
#include <string_view>
#include <vector>

namespace upshot {

class Engine;

struct LabelProblem {
  enum class Kind { Overflow, OffScreen, KeyShown, Untranslated, MissingGlyph };
  Kind kind = Kind::Overflow;
  std::string path;    ///< the label's object, as a "/"-separated name path
  std::string text;    ///< what it shows
  std::string detail;  ///< sizes, the key or the missing characters
};

std::string_view ToString(LabelProblem::Kind kind);

/// Checks every label drawn now: active, enabled, with a text, not transparent or scaled to
/// nothing, on an active canvas of the engine. Keys and texts come from the current
/// LocalizationPackage (none: those two checks are skipped).
std::vector<LabelProblem> AuditLabels(Engine& engine);

}  // namespace upshot
