// Trigger pairs never push, so all they need to know is whether two shapes overlap. Bullet would
// build a contact manifold for them (the points, their depths, their caching from step to step);
// the physics world's pair callback sends them here instead, for a separating-axis test.

// Bullet first: physics_internal.h offers its conversions only when Bullet is already in.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/physics/physics_internal.h"

namespace hy::physics_detail {

namespace {

// Read in place from the shape and its pose: a test runs for every part of a body against every
// trigger it is near in every step, and copying the two poses cost more than some of the tests.
struct Box {
  const btVector3& center;
  const btMatrix3x3& axes;  // columns: the box's own axes in the world
  btVector3 half;
};

Box BoxOf(const btVector3& half, const btTransform& pose) {
  return {pose.getOrigin(), pose.getBasis(), half};
}

// The two boxes share a point inside both unless one of the 15 axes (3 + 3 faces, 9 edge pairs)
// separates them.
bool BoxesOverlap(const Box& a, const Box& b) {
  // b's axes in a's frame, and the centres' offset in a's frame.
  btMatrix3x3 r = a.axes.transposeTimes(b.axes);
  btVector3 t = a.axes.transpose() * (b.center - a.center);
  // A small epsilon keeps parallel edges from producing a zero axis that "separates" nothing.
  constexpr btScalar kParallel = 1e-6f;
  btScalar absR[3][3];
  // Every loop here runs over the three axes: unrolled, the axes' indices are constants rather
  // than sums taken modulo 3 in every pass, which cost as much as the test itself.
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i)
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j)
      absR[i][j] = std::fabs(r[i][j]) + kParallel;
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    btScalar ra = a.half[i];
    btScalar rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
    if (std::fabs(t[i]) >= ra + rb) return false;
  }
#pragma GCC unroll 3
  for (int j = 0; j < 3; ++j) {
    btScalar ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
    btScalar rb = b.half[j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >= ra + rb) return false;
  }
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      btScalar ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
      btScalar rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb) return false;
    }
  }
  return true;
}

bool BoxSphereOverlap(const Box& a, const btVector3& center, btScalar radius) {
  btVector3 local = a.axes.transpose() * (center - a.center);
  btScalar d2 = 0;
  for (int i = 0; i < 3; ++i) {
    btScalar outside = std::fabs(local[i]) - a.half[i];
    if (outside > 0) d2 += outside * outside;
  }
  return d2 < radius * radius;
}

// Signed distance of a point from the plane, and the plane's normal, in the world.
btScalar PlaneDistance(const btStaticPlaneShape& plane, const btTransform& pose,
                       const btVector3& point, btVector3& normal) {
  normal = pose.getBasis() * plane.getPlaneNormal();
  btVector3 onPlane = pose * (plane.getPlaneNormal() * plane.getPlaneConstant());
  return normal.dot(point - onPlane);
}

enum class Kind { Box, Sphere, Plane, Other };

Kind KindOf(const btCollisionShape& s) {
  switch (s.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return Kind::Box;
    case SPHERE_SHAPE_PROXYTYPE:
      return Kind::Sphere;
    case STATIC_PLANE_PROXYTYPE:
      return Kind::Plane;
    default:
      return Kind::Other;
  }
}

btVector3 HalfOf(const ColliderRec& r) {
  return btVector3(r.boxHalf.x, r.boxHalf.y, r.boxHalf.z);
}

}  // namespace

bool ShapesOverlap(const ColliderRec& ra, const btTransform& poseA, const ColliderRec& rb,
                   const btTransform& poseB) {
  const btCollisionShape& a = *ra.shape;
  const btCollisionShape& b = *rb.shape;
  // Nearly every pair is two boxes: a sensor against a solid, or against a part of a body.
  if (a.getShapeType() == BOX_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE)
    return BoxesOverlap(BoxOf(HalfOf(ra), poseA), BoxOf(HalfOf(rb), poseB));
  Kind ka = KindOf(a), kb = KindOf(b);
  // One order of each pair of kinds is enough.
  if (ka > kb) return ShapesOverlap(rb, poseB, ra, poseA);
  if (ka == Kind::Box && kb == Kind::Sphere)
    return BoxSphereOverlap(BoxOf(HalfOf(ra), poseA), poseB.getOrigin(),
                            static_cast<const btSphereShape&>(b).getRadius());
  if (ka == Kind::Sphere && kb == Kind::Sphere) {
    btScalar r = static_cast<const btSphereShape&>(a).getRadius() +
                 static_cast<const btSphereShape&>(b).getRadius();
    return (poseA.getOrigin() - poseB.getOrigin()).length2() < r * r;
  }
  if (kb == Kind::Plane && ka != Kind::Plane) {
    const auto& plane = static_cast<const btStaticPlaneShape&>(b);
    btVector3 normal;
    btScalar d = PlaneDistance(plane, poseB, poseA.getOrigin(), normal);
    if (ka == Kind::Sphere) return d < static_cast<const btSphereShape&>(a).getRadius();
    if (ka == Kind::Box) {
      Box box = BoxOf(HalfOf(ra), poseA);
      btScalar reach = 0;
      for (int i = 0; i < 3; ++i)
        reach += box.half[i] * std::fabs(normal.dot(box.axes.getColumn(i)));
      return d < reach;
    }
  }
  // Shapes the game does not make: their bounding boxes.
  btVector3 minA, maxA, minB, maxB;
  a.getAabb(poseA, minA, maxA);
  b.getAabb(poseB, minB, maxB);
  return TestAabbAgainstAabb2(minA, maxA, minB, maxB);
}

}  // namespace hy::physics_detail
