#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

namespace physics_detail {
struct BodyRec;
class World;
}  // namespace physics_detail

// How AddForce and its relatives read their vector.
enum class ForceMode {
  Force,           // newtons, spread over the next fixed step
  Acceleration,    // m/s², over the next fixed step, whatever the mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// Axes (world space) along or about which a body may not move.
struct AxisLocks {
  bool x = false, y = false, z = false;
  friend bool operator==(AxisLocks, AxisLocks) = default;
};

// A simulated body: the object's transform becomes the body's pose. Colliders on the object and
// on its children (down to the next body) give it its shape and, unless set, its centre of mass.
//
// Pose rule: after every fixed step the world writes the body's pose into its transform. Before
// the next step it compares the transform with what it wrote; if game code moved the transform
// in between, the body is teleported there and keeps its velocity (Teleport also stops it). A
// kinematic body follows MovePosition/MoveRotation with a velocity that pushes others aside.
// A body moves in world space: a moving parent does not carry it.
class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  // Read at every fixed step: each step multiplies the velocity by (1 - drag * dt).
  float drag = 0;
  float angularDrag = 0.05f;
  // Plain state for the front end (smooth drawing between steps); the simulation ignores it.
  bool interpolation = false;

  float mass() const { return mass_; }
  void SetMass(float kg);

  bool isKinematic() const { return kinematic_; }
  // Switching it on freezes the body at once: no velocity, no more motion until switched off.
  void SetKinematic(bool value);

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);

  // Local space. Until set, it is the volume-weighted centre of the solid colliders.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(Vec3 local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;

  // World space; angular velocity in radians per second.
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

  AxisLocks freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(AxisLocks locks);
  AxisLocks freezePosition() const { return freezePosition_; }
  void SetFreezePosition(AxisLocks locks);

  // A body at rest falls asleep and is skipped until something touches it; vehicles never sleep.
  void WakeUp();
  void Sleep();
  bool IsSleeping() const;
  void SetNeverSleep(bool value);

  Vec3 position() const;
  Quat rotation() const;
  // A kinematic body travels there during the next step; any other body is placed there now.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);
  // Places the body (and its transform) now and stops it.
  void Teleport(Vec3 position, Quat rotation);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  friend class HingeJoint;
  void ApplySettings();
  void ApplyActivation();

  physics_detail::BodyRec* rec_ = nullptr;
  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  bool neverSleep_ = false;
  bool centerOfMassSet_ = false;
  Vec3 centerOfMass_;
  AxisLocks freezeRotation_;
  AxisLocks freezePosition_;
  // Kept while the body is not in a world (disabled, or not yet awake).
  Vec3 pendingVelocity_;
  Vec3 pendingAngularVelocity_;
};

}  // namespace hy
