#pragma once
// The level strip's word on what a level brings for the first time (a kind of block, a hazard,
// a decade's new mix), in the language in force, under the current level's node. Levels that
// bring nothing new show no word.

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace upshot {

class UiLabel;

class LevelNews : public Component {
 public:
  struct First {
    int level = 0;
    std::string key;  ///< the translation key of its word
  };
  std::vector<First> firsts;  ///< configured in the scene
  Ref<UiLabel> label;         ///< on an object of its own, shown only with a word

  /// The key of what `level` brings first, or empty.
  std::string_view KeyFor(int level) const;
  /// Shows the word of `level` on the label, or hides the label.
  void Show(int level);
};

}  // namespace upshot
