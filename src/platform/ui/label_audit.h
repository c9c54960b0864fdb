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
  enum class Kind { Overflow, OffScreen, KeyShown, Untranslated, MissingGlyph, NumberGlued };
  Kind kind = Kind::Overflow;
  std::string path;    ///< the label's object, as a "/"-separated name path
  std::string text;    ///< what it shows
  std::string detail;  ///< sizes, the key or the missing characters
};

std::string_view ToString(LabelProblem::Kind kind);

/// A label drawn now: its object's name path and its text.
struct ShownLabel {
  std::string path;
  std::string text;
};

/// Whether a digit touches a word with no space between: a letter of a script that spaces its
/// words (Arabic "1المستوى", Latin "Level1"), where a number glued on by hand instead of placed
/// by a translated pattern shows. A single Latin letter beside a digit is a symbol ("x3",
/// "1.5K"); Chinese and Japanese set numbers against their characters without spaces.
bool HasNumberGluedToWord(std::string_view text);

/// Every label drawn now, in the order the audit visits them (canvases, then the hierarchy).
std::vector<ShownLabel> ShownLabels(Engine& engine);

/// Checks every label drawn now: active, enabled, with a text, not transparent or scaled to
/// nothing, on an active canvas of the engine. Keys and texts come from the current
/// LocalizationPackage (none: those two checks are skipped).
std::vector<LabelProblem> AuditLabels(Engine& engine);

}  // namespace upshot
