#pragma once
// A scene: a named set of scene objects, built in code by a registered builder and loaded by
// name. It owns every object in it.

#include "platform/core/scene_object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace upshot {

class Engine;

/// A named factory for a fresh object tree. Pools key their copies by a template's address, so a
/// template must outlive every copy (the scene builder keeps them in static storage).
struct Template {
  std::string name;
  /// Fills in the root object (already named after the template): components, children, values.
  std::function<void(SceneObject& root)> build;
  /// Whether copies start active.
  bool active = true;
};

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return engine_; }
  /// How this scene was entered: the word its loader gave Engine::LoadScene, else empty.
  const std::string& Entry() const { return entry_; }

  /// Makes an empty active object, at the root or under `parent` (which must be in this scene).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Root objects in creation order.
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  /// The first root with this name, or a descendant by a "/"-separated path ("Canvas/HUD/Pause").
  SceneObject* Find(std::string_view path) const;
  size_t ObjectCount() const { return objects_.size(); }

 private:
  friend class Engine;
  friend class SceneObject;

  void Adopt(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> Release(SceneObject& object);
  void AddRoot(SceneObject& object);
  void RemoveRoot(SceneObject& object);

  Engine& engine_;
  std::string name_;
  std::string entry_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  ///< every object, at any depth
  std::vector<SceneObject*> roots_;
};

}  // namespace upshot
