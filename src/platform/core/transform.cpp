/*
 * Turns local position, rotation and scale into world values and back by walking the parent chain,
 * and keeps the links between parents and children. World values are worked out on each call, so
 * setters convert a world value into the parent's space and write the local part, which stamps the
 * transform and informs a watching scene. Re-parenting writes no local part by itself, so it has
 * to do that stamping and notifying on its own.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace hy {

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  owner_->scene().NoteActivityChange();
}

void Transform::NoteWatchedMove() {
  owner_->scene().NoteWatchedMove();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  if (watched_) NoteWatchedMove();
  // Activity and world pose are read while the old parent is still linked; after the detach they
  // would describe the new place.
  bool wasActive = owner_->activeInHierarchy();
  Vec3 pos = position();
  Quat rot = rotation();
  DetachFromParent();
  parent_ = newParent;
  Restamp();
  if (parent_) parent_->children_.push_back(this);
  owner_->scene().NoteActivityChange();
  // Only position and rotation are restored: the local scale stays, so the world scale may change
  // under a scaled parent.
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
  }
  owner_->OnHierarchyActivityMaybeChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name == head) {
      if (slash == std::string::npos) return c;
      // A failed deeper search moves on to the next sibling: with two children named "a", "a/b" is
      // found even if only the second has a "b".
      if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return *t;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localRotation * Scale(localScale, local) + localPosition;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  // Undoes TransformPoint in reverse order: with no rotation, position x 10 and scale x 2, a point
  // at x 14 gives 4, then 2. An axis scaled to zero yields 0 instead of a division by zero.
  p = localRotation->inverse() * (p - localPosition);
  auto safeDiv = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
  return {safeDiv(p.x, localScale->x), safeDiv(p.y, localScale->y), safeDiv(p.z, localScale->z)};
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  // The parent's step of TransformPoint here, which is all there is for a child of a root (a
  // wheel, a lamp, a sensor on a truck).
  const Transform& up = *parent_;
  Vec3 p = up.localRotation * Scale(up.localScale, localPosition) + up.localPosition;
  return up.parent_ ? up.parent_->TransformPoint(p) : p;
}

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation).normalized() : localRotation.value();
}

void Transform::SetRotation(Quat world) {
  localRotation = parent_ ? (parent_->rotation().inverse() * world).normalized() : world;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Scale(parent_->lossyScale(), localScale) : localScale.value();
}

void Transform::Translate(Vec3 delta, Space space) {
  // A Self delta is rotated but not scaled, so its length holds under scaled parents.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 euler, Space space) {
  Quat q = Quat::Euler(euler);
  if (space == Space::Self)
    localRotation = (localRotation * q).normalized();
  else
    SetRotation((q * rotation()).normalized());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::AngleAxis(degrees, axis);
  // Swings the offset from the pivot: x 3 about a pivot at x 1, turned 180 degrees around the y
  // axis, lands at x -1.
  SetPosition(point + q * (position() - point));
  SetRotation((q * rotation()).normalized());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 dir = target - position();
  // Within about 1e-6 units of the target there is no usable direction, so the rotation stays.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

}  // namespace hy
