/*
 * Ties a wheel to a record in the scene's physics world, taken on enable and given back on
 * disable. Queries read that record and have a fallback while it is null. The body lookup walks
 * the transforms instead.
 */
#include "platform/physics/wheel_collider.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace hy {

WheelCollider::~WheelCollider() = default;

void WheelCollider::OnEnable() {
  rec_ = PhysicsWorld::Of(scene()).impl().AddWheel(*this);
}

void WheelCollider::OnDisable() {
  if (rec_) PhysicsWorld::Of(scene()).impl().RemoveWheel(std::exchange(rec_, nullptr));
}

bool WheelCollider::isGrounded() const {
  return rec_ && physics_detail::WheelGrounded(*rec_);
}

float WheelCollider::rpm() const {
  // Radians per second to turns per minute: a spinRate of 2π gives 60.
  return rec_ && rec_->vehicle ? rec_->spinRate * 60.0f / (2.0f * kPi) : 0.0f;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  if (rec_ && rec_->vehicle) {
    physics_detail::WheelPose(*rec_, position, rotation);
    return;
  }
  position = transform().TransformPoint(center);
  rotation = transform().rotation();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  return rec_ && physics_detail::WheelGroundHit(*rec_, hit);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  // Starts at the wheel's own object and passes over disabled bodies.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

}  // namespace hy
