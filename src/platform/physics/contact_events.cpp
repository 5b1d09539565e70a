// Trigger and collision events: which collider pairs touch after a step, what changed since the
// step before, and handing that out to components.

// Bullet first: physics_internal.h offers its conversions only when Bullet is already in.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <new>

#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/rigidbody.h"

namespace hy::physics_detail {

namespace {

// A contact that has begun stays begun while the manifold keeps a point this close, so a body
// resting on the ground (hovering around zero distance) does not begin again and again.
constexpr float kKeepTouching = 0.01f;
enum EventKind : int { kEnter, kStay, kExit, kCollisionEnter };

bool IsDynamic(const BodyRec* b) {
  return b && b->rb && !b->rb->isKinematic();
}

uint64_t PairKey(const ColliderRec* a, const ColliderRec* b) {
  return (static_cast<uint64_t>(a->id) << 32) | b->id;
}

}  // namespace

World::Observation World::NewObservation(ColliderRec* r0, ColliderRec* r1, int substep) const {
  const bool swap = r1->id < r0->id;
  Observation o;
  o.a = swap ? r1 : r0;
  o.b = swap ? r0 : r1;
  o.key = PairKey(o.a, o.b);
  o.seq = static_cast<uint32_t>(observations_.size());
  o.substep = substep;
  o.nearest = 0;
  o.firstSample = o.lastSample = static_cast<uint32_t>(samples_.size());
  return o;
}

void World::TouchTrigger(const btCollisionObject& o0, const btCollisionObject& o1) {
  // A body's object holds its solids (as a compound, or its one solid itself); a trigger is
  // always an object of its own. So one side is a single collider, the other a single collider
  // or a body's parts.
  const btCollisionObject* single = &o0;
  const btCollisionObject* other = &o1;
  if (single->getUserIndex2() == kKindBody) std::swap(single, other);
  if (single->getUserIndex2() != kKindCollider) return;
  auto* s = static_cast<ColliderRec*>(single->getUserPointer());
  if (!s->collider) return;
  const btTransform& pose = single->getWorldTransform();
  if (other->getUserIndex2() == kKindCollider) {
    auto* r = static_cast<ColliderRec*>(other->getUserPointer());
    if (r->collider && ShapesOverlap(*s, pose, *r, other->getWorldTransform()))
      NoteTriggerTouch(s, r);
    return;
  }
  if (other->getUserIndex2() != kKindBody) return;
  auto* body = static_cast<BodyRec*>(other->getUserPointer());
  if (!body->compound) {
    // A body of one solid has that solid for its shape.
    if (body->solids.size() != 1) return;
    ColliderRec* r = body->solids[0];
    if (r->collider && ShapesOverlap(*s, pose, *r, other->getWorldTransform()))
      NoteTriggerTouch(s, r);
    return;
  }
  // Part by part: the separating-axis test gives up on a far part about as soon as a bounding
  // box test would, so there is no box test first.
  const btCompoundShape* compound = body->compound;
  const int parts = std::min(compound->getNumChildShapes(), static_cast<int>(body->solids.size()));
  PlaceParts(*body, *other, *compound, parts);
  for (int i = 0; i < parts; ++i) {
    ColliderRec* r = body->solids[static_cast<size_t>(i)];
    if (!r->collider) continue;
    const btTransform& partPose = *std::launder(
        reinterpret_cast<const btTransform*>(body->partPoses[static_cast<size_t>(i)].bytes));
    if (ShapesOverlap(*s, pose, *r, partPose)) NoteTriggerTouch(s, r);
  }
}

void World::PlaceParts(BodyRec& body, const btCollisionObject& object,
                       const btCompoundShape& compound, int parts) {
  static_assert(sizeof(BodyRec::PartPose) == sizeof(btTransform) &&
                alignof(BodyRec::PartPose) >= alignof(btTransform));
  // Bullet moves nothing between the pair callbacks of one step: the first pair of the step with
  // a trigger makes the parts' poses, the others read them. The step count moves on after every
  // Bullet step, so a pose made in one step is never read in the next.
  if (body.partPosesStep != counters_.steps ||
      body.partPoses.size() != static_cast<size_t>(parts)) {
    body.partPosesStep = counters_.steps;
    body.partPoses.resize(static_cast<size_t>(parts));
    for (int i = 0; i < parts; ++i)
      new (body.partPoses[static_cast<size_t>(i)].bytes)
          btTransform(object.getWorldTransform() * compound.getChildTransform(i));
  }
}

void World::NoteTriggerTouch(ColliderRec* a, ColliderRec* b) {
  // Overlapping trigger pairs touch: their nearest distance is 0. They go in as the pair callback
  // finds them, ahead of the step's solid contacts (collected after the step), which is where
  // they would have gone had they waited for those.
  ++counters_.overlaps;
  observations_.push_back(NewObservation(a, b, substep_));
}

void World::CollectContacts(int substep) {
  btDispatcher* d = dynamics_->getDispatcher();
  const int n = d->getNumManifolds();
  counters_.manifolds += static_cast<uint64_t>(n);
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    counters_.contacts += static_cast<uint64_t>(points);
    if (points == 0) continue;
    // Two sleepers, whose contact Bullet did not look at, or a sleeper resting on a static that
    // stood still (most props of a lot, on the ground): the pair stays as it was, which
    // BuildEvents carries over.
    if (RestingBefore(*m->getBody0()) && RestingBefore(*m->getBody1())) continue;
    // A manifold of a body's compound holds one part against one other: its points name the
    // same parts, so the colliders are looked up once. Should they differ, each run of points
    // naming the same parts is a pair of its own.
    for (int from = 0; from < points;) {
      const btManifoldPoint& first = m->getContactPoint(from);
      int to = from + 1;
      while (to < points && m->getContactPoint(to).m_index0 == first.m_index0 &&
             m->getContactPoint(to).m_index1 == first.m_index1)
        ++to;
      ColliderRec* r0 = RecOf(m->getBody0(), first.m_index0);
      ColliderRec* r1 = RecOf(m->getBody1(), first.m_index1);
      if (r0 && r1 && r0 != r1 && r0->collider && r1->collider)
        Observe(r0, r1, *m, from, to, substep);
      from = to;
    }
  }
}

bool World::RestingBefore(const btCollisionObject& o) const {
  if (o.getUserIndex2() == kKindBody)
    return static_cast<const BodyRec*>(o.getUserPointer())->asleep;
  return o.getUserIndex2() == kKindCollider &&
         RestingBefore(*static_cast<const ColliderRec*>(o.getUserPointer()));
}

bool World::RestingBefore(const ColliderRec& r) const {
  if (r.owner) return r.owner->asleep;
  return r.placed && !r.trigger && r.movedAt < stepsAtSync_;
}

bool World::WasTouching(uint64_t key) const {
  auto at = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const PairState& p, uint64_t k) { return p.key < k; });
  for (; at != pairs_.end() && at->key == key; ++at)
    if (!at->trigger && !at->dead) return true;
  return false;
}

void World::Observe(ColliderRec* r0, ColliderRec* r1, const btPersistentManifold& m, int from,
                    int to, int substep) {
  const bool swap = r1->id < r0->id;
  Observation o = NewObservation(r0, r1, substep);
  o.nearest = kKeepTouching;
  // Only solid pairs have manifolds (trigger pairs get an overlap test instead). A collision
  // that begins hands out its points, so they are kept with the observation; a pair that was
  // already touching begins nothing, and most of them are things resting on the ground.
  const bool keepPoints = !WasTouching(o.key);
  bool close = false;
  for (int j = from; j < to; ++j) {
    const btManifoldPoint& p = m.getContactPoint(j);
    float dist = p.getDistance();
    if (dist > kKeepTouching) continue;
    close = true;
    o.nearest = std::min(o.nearest, dist);
    if (!keepPoints) continue;
    Vec3 onA = FromBt(p.getPositionWorldOnA()), onB = FromBt(p.getPositionWorldOnB());
    Vec3 normal = FromBt(p.m_normalWorldOnB);  // from body 1 towards body 0
    samples_.push_back(
        {dist, p.getAppliedImpulse(), swap ? onB : onA, swap ? onA : onB, swap ? -normal : normal});
  }
  if (!close) return;
  o.lastSample = static_cast<uint32_t>(samples_.size());
  observations_.push_back(o);
}

// ---------------------------------------------------------------------------------------------
// Events.

void World::SortObservations() {
  // By key, then by sequence: the order the events go out in.
  SortReusingOrder(observations_, observationOrder_, sortedObservations_,
                   [](const Observation& x, const Observation& y) {
                     return x.key != y.key ? x.key < y.key : x.seq < y.seq;
                   });
}

void World::BuildEvents() {
  SortObservations();
  // One walk over this step's pairs and last step's, both in key order, makes the next list of
  // pairs in key order and the events in the order they are handed out: enters, then stays,
  // then exits, each by key. The lists only grow, so the walk writes into them by index.
  const size_t groups = observations_.size();
  const size_t before = pairs_.size();
  nextPairs_.resize(before + groups);
  events_.resize(groups);
  staysOut_.resize(groups);
  exitsOut_.resize(before);
  PairState* next = nextPairs_.data();
  Event* enters = events_.data();
  Event* stays = staysOut_.data();
  Event* exits = exitsOut_.data();
  size_t nNext = 0, nEnters = 0, nStays = 0, nExits = 0;
  const Observation* obs = observations_.data();
  PairState* old = pairs_.data();
  size_t k = 0;  // in pairs_: every pair before it has been settled

  // A pair of last step's that nothing matched this step: trigger pairs leave, solids that
  // rested through the step stay as they were, other solids part.
  auto settle = [&](const PairState& p) {
    if (p.dead || p.matched) return;
    if (!p.trigger) {
      if (RestingBefore(*p.a) && RestingBefore(*p.b)) {
        next[nNext] = p;
        next[nNext].matched = false;
        ++nNext;
      }
      return;
    }
    exits[nExits++] = {kExit, p.a, p.b, p.a->collider, p.b->collider, p.a->owner, p.b->owner,
                       0,     0,   0};
  };

  for (size_t i = 0; i < groups;) {
    const uint64_t key = obs[i].key;
    size_t j = i + 1;
    float nearest = obs[i].nearest;
    for (; j < groups && obs[j].key == key; ++j)
      nearest = std::min(nearest, obs[j].nearest);
    // Last step's pairs of lower keys are settled first, so the next list stays in key order.
    for (; k < before && old[k].key < key; ++k)
      settle(old[k]);
    ColliderRec* a = obs[i].a;
    ColliderRec* b = obs[i].b;
    const bool trigger = a->trigger || b->trigger;
    // Trigger events need a body on one side; collisions need a body that moves on its own.
    const bool valid =
        trigger ? (a->owner || b->owner) : (IsDynamic(a->owner) || IsDynamic(b->owner));
    PairState* was = nullptr;
    if (valid)
      for (size_t m = k; m < before && old[m].key == key; ++m)
        if (old[m].trigger == trigger && !old[m].dead) {
          was = &old[m];
          break;
        }
    const bool touching = nearest <= 0 || (!trigger && was && nearest <= kKeepTouching);
    if (valid && touching) {
      if (was) was->matched = true;
      const size_t index = nNext;
      next[nNext++] = {key, trigger, a, b, was != nullptr, false, false};
      Event e{trigger ? kEnter : kCollisionEnter,
              a,
              b,
              a->collider,
              b->collider,
              a->owner,
              b->owner,
              index,
              i,
              j};
      if (!was) enters[nEnters++] = e;
      if (trigger) {
        e.kind = kStay;
        stays[nStays++] = e;
      }
    }
    i = j;
  }
  for (; k < before; ++k)
    settle(old[k]);

  nextPairs_.resize(nNext);
  // Handed out in this order, each list as it stands.
  events_.resize(nEnters);
  staysOut_.resize(nStays);
  exitsOut_.resize(nExits);
  pairs_.swap(nextPairs_);
}

bool World::Delivering() const {
  // Only the running scene hears about its physics: while a scene is being torn down the
  // game no longer points at it, and exits of colliders going with it are not news to anyone.
  return scene_->game().activeScene() == scene_;
}

namespace {

Vec3 PointVelocity(const BodyRec* b, Vec3 p) {
  if (!b) return {};
  return b->preVelocity + Cross(b->preAngularVelocity, p - b->preCenter);
}

void CallAll(GameObject& target, int kind, Collider& other, const Collision* collision) {
  const auto& components = target.components();
  bool active = target.activeInHierarchy();
  bool listened = false;
  for (size_t i = 0; i < components.size() && active; ++i) {
    Component* c = components[i].get();
    if (kind == kStay && c->ignoresTriggerStay()) continue;
    if (!c->alive()) continue;
    listened = true;
    switch (kind) {
      case kEnter:
        c->OnTriggerEnter(other);
        break;
      case kStay:
        c->OnTriggerStay(other);
        break;
      case kExit:
        c->OnTriggerExit(other);
        break;
      default:
        c->OnCollisionEnter(*collision);
        break;
    }
    // The hook may have hidden the object: then the rest hear nothing.
    active = target.activeInHierarchy();
  }
  // Every component asked before has said it leaves stays alone: none need asking again.
  if (kind == kStay && active && !listened) target.NoteStaysUnheard();
}

// Most stays go to objects none of whose components listen: that is known before the call.
inline void Call(GameObject& target, int kind, Collider& other, const Collision* collision) {
  if (kind == kStay && target.staysUnheard()) return;
  CallAll(target, kind, other, collision);
}

// An event, to one side: its collider's object, then the body's object if that is another.
inline void HandOut(int kind, ColliderRec* self, Collider* selfCollider, BodyRec* selfOwner,
                    Collider* other, const Collision* collision) {
  // Call hands nothing to an inactive object.
  GameObject& own = selfCollider->gameObject();
  Call(own, kind, *other, collision);
  if (selfOwner && selfOwner->rb && selfOwner->object != &own && self->collider == selfCollider)
    Call(*selfOwner->object, kind, *other, collision);
}

// A side that has left the world hears nothing more.
inline bool StillThere(const ColliderRec* self, const Collider* selfCollider,
                       const Collider* other) {
  return selfCollider && self->collider == selfCollider && other;
}

// A trigger event (enter, stay, exit), to one side.
inline void HandTrigger(int kind, ColliderRec* self, Collider* selfCollider, BodyRec* selfOwner,
                        Collider* other) {
  if (StillThere(self, selfCollider, other))
    HandOut(kind, self, selfCollider, selfOwner, other, nullptr);
}

}  // namespace

void World::Dispatch() {
  if ((events_.empty() && staysOut_.empty() && exitsOut_.empty()) || !Delivering()) return;
  dispatching_ = true;
  // The enters, then the stays, then the exits.
  for (const StepList<Event>* list : {&events_, &staysOut_, &exitsOut_})
    DispatchList(*list);
  dispatching_ = false;
  FlushExits();
  events_.clear();
  staysOut_.clear();
  exitsOut_.clear();
}

void World::DispatchList(const StepList<Event>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Event& e = list[i];
    if (e.kind == kEnter || e.kind == kStay) {
      PairState& p = pairs_[e.pair];
      if (p.dead) continue;
      p.announced = true;
    }
    if (e.kind == kExit) {
      // Either side may have left already; the other still hears it.
      HandTrigger(kExit, e.a, e.ca, e.oa, e.cb);
      HandTrigger(kExit, e.b, e.cb, e.ob, e.ca);
    } else if (e.kind == kCollisionEnter) {
      if (e.a->collider != e.ca || e.b->collider != e.cb) continue;
      DeliverCollision(e.a, e.ca, e.oa, e.cb, e);
      if (e.b->collider == e.cb) DeliverCollision(e.b, e.cb, e.ob, e.ca, e);
    } else {
      if (e.a->collider != e.ca || e.b->collider != e.cb) continue;
      HandTrigger(e.kind, e.a, e.ca, e.oa, e.cb);
      if (e.b->collider == e.cb && !pairs_[e.pair].dead) HandTrigger(e.kind, e.b, e.cb, e.ob, e.ca);
    }
    FlushExits();
  }
}

void World::DeliverCollision(ColliderRec* self, Collider* selfCollider, BodyRec* selfOwner,
                             Collider* other, const Event& event) {
  if (!StillThere(self, selfCollider, other)) return;
  Collision collision;
  bool isA = self == event.a;
  BodyRec* otherOwner = isA ? event.ob : event.oa;
  collision.collider = other;
  collision.rigidbody = otherOwner ? otherOwner->rb : nullptr;
  collision.thisCollider = selfCollider;
  int first = observations_[event.first].substep;
  for (size_t i = event.first; i < event.last; ++i) {
    const Observation& o = observations_[i];
    for (uint32_t k = o.firstSample; k < o.lastSample; ++k) {
      const Sample& p = samples_[k];
      Vec3 toSelf = isA ? p.normalToA : -p.normalToA;
      collision.impulse += toSelf * p.impulse;
      if (o.substep != first) continue;
      collision.contacts.push_back({isA ? p.pointOnB : p.pointOnA, toSelf, p.distance});
    }
  }
  Vec3 at = collision.contacts.empty() ? Vec3{} : collision.contacts.front().point;
  collision.relativeVelocity = PointVelocity(otherOwner, at) - PointVelocity(selfOwner, at);
  HandOut(kCollisionEnter, self, selfCollider, selfOwner, other, &collision);
}

void World::QueueExitsOf(ColliderRec* rec, Collider* leaving) {
  for (PairState& p : pairs_) {
    if (p.dead || (p.a != rec && p.b != rec)) continue;
    p.dead = true;
    if (!p.trigger || !p.announced) continue;
    ColliderRec* other = p.a == rec ? p.b : p.a;
    exits_.push_back({other, other->collider, other->owner, leaving});
  }
}

void World::FlushExits() {
  // An exit callback may make more colliders leave: theirs queue behind and this loop, not a
  // nested one, hands them out.
  if (exits_.empty() || flushing_) return;
  if (!Delivering()) {
    exits_.clear();
    return;
  }
  flushing_ = true;
  for (size_t i = 0; i < exits_.size(); ++i) {
    PendingExit e = exits_[i];
    HandTrigger(kExit, e.receiver, e.receiverCollider, e.receiverOwner, e.leaving);
  }
  exits_.clear();
  flushing_ = false;
}

}  // namespace hy::physics_detail
