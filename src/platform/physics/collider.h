#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class Collider;
class Rigidbody;
namespace physics_detail {
struct ColliderRec;
class World;
}  // namespace physics_detail

// A collider's setting: it reads as the value it holds, and writing it tells the physics world,
// so the world's check before each step looks at its colliders only after a write (or a move)
// instead of reading every collider's shape in every step. Changed whole, never in part.
template <class T>
class ColliderField {
 public:
  ColliderField(Collider& owner, T value) : value_(value), owner_(&owner) {}
  ColliderField(const ColliderField&) = delete;
  ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }
  ColliderField& operator=(const T& value);
  operator const T&() const { return value_; }
  const T& value() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_;
  Collider* owner_;
};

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

  ColliderField<bool> isTrigger{*this, false};

  // The enabled body this collider belongs to (nearest in the parent chain), or null if static.
  Rigidbody* attachedRigidbody() const;
  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::World;
  template <class>
  friend class ColliderField;
  void FieldWritten();
  physics_detail::ColliderRec* rec_ = nullptr;
};

template <class T>
ColliderField<T>& ColliderField<T>::operator=(const T& value) {
  value_ = value;
  owner_->FieldWritten();
  return *this;
}

// A box centred on `center` in its object's space.
class BoxCollider : public Collider {
 public:
  ColliderField<Vec3> center{*this, Vec3{}};
  ColliderField<Vec3> size{*this, Vec3::one()};
  ColliderShape shape() const override { return {ColliderShape::Kind::Box, center, size}; }
};

// A ball centred on `center`; a scaled object scales it by its largest axis.
class SphereCollider : public Collider {
 public:
  ColliderField<Vec3> center{*this, Vec3{}};
  ColliderField<float> radius{*this, 0.5f};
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
