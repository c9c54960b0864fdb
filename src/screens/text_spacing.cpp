/*
 * Splits a label's text into lines of code points and works out how far spacing moves each
 * character, and on a component keeps the label's letter spacing set to its own value. The two
 * halves share no state: the static functions only compute. The component finds its label on first
 * need, writes to it each late frame and restores it when disabled.
 */
#include "screens/text_spacing.h"

#include "platform/common/log.h"

namespace upshot {
namespace {

// UTF-8 continuation bytes look like 10xxxxxx, so any other byte begins a character.
bool StartsCodePoint(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

int32_t CodePoints(std::string_view text) {
  int32_t n = 0;
  for (char b : text) n += StartsCodePoint(b);
  return n;
}

}  // namespace

// The end is inclusive, so a line of length 0 ends one vertex before it starts.
TextSpacing::Line::Line(int32_t startVertexIndex, int32_t length)
    : StartVertexIndex(startVertexIndex),
      EndVertexIndex(startVertexIndex + kVerticesPerCharacter * length - 1),
      VertexCount(kVerticesPerCharacter * length) {}

TextSpacing::HorizontalAligmentType TextSpacing::AlignmentOf(UiLabel::Align align) {
  switch (align) {
    case UiLabel::Align::Left: return HorizontalAligmentType::Left;
    case UiLabel::Align::Center: return HorizontalAligmentType::Center;
    case UiLabel::Align::Right: break;
  }
  return HorizontalAligmentType::Right;
}

std::vector<TextSpacing::Line> TextSpacing::Lines(std::string_view text) {
  std::vector<Line> lines;
  int32_t start = 0;
  size_t from = 0;
  for (;;) {
    const size_t brk = text.find('\n', from);
    const bool last = brk == std::string_view::npos;
    const int32_t length = CodePoints(text.substr(from, last ? std::string_view::npos : brk - from));
    // "ab\ncd" gives vertices 0 to 17 (a, b and the break), then 18 to 29.
    lines.emplace_back(start, last ? length : length + 1);
    if (last) return lines;
    start = lines.back().EndVertexIndex + 1;
    from = brk + 1;
  }
}

std::vector<float> TextSpacing::CharacterShifts(std::string_view text, HorizontalAligmentType type,
                                                float spacing) {
  std::vector<float> shifts;
  shifts.reserve(static_cast<size_t>(CodePoints(text)));
  const std::vector<Line> lines = Lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int32_t count = lines[i].VertexCount / kVerticesPerCharacter;
    const bool endsWithBreak = i + 1 < lines.size();
    const int32_t visible = endsWithBreak ? count - 1 : count;
    // Four visible characters at spacing 2 make this 3, so a centred line shifts by -3, -1, 1 and
    // 3.
    const float last = static_cast<float>(visible - 1);
    for (int32_t c = 0; c < visible; ++c) {
      const float place = static_cast<float>(c);
      switch (type) {
        case HorizontalAligmentType::Left: shifts.push_back(spacing * place); break;
        case HorizontalAligmentType::Center: shifts.push_back(spacing * (place - last / 2)); break;
        case HorizontalAligmentType::Right: shifts.push_back(spacing * (place - last)); break;
      }
    }
    // The break takes a place too, which keeps the result at one entry per code point.
    if (endsWithBreak) shifts.push_back(0);
  }
  return shifts;
}

void TextSpacing::OnEnabled() {
  reportedMissing_ = false;
  Apply();
}

void TextSpacing::OnLateFrame() { Apply(); }

void TextSpacing::OnDisabled() {
  if (UiLabel* label = label_.Get()) label->SetLetterSpacing(labelSpacingBefore_);
  label_.Reset();
}

void TextSpacing::Apply() {
  if (!label_) {
    UiLabel* label = Owner().GetComponent<UiLabel>();
    if (!label) {
      if (!reportedMissing_) Log::Error("Missing Text component");
      reportedMissing_ = true;
      return;
    }
    label_ = label;
    // Saved only when the label is first found; saving on later frames would record this
    // component's own value.
    labelSpacingBefore_ = label->letterSpacing;
  }
  label_->SetLetterSpacing(Spacing);
}

}  // namespace upshot
