/*
 * Builds each primitive shape once and runs the same geometric checks over all of them: counts,
 * size, centring, winding and normals. The table supplies what differs per shape, and the loop
 * derives the rest from positions and indices. Bad triangles are tallied and reported once per
 * shape, so a wrong winding gives one failure instead of dozens.
 */
#include "platform/render/mesh_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace hy {
namespace {

TEST(MeshShapes, CountsExtentsAndOutwardCounterClockwiseTriangles) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    int triangles;
    int vertices;
    Vec3 extent;
    Vec3 inside;  // a point within the solid (below the plane), so every face looks away from it
  };
  // A box needs 24 vertices, 6 faces of 4, because a corner shared by three faces needs three
  // normals. A cylinder has 4 triangles per segment, so 8 segments give 32. A sphere has 2 *
  // segments * (rings - 1), here 2 * 8 * 3 = 48.
  const Case cases[] = {
      {"box", MakeBox({2, 1, 4}), 12, 24, {2, 1, 4}, {}},
      {"plane", MakePlane(10, 6), 2, 4, {10, 0, 6}, {0, -1, 0}},
      {"cylinder y", MakeCylinder(0.5f, 2, 8), 32, 36, {1, 2, 1}, {}},
      {"cylinder x", MakeCylinder(0.5f, 2, 8, Axis::X), 32, 36, {2, 1, 1}, {}},
      {"cylinder z", MakeCylinder(0.5f, 2, 8, Axis::Z), 32, 36, {1, 1, 2}, {}},
      {"sphere", MakeSphere(1.5f, 4, 8), 48, 45, {3, 3, 3}, {}},
      // The wedge's solid centre sits low and toward the back, where its mass is.
      {"wedge", MakeWedge({2, 1, 3}), 8, 18, {2, 1, 3}, {0, -1 / 6.0f, 0.5f}},
      {"negative size", MakeBox({-2, 1, 1}), 12, 24, {2, 1, 1}, {}},
  };
  for (const Case& c : cases) {
    const Mesh& m = *c.mesh;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m.triangleCount(), c.triangles);
    EXPECT_EQ(m.vertexCount(), c.vertices);
    // Fatal, because the triangle loop reads normals with position indices.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());

    Vec3 lo = m.positions[0], hi = m.positions[0];
    for (Vec3 p : m.positions) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_NEAR(hi.x - lo.x, c.extent.x, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, c.extent.y, 1e-3f);
    EXPECT_NEAR(hi.z - lo.z, c.extent.z, 1e-3f);
    EXPECT_NEAR(hi.x + lo.x, 0, 1e-4f) << "centred";
    EXPECT_NEAR(hi.y + lo.y, 0, 1e-4f) << "centred";
    EXPECT_NEAR(hi.z + lo.z, 0, 1e-4f) << "centred";

    int inward = 0, degenerate = 0, disagreeing = 0, unnormalized = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      uint32_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
      ASSERT_LT(std::max({ia, ib, ic}), m.positions.size());
      Vec3 a = m.positions[ia], b = m.positions[ib], cc = m.positions[ic];
      // The cross product points to the side from which a, b, c run counter-clockwise, and its
      // length is twice the area, so a collapsed triangle gives almost zero.
      Vec3 face = Cross(b - a, cc - a);
      if (face.magnitude() < 1e-6f) ++degenerate;
      // For the plane, the centroid minus the inside point is 1 upward, so an upward face gives a
      // positive result. Measured from the origin it would be 0 and count as inward.
      if (Dot(face, (a + b + cc) / 3 - c.inside) <= 0) ++inward;
      for (uint32_t i : {ia, ib, ic}) {
        // Smooth shapes have normals that differ from the flat face, so only the side is compared,
        // not the exact direction.
        if (Dot(face, m.normals[i]) <= 0) ++disagreeing;
        if (std::fabs(m.normals[i].magnitude() - 1) > 1e-4f) ++unnormalized;
      }
    }
    EXPECT_EQ(degenerate, 0);
    EXPECT_EQ(inward, 0) << "triangles wound toward the inside";
    EXPECT_EQ(disagreeing, 0) << "vertex normals against their triangle's winding";
    EXPECT_EQ(unnormalized, 0);
  }
  EXPECT_EQ(MakeCylinder(1, 1, 1)->triangleCount(), 12) << "a cylinder has at least 3 segments";
  EXPECT_EQ(MakeSphere(1, 0, 0)->triangleCount(), 2 * 3 * 1) << "at least 2 rings, 3 segments";
}

}  // namespace
}  // namespace hy
