/*
 * Builds, blends and measures rotations held as unit quaternions, taking and returning angles in
 * degrees. Euler composes three AngleAxis turns and eulerAngles undoes it. Slerp hands nearly
 * equal rotations to Lerp, and RotateTowards turns the result of Angle into a Slerp fraction.
 * Since q and -q are the same rotation, the blends and Angle accept either sign.
 */
#include "platform/core/math.h"

namespace hy {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float x, float y, float z) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(y, Vec3::up()) * AngleAxis(x, Vec3::right()) * AngleAxis(z, Vec3::forward());
}

Quat Quat::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-9f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Vec3 Quat::eulerAngles() const {
  // Inverse of Euler(): pitch about x from the rotated forward's height, then yaw and roll.
  Quat q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) > 0.99999f) {
    // Gimbal lock: fold roll into yaw.
    ex = std::copysign(90.0f, sinX);
    // Only the combined turn survives here: Euler(90, 30, 10) reads back as about (90, 20, 0).
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
         kRad2Deg;
    ez = 0.0f;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
         kRad2Deg;
    ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
         kRad2Deg;
  }
  auto wrap = [](float a) {
    // Maps -30 to 330. Repeat can round up to 360 itself, so values that close become 0.
    float r = mathf::Repeat(a, 360.0f);
    return r >= 359.9995f ? 0.0f : r;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrMagnitude() < 1e-12f) return identity();
  Vec3 r = Cross(up, f).normalized();
  // A zero r means up is zero or parallel to f: try the z axis, then settle for x when f lies
  // along z too.
  if (r.sqrMagnitude() < 1e-12f) r = Cross(Vec3{0, 0, 1}, f).normalized();
  if (r.sqrMagnitude() < 1e-12f) r = Vec3::right();
  Vec3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f to a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // trace is 4*w*w - 1, so w is above 0.5 here. The other branches start from the largest of x, y
  // and z, which keeps the divisor s away from 0.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = mathf::Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
              a.w + (b.w - a.w) * t}
      .normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = mathf::Clamp01(t);
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // sin(theta) is close to 0 here, too small to divide by.
  if (cosTheta > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(cosTheta);
  float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
  float sb = std::sin(t * theta) / std::sin(theta);
  return Quat{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}
      .normalized();
}

float Quat::Angle(Quat a, Quat b) {
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  // Differences under about 0.16 degrees read as 0; RotateTowards then returns its target and
  // never divides by 0.
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 f = from.normalized(), t = to.normalized();
  float d = Dot(f, t);
  if (d > 0.999999f) return identity();
  // Opposite directions have no usable cross product, so any perpendicular axis serves for the
  // half turn.
  if (d < -0.999999f) {
    Vec3 axis = Cross(Vec3::right(), f);
    if (axis.sqrMagnitude() < 1e-6f) axis = Cross(Vec3::up(), f);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Cross(f, t);
  // The ratio of sin to 1 + cos is the tangent of the half angle: right to up gives (0, 0, 1, 1),
  // which normalizes to 90 degrees about z.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle <= 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace hy
