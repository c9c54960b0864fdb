#pragma once
// Letter spacing for a label: `Spacing` extra canvas units between neighbouring characters,
// spread according to the label's alignment so that a left-aligned line keeps its first
// character, a centred one its centre and a right-aligned one its last character.
//
// The label lays out its own characters, so the effect hands the spacing to the label
// (UiLabel::letterSpacing) while enabled; the renderer then places every line within the
// label's rectangle by the same alignment, which moves each character exactly as
// CharacterShifts() says.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_label.h"

namespace upshot {

class TextSpacing : public Component {
 public:
  enum class HorizontalAligmentType { Left = 0, Center = 1, Right = 2 };

  /// One line of a label's text as a range of a character mesh of six vertices a character
  /// (two triangles); a line break counts as a character of the line it ends.
  struct Line {
    int32_t StartVertexIndex = 0;
    int32_t EndVertexIndex = 0;  ///< inclusive
    int32_t VertexCount = 0;
    /// `length` characters from vertex `startVertexIndex`.
    Line(int32_t startVertexIndex, int32_t length);
  };
  static constexpr int32_t kVerticesPerCharacter = 6;

  /// Extra horizontal distance between two neighbouring characters, canvas units.
  float Spacing = 0;

  /// The alignment class of a label's alignment.
  static HorizontalAligmentType AlignmentOf(UiLabel::Align align);
  /// The lines of `text` (split at '\n'), in order from vertex 0.
  static std::vector<Line> Lines(std::string_view text);
  /// The horizontal shift of every character (UTF-8 code point) of `text`, canvas units: with
  /// c its place in its line and N the line's visible characters, spacing × c (Left),
  /// × (c − (N − 1) / 2) (Center) or × (c − (N − 1)) (Right); line breaks do not move.
  static std::vector<float> CharacterShifts(std::string_view text, HorizontalAligmentType type,
                                            float spacing);

  void OnEnabled() override;
  /// Follows changes of Spacing (the label re-renders only when the value changes).
  void OnLateFrame() override;
  /// Gives the label back the spacing it had before.
  void OnDisabled() override;

 private:
  void Apply();

  Ref<UiLabel> label_;
  float labelSpacingBefore_ = 0;
  bool reportedMissing_ = false;
};

}  // namespace upshot
