#pragma once
// Keeps its object's UiLabel showing the text of `key` in the language in force: set when the
// object first becomes active, and again whenever the package's language changes.

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>

namespace upshot {

class LocalizationPackage;
class UiLabel;

class LocalizedText : public Component {
 public:
  /// The text's key ("start.play"). Empty leaves the label as it is.
  std::string key;
  /// What fills the text's "{0}" slot ("Day {0}" with "3"); empty leaves the text as it is.
  std::string arg;
  /// The package to take texts from; none = LocalizationPackage::Current() when first needed.
  Ref<LocalizationPackage> package;

  /// Changes the key and shows its text at once.
  void SetKey(std::string newKey);
  /// Shows `key`'s text with `arg` in its slot on `label`, and keeps it so through language
  /// changes: a number and its words as one translated pattern, so that each language places
  /// the number and its spaces. Adds the label's LocalizedText when it has none.
  static void Show(UiLabel& label, std::string key, std::string arg = {});
  /// Shows a text that needs no translation (a price) on `label`, and stops a LocalizedText
  /// there from putting its own text back on a language change.
  static void ShowPlain(UiLabel& label, const std::string& text);
  /// Shows the key's text on the label again (the package calls it on a language change).
  void Refresh();

  void OnEnabled() override;
  void OnDestroyed() override;

 private:
  LocalizationPackage* Package();
};

}  // namespace upshot
