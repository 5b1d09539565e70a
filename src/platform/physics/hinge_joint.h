#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

class btHingeConstraint;

namespace hy {

class Rigidbody;

// A hinge between the body on this object and another body: both anchors are held together and
// the two bodies may only turn against each other about `axis` (this object's space), within
// ±`limit` degrees. Used for the fifth wheel of a trailer: yaw free up to the jackknife stop,
// pitch and roll carried by the joint.
//
// The joint is made by Connect, from the poses the two bodies have then; it goes when either
// body leaves the physics world, when this component is disabled, or on Disconnect.
class HingeJoint : public Component {
 public:
  HingeJoint();
  ~HingeJoint() override;

  Vec3 anchor;           // on this object, local
  Vec3 connectedAnchor;  // on the connected body's object, local
  Vec3 axis = Vec3::up();
  float limit = 75;  // degrees either way
  // A heavy body hanging on a lighter one needs more solver passes rather than a stiffer joint:
  // the world runs at least this many while the joint holds.
  int solverIterations = 30;

  // Joins this object's body to `other`. False (and nothing joined) when either body is not in
  // the physics world or they are the same body.
  bool Connect(Rigidbody& other);
  void Disconnect();
  bool connected() const;
  Rigidbody* connectedBody() const;
  // The turn of the connected body against this one about the axis, degrees; 0 when apart.
  float angle() const;
  // The joint's share of the solver's work in the last step, N·s (0 when apart).
  float lastImpulse() const;

  void OnDisable() override;

 private:
  void Drop();
  std::unique_ptr<btHingeConstraint> constraint_;
  Ref<Rigidbody> other_;
};

}  // namespace hy
