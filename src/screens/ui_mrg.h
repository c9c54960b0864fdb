#pragma once
// The panel registry: one configured reference per main panel, so that any code reaches a
// panel even while it is hidden (a hidden panel's own accessor would not find it).

#include "foundation/singleton.h"
#include "platform/core/ref.h"

namespace upshot {

class UIBeginPanel;
class UIMainPanel;
class UISuccessSettlePanel;
class UIFailSettlePanel;
class UISettingPanel;
class UIPausePanel;
class UIStorePanel;
class UIOpenBoxPanel;

class UIMrg : public Singleton<UIMrg> {
 public:
  // Filled in by the scene builder; a scene leaves out the panels it does not have.
  Ref<UIBeginPanel> uIBeginPanel;
  Ref<UIMainPanel> uIMainPanel;
  Ref<UISuccessSettlePanel> uISuccessSettlePanel;
  Ref<UIFailSettlePanel> uIFailSettlePanel;
  Ref<UISettingPanel> uISettingPanel;
  Ref<UIPausePanel> uIPausePanel;
  Ref<UIStorePanel> uIStorePanel;
  Ref<UIOpenBoxPanel> uIOpenBoxPanel;

  // Read-only views of the fields. Test the handle before use: it reads as none when the scene
  // has no such panel.
  /// The start screen.
  const Ref<UIBeginPanel>& BeginPanel() const { return uIBeginPanel; }
  /// The in-run HUD.
  const Ref<UIMainPanel>& MainPanel() const { return uIMainPanel; }
  /// The victory settlement.
  const Ref<UISuccessSettlePanel>& SuccessSettlePanel() const { return uISuccessSettlePanel; }
  /// The defeat settlement.
  const Ref<UIFailSettlePanel>& FailSettlePanel() const { return uIFailSettlePanel; }
  /// The settings panel.
  const Ref<UISettingPanel>& SetUpPanel() const { return uISettingPanel; }
  /// The pause panel.
  const Ref<UIPausePanel>& PausePanel() const { return uIPausePanel; }
  /// The skin store.
  const Ref<UIStorePanel>& StorePanel() const { return uIStorePanel; }
  /// The box opening.
  const Ref<UIOpenBoxPanel>& OpenBoxPanel() const { return uIOpenBoxPanel; }
};

}  // namespace upshot
