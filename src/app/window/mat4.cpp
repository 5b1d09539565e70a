/*
 * Builds and combines the 4×4 matrices that take points from an object's own space to the world,
 * the view and clip space. Vectors are columns, so the right-hand factor of a product acts first.
 * The builders start from the identity of a default Mat4 and fill in only the cells that differ.
 */
#include "app/window/mat4.h"

#include <cmath>

#include "platform/core/transform.h"

namespace hy::gfx {

Mat4 Mat4::Translation(Vec3 t) {
  Mat4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Rotation(Quat q) {
  Mat4 r;
  // The columns of a rotation are the places where it sends the three axes.
  Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
  r(0, 0) = x.x, r(1, 0) = x.y, r(2, 0) = x.z;
  r(0, 1) = y.x, r(1, 1) = y.y, r(2, 1) = y.z;
  r(0, 2) = z.x, r(1, 2) = z.y, r(2, 2) = z.z;
  return r;
}

Mat4 Mat4::Scaling(Vec3 s) {
  Mat4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = Rotation(q);
  // Scaling the columns equals Translation * Rotation * Scaling without the two products: scale
  // acts first, translation last.
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= s.x;
    r(row, 1) *= s.y;
    r(row, 2) *= s.z;
  }
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

// With 90 degrees, n = 1 and f = 3, t is 1 and the depth row is 2z - 3. After the division by w =
// z, z = 1 gives -1 and z = 3 gives 1.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
  float t = 1.0f / std::tan(fovYDegrees * 0.5f * kDeg2Rad);
  Mat4 r;
  r(0, 0) = t / (aspect > 0 ? aspect : 1.0f);
  r(1, 1) = t;
  r(2, 2) = (f + n) / (f - n);
  r(2, 3) = -2 * f * n / (f - n);
  r(3, 2) = 1;
  r(3, 3) = 0;
  return r;
}

Mat4 Mat4::Orthographic(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r(0, 0) = 2 / (rt - l);
  r(1, 1) = 2 / (t - b);
  r(2, 2) = 2 / (f - n);
  r(0, 3) = -(rt + l) / (rt - l);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k)
        s += a(row, k) * b(k, col);
      r(row, col) = s;
    }
  return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  const Mat4& a = *this;
  float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
  float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
  float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
  float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  // A point level with the eye has w near 0; it lands very far out instead of dividing by zero.
  if (std::fabs(w) < 1e-12f) w = 1e-12f;
  return {x / w, y / w, z / w};
}

// Leaves out the translation and w; the result takes on the matrix's scale and is not normalised.
Vec3 Mat4::TransformDirection(Vec3 d) const {
  const Mat4& a = *this;
  return {a(0, 0) * d.x + a(0, 1) * d.y + a(0, 2) * d.z,
          a(1, 0) * d.x + a(1, 1) * d.y + a(1, 2) * d.z,
          a(2, 0) * d.x + a(2, 1) * d.y + a(2, 2) * d.z};
}

Mat4 Mat4::Transposed() const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r(row, col) = (*this)(col, row);
  return r;
}

// Gauss-Jordan with partial pivoting; a singular matrix (a zero scale) gives the identity rather
// than infinities that would poison every later frame.
Mat4 Mat4::Inverse() const {
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = (*this)(r, c);
      a[r][c + 4] = r == c ? 1 : 0;
    }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (std::fabs(a[pivot][c]) < 1e-12) return Mat4{};
    if (pivot != c)
      for (int k = 0; k < 8; ++k)
        std::swap(a[c][k], a[pivot][k]);
    double inv = 1.0 / a[c][c];
    for (int k = 0; k < 8; ++k)
      a[c][k] *= inv;
    // Clearing the column above and below the pivot turns the left half into the identity, which
    // leaves the inverse in the right half.
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      double f = a[r][c];
      for (int k = 0; k < 8; ++k)
        a[r][k] -= f * a[c][k];
    }
  }
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      out(r, c) = static_cast<float>(a[r][c + 4]);
  return out;
}

Mat4 ViewMatrix(Vec3 eye, Quat rotation) {
  // Moves the eye to the origin before undoing its turn. An unturned eye at z = 5 sees a point at
  // z = 8 at depth 3.
  return Mat4::Rotation(rotation.inverse()) * Mat4::Translation(-eye);
}

Mat4 WorldMatrix(const Transform& t) {
  Mat4 local = Mat4::TRS(t.localPosition, t.localRotation->normalized(), t.localScale);
  // Recurses up to the root on every call, with the parent on the left so that the child's own
  // transform acts first.
  return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

void NormalMatrix(const Mat4& world, float out[9]) {
  // A world scale of (2, 1, 1) scales normals by (0.5, 1, 1), which keeps them square to the
  // stretched surface but not of unit length.
  Mat4 n = world.Inverse().Transposed();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      out[c * 3 + r] = n(r, c);
}

}  // namespace hy::gfx
