#pragma once

// The physics world's own bookkeeping, shared by the sources of platform/physics only. Game code
// includes the component headers instead. Bullet types appear here as forward declarations, so
// no header of ours pulls Bullet in.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/slot_pool.h"
#include "platform/physics/step_lists.h"

class btCollisionObject;
class btCollisionShape;
class btPersistentManifold;
class btCompoundShape;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btTransform;

namespace hy {

class GameObject;
class Rigidbody;
class Scene;
class Transform;
class WheelCollider;
struct RaycastHit;
struct WheelHit;

namespace physics_detail {

struct BodyRec;
struct VehicleRec;

// Broadphase groups. Static never meets static; everything else meets everything, and the
// world's pair filter drops pairs within one body.
enum Group : int {
  kGroupStatic = 1 << 0,
  kGroupBody = 1 << 1,
  kGroupStaticTrigger = 1 << 2,
  kGroupBodyTrigger = 1 << 3,
  kGroupSolids = kGroupStatic | kGroupBody,
  kGroupTriggers = kGroupStaticTrigger | kGroupBodyTrigger,
  kGroupAll = kGroupSolids | kGroupTriggers,
};

// What a Bullet object's user pointer leads to (its user index 2).
enum ObjectKind : int { kKindCollider = 1, kKindBody = 2 };

struct Pose {
  Vec3 position;
  Quat rotation;
  friend bool operator==(const Pose&, const Pose&) = default;
};

// A registered collider. It lives until the collider leaves, and is freed at the next step.
struct ColliderRec {
  // What the trigger overlap test reads comes first, in the record's first cache line.
  uint32_t id = 0;      // registration order: events are sorted by it
  bool placed = false;  // has its shape in Bullet
  bool trigger = false;
  Collider* collider = nullptr;  // null once the collider has left
  BodyRec* owner = nullptr;      // the body it is part of; null while static
  // For the overlap test, made as the shape is placed: a box's half extents with its margin, as
  // Bullet works them out on asking (three virtual calls each time), with whatever follows as a
  // fourth float to fill a register; a plane's normal and a point on it in the world, as its
  // pose makes them (KeepPlane). The ground meets every trigger on a body in every step.
  float facts[6] = {0, 0, 0, 0, 0, 0};
  const float* boxHalf() const { return facts; }
  const float* planeNormal() const { return facts; }
  const float* planePoint() const { return facts + 3; }
  // For a static: the step count when it was last placed or moved (statics move only in a sync,
  // before a step), so a step that began later cannot have moved it. Read for every resting pair.
  uint64_t movedAt = 0;
  ColliderShape params;  // as placed
  Pose pose;             // of its object: in the owner's frame, or in the world when static
  Vec3 scale;
  btCollisionShape* shape = nullptr;
  // Statics and triggers have a Bullet object of their own; a body's solids are compound parts
  // (or, for a body of one solid at its centre of mass, the body's shape itself).
  btCollisionObject* object = nullptr;
  int child = -1;  // part index in the owner's compound
};

// What one pass of the per-step check found of the links from a transform up to the end of its
// chain (the body's object or the root): the same for every chain that holds that transform, as
// every remembered chain was composed again, or found the same, at the last pass. Colliders on
// one lot share the lot's ancestors: each pass looks at those once, not once per collider.
struct SuffixMemo {
  struct Entry {
    const Transform* transform = nullptr;
    uint32_t pass = 0;
    bool unchanged = false;
  };
  static constexpr size_t kEntries = 256;  // a direct-mapped cache: a clash only costs a look
  Entry entries[kEntries];
  uint32_t pass = 0;

  Entry& At(const Transform* t) {
    return entries[(reinterpret_cast<uintptr_t>(t) >> 4) % kEntries];
  }
};

// The transforms from an object up to the object of the body it moves with (or up to its root),
// as last composed into a pose. Composing again gives the same pose, bit for bit, while every
// link keeps its parent and its local pose (only its scale, for the body's own object) and no
// body came or went. Checking that is a few comparisons; composing is a walk with rotations.
struct PoseChain {
  struct Link {
    const Transform* transform = nullptr;
    const Transform* parent = nullptr;
    Vec3 position, scale;
    Quat rotation;
    bool bodyFrame = false;  // the body's own object: its position and rotation do not count
  };
  static constexpr int kMostLinks = 4;  // deeper objects are composed every time
  // Ahead of the links: the per-step check reads these before any link.
  uint64_t bodies = 0;  // the bodies' generation it was composed against; 0: not remembered
  int count = 0;
  Link links[kMostLinks];

  // With a memo, the links above the first are looked up in it and what was found is noted
  // there; only for chains that end at the first body up (planes end at the root regardless).
  bool Unchanged(uint64_t bodiesGeneration, SuffixMemo* memo = nullptr) const;
};

// What the per-step check last saw of a collider: where its object sits and its shape. Most
// colliders are scenery that never moves; while all of this holds, the check is a comparison
// rather than a walk up the hierarchy. Kept in one array beside the records so the check stays
// in cache.
struct ColliderSeen {
  PoolPtr<ColliderRec> rec;
  const Collider* collider = nullptr;  // null once it has left
  PoseChain chain;
  ColliderShape shape;
  bool trigger = false;
};

// A registered Rigidbody and its Bullet body. What every step reads and writes comes first, so
// that it fills the record's first two cache lines (the pool hands out records on a line).
struct BodyRec {
  uint32_t id = 0;
  // Asleep as the step began: Bullet leaves its contacts with other sleepers and statics as they
  // were, and so does the event bookkeeping. Its speeds below were saved as it fell asleep.
  bool asleep = false;
  bool moveTargetSet = false;
  bool shapeDirty = true;   // the set of solids changed: a new compound
  bool posesDirty = false;  // a solid moved within the body
  Rigidbody* rb = nullptr;  // null once it has left
  GameObject* object = nullptr;
  btRigidBody* body = nullptr;
  VehicleRec* vehicle = nullptr;
  // The transform's local pose as last written, to notice game code moving it.
  Vec3 writtenPosition;
  Quat writtenRotation;
  // Drag as last handed to Bullet, and the step it was converted for.
  float dragSet = -1, angularDragSet = -1, dampingStep = -1;
  Vec3 com;  // centre of mass in use, body space
  // Before the step, for the speeds at which contacts begin.
  Vec3 preVelocity, preAngularVelocity, preCenter;

  std::vector<ColliderRec*> triggers;  // by id
  std::vector<ColliderRec*> solids;    // in compound part order, by id
  // The body's shape: its one solid itself when that sits unturned at the centre of mass (the
  // props that fly when hit), a compound of its solids otherwise. Null while it is the solid.
  btCompoundShape* compound = nullptr;
  // The Bullet step after which rays last found its bounding box (and its triggers) where it
  // stands; none yet, or moved by game code since.
  uint64_t queriedAfter = kNotQueried;
  static constexpr uint64_t kNotQueried = ~uint64_t{0};
  Vec3 unitInertia{1.0f / 6, 1.0f / 6, 1.0f / 6};  // per kilogram, about the centre of mass
  Pose moveTarget;
  // Its triggers are placed from it in every step: each one's pose in the body's centre of mass
  // frame, as the Bullet transform it makes (the transform's own bytes, so that this header needs
  // no Bullet), by trigger order. Made from the triggers' poses, scales and centres and the centre
  // of mass; whatever changes one of those, or the set of triggers, drops them.
  struct TriggerFrame {
    alignas(16) unsigned char frame[64];
    btCollisionObject* object;
  };
  StepList<TriggerFrame> triggerFrames;
  bool triggerFramesSet = false;
  // Its compound's parts in the world, as the trigger overlap test made them in the Bullet step
  // it names (each a btTransform's own bytes): every trigger near the body tests every part, and
  // within a step the body stands still.
  struct PartPose {
    alignas(16) unsigned char bytes[64];
  };
  StepList<PartPose> partPoses;
  uint64_t partPosesStep = kNotQueried;
};

// A registered wheel.
struct WheelRec {
  uint32_t id = 0;
  WheelCollider* wheel = nullptr;  // null once it has left
  Vec3 chainCenter;                // the centre its mount was last found for (see chain)
  BodyRec* owner = nullptr;
  VehicleRec* vehicle = nullptr;
  int index = -1;  // in the vehicle
  Vec3 mount;      // body space
  // Written by the vehicle during the step.
  ColliderRec* ground = nullptr;
  float forwardSlip = 0, sidewaysSlip = 0;
  float spinRate = 0;  // radians per second
  float rotation = 0;  // spin angle, radians, kept across vehicle rebuilds
  float forwardStiffness = 1, sidewaysStiffness = 1;
  // Where its mount was last found.
  PoseChain chain;
};

class World;

// Whether two placed colliders' shapes overlap at the given poses, for the trigger pairs
// (trigger_overlap.cpp).
bool ShapesOverlap(const ColliderRec& a, const btTransform& poseA, const ColliderRec& b,
                   const btTransform& poseB);
// A placed plane's normal and point, made again whenever it is placed or moved.
void KeepPlane(ColliderRec& plane);
// Two boxes, each a pose and half extents. The world's test takes all 15 separating axes at once
// where the processor can (`wide`); the plain form stops at the first axis that separates. Both
// give the same answer for the same numbers.
bool BoxesOverlap(const Pose& a, Vec3 halfA, const Pose& b, Vec3 halfB, bool wide);

// The raycast vehicles (vehicle.cpp).
VehicleRec* CreateVehicle(World& world, BodyRec& body, const std::vector<WheelRec*>& wheels);
void DestroyVehicle(World& world, VehicleRec* vehicle);
// Rays, suspension and tyres for one step, just before Bullet integrates it.
void UpdateVehicle(World& world, VehicleRec& vehicle, float step);
void PushWheels(VehicleRec& vehicle, float step);
bool WheelGrounded(const WheelRec& wheel);
void WheelPose(const WheelRec& wheel, Vec3& position, Quat& rotation);
bool WheelGroundHit(const WheelRec& wheel, WheelHit& hit);

// The world behind PhysicsWorld: Bullet, the records and the event bookkeeping.
class World {
 public:
  explicit World(Scene& scene);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Scene& scene() const { return *scene_; }
  btDiscreteDynamicsWorld& bullet() const { return *dynamics_; }

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);
  int substeps() const { return substeps_; }
  void SetSubsteps(int n) { substeps_ = n < 1 ? 1 : n; }
  uint64_t stepCount() const { return counters_.steps; }
  const PhysicsCounters& counters() const { return counters_; }
  float lastStep() const { return lastStep_; }
  int contactPairBudget() const { return contactPairBudget_; }
  void SetContactPairBudget(int pairs) { contactPairBudget_ = pairs < 0 ? 0 : pairs; }
  // A solid pair without contact algorithm asks to get one; pairs that have one are counted.
  bool AdmitContactPair() {
    if (contactPairs_ >= contactPairBudget_) return false;
    ++contactPairs_;
    return true;
  }
  void CountContactPair() { ++contactPairsCounted_; }

  ColliderRec* AddCollider(Collider& collider);
  void RemoveCollider(ColliderRec* rec);
  // A collider's setting was written: the next step's check looks at every collider again.
  void NoteColliderEdit() { ++colliderEdits_; }
  BodyRec* AddBody(Rigidbody& rb);
  void RemoveBody(BodyRec* rec);
  WheelRec* AddWheel(WheelCollider& wheel);
  void RemoveWheel(WheelRec* rec);

  void FixedStep(float dt);
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
               const RayFilter& filter);
  void RaycastParallel(const Vec3* origins, int count, Vec3 direction, float maxDistance,
                       float* distances, const RayFilter& filter);

  // Body helpers for Rigidbody.
  Pose BodyPose(const BodyRec& rec) const;
  void SetBodyPose(BodyRec& rec, const Pose& pose, bool keepVelocity);
  void UpdateMass(BodyRec& rec);
  // The centre of mass or mass changed: new mass properties now.
  void RefreshBody(BodyRec& rec);

  // Which collider a Bullet object (and compound part) stands for.
  ColliderRec* RecOf(const btCollisionObject* object, int part) const;

  // A broadphase pair with a trigger on one side, met during a step: the parts that overlap
  // are noted for this step's events, and Bullet builds no contacts for it.
  void TouchTrigger(const btCollisionObject& o0, const btCollisionObject& o1);
  // The world poses of a body's compound parts in the Bullet step being taken, in its partPoses.
  void PlaceParts(BodyRec& body, const btCollisionObject& object, const btCompoundShape& compound,
                  int parts);

 private:
  // Contact bookkeeping (contact_events.cpp).
  // A collider pair that touched at the end of the last step.
  struct PairState {
    uint64_t key;
    bool trigger;
    ColliderRec* a;  // the lower id
    ColliderRec* b;
    bool announced;  // its enter has been handed out
    bool dead;       // one side left during this step's events
    bool matched;    // seen again in the step being built (only while the events are built)
  };

  // A pair seen touching after a step: a Bullet manifold of two solids (colliders or a body's
  // parts) with the nearest of its points and the points themselves, or an overlapping trigger
  // pair (nearest 0, no points).
  struct Observation {
    uint64_t key;
    uint32_t seq;
    int substep;
    ColliderRec* a;
    ColliderRec* b;
    float nearest;
    uint32_t firstSample, lastSample;  // in samples_
  };
  struct Sample {
    float distance;
    float impulse;
    Vec3 pointOnA, pointOnB, normalToA;
  };

  // An event to hand out after the step.
  struct Event {
    int kind;
    ColliderRec* a;
    ColliderRec* b;
    Collider* ca;
    Collider* cb;
    BodyRec* oa;
    BodyRec* ob;
    size_t pair;         // in pairs_, for enters and stays
    size_t first, last;  // observations, for collision enters
  };

  // An exit owed to the side that stays when a collider leaves.
  struct PendingExit {
    ColliderRec* receiver;
    Collider* receiverCollider;
    BodyRec* receiverOwner;
    Collider* leaving;
  };

  BodyRec* BodyAt(const GameObject& object) const;
  BodyRec* Locate(const GameObject& object, Vec3 point, bool staticOnly, Pose& pose, Vec3& scale,
                  PoseChain* chain = nullptr) const;
  void FreeLeft();
  void CountShapes();
  void Sync();
  void SyncBodies();
  void SyncColliders();
  void SyncVehicles(float step);
  void RebuildBodies();
  void RebuildShape(BodyRec& rec);
  void ComputeMassProperties(BodyRec& rec);
  void Place(ColliderRec& rec, BodyRec* owner, bool trigger, const ColliderShape& shape,
             const Pose& pose, Vec3 scale);
  void Unplace(ColliderRec& rec);
  void MoveStatic(ColliderRec& rec);
  void PlaceBodyTriggers();
  void PlaceTriggersOf(BodyRec& body);
  // Bounding boxes up to date for rays; the ignored body's may stay behind for a later ray.
  void RefreshForQueries(const BodyRec* ignore = nullptr);
  void PrepareBodies(float step);
  // An overlapping trigger pair found during a Bullet step.
  void NoteTriggerTouch(ColliderRec* a, ColliderRec* b);
  void CollectContacts(int substep);
  // A pair's observation in this step, lower id first, with no samples yet.
  Observation NewObservation(ColliderRec* r0, ColliderRec* r1, int substep) const;
  void Observe(ColliderRec* r0, ColliderRec* r1, const btPersistentManifold& m, int from, int to,
               int substep);
  // Whether two solids (by pair key) touched at the end of the last step.
  bool WasTouching(uint64_t key) const;
  // Nothing moved it in the step just taken: a body asleep as the step began, or a static not
  // moved since the step before. A contact between two such is as it was.
  bool RestingBefore(const btCollisionObject& o) const;
  bool RestingBefore(const ColliderRec& r) const;
  void WriteBack();
  void SortObservations();
  void BuildEvents();
  void Dispatch();
  void DispatchList(const StepList<Event>& list);
  void DeliverCollision(ColliderRec* self, Collider* selfCollider, BodyRec* selfOwner,
                        Collider* other, const Event& event);
  void QueueExitsOf(ColliderRec* rec, Collider* leaving);
  void FlushExits();
  bool Delivering() const;

  // First, so they go last: everything below may hold what they hand out. Each kind of thing
  // Bullet walks in every step in a pool of its own, made in the order the world meets them.
  SlotPool bodyPool_;         // btRigidBody
  SlotPool objectPool_;       // btCollisionObject, for statics and triggers
  SlotPool shapePool_;        // every btCollisionShape we make
  SlotPool bodyRecPool_;      // BodyRec
  SlotPool colliderRecPool_;  // ColliderRec

  Scene* scene_;
  Vec3 gravity_{0, -9.81f, 0};
  int substeps_ = 1;
  PhysicsCounters counters_;
  uint64_t stepsAtSync_ = 0;  // the step count as the fixed step now running began
  // The scene's count of watched moves as the colliders' and the wheels' chains last saw it.
  uint64_t colliderMovesSeen_ = ~uint64_t{0}, wheelMovesSeen_ = ~uint64_t{0};
  uint64_t colliderEdits_ = 0, colliderEditsSeen_ = ~uint64_t{0};
  uint64_t objects_ = 0, shapes_ = 0;  // in Bullet now, recounted when shapesStale_
  bool shapesStale_ = true;
  int contactPairBudget_ = PhysicsWorld::kDefaultContactPairBudget;
  // Pairs holding a contact algorithm: as counted in the last step, plus those admitted since.
  int contactPairs_ = 0;
  int contactPairsCounted_ = 0;  // in this step so far
  float lastStep_ = 0.02f;
  uint32_t nextId_ = 1;
  uint64_t bodiesGeneration_ = 1;  // changes whenever a body joins or leaves
  bool dirty_ = true;              // structure changed since the last sync
  bool queriesStale_ = true;       // bodies moved since the broadphase last saw them
  bool vehiclesDirty_ = false;
  bool dispatching_ = false;
  bool flushing_ = false;

  struct Bullet;
  std::unique_ptr<Bullet> bt_;
  btDiscreteDynamicsWorld* dynamics_ = nullptr;

  std::vector<ColliderSeen> colliders_;
  std::vector<const btCollisionObject*> rayCandidates_;  // for parallel rays
  SuffixMemo suffixes_;
  std::vector<PoolPtr<BodyRec>> bodies_;
  std::vector<std::unique_ptr<WheelRec>> wheels_;
  std::vector<BodyRec*> liveBodies_;  // in registration order, for the parent walk
  // The bodies' vehicles in the same order, as the last sync made them. Whatever takes one down
  // between steps marks the vehicles dirty, and the next sync makes the list again before any
  // use.
  std::vector<VehicleRec*> vehicles_;
  std::vector<btCollisionShape*> graveyard_;  // shapes a compound may still hold until rebuilt
  bool leftSinceFree_ = false;

  std::vector<Observation> observations_;
  // Last step's order of the observations, as their sequence numbers, and the sorted copy.
  std::vector<uint32_t> observationOrder_;
  std::vector<Observation> sortedObservations_;
  std::vector<Sample> samples_;
  int substep_ = 0;                // of the Bullet step being taken, for the trigger pairs it finds
  StepList<PairState> pairs_;      // touching at the end of the last step, sorted by key
  StepList<PairState> nextPairs_;  // the next list, while it is built
  StepList<Event> events_;         // the enters, after the step
  StepList<Event> staysOut_, exitsOut_;  // and the stays and exits, handed out after them
  std::vector<PendingExit> exits_;
};

}  // namespace physics_detail

// Conversions, for the sources that include Bullet first.
#ifdef BT_TRANSFORM_H
namespace physics_detail {
inline btVector3 ToBt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.rotation.normalized()), ToBt(p.position));
}
}  // namespace physics_detail
#endif

}  // namespace hy
