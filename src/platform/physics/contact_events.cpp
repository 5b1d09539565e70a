// Trigger and collision events: which collider pairs touch after a step, what changed since the
// step before, and handing that out to components.

// Bullet first: physics_internal.h offers its conversions only when Bullet is already in.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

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

void World::CollectContacts(int substep) {
  btDispatcher* d = dynamics_->getDispatcher();
  const int n = d->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      float dist = p.getDistance();
      if (dist > kKeepTouching) continue;
      ColliderRec* r0 = RecOf(m->getBody0(), p.m_index0);
      ColliderRec* r1 = RecOf(m->getBody1(), p.m_index1);
      if (!r0 || !r1 || r0 == r1 || !r0->collider || !r1->collider) continue;
      bool swap = r1->id < r0->id;
      Observation o;
      o.a = swap ? r1 : r0;
      o.b = swap ? r0 : r1;
      o.key = PairKey(o.a, o.b);
      o.seq = static_cast<uint32_t>(observations_.size());
      o.substep = substep;
      o.distance = dist;
      o.impulse = p.getAppliedImpulse();
      Vec3 onA = FromBt(p.getPositionWorldOnA()), onB = FromBt(p.getPositionWorldOnB());
      Vec3 normal = FromBt(p.m_normalWorldOnB);  // from body 1 towards body 0
      o.pointOnA = swap ? onB : onA;
      o.pointOnB = swap ? onA : onB;
      o.normalToA = swap ? -normal : normal;
      observations_.push_back(o);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Events.

void World::BuildEvents() {
  std::sort(observations_.begin(), observations_.end(),
            [](const Observation& x, const Observation& y) {
              return x.key != y.key ? x.key < y.key : x.seq < y.seq;
            });
  events_.clear();
  nextPairs_.clear();
  std::vector<Event>& stays = laterEvents_;
  stays.clear();

  size_t prev = 0;
  auto prevAt = [&](uint64_t key, bool trigger) -> const PairState* {
    // pairs_ is sorted by key; the walk only moves forward.
    while (prev < pairs_.size() && pairs_[prev].key < key)
      ++prev;
    for (size_t k = prev; k < pairs_.size() && pairs_[k].key == key; ++k)
      if (pairs_[k].trigger == trigger && !pairs_[k].dead) return &pairs_[k];
    return nullptr;
  };

  for (size_t i = 0; i < observations_.size();) {
    size_t j = i;
    float nearest = observations_[i].distance;
    while (j < observations_.size() && observations_[j].key == observations_[i].key) {
      nearest = std::min(nearest, observations_[j].distance);
      ++j;
    }
    ColliderRec* a = observations_[i].a;
    ColliderRec* b = observations_[i].b;
    bool trigger = a->trigger || b->trigger;
    // Trigger events need a body on one side; collisions need a body that moves on its own.
    bool valid = trigger ? (a->owner || b->owner) : (IsDynamic(a->owner) || IsDynamic(b->owner));
    const PairState* before = valid ? prevAt(observations_[i].key, trigger) : nullptr;
    bool touching = nearest <= 0 || (!trigger && before && nearest <= kKeepTouching);
    if (valid && touching) {
      size_t index = nextPairs_.size();
      nextPairs_.push_back({observations_[i].key, trigger, a, b, before != nullptr, false});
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
      if (!before) events_.push_back(e);
      if (trigger) {
        e.kind = kStay;
        stays.push_back(e);
      }
    }
    i = j;
  }

  // Pairs touching before but not now leave.
  size_t k = 0;
  for (const PairState& p : pairs_) {
    if (p.dead) continue;
    while (k < nextPairs_.size() && nextPairs_[k].key < p.key)
      ++k;
    bool still = false;
    for (size_t m = k; m < nextPairs_.size() && nextPairs_[m].key == p.key; ++m)
      still = still || nextPairs_[m].trigger == p.trigger;
    if (still || !p.trigger) continue;
    stays.push_back(
        {kExit, p.a, p.b, p.a->collider, p.b->collider, p.a->owner, p.b->owner, 0, 0, 0});
  }
  events_.insert(events_.end(), stays.begin(), stays.end());
  pairs_.swap(nextPairs_);
}

bool World::Delivering() const {
  // Only the running scene hears about its physics: while a scene is being torn down the
  // game no longer points at it, and exits of colliders going with it are not news to anyone.
  return scene_->game().activeScene() == scene_;
}

void World::Dispatch() {
  if (events_.empty() || !Delivering()) return;
  dispatching_ = true;
  for (size_t i = 0; i < events_.size(); ++i) {
    const Event& e = events_[i];
    if (e.kind == kEnter || e.kind == kStay) {
      PairState& p = pairs_[e.pair];
      if (p.dead) continue;
      p.announced = true;
    }
    if (e.kind == kExit) {
      // Either side may have left already; the other still hears it.
      Deliver(kExit, e.a, e.ca, e.oa, e.cb, &e);
      Deliver(kExit, e.b, e.cb, e.ob, e.ca, &e);
    } else {
      if (e.a->collider != e.ca || e.b->collider != e.cb) continue;
      Deliver(e.kind, e.a, e.ca, e.oa, e.cb, &e);
      if (e.b->collider == e.cb && (e.kind == kCollisionEnter || !pairs_[e.pair].dead))
        Deliver(e.kind, e.b, e.cb, e.ob, e.ca, &e);
    }
    FlushExits();
  }
  dispatching_ = false;
  FlushExits();
  events_.clear();
}

namespace {

Vec3 PointVelocity(const BodyRec* b, Vec3 p) {
  if (!b) return {};
  return b->preVelocity + Cross(b->preAngularVelocity, p - b->preCenter);
}

void Call(GameObject& target, int kind, Collider& other, const Collision* collision) {
  const auto& components = target.components();
  for (size_t i = 0; i < components.size() && target.activeInHierarchy(); ++i) {
    Component* c = components[i].get();
    if (!c->alive()) continue;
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
  }
}

}  // namespace

void World::Deliver(int kind, ColliderRec* self, Collider* selfCollider, BodyRec* selfOwner,
                    Collider* other, const Event* event) {
  // A side that has left the world hears nothing more.
  if (!selfCollider || self->collider != selfCollider || !other) return;
  Collision collision;
  if (kind == kCollisionEnter) {
    bool isA = self == event->a;
    BodyRec* otherOwner = isA ? event->ob : event->oa;
    collision.collider = other;
    collision.rigidbody = otherOwner ? otherOwner->rb : nullptr;
    collision.thisCollider = selfCollider;
    int first = observations_[event->first].substep;
    for (size_t i = event->first; i < event->last; ++i) {
      const Observation& o = observations_[i];
      Vec3 toSelf = isA ? o.normalToA : -o.normalToA;
      collision.impulse += toSelf * o.impulse;
      if (o.substep != first) continue;
      ContactPoint cp{isA ? o.pointOnB : o.pointOnA, toSelf, o.distance};
      collision.contacts.push_back(cp);
    }
    Vec3 at = collision.contacts.empty() ? Vec3{} : collision.contacts.front().point;
    collision.relativeVelocity = PointVelocity(otherOwner, at) - PointVelocity(selfOwner, at);
  }
  GameObject& own = selfCollider->gameObject();
  if (own.activeInHierarchy()) Call(own, kind, *other, &collision);
  if (selfOwner && selfOwner->rb && selfOwner->object != &own &&
      selfOwner->object->activeInHierarchy() && self->collider == selfCollider)
    Call(*selfOwner->object, kind, *other, &collision);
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
    Deliver(kExit, e.receiver, e.receiverCollider, e.receiverOwner, e.leaving, nullptr);
  }
  exits_.clear();
  flushing_ = false;
}

}  // namespace hy::physics_detail
