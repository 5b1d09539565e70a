#include "platform/physics/collider.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace hy {

namespace {
// The nearest enabled body in the parent chain, as the world resolves it.
Rigidbody* BodyAbove(const Transform& start) {
  for (const Transform* t = &start; t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}
}  // namespace

// The engine runs OnDisable before it destroys an enabled component on an active object, so a
// collider has always left its world by the time it goes.
Collider::~Collider() = default;

void Collider::OnEnable() {
  rec_ = PhysicsWorld::Of(scene()).impl().AddCollider(*this);
}

void Collider::OnDisable() {
  if (rec_) PhysicsWorld::Of(scene()).impl().RemoveCollider(std::exchange(rec_, nullptr));
}

// Before the collider joins a world there is nobody to tell: joining makes the world look.
void Collider::FieldWritten() {
  if (rec_) PhysicsWorld::Of(scene()).impl().NoteColliderEdit();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (shape().kind == ColliderShape::Kind::Plane) return nullptr;
  return BodyAbove(transform());
}

GameObject* Collision::gameObject() const {
  if (rigidbody) return &rigidbody->gameObject();
  return collider ? &collider->gameObject() : nullptr;
}

const std::string& Collision::tag() const {
  static const std::string none;
  GameObject* o = gameObject();
  return o ? o->tag : none;
}

}  // namespace hy
