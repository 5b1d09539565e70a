#include "platform/physics/hinge_joint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace hy {

using physics_detail::ToBt;

namespace {

btDiscreteDynamicsWorld& BulletOf(const Component& c) {
  return PhysicsWorld::Of(c.scene()).impl().bullet();
}

bool InWorld(btDiscreteDynamicsWorld& world, const btTypedConstraint* c) {
  for (int i = 0; i < world.getNumConstraints(); ++i)
    if (world.getConstraint(i) == c) return true;
  return false;
}

}  // namespace

HingeJoint::HingeJoint() = default;
HingeJoint::~HingeJoint() = default;

bool HingeJoint::Connect(Rigidbody& other) {
  Disconnect();
  Rigidbody* self = GetComponent<Rigidbody>();
  if (!self || self == &other || !self->rec_ || !other.rec_) return false;
  btRigidBody& a = *self->rec_->body;
  btRigidBody& b = *other.rec_->body;

  // One frame in the world at this object's anchor, its z along the hinge axis (Bullet's hinge
  // turns about z), written into each body's own (centre-of-mass) frame.
  const Transform& mine = transform();
  Vec3 worldAxis = mine.TransformDirection(axis).normalized();
  Quat frameRotation = Quat::FromToRotation(Vec3::forward(), worldAxis);
  btTransform world(ToBt(frameRotation), ToBt(mine.TransformPoint(anchor)));
  btTransform inA = a.getWorldTransform().inverse() * world;
  // The other body's anchor is where it is now: the caller has brought the two together.
  btTransform otherWorld(ToBt(frameRotation),
                         ToBt(other.transform().TransformPoint(connectedAnchor)));
  btTransform inB = b.getWorldTransform().inverse() * otherWorld;

  constraint_ = std::make_unique<btHingeConstraint>(a, b, inA, inB, false);
  float radians = std::clamp(limit, 0.0f, 179.0f) * kDeg2Rad;
  constraint_->setLimit(-radians, radians, 0.9f, 0.3f, 1.0f);
  constraint_->enableFeedback(true);
  btDiscreteDynamicsWorld& bw = BulletOf(*this);
  bw.addConstraint(constraint_.get(), true);  // the joined bodies do not collide
  int& iterations = bw.getSolverInfo().m_numIterations;
  iterations = std::max(iterations, solverIterations);
  a.activate(true);
  b.activate(true);
  other_ = &other;
  return true;
}

void HingeJoint::Drop() {
  if (!constraint_) return;
  btDiscreteDynamicsWorld& bw = BulletOf(*this);
  // A body that left the world has taken the joint out already.
  if (InWorld(bw, constraint_.get())) bw.removeConstraint(constraint_.get());
  constraint_.reset();
  other_.reset();
}

void HingeJoint::Disconnect() {
  Drop();
}

bool HingeJoint::connected() const {
  return constraint_ && other_ && InWorld(BulletOf(*this), constraint_.get());
}

Rigidbody* HingeJoint::connectedBody() const {
  return connected() ? other_.get() : nullptr;
}

float HingeJoint::angle() const {
  return connected() ? constraint_->getHingeAngle() * kRad2Deg : 0.0f;
}

float HingeJoint::lastImpulse() const {
  return connected() ? constraint_->getAppliedImpulse() : 0.0f;
}

void HingeJoint::OnDisable() {
  Drop();
}

}  // namespace hy
