#pragma once
// Mirrors a UI element's place left to right while the language in force is written right to
// left: its anchors, pivot and x offset, and the alignment of its label. So a row that reads
// "name ... switch" in English reads "switch ... name" in Arabic.

#include "platform/core/component.h"

namespace upshot {

class UiLabel;

class RtlFlip : public Component {
 public:
  void OnFirstFrame() override { Follow(); }
  void OnFrame() override { Follow(); }

 private:
  /// Flips the element whenever the language's direction differs from the one it shows.
  void Follow();
  bool flipped_ = false;
};

}  // namespace upshot
