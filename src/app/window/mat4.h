#pragma once

#include "platform/core/math.h"

namespace hy {

class Transform;

namespace gfx {

// A 4×4 matrix stored column by column, the layout GL uniforms read.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 Translation(Vec3 t);
  static Mat4 Rotation(Quat q);
  static Mat4 Scaling(Vec3 s);
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // The game's cameras look along +z with y up (left-handed); these map that view into GL's clip
  // space, depth running from -1 at the near plane to +1 at the far one.
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane);

  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  // A point through the matrix, divided by w.
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const;
  Mat4 Inverse() const;
  Mat4 Transposed() const;
};

// World to view for an eye at `eye` turned by `rotation`.
Mat4 ViewMatrix(Vec3 eye, Quat rotation);
// Local to world through every parent, so non-uniform parent scales shear children as they should.
Mat4 WorldMatrix(const Transform& t);
// The 3×3 that carries normals: the inverse transpose of the upper-left block, in column order.
void NormalMatrix(const Mat4& world, float out[9]);

}  // namespace gfx
}  // namespace hy
