// Bullet first: physics_internal.h offers its conversions only when Bullet is already in.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_world.h"

namespace hy {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
physics_detail::World& WorldOf(const Component& c) {
  return PhysicsWorld::Of(c.scene()).impl();
}
// Bullet multiplies by these factors axis by axis, so a locked axis gives 0 and a free one 1:
// locking only y yields (1, 0, 1).
btVector3 Factors(AxisLocks locks) {
  return btVector3(locks.x ? 0 : 1, locks.y ? 0 : 1, locks.z ? 0 : 1);
}
}  // namespace

Rigidbody::~Rigidbody() = default;

// The record must exist before ApplySettings, which dereferences rec_ without a check and replays
// onto the new body what was set while there was none.
void Rigidbody::OnEnable() {
  rec_ = WorldOf(*this).AddBody(*this);
  ApplySettings();
}

void Rigidbody::OnDisable() {
  if (!rec_) return;
  pendingVelocity_ = pendingAngularVelocity_ = Vec3{};  // a body that comes back starts at rest
  // rec_ is already null when RemoveBody runs, so a call back into this component during removal
  // takes the path for having no body.
  WorldOf(*this).RemoveBody(std::exchange(rec_, nullptr));
}

void Rigidbody::ApplySettings() {
  btRigidBody& b = *rec_->body;
  int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  b.setCollisionFlags(flags | (kinematic_ ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
  SetUseGravity(useGravity_);
  SetFreezeRotation(freezeRotation_);
  SetFreezePosition(freezePosition_);
  WorldOf(*this).UpdateMass(*rec_);
  ApplyActivation();
  // A kinematic body drops the pending velocities: they are cleared below in either case and
  // cannot surface later.
  if (!kinematic_) {
    b.setLinearVelocity(ToBt(pendingVelocity_));
    b.setAngularVelocity(ToBt(pendingAngularVelocity_));
  }
  pendingVelocity_ = pendingAngularVelocity_ = Vec3{};
}

void Rigidbody::ApplyActivation() {
  btRigidBody& b = *rec_->body;
  // Kinematic bodies must stay awake for Bullet to derive their velocity from their moves.
  bool awake = kinematic_ || neverSleep_ || rec_->vehicle;
  // The state is forced because Bullet's plain setActivationState refuses to leave
  // DISABLE_DEACTIVATION, and a body that may sleep again has to get out of it. The activate call
  // then resets the sleep timer.
  b.forceActivationState(awake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  b.activate(true);
}

void Rigidbody::SetMass(float kg) {
  // Bullet takes a mass of zero for a static body, so zero and negative values become 0.0001 kg.
  mass_ = std::max(kg, 1e-4f);
  if (rec_) WorldOf(*this).UpdateMass(*rec_);
}

void Rigidbody::SetKinematic(bool value) {
  if (kinematic_ == value) return;
  kinematic_ = value;
  if (!rec_) return;
  btRigidBody& b = *rec_->body;
  int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  b.setCollisionFlags(flags | (value ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
  if (value) {
    // Frozen at once: no velocity now, none derived at the next step, no pending force.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    // Bullet derives a kinematic body's velocity from the difference between this transform and
    // the current one; making them equal yields zero.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    b.clearForces();
    rec_->moveTargetSet = false;
  }
  WorldOf(*this).UpdateMass(*rec_);
  SetUseGravity(useGravity_);
  ApplyActivation();
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity_ = value;
  if (!rec_) return;
  btRigidBody& b = *rec_->body;
  int flags = b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  // The flag keeps the Bullet world from writing its own gravity into the body, but does not
  // remove what the body already holds, hence the zero vector below.
  b.setFlags(flags | (value ? 0 : BT_DISABLE_WORLD_GRAVITY));
  b.setGravity(value ? ToBt(WorldOf(*this).gravity()) : btVector3(0, 0, 0));
}

Vec3 Rigidbody::centerOfMass() const {
  return rec_ ? rec_->com : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
  centerOfMassSet_ = true;
  centerOfMass_ = local;
  if (rec_) WorldOf(*this).RefreshBody(*rec_);
}

void Rigidbody::ResetCenterOfMass() {
  centerOfMassSet_ = false;
  if (rec_) WorldOf(*this).RefreshBody(*rec_);
}

// Bullet places a body's origin at its center of mass, so the live case needs no offset; without a
// body the local point goes through the transform.
Vec3 Rigidbody::worldCenterOfMass() const {
  if (rec_) return FromBt(rec_->body->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass_);
}

Vec3 Rigidbody::velocity() const {
  return rec_ ? FromBt(rec_->body->getLinearVelocity()) : pendingVelocity_;
}

// Without a body the value waits for ApplySettings, and a kinematic body ignores it. A live body
// is woken explicitly, since setting a velocity in Bullet does not wake a sleeper.
void Rigidbody::SetVelocity(Vec3 v) {
  if (!rec_) {
    pendingVelocity_ = v;
  } else if (!kinematic_) {
    rec_->body->setLinearVelocity(ToBt(v));
    rec_->body->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  return rec_ ? FromBt(rec_->body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!rec_) {
    pendingAngularVelocity_ = w;
  } else if (!kinematic_) {
    rec_->body->setAngularVelocity(ToBt(w));
    rec_->body->activate(true);
  }
}

// Linear velocity plus spin crossed with the offset from the center of mass: v (1, 0, 0), spin (0,
// 2, 0) and offset (0, 0, 3) give (7, 0, 0). Despite its name, the Bullet call takes that offset
// in world axes.
Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  if (!rec_)
    return pendingVelocity_ + Cross(pendingAngularVelocity_, worldPoint - worldCenterOfMass());
  const btRigidBody& b = *rec_->body;
  return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

// Dropped, not stored, when there is no body or it is kinematic. Forces add up until Bullet steps,
// while impulses change the velocity at once. The modes that ignore mass multiply by it first to
// cancel Bullet's division: 3 on a 4 kg body is passed as 12 and comes out as 3.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!rec_ || kinematic_) return;
  btRigidBody& b = *rec_->body;
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      b.applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      b.applyCentralImpulse(ToBt(force * mass_));
      break;
  }
  b.activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
  AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (!rec_ || kinematic_) return;
  btRigidBody& b = *rec_->body;
  // Bullet wants the lever arm from the center of mass in world axes; a zero arm adds no spin.
  btVector3 at = ToBt(worldPoint) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b.applyForce(ToBt(force), at);
      break;
    case ForceMode::Acceleration:
      b.applyForce(ToBt(force * mass_), at);
      break;
    case ForceMode::Impulse:
      b.applyImpulse(ToBt(force), at);
      break;
    case ForceMode::VelocityChange:
      b.applyImpulse(ToBt(force * mass_), at);
      break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!rec_ || kinematic_) return;
  btRigidBody& b = *rec_->body;
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // The modes that ignore mass ignore the inertia too: scale by the world inertia tensor.
    const btMatrix3x3& r = b.getWorldTransform().getBasis();
    // unitInertia is per kilogram along the body's own axes, so this is R * diag * R^T. Unrotated,
    // with unitInertia (2, 1, 1) and 3 kg, a request of 1 about x becomes a torque of 6, which
    // Bullet divides by 6 again.
    btMatrix3x3 inertia = r.scaled(ToBt(rec_->unitInertia * mass_)) * r.transpose();
    t = inertia * t;
  }
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    b.applyTorque(t);
  else
    b.applyTorqueImpulse(t);
  b.activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
  AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::SetFreezeRotation(AxisLocks locks) {
  freezeRotation_ = locks;
  if (!rec_) return;
  btVector3 f = Factors(locks);
  rec_->body->setAngularFactor(f);
  // The factor only limits later changes, so motion already present on a locked axis is removed
  // here: locking x turns (3, 4, 5) into (0, 4, 5).
  rec_->body->setAngularVelocity(rec_->body->getAngularVelocity() * f);
}

void Rigidbody::SetFreezePosition(AxisLocks locks) {
  freezePosition_ = locks;
  if (!rec_) return;
  btVector3 f = Factors(locks);
  rec_->body->setLinearFactor(f);
  rec_->body->setLinearVelocity(rec_->body->getLinearVelocity() * f);
}

void Rigidbody::WakeUp() {
  if (rec_) rec_->body->activate(true);
}

void Rigidbody::Sleep() {
  // Bodies that ApplyActivation keeps awake (kinematic, never sleeping or with a vehicle) ignore
  // the request and keep their velocity.
  if (!rec_ || rec_->body->getActivationState() == DISABLE_DEACTIVATION) return;
  rec_->body->setLinearVelocity(btVector3(0, 0, 0));
  rec_->body->setAngularVelocity(btVector3(0, 0, 0));
  rec_->body->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
  return rec_ && rec_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::SetNeverSleep(bool value) {
  neverSleep_ = value;
  // Passing false does not by itself allow sleep, as a kinematic body or one with a vehicle still
  // stays awake.
  if (rec_) ApplyActivation();
}

Vec3 Rigidbody::position() const {
  return rec_ ? WorldOf(*this).BodyPose(*rec_).position : transform().position();
}

Quat Rigidbody::rotation() const {
  return rec_ ? WorldOf(*this).BodyPose(*rec_).rotation : transform().rotation();
}

namespace {
// Places a body and its transform together, so the next step does not take the transform for a
// teleport of its own.
void Place(Rigidbody& rb, physics_detail::BodyRec* rec, const physics_detail::Pose& pose,
           bool keepVelocity) {
  Transform& t = rb.transform();
  t.SetPosition(pose.position);
  t.SetRotation(pose.rotation);
  if (!rec) return;
  PhysicsWorld::Of(rb.scene()).impl().SetBodyPose(*rec, pose, keepVelocity);
  // Read back from the transform because these are local values: under an unrotated, unscaled
  // parent at (10, 0, 0), a pose at (12, 0, 0) is stored as (2, 0, 0).
  rec->writtenPosition = t.localPosition;
  rec->writtenRotation = t.localRotation;
}
}  // namespace

void Rigidbody::MovePosition(Vec3 p) {
  if (rec_ && kinematic_) {
    // The first move seeds the target with the current pose, so the rotation holds if only the
    // position is given, and a MoveRotation before the target is consumed adds to the same target.
    if (!rec_->moveTargetSet) rec_->moveTarget = WorldOf(*this).BodyPose(*rec_);
    rec_->moveTargetSet = true;
    rec_->moveTarget.position = p;
    return;
  }
  // Any other body jumps at once, keeping its velocity and its current rotation.
  Place(*this, rec_, {p, rotation()}, true);
}

void Rigidbody::MoveRotation(Quat q) {
  if (rec_ && kinematic_) {
    if (!rec_->moveTargetSet) rec_->moveTarget = WorldOf(*this).BodyPose(*rec_);
    rec_->moveTargetSet = true;
    rec_->moveTarget.rotation = q;
    return;
  }
  Place(*this, rec_, {position(), q}, true);
}

// Unlike the Move calls, this places a kinematic body immediately too. Its pending target is
// dropped, or it would still pull the body away from the new pose.
void Rigidbody::Teleport(Vec3 p, Quat q) {
  Place(*this, rec_, {p, q}, false);
  if (rec_) {
    rec_->body->clearForces();
    rec_->moveTargetSet = false;
  }
}

}  // namespace hy
