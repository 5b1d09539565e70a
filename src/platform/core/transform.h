#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

class GameObject;
class Transform;

enum class Space { World, Self };

// A transform's local position, rotation or scale: it reads as the value it holds, and writing
// it tells its transform. A transform someone watches (the physics world watches the ones its
// colliders hang from) passes that on to its scene, so the watcher learns of a move without
// comparing everything it watches in every step.
template <class T, unsigned char Kind>
class LocalPart {
 public:
  LocalPart(Transform& owner, T value) : value_(value), owner_(&owner) {}
  LocalPart(const LocalPart&) = delete;
  LocalPart& operator=(const LocalPart& other) { return *this = other.value_; }
  LocalPart& operator=(const T& value) {
    value_ = value;
    Written();
    return *this;
  }
  // Members of a class template are made only where used: Quat, which has none of these, is
  // not asked to.
  LocalPart& operator+=(const T& d) {
    value_ += d;
    Written();
    return *this;
  }
  LocalPart& operator-=(const T& d) {
    value_ -= d;
    Written();
    return *this;
  }
  LocalPart& operator*=(float k) {
    value_ *= k;
    Written();
    return *this;
  }
  // Read only: a part is changed whole, so no write can slip past its transform.
  operator const T&() const { return value_; }
  const T& value() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  void Written();
  T value_;
  Transform* owner_;
};

// Position, rotation and scale of an object, relative to its parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner), stamp_(++lastStamp_) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // What a watcher hears of: a new local position or rotation, a new scale, or a new parent.
  static constexpr unsigned char kPoseWrites = 1, kScaleWrites = 2;

  LocalPart<Vec3, kPoseWrites> localPosition{*this, Vec3{}};
  LocalPart<Quat, kPoseWrites> localRotation{*this, Quat{}};
  LocalPart<Vec3, kScaleWrites> localScale{*this, Vec3::one()};

  // From now on, writes of these kinds (and any new parent) are counted by the scene; see
  // Scene::watchedMoves. Never taken back: a watcher that no longer cares merely looks again.
  void Watch(unsigned char kinds) const { watched_ |= kinds; }

  // A number that changes whenever this transform's world pose or scale may have changed: a
  // write to it or to any transform above it, or a new parent anywhere on the way up. What is
  // worked out from a world pose can be kept for as long as the number stays the same.
  uint64_t worldStamp() const {
    uint64_t s = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_)
      s = std::max(s, t->stamp_);
    return s;
  }

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }
  // Keeps the world pose by default, as a re-parented object should not jump.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  Transform* Find(const std::string& childName) const;  // direct children, "a/b" paths
  bool IsChildOf(const Transform& other) const;
  Transform& root();

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 localEulerAngles() const { return localRotation->eulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

 private:
  friend class GameObject;
  friend class Scene;
  template <class, unsigned char>
  friend class LocalPart;
  void DetachFromParent();
  void Written(unsigned char kind) {
    Restamp();
    if (watched_ & kind) NoteWatchedMove();
  }
  // Every write takes a number above all earlier ones, so the largest along a chain of parents
  // moves whenever anything on it is written.
  void Restamp() { stamp_ = ++lastStamp_; }
  static inline uint64_t lastStamp_ = 0;
  void NoteWatchedMove();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t stamp_;
  mutable unsigned char watched_ = 0;
};

// A transform's world pose, worked out again only once its world stamp has moved (or another
// transform is asked about): for a reader that looks at something standing still every frame.
class KeptPose {
 public:
  Vec3 position(const Transform& t) {
    Refresh(t);
    return position_;
  }
  Quat rotation(const Transform& t) {
    Refresh(t);
    return rotation_;
  }

 private:
  void Refresh(const Transform& t) {
    const uint64_t stamp = t.worldStamp();
    if (&t == of_ && stamp == stamp_) return;
    of_ = &t;
    stamp_ = stamp;
    position_ = t.position();
    rotation_ = t.rotation();
  }
  const Transform* of_ = nullptr;
  uint64_t stamp_ = 0;
  Vec3 position_;
  Quat rotation_;
};

template <class T, unsigned char Kind>
void LocalPart<T, Kind>::Written() {
  owner_->Written(Kind);
}

}  // namespace hy
