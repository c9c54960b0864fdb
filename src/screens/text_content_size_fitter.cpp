#include "screens/text_content_size_fitter.h"

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_label.h"

namespace upshot {

void TextContentSizeFitter::OnLateFrame() {
  const UiLabel* label = m_targetText.Get();
  if (!label) return;
  const std::string& text = label->Text();
  // Measuring costs a text layout, so only a changed text is measured.
  if (m_old && *m_old == text) return;
  m_old = text;
  if (RectTransform* rect = Owner().GetComponent<RectTransform>()) rect->SetWidth(label->PreferredWidth());
}

}  // namespace upshot
