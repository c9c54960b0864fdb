#include "platform/ui/localized_text.h"

#include "platform/core/scene_object.h"
#include "platform/ui/localization_package.h"
#include "platform/ui/ui_label.h"

namespace upshot {

LocalizationPackage* LocalizedText::Package() {
  if (!package) package = LocalizationPackage::Current();
  LocalizationPackage* found = package.Get();
  if (found) found->Bind(*this);
  return found;
}

void LocalizedText::SetKey(std::string newKey) {
  key = std::move(newKey);
  Refresh();
}

void LocalizedText::Show(UiLabel& label, std::string key, std::string arg) {
  SceneObject& owner = label.Owner();
  LocalizedText* text = owner.GetComponent<LocalizedText>();
  if (!text) text = &owner.AddComponent<LocalizedText>();
  text->arg = std::move(arg);
  text->SetKey(std::move(key));
}

void LocalizedText::ShowPlain(UiLabel& label, const std::string& text) {
  if (LocalizedText* localized = label.Owner().GetComponent<LocalizedText>()) {
    localized->key.clear();
    localized->arg.clear();
  }
  label.SetText(text);
}

void LocalizedText::Refresh() {
  if (key.empty()) return;
  LocalizationPackage* source = Package();
  UiLabel* label = Owner().GetComponent<UiLabel>();
  if (!source || !label) return;
  if (!arg.empty()) {
    label->SetText(source->Text(key, arg));
    return;
  }
  // Refreshed at every activation, in play too (a buff's tip): an unchanged text costs no copy.
  const std::string_view text = source->TextView(key);
  if (label->Text() != text) label->SetText(std::string(text));
}

// The first activation binds the label to its package; later ones are cheap (an unchanged text
// does not re-render) and cover a key that was written straight into the field meanwhile.
void LocalizedText::OnEnabled() { Refresh(); }

void LocalizedText::OnDestroyed() {
  if (LocalizationPackage* source = package.Get()) source->Unbind(*this);
}

}  // namespace upshot
