/*
 * Keeps one hook's components sorted by creation index, so listing, unlisting and resuming a walk
 * after a change each find their place by binary search.
 */
#include "platform/core/hook_list.h"

#include <algorithm>

#include "platform/core/component.h"

namespace upshot {

// Hook 3 gives the mask 8; the eight-bit mask has room for hooks 0 to 7.
HookList::HookList(int hook) : bit_(static_cast<uint8_t>(1u << hook)) {}

size_t HookList::OrderIndex(const Component& component) { return component.orderIndex_; }

size_t HookList::After(size_t index) const {
  auto it = std::upper_bound(items_.begin(), items_.end(), index,
                             [](size_t i, const Component* c) { return i < c->orderIndex_; });
  return static_cast<size_t>(it - items_.begin());
}

void HookList::Set(Component& component, bool listed) {
  const bool now = (component.hooks_.listed & bit_) != 0;
  if (now == listed) return;
  auto it = std::lower_bound(items_.begin(), items_.end(), component.orderIndex_,
                             [](const Component* c, size_t i) { return c->orderIndex_ < i; });
  if (listed) {
    items_.insert(it, &component);
    component.hooks_.listed |= bit_;
  } else {
    if (it != items_.end() && *it == &component) items_.erase(it);
    component.hooks_.listed &= static_cast<uint8_t>(~bit_);
  }
  // Tells a running ForEach that positions may have shifted, so it searches again from the last
  // index.
  ++changes_;
}

}  // namespace upshot
