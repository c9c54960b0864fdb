#pragma once
// The panel registry: the scene's main panels by slot, so that any code reaches a panel even
// while it is hidden (a hidden panel's own accessor would not find it), and the scene's flow
// shows or hides one by its slot.

#include "foundation/base_panel.h"
#include "foundation/singleton.h"
#include "platform/core/ref.h"

#include <array>
#include <cstddef>

namespace upshot {

/// The registry's slots. Each panel class names its own (`kSlot`).
enum class PanelSlot { Begin, Main, SuccessSettle, FailSettle, Setting, Pause, Store, OpenBox };
inline constexpr size_t kPanelSlots = static_cast<size_t>(PanelSlot::OpenBox) + 1;

class UIMrg : public Singleton<UIMrg> {
 public:
  /// Filled in by the scene builder; a scene leaves out the panels it does not have.
  template <class Panel>
  void Set(Panel* panel) {
    slots_[Index(Panel::kSlot)] = panel;
  }
  /// The panel of class `Panel` in its slot, or nullptr when the scene has none.
  template <class Panel>
  Panel* Get() const {
    return static_cast<Panel*>(slots_[Index(Panel::kSlot)].Get());
  }
  BasePanel* At(PanelSlot slot) const { return slots_[Index(slot)].Get(); }

  /// Shows (Active) or hides (UnActive) the panel in `slot`; nothing when the slot is empty.
  void Show(PanelSlot slot) const {
    if (BasePanel* panel = At(slot)) panel->Active();
  }
  void Hide(PanelSlot slot) const {
    if (BasePanel* panel = At(slot)) panel->UnActive();
  }

 private:
  static constexpr size_t Index(PanelSlot slot) { return static_cast<size_t>(slot); }
  std::array<Ref<BasePanel>, kPanelSlots> slots_;
};

}  // namespace upshot
