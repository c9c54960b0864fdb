#pragma once
// The engine: scenes and their objects, the frame loop, the clock, input, random numbers,
// routines, tweens and physics, plus the platform services the game reaches through it.
//
// Frame order (Step):
//   1. first-frame hooks of components that have not had one, then each-frame hooks, then
//      after-frame hooks, all in creation order;
//   2. tweens advance, then routines;
//   3. the physics steps owed by the scaled time (fixed step length, at most kMaxPhysicsSteps),
//      each preceded by the physics-step hooks and followed by contact and trigger hooks;
//   4. deferred destruction, then a deferred scene load.

#include "platform/common/random.h"
#include "platform/core/component.h"
#include "platform/core/engine_physics.h"
#include "platform/core/frame_clock.h"
#include "platform/core/hook_list.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace upshot {

class TweenManager;
class PhysicsWorld;
class KeyValueStore;
class Clock;
class Culture;
class Camera;
class AudioDevice;
class Presentation;
class AdsSdk;
struct AdSettings;
class ScreenOverlay;

/// Platform services, owned by whoever runs the engine (the app or a test fixture). Any may be
/// null where a run does without it.
struct Services {
  KeyValueStore* store = nullptr;
  Clock* deviceClock = nullptr;
  Clock* trustedClock = nullptr;
  Culture* culture = nullptr;
  AudioDevice* audio = nullptr;
  AdsSdk* ads = nullptr;
  /// Drawn over everything and given the pointer first (the ads SDK's test adverts).
  ScreenOverlay* overlay = nullptr;
  /// The ad unit identifiers the scenes' ad manager asks `ads` for; none: the test units.
  const AdSettings* adSettings = nullptr;
};

class Engine {
 public:
  static constexpr int kMaxPhysicsSteps = 64;
  /// The hook lists: components waiting for their first frame, and those with their own
  /// each-frame, after-frame and physics-step hooks. After them the rosters: the active and
  /// enabled components of a kind the engine is often asked for (cameras, canvases, what the
  /// renderer draws, what the pilot aims at in the boss fight each frame), which join by
  /// Component::JoinRoster.
  enum Hook {
    kFirstFrameHook,
    kFrameHook,
    kLateFrameHook,
    kPhysicsStepHook,
    kCameraRoster,
    kCanvasRoster,
    kDrawableRoster,
    kTargetRoster,
    kHookCount
  };

  explicit Engine(Services services = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process's game (the most recently constructed one still alive).
  static Engine* Current() { return current_; }

  FrameClock& Clock() { return clock_; }
  Input& GetInput() { return input_; }
  Random& GetRandom() { return random_; }
  RoutineScheduler& Routines() { return routines_; }
  TweenManager& Tweens() { return *tweens_; }
  PhysicsWorld& Physics() { return *physics_; }
  const Services& GetServices() const { return services_; }
  Services& GetServices() { return services_; }

  /// The window's (or headless screen's) size in pixels.
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  /// The first active, enabled camera in creation order, or nullptr. Defined beside the camera
  /// (render/camera.cpp), which lies above the engine.
  Camera* MainCamera();

  // Scenes.
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  /// Loads a registered scene at the end of the current frame (or at once outside a frame).
  /// `entry` says how it is entered (Scene::Entry): the new scene reads it, and the next load
  /// without one leaves it empty, so that nothing carries over by itself.
  void LoadScene(std::string_view name, std::string_view entry = {});
  Scene* ActiveScene() const { return active_.get(); }
  /// Scenes loaded so far: a change tells the renderer to prepare the new scene's textures.
  uint64_t SceneLoadCount() const { return sceneLoads_; }
  /// Says that `object` (a window) shows within a few frames: the renderer may make its large
  /// pictures ahead, off the frame, so that the frame that shows it does not. At most
  /// kWillShowObjects wait at once (the rest are left to their show); a scene load forgets them.
  void WillShow(SceneObject& object);
  static constexpr size_t kWillShowObjects = 8;
  /// Hands the live objects WillShow named since the last call to `fn`, and forgets them.
  template <class Fn>
  void TakeWillShow(Fn&& fn) {
    const size_t n = willShowCount_;
    willShowCount_ = 0;
    for (size_t i = 0; i < n; ++i)
      if (SceneObject* object = willShow_[i].Get()) fn(*object);
  }
  /// The scene that keeps objects marked to survive scene loads.
  Scene& SurvivorScene() { return *survivors_; }

  // Objects.
  /// Builds a fresh copy of `tpl` under `parent` (or at the root of the active scene). Its hooks
  /// run once the whole tree is built, as for a scene.
  SceneObject& Instantiate(const Template& tpl, SceneObject* parent = nullptr);
  /// A copy of an object made from a template, with the original's placement and active flag;
  /// nullptr (and an error line) for an object that no template made.
  SceneObject* Copy(const SceneObject& original, SceneObject* parent = nullptr);
  /// Destroys the object and its subtree at the end of the frame.
  void Destroy(SceneObject& object);
  /// Every component of class T on an object active in the hierarchy, in creation order.
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> found;
    ForEachComponent<T>([&](T& t) { found.push_back(&t); });
    return found;
  }
  /// Calls `fn` for each component FindComponents would list, with no list made: for code that
  /// looks every frame (the pilot in the boss fight), where the list's allocation would be the
  /// frame's only one.
  template <class T, class Fn>
  void ForEachComponent(Fn&& fn) const {
    for (Component* c : order_)
      if (c && c->owner_->ActiveInHierarchy() && !c->owner_->IsPendingDestroy())
        if (T* t = As<T>(*c)) fn(*t);
  }
  template <class T>
  T* FindComponent() const {
    for (Component* c : order_)
      if (c && c->owner_->ActiveInHierarchy())
        if (T* t = As<T>(*c)) return t;
    return nullptr;
  }
  /// Calls `fn` for each active and enabled component of a roster, in creation order.
  template <class Fn>
  void ForEachInRoster(Hook roster, Fn&& fn) {
    hooks_[roster].ForEach(order_.size(), [&](Component& c) {
      if (c.IsActiveAndEnabled()) fn(c);
    });
  }

  /// Calls `fn` for each component that is active and enabled, in creation order.
  template <class Fn>
  void ForEachActive(Fn&& fn) const {
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = order_[i]; c && c->IsActiveAndEnabled()) fn(*c);
  }

  /// The component as a T, or nullptr. A final class is matched by its type alone, as
  /// SceneObject::GetComponent does: a walk of every component then costs no cast through the
  /// class tree for each one passed.
  template <class T>
  static T* As(Component& c) {
    if constexpr (std::is_final_v<T>)
      return typeid(c) == typeid(T) ? static_cast<T*>(&c) : nullptr;
    else
      return dynamic_cast<T*>(&c);
  }

  /// Calls `fn` for every live component, active or not, in creation order.
  template <class Fn>
  void ForEachComponent(Fn&& fn) const {
    for (size_t i = 0; i < order_.size(); ++i)
      if (Component* c = order_[i]) fn(*c);
  }

  // The frame loop.
  /// Runs one frame that lasted `unscaledDelta` seconds of real time.
  void Step(float unscaledDelta);
  bool InFrame() const { return inFrame_; }
  /// Inside a template or scene build hooks wait for the build's activation pass.
  bool IsBuilding() const { return buildDepth_ > 0; }

 private:
  friend class SceneObject;
  friend class Component;

  void RegisterComponent(Component& component);
  void UnregisterComponent(Component& component);
  /// Lists or unlists the component in each hook list after it was enabled, disabled, started
  /// or found to lack a hook.
  void RefreshHooks(Component& component);
  void RunFirstFrameHooks(size_t bound);
  void MoveToScene(SceneObject& object, Scene& scene);
  void RunPhysicsSteps();
  void FlushDestroyed();
  void DestroyNow(SceneObject& object);
  void PerformSceneLoad(const std::string& name, const std::string& entry);
  void CompactOrder();

  static inline Engine* current_ = nullptr;
  Engine* previous_ = nullptr;

  Services services_;
  FrameClock clock_;
  Input input_;
  Random random_;
  RoutineScheduler routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PhysicsWorld, PhysicsWorldDeleter> physics_;
  Vec2 screenSize_{540, 960};

  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> survivors_;
  std::string pendingLoad_;
  std::string pendingEntry_;
  bool loadPending_ = false;
  uint64_t sceneLoads_ = 0;
  std::array<Ref<SceneObject>, kWillShowObjects> willShow_{};
  size_t willShowCount_ = 0;

  std::vector<Component*> order_;  ///< every live component in creation order (null = gone)
  size_t orderHoles_ = 0;
  std::array<HookList, kHookCount> hooks_{HookList(kFirstFrameHook), HookList(kFrameHook),
                                          HookList(kLateFrameHook),  HookList(kPhysicsStepHook),
                                          HookList(kCameraRoster),   HookList(kCanvasRoster),
                                          HookList(kDrawableRoster), HookList(kTargetRoster)};
  std::vector<Ref<SceneObject>> destroyQueue_;
  int buildDepth_ = 0;
  bool inFrame_ = false;
  double physicsOwed_ = 0;  ///< game time the physics is behind; double so long runs stay exact
};

}  // namespace upshot
