#pragma once
// The base of every scene-wide manager: `T::Instance()` finds the scene's one live component of
// class T, or makes a bare one when the scene has none.
//
//   class GameManager : public Singleton<GameManager> { ... };
//   GameManager::Instance()->GameStart();

#include "platform/common/log.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace upshot {

/// The start of the log line written when a scene has no instance and a bare one is made.
inline constexpr std::string_view kBareSingletonText = "made a bare singleton";

/// `Base`: the component class the manager is (a panel is a BasePanel); Component by default.
template <class T, class Base = Component>
class Singleton : public Base {
 public:
  /// The instance of T for the current scene: the first active one in creation order (the
  /// objects of any further active ones are destroyed at the end of the frame), or a new bare
  /// object "[singleton]<T>" whose created hook has run by the time this returns. Components on
  /// inactive objects are not found. nullptr only without an engine. Do not read it from a scene
  /// builder: nothing in a scene under construction is active yet, so a bare one would be made.
  /// Transient: keep the pointer no longer than the current frame.
  static T* Instance();

  /// As Instance, but never makes one: nullptr while the scene has no T. For code that also runs
  /// in scenes without one and must not leave a bare object behind.
  static T* Existing();

  /// When true, the found or created instance is kept across scene loads. Nothing sets it today.
  static inline bool PersistBetweenScenes = false;

  /// Leaves the statics alone: the cached handle reads as none by itself once this is gone.
  void OnDestroyed() override {}

 protected:
  Singleton() = default;

 private:
  static T& Create(Engine& engine);
  static const std::string& ShortName();

  // Recursive because the created hook of a new instance runs under the lock, and such a hook
  // (or a destroyed extra's disabled hook) may itself read T::Instance().
  static inline std::recursive_mutex _lock;
  static inline Ref<T> _instance;
  // Kept so that a shutdown path can stop lookups creating objects; nothing raises it today.
  static inline bool _applicationIsQuitting = false;
};

template <class T, class Base>
T* Singleton<T, Base>::Instance() {
  if (_applicationIsQuitting) return nullptr;
  std::lock_guard lock(_lock);
  if (!_instance) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // The first lookup of a scene happens in play (the first jump, the first box): counted
    // without a list, which is made only when there are extras to put away.
    T* first = nullptr;
    size_t count = 0;
    engine->template ForEachComponent<T>([&](T& t) {
      if (!first) first = &t;
      ++count;
    });
    if (count == 1) {
      _instance = first;
    } else if (count > 1) {
      std::vector<T*> found = engine->template FindComponents<T>();
      T* kept = found.front();
      _instance = kept;
      for (size_t i = 1; i < found.size(); ++i) {
        SceneObject& extra = found[i]->Owner();
        // An extra on the kept one's own object or on an ancestor of it cannot go without
        // taking the kept one along, so it stays.
        bool holdsKept = false;
        for (SceneObject* o = &kept->Owner(); o && !holdsKept; o = o->Parent()) holdsKept = o == &extra;
        if (!holdsKept) engine->Destroy(extra);
      }
    } else if (!_applicationIsQuitting) {
      T& made = Create(*engine);
      // The created hook may already have cached it through a nested read; same object either way.
      _instance = &made;
    }
    if (PersistBetweenScenes && _instance) _instance->Owner().MarkSurviveSceneLoad();
  }
  return _instance.Get();
}

template <class T, class Base>
T* Singleton<T, Base>::Existing() {
  if (_instance) return _instance.Get();
  Engine* engine = Engine::Current();
  if (!engine || !engine->template FindComponent<T>()) return nullptr;
  return Instance();
}

template <class T, class Base>
T& Singleton<T, Base>::Create(Engine& engine) {
  std::string name = "[singleton]" + ShortName();
  Scene* scene = engine.ActiveScene();
  // A scene that should have one and forgot to wire it would otherwise fail quietly: say so.
  // Once per scene, as the bare one is then found like any other.
  Log::Warn("{} {} in scene \"{}\"", kBareSingletonText, ShortName(), scene ? scene->Name() : std::string());
  if (scene) return scene->CreateObject(std::move(name)).template AddComponent<T>();
  // Before any scene is loaded, instantiating is the engine's way to get a scene to stand in.
  static const Template bare{"", {}, true};
  SceneObject& object = engine.Instantiate(bare);
  object.SetName(std::move(name));
  return object.template AddComponent<T>();
}

template <class T, class Base>
const std::string& Singleton<T, Base>::ShortName() {
  static const std::string name = [] {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : typeid(T).name();
    // Strip the namespaces, but not those inside template arguments.
    const size_t lt = full.find('<');
    const size_t sep = full.rfind("::", lt == std::string::npos ? std::string::npos : lt);
    return sep == std::string::npos ? full : full.substr(sep + 2);
  }();
  return name;
}

}  // namespace upshot
