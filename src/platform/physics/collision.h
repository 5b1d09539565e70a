#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

class Collider;
class GameObject;
class Rigidbody;

// One point where two solid colliders touch, seen from the side that receives the event.
struct ContactPoint {
  Vec3 point;            // on the other collider's surface
  Vec3 normal;           // away from the other collider, towards the receiving one
  float separation = 0;  // negative while the two overlap
};

// A contact between two solid colliders that began in this fixed step, as OnCollisionEnter gets
// it. The pointers stay valid for the rest of the frame; keep a Ref to hold on to them longer.
struct Collision {
  Collider* collider = nullptr;      // the other side's collider
  Rigidbody* rigidbody = nullptr;    // the other side's body; null when it is static
  Collider* thisCollider = nullptr;  // the receiving side's collider that was touched
  // The other side's velocity minus the receiving side's, at the contact, just before the step
  // that resolved it: how fast the two met.
  Vec3 relativeVelocity;
  Vec3 impulse;  // what the contact did to the receiving side during the step (N·s)
  std::vector<ContactPoint> contacts;

  float relativeSpeed() const { return relativeVelocity.magnitude(); }
  // The other body's object, or the other collider's own object when it is static.
  GameObject* gameObject() const;
  const std::string& tag() const;
};

}  // namespace hy
