/*
 * Hands out table slots and bumps a slot's generation on both registration and release, so handles
 * from an earlier use stop matching.
 */
#include "platform/core/ref.h"

namespace upshot {

Handle HandleTable::Register(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[index];
  slot.object = object;
  if (++slot.generation == 0) slot.generation = 1;  // 0 is reserved for "no object"
  return {index, slot.generation};
}

void HandleTable::Release(Handle handle) {
  if (handle.generation == 0 || handle.index >= slots_.size()) return;
  Slot& slot = slots_[handle.index];
  // A repeated release stops here, which keeps the slot from entering the free list twice.
  if (slot.generation != handle.generation) return;
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(handle.index);
}

}  // namespace upshot
