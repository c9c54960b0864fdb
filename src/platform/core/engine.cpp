#include "platform/core/engine.h"

#include "platform/common/log.h"
#include "platform/core/tween_manager.h"
#include "platform/system/key_value_store.h"

#include <algorithm>

namespace upshot {
namespace {

/// Keeps the build depth balanced even when a builder throws.
class BuildScope {
 public:
  explicit BuildScope(int& depth) : depth_(depth) { ++depth_; }
  ~BuildScope() { --depth_; }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  int& depth_;
};

}  // namespace

Engine::Engine(Services services)
    : services_(services),
      tweens_(std::make_unique<TweenManager>()),
      survivors_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {
  previous_ = current_;
  current_ = this;
  physics_.reset(EnginePhysics::Make(*this));
  // Room for a level's worth of components: enabling pooled copies in play never grows a list.
  for (HookList& list : hooks_) list.Reserve(2048);
}

Engine::~Engine() {
  // Objects go before the systems they registered with, and leave through their hooks.
  for (Scene* scene : {active_.get(), survivors_.get()}) {
    if (!scene) continue;
    std::vector<SceneObject*> roots = scene->Roots();
    for (SceneObject* root : roots) root->pendingDestroy_ = true;
    for (SceneObject* root : roots) DestroyNow(*root);
  }
  active_.reset();
  survivors_.reset();
  physics_.reset();
  tweens_.reset();
  if (current_ == this) current_ = previous_;
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const { return builders_.find(name) != builders_.end(); }

void Engine::LoadScene(std::string_view name, std::string_view entry) {
  if (!HasScene(name)) {
    Log::Error("there is no scene named \"{}\"", name);
    return;
  }
  if (inFrame_) {
    pendingLoad_ = std::string(name);
    pendingEntry_ = std::string(entry);
    loadPending_ = true;
  } else {
    PerformSceneLoad(std::string(name), std::string(entry));
  }
}

void Engine::PerformSceneLoad(const std::string& name, const std::string& entry) {
  tweens_->KillAll();
  if (active_) {
    // Survivors move out first so that the old scene's teardown leaves them alone.
    std::vector<SceneObject*> keep;
    for (SceneObject* root : active_->Roots())
      if (root->SurvivesSceneLoad()) keep.push_back(root);
    for (SceneObject* root : keep) MoveToScene(*root, *survivors_);
    std::vector<SceneObject*> roots = active_->Roots();
    for (SceneObject* root : roots) root->pendingDestroy_ = true;
    for (SceneObject* root : roots) DestroyNow(*root);
    active_.reset();
  }
  active_ = std::make_unique<Scene>(*this, name);
  active_->entry_ = entry;
  {
    BuildScope scope(buildDepth_);
    builders_.at(name)(*active_);
  }
  std::vector<SceneObject*> roots = active_->Roots();
  for (SceneObject* root : roots) root->RefreshActiveInHierarchy(true);
  ++sceneLoads_;
  willShowCount_ = 0;
  // A scene load is a pause in play already: the store's journal is folded in now, not in a
  // commit during play.
  if (services_.store) services_.store->Checkpoint();
}

void Engine::WillShow(SceneObject& object) {
  for (size_t i = 0; i < willShowCount_; ++i)
    if (willShow_[i].Get() == &object) return;
  if (willShowCount_ < kWillShowObjects) willShow_[willShowCount_++] = Ref<SceneObject>(&object);
}

SceneObject& Engine::Instantiate(const Template& tpl, SceneObject* parent) {
  Scene* scene = parent ? &parent->GetScene() : active_.get();
  if (!scene) {
    // Code that instantiates before any scene is loaded gets a scene to put it in.
    active_ = std::make_unique<Scene>(*this, "Untitled");
    scene = active_.get();
  }
  SceneObject* root;
  {
    BuildScope scope(buildDepth_);
    root = &scene->CreateObject(tpl.name, parent);
    root->template_ = &tpl;
    if (tpl.build) tpl.build(*root);
    root->activeSelf_ = tpl.active;
  }
  if (!IsBuilding()) root->RefreshActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
  return *root;
}

SceneObject* Engine::Copy(const SceneObject& original, SceneObject* parent) {
  const Template* tpl = original.SourceTemplate();
  if (!tpl) {
    Log::Error("cannot copy \"{}\": it was not made from a template", original.Name());
    return nullptr;
  }
  SceneObject* host = parent ? parent : original.Parent();
  SceneObject& made = Instantiate(*tpl, host);
  const Transform& from = original.GetTransform();
  Transform& to = made.GetTransform();
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  // The copy keeps the original's flag rather than the template's.
  made.SetActive(original.ActiveSelf());
  return &made;
}

void Engine::Destroy(SceneObject& object) {
  if (object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  destroyQueue_.emplace_back(&object);
  if (!inFrame_) FlushDestroyed();
}

void Engine::FlushDestroyed() {
  // Destroy hooks may destroy more objects: loop until the queue is empty.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<SceneObject>> batch;
    batch.swap(destroyQueue_);
    for (Ref<SceneObject>& ref : batch)
      if (SceneObject* object = ref.Get()) DestroyNow(*object);
  }
}

void Engine::DestroyNow(SceneObject& object) {
  // Disabled hooks first (the object leaves play), then destroyed hooks, children before the
  // parent is freed.
  object.pendingDestroy_ = true;
  object.RefreshActiveInHierarchy(false);
  std::vector<SceneObject*> subtree{&object};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (SceneObject* child : subtree[i]->children_) subtree.push_back(child);
  for (SceneObject* o : subtree)
    for (auto& c : o->components_) c->OnDestroyed();
  if (object.parent_)
    std::erase(object.parent_->children_, &object);
  else
    object.scene_->RemoveRoot(object);
  object.parent_ = nullptr;
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = *it;
    o->children_.clear();
    std::unique_ptr<SceneObject> owned = o->scene_->Release(*o);
    owned.reset();
  }
}

void Engine::MoveToScene(SceneObject& object, Scene& scene) {
  if (&object.GetScene() == &scene) return;
  if (!object.parent_) object.scene_->RemoveRoot(object);
  std::vector<SceneObject*> subtree{&object};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (SceneObject* child : subtree[i]->children_) subtree.push_back(child);
  for (SceneObject* o : subtree) scene.Adopt(o->scene_->Release(*o));
  if (!object.parent_) scene.AddRoot(object);
}

void Engine::RegisterComponent(Component& component) {
  component.orderIndex_ = order_.size();
  order_.push_back(&component);
}

void Engine::RefreshHooks(Component& component) {
  const bool active = component.IsActiveAndEnabled();
  for (int hook = 0; hook < kHookCount; ++hook) {
    bool want = active && !(component.hooks_.absent & (1u << hook));
    if (hook == kFirstFrameHook) want = want && !component.started_;
    if (hook >= kCameraRoster) want = active && (component.hooks_.rosters & (1u << hook));
    hooks_[hook].Set(component, want);
  }
}

void Engine::UnregisterComponent(Component& component) {
  for (HookList& list : hooks_) list.Set(component, false);
  if (component.orderIndex_ < order_.size() && order_[component.orderIndex_] == &component) {
    order_[component.orderIndex_] = nullptr;
    ++orderHoles_;
  }
}

void Engine::CompactOrder() {
  if (orderHoles_ < 64 || orderHoles_ * 4 < order_.size()) return;
  size_t out = 0;
  for (Component* c : order_) {
    if (!c) continue;
    c->orderIndex_ = out;
    order_[out++] = c;
  }
  order_.resize(out);
  orderHoles_ = 0;
}

void Engine::Step(float unscaledDelta) {
  clock_.BeginFrame(unscaledDelta);
  routines_.SetFrame(clock_.FrameCount());
  inFrame_ = true;

  // Components made during a phase wait for the next frame, so each phase walks a fixed count.
  const size_t n = order_.size();
  RunFirstFrameHooks(n);
  hooks_[kFrameHook].ForEach(n, [](Component& c) {
    if (c.started_ && c.IsActiveAndEnabled()) c.OnFrame();
  });
  hooks_[kLateFrameHook].ForEach(n, [](Component& c) {
    if (c.started_ && c.IsActiveAndEnabled()) c.OnLateFrame();
  });

  tweens_->Update(clock_.DeltaTime(), clock_.UnscaledDeltaTime());
  routines_.Advance(clock_.DeltaTime());
  RunPhysicsSteps();

  FlushDestroyed();
  inFrame_ = false;
  if (loadPending_) {
    loadPending_ = false;
    PerformSceneLoad(pendingLoad_, pendingEntry_);
  }
  CompactOrder();
}

void Engine::RunFirstFrameHooks(size_t bound) {
  hooks_[kFirstFrameHook].ForEach(bound, [this](Component& c) {
    if (c.started_ || !c.IsActiveAndEnabled()) return;
    c.started_ = true;
    RefreshHooks(c);
    c.OnFirstFrame();
  });
}

void Engine::RunPhysicsSteps() {
  const float step = clock_.FixedDeltaTime();
  physicsOwed_ += clock_.DeltaTime();
  // A step is owed once nearly all of it has passed: float deltas summed over a second fall a
  // hair short of whole steps and would otherwise lose one.
  const double due = step * (1 - 1e-4);
  int steps = 0;
  while (physicsOwed_ >= due && steps < kMaxPhysicsSteps) {
    hooks_[kPhysicsStepHook].ForEach(order_.size(), [](Component& c) {
      if (c.started_ && c.IsActiveAndEnabled()) c.OnPhysicsStep();
    });
    EnginePhysics::Step(*physics_, step);
    physicsOwed_ -= step;
    ++steps;
  }
  // Time beyond the bound is dropped: a long stall slows the game instead of freezing it.
  if (steps == kMaxPhysicsSteps && physicsOwed_ > step) physicsOwed_ = step;
  if (physicsOwed_ < 0) physicsOwed_ = 0;
}

}  // namespace upshot
