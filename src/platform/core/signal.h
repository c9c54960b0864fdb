#pragma once
// A list of callbacks that something calls when it has happened: the owner raises it, whoever
// holds the owner connects to it. Connections live as long as the signal; a listener that can go
// first disconnects with the id Connect gave it.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace upshot {

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  /// Adds `slot`; returns its id for Disconnect (never 0).
  size_t Connect(Slot slot) {
    slots_.push_back({++lastId_, std::move(slot)});
    return lastId_;
  }
  void Disconnect(size_t id) {
    for (Entry& e : slots_)
      if (e.id == id) e.slot = nullptr;
  }
  /// Calls every connected slot in the order they were connected. A slot connected while this
  /// runs is called from the next raise on.
  void operator()(Args... args) const {
    const size_t count = slots_.size();
    for (size_t i = 0; i < count && i < slots_.size(); ++i)
      if (slots_[i].slot) {
        // A copy: the slot may disconnect itself, or the list grow, while it runs.
        const Slot slot = slots_[i].slot;
        slot(args...);
      }
  }
  bool Empty() const {
    for (const Entry& e : slots_)
      if (e.slot) return false;
    return true;
  }

 private:
  struct Entry {
    size_t id;
    Slot slot;
  };
  std::vector<Entry> slots_;
  size_t lastId_ = 0;
};

}  // namespace upshot
