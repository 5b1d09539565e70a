// Trigger pairs never push, so all they need to know is whether two shapes overlap. Bullet would
// build a contact manifold for them (the points, their depths, their caching from step to step);
// the physics world's pair callback sends them here instead, for a separating-axis test.

// Bullet first: physics_internal.h offers its conversions only when Bullet is already in.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
// separates them. `r` holds b's axes in a's frame, `t` the centres' offset in a's frame.
// A small epsilon keeps parallel edges from producing a zero axis that "separates" nothing.
constexpr btScalar kParallel = 1e-6f;

bool PlainBoxesOverlap(const btMatrix3x3& r, const btVector3& t, const btVector3& ha,
                       const btVector3& hb) {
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
    btScalar ra = ha[i];
    btScalar rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::fabs(t[i]) >= ra + rb) return false;
  }
#pragma GCC unroll 3
  for (int j = 0; j < 3; ++j) {
    btScalar ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    btScalar rb = hb[j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >= ra + rb) return false;
  }
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      btScalar ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      btScalar rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb) return false;
    }
  }
  return true;
}

#ifdef __SSE2__
// The same 15 tests, three axes to a register: each lane does the plain test's own products and
// sums in the plain test's order, so the answer is the same bit for bit, and all 15 are decided
// with one branch (the pairs near a trigger mostly overlap, so the plain test rarely stops
// early). The fourth lane holds whatever follows a row and is never looked at.
// Each box is its pose and its half extents, as four floats (the fourth never looked at).
bool WideBoxesOverlap(const btTransform& pa, const float* ha, const btTransform& pb,
                      const float* hb) {
  const __m128 sign = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const auto abs = [&](__m128 v) { return _mm_and_ps(v, sign); };
  const auto lane = [](__m128 v, int i) {
    switch (i) {
      case 0:
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
      case 1:
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
      default:
        return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
    }
  };
  // Lane j of next(v) holds v[(j + 1) % 3], of after(v) v[(j + 2) % 3].
  const auto next = [](__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1)); };
  const auto after = [](__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 0, 2)); };
  // r and t as Bullet's scalar transposeTimes and transpose() * d make them: each entry the
  // same three products summed left to right.
  const btMatrix3x3 &axesA = pa.getBasis(), &axesB = pb.getBasis();
  const __m128 x0 = _mm_loadu_ps(&axesA[0][0]), x1 = _mm_loadu_ps(&axesA[1][0]),
               x2 = _mm_loadu_ps(&axesA[2][0]);
  const __m128 y0 = _mm_loadu_ps(&axesB[0][0]), y1 = _mm_loadu_ps(&axesB[1][0]),
               y2 = _mm_loadu_ps(&axesB[2][0]);
  const auto row = [&](int i) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(lane(x0, i), y0), _mm_mul_ps(lane(x1, i), y1)),
                      _mm_mul_ps(lane(x2, i), y2));
  };
  const __m128 r0 = row(0), r1 = row(1), r2 = row(2);
  const __m128 d = _mm_sub_ps(_mm_loadu_ps(&pb.getOrigin()[0]), _mm_loadu_ps(&pa.getOrigin()[0]));
  const __m128 vt = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x0, lane(d, 0)), _mm_mul_ps(x1, lane(d, 1))),
                               _mm_mul_ps(x2, lane(d, 2)));
  const __m128 va = _mm_loadu_ps(ha), vb = _mm_loadu_ps(hb);
  const __m128 eps = _mm_set1_ps(kParallel);
  const __m128 a0 = _mm_add_ps(abs(r0), eps), a1 = _mm_add_ps(abs(r1), eps),
               a2 = _mm_add_ps(abs(r2), eps);
  // a's faces, by i: the columns of absR.
  __m128 c0 = a0, c1 = a1, c2 = a2, c3 = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
  __m128 rb = _mm_add_ps(_mm_add_ps(_mm_mul_ps(lane(vb, 0), c0), _mm_mul_ps(lane(vb, 1), c1)),
                         _mm_mul_ps(lane(vb, 2), c2));
  __m128 apart = _mm_cmpge_ps(abs(vt), _mm_add_ps(va, rb));
  // b's faces, by j.
  __m128 ra = _mm_add_ps(_mm_add_ps(_mm_mul_ps(lane(va, 0), a0), _mm_mul_ps(lane(va, 1), a1)),
                         _mm_mul_ps(lane(va, 2), a2));
  __m128 along = _mm_add_ps(_mm_add_ps(_mm_mul_ps(lane(vt, 0), r0), _mm_mul_ps(lane(vt, 1), r1)),
                            _mm_mul_ps(lane(vt, 2), r2));
  apart = _mm_or_ps(apart, _mm_cmpge_ps(abs(along), _mm_add_ps(ra, vb)));
  // The edge pairs, by i, each across j.
  const __m128 rows[3] = {r0, r1, r2}, absRows[3] = {a0, a1, a2};
  const __m128 bNext = next(vb), bAfter = after(vb);
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    ra = _mm_add_ps(_mm_mul_ps(lane(va, i1), absRows[i2]), _mm_mul_ps(lane(va, i2), absRows[i1]));
    rb = _mm_add_ps(_mm_mul_ps(bNext, after(absRows[i])), _mm_mul_ps(bAfter, next(absRows[i])));
    along = _mm_sub_ps(_mm_mul_ps(lane(vt, i2), rows[i1]), _mm_mul_ps(lane(vt, i1), rows[i2]));
    apart = _mm_or_ps(apart, _mm_cmpge_ps(abs(along), _mm_add_ps(ra, rb)));
  }
  return (_mm_movemask_ps(apart) & 7) == 0;
}
#endif

bool PlainBoxesOverlap(const Box& a, const Box& b) {
  // b's axes in a's frame, and the centres' offset in a's frame.
  btMatrix3x3 r = a.axes.transposeTimes(b.axes);
  btVector3 t = a.axes.transpose() * (b.center - a.center);
  return PlainBoxesOverlap(r, t, a.half, b.half);
}

bool BoxesOverlap(const btTransform& pa, const float* ha, const btTransform& pb, const float* hb) {
#ifdef __SSE2__
  return WideBoxesOverlap(pa, ha, pb, hb);
#else
  return PlainBoxesOverlap(BoxOf(btVector3(ha[0], ha[1], ha[2]), pa),
                           BoxOf(btVector3(hb[0], hb[1], hb[2]), pb));
#endif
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
  return btVector3(r.boxHalf()[0], r.boxHalf()[1], r.boxHalf()[2]);
}

bool OtherShapesOverlap(const ColliderRec& ra, const btTransform& poseA, const ColliderRec& rb,
                        const btTransform& poseB);

// A box against a plane, from the plane's kept normal and point: the same sums as the sphere's
// test below makes from the plane's pose.
bool BoxMeetsPlane(const ColliderRec& box, const btTransform& pose, const ColliderRec& plane) {
  const float *n = plane.planeNormal(), *p = plane.planePoint();
  const btVector3 normal(n[0], n[1], n[2]), onPlane(p[0], p[1], p[2]);
  const btScalar d = normal.dot(pose.getOrigin() - onPlane);
  btScalar reach = 0;
  for (int i = 0; i < 3; ++i)
    reach += box.boxHalf()[i] * std::fabs(normal.dot(pose.getBasis().getColumn(i)));
  return d < reach;
}

}  // namespace

void KeepPlane(ColliderRec& r) {
  const auto& plane = static_cast<const btStaticPlaneShape&>(*r.shape);
  const btTransform& pose = r.object->getWorldTransform();
  // As PlaneDistance makes them.
  const btVector3 normal = pose.getBasis() * plane.getPlaneNormal();
  const btVector3 onPlane = pose * (plane.getPlaneNormal() * plane.getPlaneConstant());
  for (int i = 0; i < 3; ++i) {
    r.facts[i] = normal[i];
    r.facts[3 + i] = onPlane[i];
  }
}

bool ShapesOverlap(const ColliderRec& ra, const btTransform& poseA, const ColliderRec& rb,
                   const btTransform& poseB) {
  // Nearly every pair is two boxes (a sensor against a solid, or against a part of a body) or a
  // box and the ground. The records say what was placed, so the shapes themselves are not read.
  using Kind = ColliderShape::Kind;
  const Kind ka = ra.params.kind, kb = rb.params.kind;
  if (ka == Kind::Box && kb == Kind::Box)
    return BoxesOverlap(poseA, ra.boxHalf(), poseB, rb.boxHalf());
  if (ka == Kind::Box && kb == Kind::Plane) return BoxMeetsPlane(ra, poseA, rb);
  if (ka == Kind::Plane && kb == Kind::Box) return BoxMeetsPlane(rb, poseB, ra);
  return OtherShapesOverlap(ra, poseA, rb, poseB);
}

namespace {

[[gnu::noinline]] bool OtherShapesOverlap(const ColliderRec& ra, const btTransform& poseA,
                                          const ColliderRec& rb, const btTransform& poseB) {
  const btCollisionShape& a = *ra.shape;
  const btCollisionShape& b = *rb.shape;
  Kind ka = KindOf(a), kb = KindOf(b);
  // One order of each pair of kinds is enough. Two boxes, and a box and a plane, never come
  // here: ShapesOverlap takes them from the records.
  if (ka > kb) return OtherShapesOverlap(rb, poseB, ra, poseA);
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
  }
  // Shapes the game does not make: their bounding boxes.
  btVector3 minA, maxA, minB, maxB;
  a.getAabb(poseA, minA, maxA);
  b.getAabb(poseB, minB, maxB);
  return TestAabbAgainstAabb2(minA, maxA, minB, maxB);
}

}  // namespace

bool BoxesOverlap(const Pose& a, Vec3 halfA, const Pose& b, Vec3 halfB, bool wide) {
  const btTransform poseA = ToBt(a), poseB = ToBt(b);
  if (!wide) return PlainBoxesOverlap(BoxOf(ToBt(halfA), poseA), BoxOf(ToBt(halfB), poseB));
  const float ha[4] = {halfA.x, halfA.y, halfA.z, 0}, hb[4] = {halfB.x, halfB.y, halfB.z, 0};
  return BoxesOverlap(poseA, ha, poseB, hb);
}

}  // namespace hy::physics_detail
