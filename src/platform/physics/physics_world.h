#pragma once
// The physics adapter's world: Box2D underneath. Bodies (Rigidbody2D) and colliders
// (Collider2D and its shapes) register here while they take part; each step it carries
// transforms moved by code into the bodies, steps Box2D, writes the bodies' poses back, tests
// the triggers itself and then runs the contact and trigger hooks, never inside Box2D's
// callbacks.

#include "platform/common/math.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/body_slot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
struct b2BodyDef;
struct b2AABB;

namespace upshot {

class Engine;
class Rigidbody2D;
class Collider2D;

class PhysicsWorld {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kDefaultLayer = 0;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One physics step of `seconds` (game time), followed by the contact and trigger hooks.
  void Step(float seconds);
  /// Steps taken since the world was made.
  uint64_t StepCount() const { return stepCount_; }

  /// Told just before and just after Box2D's own step, inside each physics step: benchmarks
  /// time the solver with it within real frames.
  class StepProbe {
   public:
    virtual ~StepProbe() = default;
    /// `seconds`: the step's length, as Box2D is given it.
    virtual void BeforeSolverStep(float seconds) = 0;
    virtual void AfterSolverStep() = 0;
  };
  /// nullptr for none (the default).
  void SetStepProbe(StepProbe* probe) { probe_ = probe; }

  /// Box2D's list of bodies, in its order: each body as its Rigidbody2D, or nullptr for the
  /// static body that carries the colliders without one. Bodies out of play are not in it.
  /// For tests.
  std::vector<const Rigidbody2D*> ListedBodies() const;
  /// Every body Box2D holds, in the list or not.
  int BodyCount() const;
  /// Box2D's world as it stands, read-only: the benchmarks copy it into a bare world to time
  /// the solver alone on the same bodies.
  const b2World& Solver() const { return *world_; }
  /// Whether a shape is in Box2D's broad phase: a switched-off collider without a Rigidbody2D
  /// keeps its shape on the shared static body, outside it.
  static bool InBroadPhase(const b2Fixture& fixture);

  /// World gravity in units per second squared; (0, -9.81) until set.
  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);

  /// The number of the named layer, registering the name on the first use ("Default" is 0).
  /// -1 (and an error line) for an empty name or when all 32 layers are named.
  int NameToLayer(std::string_view name);
  /// The name of a layer; empty for an unnamed or out-of-range number.
  const std::string& LayerToName(int layer) const;
  /// Whether objects on layers `a` and `b` touch (both ways). Every pair collides until set.
  void SetLayerCollision(int a, int b, bool collide);
  /// Out-of-range layers count as Default.
  bool LayersCollide(int a, int b) const;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  class Callbacks;

  struct ContactEvent {
    Ref<Collider2D> a, b;
    Vec2 point;
    Vec2 normal;            ///< from a toward b
    Vec2 relativeVelocity;  ///< b's velocity minus a's at the point
  };
  /// A pose as Box2D keeps it (b2Transform's position, sine and cosine).
  struct Pose {
    float x, y, s, c;
    bool operator==(const Pose&) const = default;
  };
  struct TriggerPair {
    uint64_t key;  ///< lower collider id in the high half
    Collider2D* a;
    Collider2D* b;
    // What the exact shape test that found the overlap was given: the same test of the same
    // shapes at the same poses finds it again.
    const Collider2D* tester;
    Pose testerPose, otherPose;
    uint32_t testerShape, otherShape;
    bool operator<(const TriggerPair& o) const { return key < o.key; }
  };
  struct TriggerEvent {
    Ref<Collider2D> a, b;
    bool begin;
  };

  /// Box2D's world, for the components' bodies and fixtures.
  b2World& World() { return *world_; }
  static int ClampLayer(int layer);
  /// The collider a Box2D shape belongs to; nullptr for none.
  static Collider2D* ColliderOf(b2Fixture& fixture);
  uint32_t MatrixVersion() const { return matrixVersion_; }

  /// Box2D's bodies go through these, so that the world knows the order of its body list.
  b2Body* CreateBody(const b2BodyDef& def, BodySlot& slot);
  void DestroyBody(BodySlot& slot);
  /// Takes a disabled body out of Box2D's body list, or puts it back where it was; a no-op
  /// when it is already out or in.
  void Park(BodySlot& slot);
  void Unpark(BodySlot& slot);
  /// Puts the body back in Box2D's list at the place its slot holds.
  void Relink(BodySlot& slot);

  /// The static body at the origin that carries, in world coordinates, the shapes of every
  /// collider without a Rigidbody2D: Box2D walks its whole body list several times a step, and
  /// a level holds a few hundred such colliders against a handful of moving bodies.
  b2Body& StaticBody() { return *staticSlot_.body; }
  /// A shape of the static body leaves the broad phase with its contacts, or comes back; a
  /// no-op when it is already out or in.
  void TakeOutOfPlay(b2Fixture& fixture);
  void PutInPlay(b2Fixture& fixture);
  /// Refits the broad phase's box of a shape of the static body whose vertices were rewritten.
  void Replaced(b2Fixture& fixture);

  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  /// Puts a trigger taking part in the list of triggers tested each step, or takes it out.
  void ListTrigger(Collider2D& collider, bool listed);
  /// Told of every change that could move, reshape, switch or retype a shape: the still
  /// triggers' boxes are listed again before the next trigger tests.
  void StillShapesChanged() { ++stillVersion_; }
  /// The triggers taking part, split into still ones (with their boxes) and moving ones.
  void ListStillTriggers();
  /// Forgets every trigger overlap of a collider that leaves play.
  void ForgetTriggerPairs(const Collider2D& collider);
  /// Told before Box2D changes the type of `body`, which drops its contacts: those touching now
  /// begin again at the next step as the same touches, and no begin hook is sent for them.
  void KeepTouching(b2Body& body);
  /// Wakes the sleeping bodies touching or near `body` after code moved, reshaped or removed
  /// it: Box2D only looks at contacts of awake bodies.
  void WakeAround(b2Body& body);
  /// The same for one shape of the static body: what touches it or meets its box.
  void WakeAround(b2Fixture& fixture);
  /// The box the broad phase keeps for a shape of an enabled body.
  const b2AABB& BroadPhaseBox(b2Fixture& fixture) const;

  void SyncBeforeStep(float seconds);
  void SyncAfterStep();
  // Box2D's callbacks, during its step or query: they only record.
  bool ShouldCollide(b2Fixture& a, b2Fixture& b) const;
  void RecordContact(b2Contact& contact);
  bool ReportOverlap(b2Fixture& fixture);
  /// Asks the broad phase's tree for the shapes whose boxes meet `box`, for querying_.
  void QueryTree(const b2AABB& box);
  /// Whether the last step's overlap of `pair` was found by the same test it asks for now.
  bool FoundBefore(const TriggerPair& pair) const;
  void FindTriggerOverlaps();
  void DispatchContacts();
  void DispatchTriggers();
  void SendCollision(const Ref<Collider2D>& self, const Ref<Collider2D>& other, Vec2 point, Vec2 normal,
                     Vec2 relativeVelocity);
  void SendTrigger(const Ref<Collider2D>& self, const Ref<Collider2D>& other, bool begin);
  /// Calls `hook` on each live component of the receiver's object, then of its body's object.
  template <class Hook>
  void Send(Collider2D& receiver, const Ref<Collider2D>& other, Component::ContactHook kind, Hook&& hook);

  Engine& engine_;
  std::unique_ptr<Callbacks> callbacks_;
  std::unique_ptr<b2World> world_;
  uint64_t stepCount_ = 0;
  StepProbe* probe_ = nullptr;
  Collider2D* querying_ = nullptr;  ///< the trigger whose overlaps the query is collecting

  std::array<std::string, kLayerCount> layerNames_;
  std::array<uint32_t, kLayerCount> layerMasks_;  ///< bit b of row a: a and b collide
  uint32_t matrixVersion_ = 0;

  BodySlot* slots_ = nullptr;           ///< the slot of every Box2D body, newest first as in Box2D
  BodySlot staticSlot_;                 ///< the shared static body's, never parked
  bool parking_ = false;                ///< whether this Box2D's body list is the one parking knows
  std::vector<Rigidbody2D*> bodies_;    ///< taking part, in no fixed order
  std::vector<Collider2D*> colliders_;  ///< taking part, in no fixed order
  std::vector<Collider2D*> triggers_;   ///< those of them that are triggers, in no fixed order
  std::vector<ContactEvent> contacts_;  ///< begun during the step, sent after it
  std::vector<uint64_t> keptTouching_;  ///< collider pairs (lower id high) touching across a type change
  std::vector<TriggerPair> pairs_;      ///< overlapping after the last step, sorted by key
  std::vector<TriggerPair> found_;      ///< overlaps found by this step's queries
  /// A collider in the broad phase with the box the broad phase keeps for it.
  struct ListedShape {
    float lowX, lowY, highX, highY;
    Collider2D* collider;
  };
  std::vector<ListedShape> movers_;  ///< this step's colliders in the broad phase on moving bodies
  // Triggers on static bodies move only when code moves them (a homing coin, once a frame),
  // while the tests run at every step, several a frame: their boxes are listed once per change.
  std::vector<ListedShape> stillTriggers_;
  /// A trigger on a moving body, which asks the broad phase's tree. One that stood still since
  /// its last query (the magma between the frames that move it) meets the same shapes on static
  /// bodies as then, kept in stillNear_, and tests only the moving shapes again.
  struct MovingTrigger {
    Collider2D* collider;
    float pose[4];  ///< its body's position, sine and cosine at the last query
    float box[4];   ///< its own box then
    bool recorded;  ///< stillNear_[first, end) holds what the last query met on static bodies
    uint32_t first, end;
  };
  /// Queries the tree for `t`, or meets again what the last query met when it has not moved.
  void QueryMoving(MovingTrigger& t);
  std::vector<MovingTrigger> movingTriggers_;
  std::vector<b2Fixture*> stillNear_;
  bool recordingStill_ = false;  ///< a query's static shapes go into stillNear_ while there is room
  uint64_t stillVersion_ = 0;
  uint64_t stillListedAt_ = ~uint64_t{0};
  float stillTallest_ = 0;  ///< the greatest height of a still trigger's box
  // The transforms' and layers' count of changes once the last step had written its poses back,
  // with the layer matrix's version then: with neither changed since, no shape needs a check.
  uint64_t quietChanges_ = ~uint64_t{0};
  uint32_t quietMatrix_ = 0;
  std::vector<TriggerEvent> triggerEvents_;
};

}  // namespace upshot
