/*
 * Keeps an object's place in the tree and turns changes of its effective active state into
 * component hooks. An object counts as active when its own flag is set, its parent is active and
 * it is not pending destruction. SetActive and SetParent recompute this through
 * RefreshActiveInHierarchy, which runs the hooks on a change and then descends to the children;
 * during a build both leave that to the activation pass.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace upshot {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::GetEngine() const { return scene_->GetEngine(); }

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (GetEngine().IsBuilding()) return;  // the build's activation pass takes care of it
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = activeSelf_ && parentActive && !pendingDestroy_;
  // An unchanged result ends the descent, because the children depend on this object only through
  // that value.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (size_t i = 0; i < components_.size(); ++i) GetEngine().RefreshHooks(*components_[i]);
  if (now)
    RunActivationHooks();
  else
    RunDeactivationHooks();
  // Hooks may have switched this object again; children follow whatever holds now. Index loop:
  // hooks may add children.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::RunActivationHooks() {
  // The condition is read again for each component, since a hook may deactivate the object midway.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component& c = *components_[i];
    if (!c.created_) {
      c.created_ = true;
      c.OnCreated();
    }
    if (activeInHierarchy_ && c.enabled_ && !c.enabledHookRan_) {
      // Set before the call, so a nested activation from inside OnEnabled cannot run the hook
      // twice.
      c.enabledHookRan_ = true;
      c.OnEnabled();
    }
  }
}

void SceneObject::RunDeactivationHooks() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.enabledHookRan_) {
      c.enabledHookRan_ = false;
      c.OnDisabled();
    }
    // Runs for disabled components too, as their routines also end with the object's activity.
    c.StopAllRoutines();
  }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  GetEngine().RegisterComponent(c);
  GetEngine().RefreshHooks(c);
  // On an inactive object the creation hook waits for RunActivationHooks at the first activation.
  if (!activeInHierarchy_) return;
  c.created_ = true;
  c.OnCreated();
  if (activeInHierarchy_ && c.enabled_ && !c.enabledHookRan_) {
    c.enabledHookRan_ = true;
    c.OnEnabled();
  }
}

void SceneObject::SetParent(SceneObject* parent) {
  if (parent == parent_ || parent == this) return;
  // Walks from the new parent up to its root; meeting this object means the parent is its own
  // descendant.
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  if (parent && parent->scene_ != scene_) {
    // Moving between scenes (a survivor adopting an object) moves the ownership too.
    GetEngine().MoveToScene(*this, *parent->scene_);
  }
  if (parent_)
    std::erase(parent_->children_, this);
  else
    scene_->RemoveRoot(*this);
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    scene_->AddRoot(*this);
  transform_.Touch();
  if (!GetEngine().IsBuilding()) RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (SceneObject* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

SceneObject* SceneObject::FindPath(std::string_view path) const {
  const SceneObject* at = this;
  while (at && !path.empty()) {
    size_t slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    // For "HUD/Pause" the first pass looks up "HUD" and leaves "Pause"; the second leaves an empty
    // path, which ends the loop.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->Roots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::MarkSurviveSceneLoad() {
  SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  // Only the root carries the mark, so marking a nested object marks the tree it is in at this
  // moment.
  root->survive_ = true;
}

}  // namespace upshot
