#pragma once
// Keeps its own UI rectangle as wide as a label's text on one line (a badge or a speech
// bubble behind a text that changes).

#include <optional>
#include <string>

#include "platform/core/component.h"

namespace upshot {

class UiLabel;

class TextContentSizeFitter : public Component {
 public:
  /// The label whose width is followed; configured in the scene.
  Ref<UiLabel> m_targetText;
  /// The text last fitted; none before the first fit, so an empty text is fitted once too.
  std::optional<std::string> m_old;

  /// After every each-frame step, so that a text set this frame is fitted before it is drawn.
  void OnLateFrame() override;
};

}  // namespace upshot
