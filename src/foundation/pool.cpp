#include "foundation/pool.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace upshot {

void Pool::Initialize(SceneObject& parent) {
  parent_ = &parent;
  queue_.clear();
  front_ = 0;
  if (!template_ || !Engine::Current()) return;
  queue_.reserve(size_ > 0 ? static_cast<size_t>(size_) : 0);
  for (int i = 0; i < size_; ++i) {
    SceneObject& copy = Clone();
    queue_.emplace_back(&copy);
  }
}

SceneObject& Pool::Clone() {
  // Without a live holder the copy lands at the root of the active scene rather than nowhere.
  SceneObject& copy = Engine::Current()->Instantiate(*template_, parent_.Get());
  copy.SetActive(false);
  return copy;
}

SceneObject& Pool::AvailableObject() {
  if (!queue_.empty()) {
    SceneObject* front = queue_[front_].Get();
    if (!front) {
      // Destroyed by something that should only have deactivated it: drop it, and let a fresh
      // copy stand in below.
      queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(front_));
      if (front_ == queue_.size()) front_ = 0;
    } else if (!front->ActiveSelf()) {
      // Off the front and onto the back is one step of the ring.
      front_ = (front_ + 1) % queue_.size();
      return *front;
    }
  }
  // Clone before touching the ring: the copy's own hooks may already have asked this pool.
  SceneObject& made = Clone();
  // The new copy goes to the back, which in the ring is just before the front.
  queue_.insert(queue_.begin() + static_cast<std::ptrdiff_t>(front_), Ref<SceneObject>(&made));
  front_ = (front_ + 1) % queue_.size();
  return made;
}

void Pool::Reserve(int count) {
  if (!template_ || !Engine::Current() || !parent_) return;
  if (count <= 0 || queue_.size() >= static_cast<size_t>(count)) return;
  queue_.reserve(static_cast<size_t>(count));
  // Inserted where the front is, each new copy becomes the front; the old front follows them.
  while (queue_.size() < static_cast<size_t>(count)) {
    SceneObject& made = Clone();
    queue_.insert(queue_.begin() + static_cast<std::ptrdiff_t>(front_), Ref<SceneObject>(&made));
  }
}

SceneObject* Pool::Prepare(const Vec3* position, const Quat* rotation, const Vec3* localScale) {
  if (!template_ || !Engine::Current()) return nullptr;
  SceneObject& copy = AvailableObject();
  Ref<SceneObject> ref(&copy);
  copy.SetActive(true);
  if (!ref) return nullptr;
  Transform& t = copy.GetTransform();
  if (position) t.SetPosition(*position);
  if (rotation) t.SetRotation(*rotation);
  if (localScale) t.SetLocalScale(*localScale);
  return &copy;
}

SceneObject* Pool::PreparedObject() { return Prepare(nullptr, nullptr, nullptr); }

SceneObject* Pool::PreparedObject(Vec3 position) { return Prepare(&position, nullptr, nullptr); }

SceneObject* Pool::PreparedObject(Vec3 position, Quat rotation) {
  return Prepare(&position, &rotation, nullptr);
}

SceneObject* Pool::PreparedObject(Vec3 position, Quat rotation, Vec3 localScale) {
  return Prepare(&position, &rotation, &localScale);
}

}  // namespace upshot
