#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class Rigidbody;
namespace physics_detail {
struct ColliderRec;
class World;
}  // namespace physics_detail

// What a collider occupies, in its object's own space.
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Plane };
  Kind kind = Kind::Box;
  Vec3 center;
  Vec3 size;  // a box's full size; a sphere keeps its radius in x
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// A volume the physics world knows: solid, or a trigger that only reports overlaps. On an object
// that has a Rigidbody, or below one, it is part of that body and moves with it; otherwise it
// is static. The world picks up changes to its fields, its object's pose and its place in the
// hierarchy at the next fixed step.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;

  // The enabled body this collider belongs to (nearest in the parent chain), or null if static.
  Rigidbody* attachedRigidbody() const;
  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  physics_detail::ColliderRec* rec_ = nullptr;
};

// A box centred on `center` in its object's space.
class BoxCollider : public Collider {
 public:
  Vec3 center;
  Vec3 size = Vec3::one();
  ColliderShape shape() const override { return {ColliderShape::Kind::Box, center, size}; }
};

// A ball centred on `center`; a scaled object scales it by its largest axis.
class SphereCollider : public Collider {
 public:
  Vec3 center;
  float radius = 0.5f;
  ColliderShape shape() const override {
    return {ColliderShape::Kind::Sphere, center, {radius, 0, 0}};
  }
};

// The endless floor: the plane through its object's position, facing the object's up. It is
// always static and never a trigger. An endless plane rather than a big box, because rays and
// contacts against a box many kilometres wide are centimetres off in single precision.
class GroundPlane : public Collider {
 public:
  ColliderShape shape() const override { return {ColliderShape::Kind::Plane, {}, {}}; }
};

}  // namespace hy
