#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace upshot {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
  // Children first would be tidier, but nothing runs hooks here: the engine has already run
  // them. Unlink so that no destructor walks a freed parent.
  for (auto& o : objects_) {
    o->parent_ = nullptr;
    o->children_.clear();
  }
  objects_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto owned = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& object = *owned;
  Adopt(std::move(owned));
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
  } else {
    AddRoot(object);
  }
  // Inside a build nothing is live yet: the build's end activates the new tree in one pass.
  object.RefreshActiveInHierarchy(!engine_.IsBuilding() && (parent ? parent->ActiveInHierarchy() : true));
  return object;
}

SceneObject* Scene::Find(std::string_view path) const {
  std::string_view first = path.substr(0, path.find('/'));
  for (SceneObject* root : roots_) {
    if (root->Name() != first) continue;
    if (first.size() == path.size()) return root;
    if (SceneObject* found = root->FindPath(path.substr(first.size() + 1))) return found;
  }
  return nullptr;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
  object->scene_ = this;
  objects_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const auto& o) { return o.get() == &object; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  *it = std::move(objects_.back());
  objects_.pop_back();
  return owned;
}

void Scene::AddRoot(SceneObject& object) { roots_.push_back(&object); }

void Scene::RemoveRoot(SceneObject& object) { std::erase(roots_, &object); }

}  // namespace upshot
