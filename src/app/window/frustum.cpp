#include "app/window/frustum.h"

#include <algorithm>
#include <cmath>

namespace hy::gfx {

bool MayShow(const Mat4& m, const Bounds& box) {
  // Corners beyond each plane: left, right, bottom, top, near, far.
  int beyond[6] = {};
  for (int i = 0; i < 8; ++i) {
    Vec3 p{i & 1 ? box.hi.x : box.lo.x, i & 2 ? box.hi.y : box.lo.y, i & 4 ? box.hi.z : box.lo.z};
    float c[4];
    for (int r = 0; r < 4; ++r)
      c[r] = m(r, 0) * p.x + m(r, 1) * p.y + m(r, 2) * p.z + m(r, 3);
    beyond[0] += c[0] < -c[3];
    beyond[1] += c[0] > c[3];
    beyond[2] += c[1] < -c[3];
    beyond[3] += c[1] > c[3];
    beyond[4] += c[2] < -c[3];
    beyond[5] += c[2] > c[3];
  }
  return std::none_of(beyond, beyond + 6, [](int n) { return n == 8; });
}

Bounds WorldBounds(const Mat4& w, const Bounds& box) {
  Vec3 mid = (box.lo + box.hi) * 0.5f, half = (box.hi - box.lo) * 0.5f;
  float centre[3], reach[3];
  for (int r = 0; r < 3; ++r) {
    centre[r] = w(r, 0) * mid.x + w(r, 1) * mid.y + w(r, 2) * mid.z + w(r, 3);
    reach[r] =
        std::fabs(w(r, 0)) * half.x + std::fabs(w(r, 1)) * half.y + std::fabs(w(r, 2)) * half.z;
  }
  return {{centre[0] - reach[0], centre[1] - reach[1], centre[2] - reach[2]},
          {centre[0] + reach[0], centre[1] + reach[1], centre[2] + reach[2]}};
}

bool Touches(Vec3 centre, float radius, const Bounds& box) {
  Vec3 near{std::clamp(centre.x, box.lo.x, box.hi.x), std::clamp(centre.y, box.lo.y, box.hi.y),
            std::clamp(centre.z, box.lo.z, box.hi.z)};
  Vec3 d = centre - near;
  return Dot(d, d) <= radius * radius;
}

bool ConeReaches(Vec3 apex, Vec3 axis, float cosEdge, const Bounds& box) {
  const float length = axis.magnitude();
  // A cone of a right angle or more, or no axis to speak of: anything may be in it.
  if (!(cosEdge > 0) || !(length > 1e-6f)) return true;
  const float cosA = std::min(cosEdge, 1.0f), sinA = std::sqrt(1 - cosA * cosA);
  const Vec3 centre = (box.lo + box.hi) * 0.5f;
  const float radius = (box.hi - box.lo).magnitude() * 0.5f;
  const Vec3 v = centre - apex;
  const float along = Dot(v, axis) / length;
  const float across = std::sqrt(std::max(Dot(v, v) - along * along, 0.0f));
  // The centre's distance to the cone's side where it lies beside the cone, and never more than
  // its distance to the apex where it lies behind it; a hair of slack for rounding.
  return cosA * across - sinA * along <= radius * 1.001f + 1e-4f;
}

}  // namespace hy::gfx
