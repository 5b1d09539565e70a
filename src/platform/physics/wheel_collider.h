#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class Collider;
class Rigidbody;
namespace physics_detail {
struct WheelRec;
class World;
}  // namespace physics_detail

// The suspension spring of a wheel.
struct JointSpring {
  float spring = 35000;  // N/m
  float damper = 4500;   // N·s/m
  // Where along the travel the spring is relaxed: 0 at the top, 1 at full extension.
  float targetPosition = 0.5f;
};

// How much grip a tyre has along one direction: the friction coefficient against the load on
// the wheel (1 is a good road tyre).
struct WheelFrictionCurve {
  float stiffness = 1;
};

// Where a wheel touches the ground.
struct WheelHit {
  Vec3 point;
  Vec3 normal;
  Vec3 forwardDir;   // rolling direction along the ground
  Vec3 sidewaysDir;  // the wheel's right along the ground
  float force = 0;   // suspension force pressing the wheel down (N)
  // The share of the tyre force the grip could not deliver, split by direction: 0 while the
  // tyre grips. Forward is positive for wheel spin, negative for a locked, sliding wheel;
  // sideways is positive while the tyre slides to its right.
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  Collider* collider = nullptr;  // the ground; valid for the rest of the frame
};

// One wheel of a vehicle body, on a child object of that body (or on the body's own object).
// Each wheel casts a ray down from its mount point; the wheels of one body form a raycast
// vehicle. Fields are read at every fixed step.
//
// The mount point is the object's position plus `center`, and is where the wheel centre sits
// with the suspension fully compressed. The wheel hangs below it by up to the point where the
// spring is relaxed (targetPosition × suspensionDistance); the spring pushes with
// spring × compression − damper × compression speed, in newtons, clamped to at least zero.
class WheelCollider : public Component {
 public:
  ~WheelCollider() override;

  Vec3 center;
  float radius = 0.5f;
  float mass = 20;  // plain state: raycast wheels have no inertia of their own
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction;
  float motorTorque = 0;  // N·m, positive drives forward
  float brakeTorque = 0;  // N·m
  float steerAngle = 0;   // degrees, positive turns right (clockwise seen from above)

  bool isGrounded() const;
  float rpm() const;  // from the ground speed under the wheel: a raycast wheel never spins freely
  // The visual wheel: its centre with the suspension as it is, turned by steering and spin.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  bool GetGroundHit(WheelHit& hit) const;
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  physics_detail::WheelRec* rec_ = nullptr;
};

}  // namespace hy
