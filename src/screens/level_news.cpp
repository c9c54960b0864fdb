/*
 * Finds a level's translation key in a configured list and shows or hides the label accordingly.
 */
#include "screens/level_news.h"

#include "platform/core/scene_object.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/ui_label.h"

namespace upshot {

std::string_view LevelNews::KeyFor(int level) const {
  // The first match with a key wins; the returned view points into firsts.
  for (const First& first : firsts)
    if (first.level == level && !first.key.empty()) return first.key;
  return {};
}

void LevelNews::Show(int level) {
  UiLabel* text = label.Get();
  if (!text) return;
  const std::string_view key = KeyFor(level);
  if (!key.empty()) LocalizedText::Show(*text, std::string(key));
  text->Owner().SetActive(!key.empty());
}

}  // namespace upshot
