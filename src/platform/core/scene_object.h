#pragma once
// A scene object: a named node of a scene with a transform, an active flag, children and
// components. Its scene owns it; it owns its components.

#include "platform/core/ref.h"
#include "platform/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace upshot {

class Component;
class Scene;
class Engine;
struct Template;

class SceneObject final : public Object {
 public:
  /// Made only by Scene::CreateObject and Engine::Instantiate.
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer != layer_) Transform::CountChange();  // the physics filters by layer
    layer_ = layer;
  }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }
  Engine& GetEngine() const;

  /// The object's own flag; it takes part in the game only when every ancestor's flag is on too.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Switching on runs the created (first time) and enabled hooks of the subtree; switching off
  /// runs the disabled hooks at once and ends the routines of its components.
  void SetActive(bool active);

  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  /// Re-parents keeping the local placement (the world placement follows the new parent).
  void SetParent(SceneObject* parent);
  /// The first direct child with this name, or nullptr.
  SceneObject* FindChild(std::string_view name) const;
  /// A descendant by a "/"-separated path of names, or nullptr.
  SceneObject* FindPath(std::string_view path) const;
  int SiblingIndex() const;

  /// Adds a component of type T; its created and enabled hooks run at once when the object is
  /// active in the hierarchy (and not inside a template or scene build).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  /// The first component of type T (or derived), or nullptr. A final class is matched by its
  /// type alone, without the cost of a cast through the class tree for every component passed.
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_final_v<T>) {
      // The game and its components are one program image, which holds one type_info per
      // type: comparing addresses spares each component that is not a T a string comparison
      // of the type names (what type_info's == falls back to).
      for (auto& c : components_)
        if (&DynamicType(*c) == &typeid(T)) return static_cast<T*>(c.get());
    } else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  /// The first component of type T on this object or a descendant (active or not).
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// The template this object was made from, if any; copying an object builds it again.
  const Template* SourceTemplate() const { return template_; }

  /// Keeps the object (with its subtree) when another scene is loaded.
  void MarkSurviveSceneLoad();
  bool SurvivesSceneLoad() const { return survive_; }
  bool IsPendingDestroy() const { return pendingDestroy_; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  // A template, so that the type is asked for where Component is complete (the caller's),
  // not here where it is only declared.
  template <class C>
  static const std::type_info& DynamicType(const C& component) {
    return typeid(component);
  }
  void RefreshActiveInHierarchy(bool parentActive);
  void RunActivationHooks();
  void RunDeactivationHooks();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool survive_ = false;
  bool pendingDestroy_ = false;
  const Template* template_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace upshot
