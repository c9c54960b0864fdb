#pragma once
// The components of one per-frame or per-step hook that take part in play, in creation order.
// The engine keeps it as components are enabled and disabled, so that a frame walks only the
// components that have something to do instead of every component there is.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace upshot {

class Component;

class HookList {
 public:
  /// `hook` is the component's bit for this list (Engine::Hook).
  explicit HookList(int hook);

  void Reserve(size_t count) { items_.reserve(count); }
  /// Puts the component in (at its creation-order place) or takes it out; a no-op when it is
  /// already where it should be.
  void Set(Component& component, bool listed);
  size_t Size() const { return items_.size(); }

  /// Calls `fn` for each listed component made before the first `bound` components, in creation
  /// order. Hooks may list and unlist components on the way: the walk goes on after the last
  /// component called, so a component listed ahead of it is still reached this time, as it
  /// would be by a walk of every component.
  template <class Fn>
  void ForEach(size_t bound, Fn&& fn) {
    size_t pos = 0;
    while (pos < items_.size()) {
      Component* c = items_[pos];
      const size_t index = OrderIndex(*c);
      if (index >= bound) break;
      const uint64_t changes = changes_;
      fn(*c);
      pos = changes == changes_ ? pos + 1 : After(index);
    }
  }

 private:
  static size_t OrderIndex(const Component& component);
  /// The position of the first listed component made after creation-order index `index`.
  size_t After(size_t index) const;

  std::vector<Component*> items_;
  uint64_t changes_ = 0;
  uint8_t bit_;
};

}  // namespace upshot
