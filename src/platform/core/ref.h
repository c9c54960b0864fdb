#pragma once
// Generation-checked handles. Code that may outlive what it points at (a singleton's cached
// instance, a pool's queue, a routine's owner, a tween's target) holds a Ref<T>: once the
// target is destroyed the Ref reads as none, and a recycled slot never aliases an old Ref.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace upshot {

/// An index into the handle table plus the generation the slot had when the handle was taken.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 means "no object"
  bool operator==(const Handle&) const = default;
};

class Object;

/// The process-wide table of live objects. Main thread only.
class HandleTable {
 public:
  static Handle Register(Object* object);
  static void Release(Handle handle);
  /// The object behind the handle, or nullptr if it has been destroyed.
  static Object* Resolve(Handle handle) {
    if (handle.generation == 0 || handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
  };
  static inline std::vector<Slot> slots_;
  static inline std::vector<uint32_t> free_;
};

/// The common base of everything a handle can point at: scene objects and components.
class Object {
 public:
  Object() : handle_(HandleTable::Register(this)) {}
  virtual ~Object() { HandleTable::Release(handle_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle GetHandle() const { return handle_; }

 private:
  Handle handle_;
};

/// A checked handle to an Object of type T. Reads as none once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a Ref may be made from nullptr like a pointer
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->GetHandle() : Handle{}) {}  // NOLINT

  /// The target, or nullptr once it has been destroyed. Transient: do not store the pointer.
  T* Get() const { return static_cast<T*>(HandleTable::Resolve(handle_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }
  bool operator==(const T* o) const { return Get() == o; }
  void Reset() { handle_ = {}; }

 private:
  Handle handle_;
};

}  // namespace upshot
