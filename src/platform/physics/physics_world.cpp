// Bullet first: physics_internal.h offers its conversions only when Bullet is already in.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace hy {
namespace physics_detail {

namespace {

// Rays longer than this are cut: single precision has nothing sensible to say beyond it.
constexpr float kLongestRay = 1e5f;
// Bullet rounds a box's edges by its collision margin. Solid boxes keep the usual margin (and
// thin ones a thinner one, as it comes off the half extents) for stable contacts; triggers never
// push, so they get an almost sharp one and overlap exactly the box they are sized as.
constexpr float kBoxMargin = 0.04f;
constexpr float kTriggerBoxMargin = 0.001f;

// The offset of a shape's centre within its object's (scaled) space, as a pose in the frame the
// object's pose is given in.
Pose ShapePose(const ColliderRec& r) {
  return {r.pose.position + r.pose.rotation * Scale(r.scale, r.params.center), r.pose.rotation};
}

Vec3 Abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Unchanged, bit for bit. Cheaper than comparing floats one by one, which is what the check of
// every static collider in every step comes down to; a -0 that became +0 merely takes the slow
// path once.
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0,
                "plain float aggregates only: padding would compare garbage");
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Bounding-box pairs the broadphase keeps at most: with the contact budget, what holds memory
// down when a great many bodies share one spot.
constexpr int kMostBroadphasePairs = 1 << 19;

// Drops pairs within one body before Bullet builds any algorithm for them.
struct PairFilter final : btOverlapFilterCallback {
  // The pair cache's own array, read in place: asking the cache for its size is a virtual call
  // for every pair the broadphase offers.
  const btBroadphasePairArray* pairs = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    if (pairs->size() >= kMostBroadphasePairs) return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return a->getUserIndex() == 0 || a->getUserIndex() != b->getUserIndex();
  }
};

// The closest hit, remembering which compound part it was. A body to ignore is passed over
// before Bullet looks at its shapes: its parts and its triggers carry its id as user index.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (ignoreId &&
        static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() == ignoreId)
      return false;
    return ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  int part = -1;
  int ignoreId = 0;  // 0: none (statics carry 0, but they are never ignored)
};

// Whether a ray from `from` to `to` (within the box lo..hi) surely misses an object, so that Bullet
// need not look: the box round the ray misses the object's bounding box, or the ray stays on one
// side of a ground plane, clear of it. Only a sure miss counts; Bullet's own test would find none
// either (a bumper's rays run level above the ground, which every ray would otherwise meet as
// two triangles).
bool RayPassesBy(const btCollisionObject& o, const btVector3& lo, const btVector3& hi,
                 const btVector3& from, const btVector3& to) {
  const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (proxy && !TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) return true;
  if (o.getCollisionShape()->getShapeType() != STATIC_PLANE_PROXYTYPE) return false;
  const auto& plane = static_cast<const btStaticPlaneShape&>(*o.getCollisionShape());
  const btTransform& pose = o.getWorldTransform();
  const btVector3 normal = pose.getBasis() * plane.getPlaneNormal();
  const btScalar at = normal.dot(pose.getOrigin()) + plane.getPlaneConstant();
  // Far beyond what rounding can move a point across the plane at the distances a level spans.
  constexpr btScalar kClear = 0.01f;
  const btScalar a = normal.dot(from) - at, b = normal.dot(to) - at;
  return (a > kClear && b > kClear) || (a < -kClear && b < -kClear);
}

// Rotation of a diagonal inertia into body space, as the full tensor's diagonal and the
// parallel-axis shift to the centre of mass.
Vec3 InertiaDiagonal(Vec3 local, Quat q, Vec3 offset, float m) {
  q = q.normalized();
  // Columns of the rotation matrix.
  Vec3 c0 = q * Vec3{1, 0, 0}, c1 = q * Vec3{0, 1, 0}, c2 = q * Vec3{0, 0, 1};
  auto row = [&](int i) {
    auto at = [&](Vec3 c) { return i == 0 ? c.x : i == 1 ? c.y : c.z; };
    float r0 = at(c0), r1 = at(c1), r2 = at(c2);
    return local.x * r0 * r0 + local.y * r1 * r1 + local.z * r2 * r2;
  };
  Vec3 d = offset;
  return {row(0) + m * (d.y * d.y + d.z * d.z), row(1) + m * (d.x * d.x + d.z * d.z),
          row(2) + m * (d.x * d.x + d.y * d.y)};
}

// Knows its world, for the pair callback.
struct Dispatcher final : btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  World* world = nullptr;
};

// Pairs with a trigger on one side get an overlap test of ours; the rest Bullet's contacts, as
// far as the contact budget goes.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  World& world = *static_cast<Dispatcher&>(dispatcher).world;
  if (o0->hasContactResponse() && o1->hasContactResponse()) {
    if (!pair.m_algorithm && dispatcher.needsCollision(o0, o1) && !world.AdmitContactPair()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (pair.m_algorithm) world.CountContactPair();
    return;
  }
  world.TouchTrigger(*o0, *o1);
}

}  // namespace

// Declared in the order they depend on each other, so they go in reverse.
struct World::Bullet {
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

namespace {
constexpr size_t kLargestShape = std::max({sizeof(btBoxShape), sizeof(btSphereShape),
                                           sizeof(btStaticPlaneShape), sizeof(btCompoundShape)});
}  // namespace

World::World(Scene& scene)
    : bodyPool_(sizeof(btRigidBody), 64),
      objectPool_(sizeof(btCollisionObject), 128),
      shapePool_(kLargestShape, 128),
      bodyRecPool_(sizeof(BodyRec), 64),
      colliderRecPool_(sizeof(ColliderRec), 128),
      scene_(&scene),
      bt_(std::make_unique<Bullet>()) {
  dynamics_ = &bt_->world;
  dynamics_->setGravity(ToBt(gravity_));
  bt_->filter.pairs = &dynamics_->getPairCache()->getOverlappingPairArray();
  dynamics_->getPairCache()->setOverlapFilterCallback(&bt_->filter);
  bt_->dispatcher.world = this;
  bt_->dispatcher.setNearCallback(&NearCallback);
  // A box landing flat on the ground plane gets its whole face of contacts at once; with the
  // single point per step Bullet starts from, it lands on one corner and skids sideways.
  bt_->config.setPlaneConvexMultipointIterations();
}

World::~World() {
  for (auto& b : bodies_)
    if (b->vehicle) DestroyVehicle(*this, std::exchange(b->vehicle, nullptr));
  for (auto& c : colliders_)
    Unplace(*c.rec);
  for (auto& b : bodies_) {
    if (b->body) {
      dynamics_->removeRigidBody(b->body);
      bodyPool_.Destroy(b->body);
    }
    shapePool_.Destroy(b->compound);
  }
  for (btCollisionShape* s : graveyard_)
    shapePool_.Destroy(s);
}

void World::SetGravity(Vec3 g) {
  gravity_ = g;
  dynamics_->setGravity(ToBt(g));
  // Bullet only updates awake bodies; sleeping ones would wake up under the old gravity.
  for (BodyRec* b : liveBodies_)
    if (b->rb->useGravity()) b->body->setGravity(ToBt(g));
}

// ---------------------------------------------------------------------------------------------
// Registration.

ColliderRec* World::AddCollider(Collider& collider) {
  ColliderSeen seen;
  seen.rec = PoolPtr<ColliderRec>(colliderRecPool_.Make<ColliderRec>(),
                                  PoolDelete<ColliderRec>{&colliderRecPool_});
  seen.rec->id = nextId_++;
  seen.rec->collider = &collider;
  seen.collider = &collider;
  colliders_.push_back(std::move(seen));
  dirty_ = true;
  return colliders_.back().rec.get();
}

void World::RemoveCollider(ColliderRec* rec) {
  Collider* leaving = rec->collider;
  rec->collider = nullptr;
  for (ColliderSeen& seen : colliders_)
    if (seen.rec.get() == rec) seen.collider = nullptr;
  Unplace(*rec);
  leftSinceFree_ = true;
  dirty_ = true;
  QueueExitsOf(rec, leaving);
  if (!dispatching_) FlushExits();
}

BodyRec* World::AddBody(Rigidbody& rb) {
  PoolPtr<BodyRec> rec(bodyRecPool_.Make<BodyRec>(), PoolDelete<BodyRec>{&bodyRecPool_});
  BodyRec* b = rec.get();
  b->id = nextId_++;
  b->rb = &rb;
  b->object = &rb.gameObject();
  b->compound = shapePool_.Make<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b->compound,
                                                ToBt(b->unitInertia * rb.mass()));
  b->body = bodyPool_.Make<btRigidBody>(info);
  b->body->setUserPointer(b);
  b->body->setUserIndex(static_cast<int>(b->id));
  b->body->setUserIndex2(kKindBody);
  const Transform& t = b->object->transform;
  b->body->setWorldTransform(ToBt(Pose{t.position(), t.rotation()}));
  b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
  b->writtenPosition = t.localPosition;
  b->writtenRotation = t.localRotation;
  bodies_.push_back(std::move(rec));
  liveBodies_.push_back(b);
  dynamics_->addRigidBody(b->body, kGroupBody, kGroupAll);
  ++bodiesGeneration_;
  shapesStale_ = true;
  dirty_ = true;
  return b;
}

void World::RemoveBody(BodyRec* rec) {
  if (rec->vehicle) {
    DestroyVehicle(*this, std::exchange(rec->vehicle, nullptr));
    vehiclesDirty_ = true;
  }
  for (auto& w : wheels_) {
    if (w->owner != rec) continue;
    w->owner = nullptr;
    w->vehicle = nullptr;
    w->ground = nullptr;
  }
  // Its colliders turn static (or join another body) at the next sync.
  for (ColliderRec* c : std::vector<ColliderRec*>(rec->solids))
    Unplace(*c);
  for (ColliderRec* c : std::vector<ColliderRec*>(rec->triggers))
    Unplace(*c);
  // Joints hanging on the body go with it; their components find themselves apart.
  while (rec->body->getNumConstraintRefs() > 0)
    dynamics_->removeConstraint(rec->body->getConstraintRef(0));
  dynamics_->removeRigidBody(rec->body);
  bodyPool_.Destroy(rec->body);
  rec->body = nullptr;
  shapesStale_ = true;
  graveyard_.push_back(rec->compound);
  rec->compound = nullptr;
  rec->rb = nullptr;
  liveBodies_.erase(std::remove(liveBodies_.begin(), liveBodies_.end(), rec), liveBodies_.end());
  ++bodiesGeneration_;
  leftSinceFree_ = true;
  dirty_ = true;
}

WheelRec* World::AddWheel(WheelCollider& wheel) {
  auto rec = std::make_unique<WheelRec>();
  rec->id = nextId_++;
  rec->wheel = &wheel;
  wheels_.push_back(std::move(rec));
  vehiclesDirty_ = true;
  return wheels_.back().get();
}

void World::RemoveWheel(WheelRec* rec) {
  // The vehicle holds the wheel by index: take it down now, rebuild it at the next step.
  if (rec->owner && rec->owner->vehicle) {
    for (auto& w : wheels_) {
      if (w->owner != rec->owner) continue;
      w->vehicle = nullptr;
      w->ground = nullptr;
    }
    DestroyVehicle(*this, std::exchange(rec->owner->vehicle, nullptr));
  }
  rec->wheel = nullptr;
  rec->owner = nullptr;
  vehiclesDirty_ = true;
  leftSinceFree_ = true;
}

void World::FreeLeft() {
  if (!leftSinceFree_) return;
  leftSinceFree_ = false;
  for (auto& w : wheels_)
    if (w->ground && !w->ground->collider) w->ground = nullptr;
  std::erase_if(colliders_, [](auto& c) { return !c.rec->collider && !c.rec->placed; });
  std::erase_if(bodies_, [](auto& b) { return !b->rb; });
  std::erase_if(wheels_, [](auto& w) { return !w->wheel; });
}

// ---------------------------------------------------------------------------------------------
// Where things are.

BodyRec* World::BodyAt(const GameObject& object) const {
  for (BodyRec* b : liveBodies_)
    if (b->object == &object) return b;
  return nullptr;
}

// Walks from an object up to the nearest object with a body (or to the root), composing the
// local poses: the result is the pose of `point` on the object in the body's frame (or in the
// world), and the scale the object's shapes get. Bitwise the same as long as nothing changed;
// `chain`, when given, remembers what the walk went by.
BodyRec* World::Locate(const GameObject& object, Vec3 point, bool staticOnly, Pose& pose,
                       Vec3& scale, PoseChain* chain) const {
  Vec3 p = point;
  Quat q = Quat::identity();
  Vec3 s = Vec3::one();
  int links = 0;
  auto remember = [&](const Transform* t, bool bodyFrame) {
    if (!chain) return;
    // A body's own pose is Bullet's to write; only its scale and parent shape its parts.
    t->Watch(bodyFrame ? Transform::kScaleWrites
                       : Transform::kPoseWrites | Transform::kScaleWrites);
    if (links < PoseChain::kMostLinks)
      chain->links[links] = {
          t, t->parent(), t->localPosition, t->localScale, t->localRotation, bodyFrame};
    ++links;
  };
  BodyRec* found = nullptr;
  const Transform* t = &object.transform;
  for (; t; t = t->parent()) {
    if (!staticOnly && !liveBodies_.empty())
      if (BodyRec* b = BodyAt(t->gameObject())) {
        // The body's frame has its position and rotation but not its scale.
        remember(t, true);
        p = Scale(t->localScale, p);
        s = Scale(t->localScale, s);
        found = b;
        break;
      }
    remember(t, false);
    p = t->localPosition + t->localRotation * Scale(t->localScale, p);
    q = t->localRotation * q;
    s = Scale(t->localScale, s);
  }
  pose = {p, q};
  scale = s;
  if (chain) {
    chain->count = std::min(links, PoseChain::kMostLinks);
    chain->bodies = links <= PoseChain::kMostLinks ? bodiesGeneration_ : 0;
  }
  return found;
}

bool PoseChain::Unchanged(uint64_t bodiesGeneration, SuffixMemo* memo) const {
  if (bodies != bodiesGeneration) return false;
  // From the object up: a link is only looked at once the one below it still has it as parent,
  // so a link that was re-parented away (and may be gone) is never read. The memo is asked
  // before a link is read, and is told only what this walk saw from each link to the end.
  auto note = [&](int upTo, bool unchanged) {
    for (int j = 1; j < upTo; ++j) {
      SuffixMemo::Entry& e = memo->At(links[j].transform);
      e = {links[j].transform, memo->pass, unchanged};
    }
  };
  for (int i = 0; i < count; ++i) {
    const Link& l = links[i];
    if (memo && i > 0) {
      const SuffixMemo::Entry& e = memo->At(l.transform);
      if (e.transform == l.transform && e.pass == memo->pass) {
        note(i, e.unchanged);
        return e.unchanged;
      }
    }
    const Transform& t = *l.transform;
    bool same = t.parent() == l.parent && SameBits(t.localScale.value(), l.scale) &&
                (l.bodyFrame || (SameBits(t.localPosition.value(), l.position) &&
                                 SameBits(t.localRotation.value(), l.rotation)));
    if (!same) {
      if (memo) note(i + 1, false);
      return false;
    }
  }
  if (memo) note(count, true);
  return true;
}

Pose World::BodyPose(const BodyRec& rec) const {
  const btTransform& t = rec.body->getWorldTransform();
  Quat q = FromBt(t.getRotation());
  return {FromBt(t.getOrigin()) - q * rec.com, q};
}

void World::SetBodyPose(BodyRec& rec, const Pose& pose, bool keepVelocity) {
  Quat q = pose.rotation.normalized();
  btTransform t(ToBt(q), ToBt(pose.position + q * rec.com));
  rec.body->setWorldTransform(t);
  rec.body->setInterpolationWorldTransform(t);
  if (!keepVelocity) {
    rec.body->setLinearVelocity(btVector3(0, 0, 0));
    rec.body->setAngularVelocity(btVector3(0, 0, 0));
    rec.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rec.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  }
  rec.body->activate(true);
  dynamics_->updateSingleAabb(rec.body);
  rec.queriedAfter = BodyRec::kNotQueried;
  queriesStale_ = true;
}

ColliderRec* World::RecOf(const btCollisionObject* object, int part) const {
  if (!object) return nullptr;
  if (object->getUserIndex2() == kKindCollider)
    return static_cast<ColliderRec*>(object->getUserPointer());
  if (object->getUserIndex2() != kKindBody) return nullptr;
  auto* body = static_cast<BodyRec*>(object->getUserPointer());
  if (part >= 0 && part < static_cast<int>(body->solids.size())) return body->solids[part];
  return body->solids.size() == 1 ? body->solids[0] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Game state into Bullet.

void World::Sync() {
  FreeLeft();
  SyncBodies();
  SyncColliders();
  RebuildBodies();
  dirty_ = false;
}

void World::SyncBodies() {
  for (BodyRec* b : liveBodies_) {
    const Transform& t = b->object->transform;
    if (!(t.localPosition == b->writtenPosition) || !(t.localRotation == b->writtenRotation)) {
      // Game code moved the transform since the last step: the body goes there.
      SetBodyPose(*b, {t.position(), t.rotation()}, !b->rb->isKinematic());
      b->writtenPosition = t.localPosition;
      b->writtenRotation = t.localRotation;
    }
    if (b->moveTargetSet) {
      b->moveTargetSet = false;
      if (b->rb->isKinematic()) {
        // The world transform alone: Bullet derives the kinematic velocity from the
        // interpolation transform it left behind, so the body pushes what it meets.
        Quat q = b->moveTarget.rotation.normalized();
        b->body->setWorldTransform(btTransform(ToBt(q), ToBt(b->moveTarget.position + q * b->com)));
      }
    }
  }
}

void World::SyncColliders() {
  // Every transform a remembered chain went by is watched: while the scene has seen no write of
  // any, every chain still composes to what it did. Every collider setting is watched too, and
  // whatever else changes what a collider is (one joining or leaving, a body joining or
  // leaving) marks the world dirty: with none of these there is nothing to look at.
  const uint64_t moves = scene_->watchedMoves();
  const bool anyMoved = moves != colliderMovesSeen_;
  if (!anyMoved && !dirty_ && colliderEdits_ == colliderEditsSeen_) return;
  colliderMovesSeen_ = moves;
  colliderEditsSeen_ = colliderEdits_;
  ++suffixes_.pass;
  for (ColliderSeen& seen : colliders_) {
    if (!seen.collider) continue;
    const Collider& c = *seen.collider;
    ColliderShape shape = c.shape();
    bool plane = shape.kind == ColliderShape::Kind::Plane;
    bool trigger = c.isTrigger && !plane;
    if (trigger == seen.trigger && shape.kind == seen.shape.kind &&
        SameBits(shape.center, seen.shape.center) && SameBits(shape.size, seen.shape.size) &&
        seen.chain.bodies == bodiesGeneration_ &&
        (!anyMoved || seen.chain.Unchanged(bodiesGeneration_, plane ? nullptr : &suffixes_)))
      continue;
    ColliderRec& r = *seen.rec;
    seen.shape = shape;
    seen.trigger = trigger;
    Pose pose;
    Vec3 scale;
    BodyRec* owner = Locate(c.gameObject(), Vec3{}, plane, pose, scale, &seen.chain);
    if (!r.placed || owner != r.owner || trigger != r.trigger || !(shape == r.params) ||
        !(scale == r.scale)) {
      Unplace(r);
      Place(r, owner, trigger, shape, pose, scale);
    } else if (!(pose == r.pose)) {
      r.pose = pose;
      if (!owner)
        MoveStatic(r);
      else if (!trigger)
        owner->posesDirty = true;
      else
        owner->triggerFramesSet = false;
    }
  }
}

void World::Place(ColliderRec& r, BodyRec* owner, bool trigger, const ColliderShape& shape,
                  const Pose& pose, Vec3 scale) {
  r.owner = owner;
  r.trigger = trigger;
  r.params = shape;
  r.pose = pose;
  r.scale = scale;
  r.placed = true;
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 half = Abs(Scale(scale, shape.size)) * 0.5f;
      half = {std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(half.z, 1e-3f)};
      auto* box = shapePool_.Make<btBoxShape>(ToBt(half));
      box->setMargin(std::min(trigger ? kTriggerBoxMargin : kBoxMargin,
                              0.25f * std::min({half.x, half.y, half.z})));
      const btVector3 withMargin = box->getHalfExtentsWithMargin();
      for (int i = 0; i < 3; ++i)
        r.facts[i] = withMargin[i];
      r.shape = box;
      break;
    }
    case ColliderShape::Kind::Sphere: {
      Vec3 a = Abs(scale);
      r.shape =
          shapePool_.Make<btSphereShape>(std::max(1e-3f, shape.size.x * std::max({a.x, a.y, a.z})));
      break;
    }
    case ColliderShape::Kind::Plane:
      r.shape = shapePool_.Make<btStaticPlaneShape>(btVector3(0, 1, 0), btScalar(0));
      break;
  }

  if (owner && !trigger) {
    auto at = std::lower_bound(owner->solids.begin(), owner->solids.end(), &r,
                               [](ColliderRec* x, ColliderRec* y) { return x->id < y->id; });
    owner->solids.insert(at, &r);
    owner->shapeDirty = true;
    return;
  }
  auto* o = objectPool_.Make<btCollisionObject>();
  o->setCollisionShape(r.shape);
  o->setUserPointer(&r);
  o->setUserIndex(owner ? static_cast<int>(owner->id) : 0);
  o->setUserIndex2(kKindCollider);
  int group, mask;
  if (owner) {
    // A trigger on a body is an object of its own that follows the body, so it never pushes.
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o->setActivationState(DISABLE_DEACTIVATION);
    o->setWorldTransform(ToBt(BodyPose(*owner)) * ToBt(ShapePose(r)));
    group = kGroupBodyTrigger;
    mask = kGroupAll;
    auto at = std::lower_bound(owner->triggers.begin(), owner->triggers.end(), &r,
                               [](ColliderRec* x, ColliderRec* y) { return x->id < y->id; });
    owner->triggers.insert(at, &r);
    owner->triggerFramesSet = false;
  } else {
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    o->setWorldTransform(ToBt(ShapePose(r)));
    group = trigger ? kGroupStaticTrigger : kGroupStatic;
    mask = kGroupBody | kGroupBodyTrigger;
    r.movedAt = counters_.steps;
  }
  r.object = o;
  if (shape.kind == ColliderShape::Kind::Plane) KeepPlane(r);
  dynamics_->addCollisionObject(o, group, mask);
  shapesStale_ = true;
}

void World::Unplace(ColliderRec& r) {
  if (!r.placed) return;
  if (r.object) {
    dynamics_->removeCollisionObject(r.object);
    objectPool_.Destroy(r.object);
    r.object = nullptr;
    shapesStale_ = true;
  }
  if (BodyRec* b = r.owner) {
    auto& list = r.trigger ? b->triggers : b->solids;
    list.erase(std::remove(list.begin(), list.end(), &r), list.end());
    if (!r.trigger) b->shapeDirty = true;
    b->triggerFramesSet = false;
  }
  // A compound may still hold the shape until the body is rebuilt.
  graveyard_.push_back(r.shape);
  r.shape = nullptr;
  r.owner = nullptr;
  r.child = -1;
  r.placed = false;
  // No need to wake the per-step check: whoever unplaces a collider without placing it again
  // either removes it or changes the set of bodies, and either makes the check look again.
  dirty_ = true;
}

void World::MoveStatic(ColliderRec& r) {
  r.movedAt = counters_.steps;
  r.object->setWorldTransform(ToBt(ShapePose(r)));
  if (r.params.kind == ColliderShape::Kind::Plane) KeepPlane(r);
  dynamics_->updateSingleAabb(r.object);
}

void World::RebuildBodies() {
  for (BodyRec* b : liveBodies_)
    if (b->shapeDirty || b->posesDirty) RebuildShape(*b);
  for (btCollisionShape* s : graveyard_)
    shapePool_.Destroy(s);
  graveyard_.clear();
}

void World::ComputeMassProperties(BodyRec& b) {
  // Each solid part weighs by its volume.
  float total = 0;
  Vec3 centroid;
  struct Part {
    float volume;
    Vec3 center;
    Vec3 unitLocal;  // inertia per kilogram about its own centre, in its own axes
    Quat rotation;
  };
  std::vector<Part> parts;
  parts.reserve(b.solids.size());
  for (ColliderRec* s : b.solids) {
    Pose sp = ShapePose(*s);
    Part p{0, sp.position, {}, sp.rotation};
    if (s->params.kind == ColliderShape::Kind::Box) {
      Vec3 d = Abs(Scale(s->scale, s->params.size));
      p.volume = d.x * d.y * d.z;
      p.unitLocal =
          Vec3{d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y} * (1.0f / 12);
    } else if (s->params.kind == ColliderShape::Kind::Sphere) {
      Vec3 a = Abs(s->scale);
      float r = s->params.size.x * std::max({a.x, a.y, a.z});
      p.volume = 4.0f / 3.0f * kPi * r * r * r;
      p.unitLocal = Vec3::one() * (0.4f * r * r);
    }
    total += p.volume;
    centroid += p.center * p.volume;
    parts.push_back(p);
  }
  if (b.rb->centerOfMassSet_)
    b.com = b.rb->centerOfMass_;
  else if (parts.size() == 1)
    b.com = parts[0].center;  // exactly, so a lone solid is found at the centre of mass
  else
    b.com = total > 0 ? centroid / total : Vec3{};
  if (total <= 0) {
    b.unitInertia = Vec3::one() * (1.0f / 6);
    return;
  }
  Vec3 inertia;
  for (const Part& p : parts) {
    float share = p.volume / total;
    inertia += InertiaDiagonal(p.unitLocal * share, p.rotation, p.center - b.com, share);
  }
  // A flat or empty body still needs some resistance to turning.
  constexpr float kLeast = 1e-4f;
  b.unitInertia = {std::max(inertia.x, kLeast), std::max(inertia.y, kLeast),
                   std::max(inertia.z, kLeast)};
}

void World::RebuildShape(BodyRec& b) {
  Pose pose = BodyPose(b);  // with the old centre of mass
  ComputeMassProperties(b);
  b.triggerFramesSet = false;  // they hang from the centre of mass
  // A lone solid at the centre of mass, unturned, is the body's shape as it stands: a compound
  // around it would cost Bullet a child walk and a transform per pair in every step.
  btCollisionShape* shape = nullptr;
  if (b.solids.size() == 1) {
    Pose sp = ShapePose(*b.solids[0]);
    if (sp.position == b.com && sp.rotation == Quat::identity()) shape = b.solids[0]->shape;
  }
  if (shape) {
    b.solids[0]->child = 0;
    graveyard_.push_back(std::exchange(b.compound, nullptr));
  } else if (b.shapeDirty || !b.compound) {
    auto* compound = shapePool_.Make<btCompoundShape>(false, static_cast<int>(b.solids.size()));
    for (size_t i = 0; i < b.solids.size(); ++i) {
      ColliderRec& s = *b.solids[i];
      Pose sp = ShapePose(s);
      sp.position -= b.com;
      compound->addChildShape(ToBt(sp), s.shape);
      s.child = static_cast<int>(i);
    }
    graveyard_.push_back(std::exchange(b.compound, compound));
    shape = compound;
  } else {
    for (size_t i = 0; i < b.solids.size(); ++i) {
      Pose sp = ShapePose(*b.solids[i]);
      sp.position -= b.com;
      b.compound->updateChildTransform(static_cast<int>(i), ToBt(sp), false);
    }
    b.compound->recalculateLocalAabb();
    shape = b.compound;
  }
  shapesStale_ = true;
  if (shape != b.body->getCollisionShape()) {
    b.body->setCollisionShape(shape);
    // Contact algorithms built for the old shape must go before it does.
    dynamics_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
        b.body->getBroadphaseHandle(), dynamics_->getDispatcher());
  }
  b.shapeDirty = b.posesDirty = false;
  UpdateMass(b);
  // Keep the body where it was while its centre of mass moved.
  Quat q = pose.rotation.normalized();
  btTransform t(ToBt(q), ToBt(pose.position + q * b.com));
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  dynamics_->updateSingleAabb(b.body);
}

void World::RefreshBody(BodyRec& b) {
  b.posesDirty = true;
  RebuildShape(b);
}

void World::UpdateMass(BodyRec& b) {
  if (b.rb->isKinematic()) {
    b.body->setMassProps(0, btVector3(0, 0, 0));
  } else {
    float m = b.rb->mass();
    b.body->setMassProps(m, ToBt(b.unitInertia * m));
  }
  b.body->updateInertiaTensor();
}

void World::SyncVehicles(float step) {
  const uint64_t moves = scene_->watchedMoves();
  const bool anyMoved = moves != wheelMovesSeen_;
  wheelMovesSeen_ = moves;
  for (auto& up : wheels_) {
    WheelRec& w = *up;
    if (!w.wheel) continue;
    if (SameBits(w.wheel->center, w.chainCenter) && w.chain.bodies == bodiesGeneration_ &&
        (!anyMoved || w.chain.Unchanged(bodiesGeneration_)))
      continue;
    Pose pose;
    Vec3 scale;
    BodyRec* owner = Locate(w.wheel->gameObject(), w.wheel->center, false, pose, scale, &w.chain);
    w.chainCenter = w.wheel->center;
    if (owner != w.owner) {
      w.owner = owner;
      vehiclesDirty_ = true;
    }
    w.mount = pose.position;
  }
  if (vehiclesDirty_) {
    vehiclesDirty_ = false;
    for (BodyRec* b : liveBodies_)
      if (b->vehicle) DestroyVehicle(*this, std::exchange(b->vehicle, nullptr));
    vehicles_.clear();
    for (BodyRec* b : liveBodies_) {
      std::vector<WheelRec*> mine;
      for (auto& w : wheels_)
        if (w->wheel && w->owner == b) mine.push_back(w.get());
      if (mine.empty()) continue;
      b->vehicle = CreateVehicle(*this, *b, mine);
      vehicles_.push_back(b->vehicle);
    }
  }
  for (VehicleRec* v : vehicles_)
    PushWheels(*v, step);
}

void World::PrepareBodies(float step) {
  // One pass over the bodies for what the step needs of each: its drag in Bullet's terms, and
  // its speeds as the step begins.
  for (BodyRec* b : liveBodies_) {
    const Rigidbody& rb = *b->rb;
    if (rb.drag != b->dragSet || rb.angularDrag != b->angularDragSet || step != b->dampingStep) {
      b->dragSet = rb.drag;
      b->angularDragSet = rb.angularDrag;
      b->dampingStep = step;
      // Bullet scales velocity by (1 - d)^dt per step; we want (1 - drag * dt).
      auto convert = [step](float drag) {
        float keep = std::max(0.0f, 1.0f - std::max(0.0f, drag) * step);
        return 1.0f - std::pow(keep, 1.0f / step);
      };
      b->body->setDamping(convert(rb.drag), convert(rb.angularDrag));
    }
    // Nothing changes a sleeping body's speeds without waking it: once saved asleep, they stand.
    const bool asleep = !b->body->isActive();
    if (asleep && b->asleep) continue;
    b->asleep = asleep;
    b->preVelocity = FromBt(b->body->getLinearVelocity());
    b->preAngularVelocity = FromBt(b->body->getAngularVelocity());
    b->preCenter = FromBt(b->body->getCenterOfMassPosition());
  }
}

void World::PlaceBodyTriggers() {
  for (BodyRec* b : liveBodies_)
    if (!b->triggers.empty()) PlaceTriggersOf(*b);
}

// What the overlap test and the resting pairs read of a collider, in its record's first line.
static_assert(offsetof(ColliderRec, params) + sizeof(ColliderShape::Kind) <= 64);

void World::PlaceTriggersOf(BodyRec& b) {
  static_assert(sizeof(BodyRec::TriggerFrame::frame) == sizeof(btTransform) &&
                alignof(BodyRec::TriggerFrame) >= alignof(btTransform));
  if (!b.triggerFramesSet) {
    b.triggerFrames.resize(b.triggers.size());
    for (size_t i = 0; i < b.triggers.size(); ++i) {
      const ColliderRec& t = *b.triggers[i];
      Pose p = ShapePose(t);
      p.position -= b.com;
      // Bullet makes its matrix from any quaternion's direction: no need to normalise first.
      new (b.triggerFrames[i].frame) btTransform(ToBt(p.rotation), ToBt(p.position));
      b.triggerFrames[i].object = t.object;
    }
    b.triggerFramesSet = true;
  }
  // From the centre of mass, where Bullet keeps the body.
  const btTransform& body = b.body->getWorldTransform();
  for (const BodyRec::TriggerFrame& f : b.triggerFrames)
    f.object->setWorldTransform(body *
                                *std::launder(reinterpret_cast<const btTransform*>(f.frame)));
}

void World::RefreshForQueries(const BodyRec* ignore) {
  if (dirty_) Sync();
  if (!queriesStale_) return;
  bool behind = false;
  for (BodyRec* b : liveBodies_) {
    if (b->queriedAfter == counters_.steps) continue;
    if (b == ignore) {
      behind = true;
      continue;
    }
    b->queriedAfter = counters_.steps;
    // Asleep as the step began and still asleep: Bullet did not move it, and the step's own
    // bounding boxes are where it stands. A pile of resting props costs the rays nothing.
    if (b->asleep && !b->body->isActive()) continue;
    PlaceTriggersOf(*b);
    dynamics_->updateSingleAabb(b->body);
    for (ColliderRec* t : b->triggers)
      dynamics_->updateSingleAabb(t->object);
  }
  queriesStale_ = behind;
}

// ---------------------------------------------------------------------------------------------
// The step.

void World::CountShapes() {
  shapesStale_ = false;
  const btCollisionObjectArray& all = dynamics_->getCollisionObjectArray();
  objects_ = static_cast<uint64_t>(all.size());
  shapes_ = objects_;
  for (int i = 0; i < all.size(); ++i)
    if (const btCollisionShape* s = all[i]->getCollisionShape(); s && s->isCompound())
      shapes_ += static_cast<uint64_t>(static_cast<const btCompoundShape*>(s)->getNumChildShapes());
}

void World::FixedStep(float dt) {
  if (!(dt > 0)) return;
  const float h = dt / static_cast<float>(substeps_);
  lastStep_ = h;
  stepsAtSync_ = counters_.steps;
  Sync();
  SyncVehicles(h);
  if (shapesStale_) CountShapes();
  PrepareBodies(h);
  observations_.clear();
  samples_.clear();

  // Bullet clears forces after each call; forces added for this fixed step act on every part.
  std::vector<std::pair<btVector3, btVector3>> forces;
  if (substeps_ > 1)
    for (BodyRec* b : liveBodies_)
      forces.emplace_back(b->body->getTotalForce(), b->body->getTotalTorque());
  for (int s = 0; s < substeps_; ++s) {
    if (s > 0)
      for (size_t i = 0; i < liveBodies_.size(); ++i) {
        liveBodies_[i]->body->applyCentralForce(forces[i].first);
        liveBodies_[i]->body->applyTorque(forces[i].second);
      }
    PlaceBodyTriggers();
    // Vehicles act before the step rather than as a Bullet action after it: an action's impulse
    // lands after integration, so a truck at rest would read g·dt of upward velocity.
    for (VehicleRec* v : vehicles_)
      UpdateVehicle(*this, *v, h);
    substep_ = s;
    contactPairsCounted_ = 0;
    // One step of exactly h: the default call hides a fixed 1/60 s step.
    dynamics_->stepSimulation(h, 1, h);
    contactPairs_ = contactPairsCounted_;
    ++counters_.steps;
    counters_.objects += objects_;
    counters_.shapes += shapes_;
    CollectContacts(s);
  }
  queriesStale_ = true;
  WriteBack();
  BuildEvents();
  Dispatch();
}

void World::WriteBack() {
  for (BodyRec* b : liveBodies_) {
    if (!b->body->isActive() && !b->rb->isKinematic()) continue;  // asleep: nothing moved
    Pose pose = BodyPose(*b);
    Transform& t = b->object->transform;
    t.SetPosition(pose.position);
    t.SetRotation(pose.rotation);
    b->writtenPosition = t.localPosition;
    b->writtenRotation = t.localRotation;
  }
}

// ---------------------------------------------------------------------------------------------
// Rays.

bool World::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                    const RayFilter& filter) {
  Vec3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  const BodyRec* ignore = filter.ignore ? filter.ignore->rec_ : nullptr;
  RefreshForQueries(ignore);
  float length = std::min(maxDistance, kLongestRay);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  RayCallback cb(from, to);
  cb.m_collisionFilterGroup = kGroupAll;
  cb.m_collisionFilterMask = filter.hitTriggers ? kGroupAll : kGroupSolids;
  if (ignore) cb.ignoreId = static_cast<int>(ignore->id);
  dynamics_->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  ColliderRec* rec = RecOf(cb.m_collisionObject, cb.part);
  if (!rec || !rec->collider) return false;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
  hit.distance = cb.m_closestHitFraction * length;
  hit.collider = rec->collider;
  return true;
}

void World::RaycastParallel(const Vec3* origins, int count, Vec3 direction, float maxDistance,
                            float* distances, const RayFilter& filter) {
  constexpr float kNone = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count; ++i)
    distances[i] = kNone;
  Vec3 dir = direction.normalized();
  if (count <= 0 || dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return;
  const BodyRec* ignore = filter.ignore ? filter.ignore->rec_ : nullptr;
  RefreshForQueries(ignore);
  const float length = std::min(maxDistance, kLongestRay);
  btVector3 lo = ToBt(origins[0]), hi = lo;
  const Vec3 reach = dir * length;
  for (int i = 0; i < count; ++i) {
    const btVector3 from = ToBt(origins[i]), to = ToBt(origins[i] + reach);
    lo.setMin(from);
    hi.setMax(from);
    lo.setMin(to);
    hi.setMax(to);
  }
  // Every object whose bounding box meets the box round all the rays, as each ray's own walk
  // through the broadphase would offer it; then each ray meets those alone.
  struct Candidates final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* found = nullptr;
    int mask = 0;
    int ignoreId = 0;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if ((proxy->m_collisionFilterGroup & mask) && (proxy->m_collisionFilterMask & kGroupAll) &&
          !(ignoreId && o->getUserIndex() == ignoreId))
        found->push_back(o);
      return true;
    }
  } candidates;
  rayCandidates_.clear();
  candidates.found = &rayCandidates_;
  candidates.mask = filter.hitTriggers ? kGroupAll : kGroupSolids;
  candidates.ignoreId = ignore ? static_cast<int>(ignore->id) : 0;
  dynamics_->getBroadphase()->aabbTest(lo, hi, candidates);
  if (rayCandidates_.empty()) return;
  for (int i = 0; i < count; ++i) {
    btVector3 from = ToBt(origins[i]), to = ToBt(origins[i] + reach);
    btVector3 rayLo = from, rayHi = from;
    rayLo.setMin(to);
    rayHi.setMax(to);
    // The nearest hit, and as with Raycast none when that names a collider no longer there.
    float best = 1;
    ColliderRec* nearest = nullptr;
    bool any = false;
    for (const btCollisionObject* o : rayCandidates_) {
      if (RayPassesBy(*o, rayLo, rayHi, from, to)) continue;
      // Unturned: the identity matrix as such, rather than made from the identity quaternion.
      const btTransform fromPose(btMatrix3x3::getIdentity(), from),
          toPose(btMatrix3x3::getIdentity(), to);
      RayCallback one(from, to);
      one.m_closestHitFraction = best;
      btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(o),
                                      o->getCollisionShape(), o->getWorldTransform(), one);
      if (!one.hasHit() || one.m_closestHitFraction >= best) continue;
      best = one.m_closestHitFraction;
      nearest = RecOf(o, one.part);
      any = true;
    }
    if (any && nearest && nearest->collider) distances[i] = best * length;
  }
}

}  // namespace physics_detail

// ---------------------------------------------------------------------------------------------
// The public face.

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<physics_detail::World>(scene)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  if (auto* w = scene.system<PhysicsWorld>()) return *w;
  return scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity();
}
void PhysicsWorld::SetGravity(Vec3 g) {
  impl_->SetGravity(g);
}
int PhysicsWorld::substeps() const {
  return impl_->substeps();
}
void PhysicsWorld::SetSubsteps(int n) {
  impl_->SetSubsteps(n);
}
uint64_t PhysicsWorld::stepCount() const {
  return impl_->stepCount();
}
PhysicsCounters PhysicsWorld::counters() const {
  return impl_->counters();
}
int PhysicsWorld::contactPairBudget() const {
  return impl_->contactPairBudget();
}
void PhysicsWorld::SetContactPairBudget(int pairs) {
  impl_->SetContactPairBudget(pairs);
}
void PhysicsWorld::FixedStep(float dt) {
  impl_->FixedStep(dt);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers) {
  return impl_->Raycast(origin, direction, maxDistance, hit, RayFilter{hitTriggers, nullptr});
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           const RayFilter& filter) {
  return impl_->Raycast(origin, direction, maxDistance, hit, filter);
}

void PhysicsWorld::RaycastParallel(const Vec3* origins, int count, Vec3 direction,
                                   float maxDistance, float* distances, const RayFilter& filter) {
  impl_->RaycastParallel(origins, count, direction, maxDistance, distances, filter);
}

void RaycastParallel(Scene& scene, const Vec3* origins, int count, Vec3 direction,
                     float maxDistance, float* distances, const RayFilter& filter) {
  if (auto* world = scene.system<PhysicsWorld>()) {
    world->RaycastParallel(origins, count, direction, maxDistance, distances, filter);
    return;
  }
  for (int i = 0; i < count; ++i)
    distances[i] = std::numeric_limits<float>::infinity();
}

bool Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             bool hitTriggers) {
  return Raycast(scene, origin, direction, maxDistance, hit, RayFilter{hitTriggers, nullptr});
}

bool Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             const RayFilter& filter) {
  auto* world = scene.system<PhysicsWorld>();
  return world && world->Raycast(origin, direction, maxDistance, hit, filter);
}

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace hy
