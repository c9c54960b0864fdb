#pragma once
// A pool of pre-made copies of one template. Copies are handed out active and released by
// deactivating them; there is no give-back call. The queue rotates in place, so handing out a
// copy allocates nothing unless the pool has to grow.

#include "platform/common/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

#include <cstddef>
#include <vector>

namespace upshot {

struct Template;

class Pool {
 public:
  Pool() = default;
  /// A pool of `size` copies of `tpl` (which must outlive every copy; a negative size counts as
  /// 0). The copies are made by Initialize.
  explicit Pool(const upshot::Template* tpl, int size = 1) : template_(tpl), size_(size) {}

  /// The template copied; also the pool's key.
  const upshot::Template* Template() const { return template_; }
  /// The number of copies made when the pool is initialized.
  int Size() const { return size_; }
  /// The number of copies in the queue: every copy made so far (destroyed ones are replaced).
  size_t RunTimeSize() const { return queue_.size(); }
  /// The holder the copies live under (none before Initialize).
  SceneObject* Parent() const { return parent_.Get(); }

  /// Makes Size() inactive copies under `parent`, dropping any copies made before.
  void Initialize(SceneObject& parent);
  /// Makes inactive copies until the pool holds `count`, so that a level that will want that
  /// many at once gets them while it loads rather than in play. They go to the front of the
  /// queue, handed out next: a busy copy there would otherwise make the pool grow with free
  /// copies behind it. Nothing for a pool that already holds as many, or one never initialized.
  void Reserve(int count);

  /// Hands out an active copy: the front copy of the queue when it is inactive, otherwise a new
  /// one. It is activated before it is placed, so its enabled hooks still see where it was last
  /// used. nullptr for a pool without a template. Transient: do not keep it for giving back.
  SceneObject* PreparedObject();
  /// As PreparedObject(), then at this world position.
  SceneObject* PreparedObject(Vec3 position);
  /// As PreparedObject(), then at this world position and rotation.
  SceneObject* PreparedObject(Vec3 position, Quat rotation);
  /// As PreparedObject(), then at this world position, world rotation and local scale.
  SceneObject* PreparedObject(Vec3 position, Quat rotation, Vec3 localScale);

 private:
  SceneObject* Prepare(const Vec3* position, const Quat* rotation, const Vec3* localScale);
  SceneObject& Clone();
  SceneObject& AvailableObject();

  const upshot::Template* template_ = nullptr;
  int size_ = 1;
  Ref<SceneObject> parent_;
  // A ring over every copy: queue_[front_] is the front, the one just before it the back.
  std::vector<Ref<SceneObject>> queue_;
  size_t front_ = 0;
};

}  // namespace upshot
