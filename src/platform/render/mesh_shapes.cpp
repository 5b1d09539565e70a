/*
 * Builds meshes from flat faces with corners of their own (AddQuad, AddFlatTriangle) and from
 * grids and fans whose neighbouring triangles share vertices. Sizes are made positive before use,
 * since a negative half extent would turn faces inside out against their normals. A cylinder is
 * worked out around y, and OntoAxis turns each position and normal as it is added.
 */
#include "platform/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>

namespace hy {

namespace {

Vec3 Abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// A flat rectangle centred at `c` spanning ±u and ±v, where u × v points along `normal`.
void AddQuad(Mesh& m, Vec3 c, Vec3 u, Vec3 v, Vec3 normal) {
  uint32_t a = m.AddVertex(c - u - v, normal, {0, 0});
  uint32_t b = m.AddVertex(c + u - v, normal, {1, 0});
  uint32_t d = m.AddVertex(c + u + v, normal, {1, 1});
  uint32_t e = m.AddVertex(c - u + v, normal, {0, 1});
  // (b - a) × (d - a) is 2u × (2u + 2v) = 4(u × v), so the winding agrees with `normal` only when
  // the caller orders u and v as asked.
  m.AddTriangle(a, b, d);
  m.AddTriangle(a, d, e);
}

void AddFlatTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 n = Cross(b - a, c - a).normalized();
  // These calls may run in any order; each returns its own vertex's index, so the winding holds
  // and only the storage order can vary.
  m.AddTriangle(m.AddVertex(a, n, {0, 0}), m.AddVertex(b, n, {1, 0}), m.AddVertex(c, n, {1, 1}));
}

// Turns a shape built around y onto another axis. Both are proper rotations, so windings and
// outward normals survive.
Vec3 OntoAxis(Vec3 p, Axis axis) {
  switch (axis) {
    case Axis::X:
      // (0, 1, 0) becomes (1, 0, 0) and (1, 0, 0) becomes (0, -1, 0); without the minus sign this
      // would be a mirror image.
      return {p.y, -p.x, p.z};
    case Axis::Z:
      return {p.x, -p.z, p.y};
    case Axis::Y:
      break;
  }
  return p;
}

std::shared_ptr<Mesh> Named(const char* name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  return m;
}

}  // namespace

std::shared_ptr<Mesh> MakeBox(Vec3 size) {
  auto m = Named("Box");
  Vec3 h = Abs(size) * 0.5f;
  const Vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
  // Each face picks the order and signs of its two axes so that their cross product points
  // outward: here -z × y gives +x.
  AddQuad(*m, x, -z, y, {1, 0, 0});
  AddQuad(*m, -x, z, y, {-1, 0, 0});
  AddQuad(*m, y, x, -z, {0, 1, 0});
  AddQuad(*m, -y, x, z, {0, -1, 0});
  AddQuad(*m, z, x, y, {0, 0, 1});
  AddQuad(*m, -z, -x, y, {0, 0, -1});
  return m;
}

std::shared_ptr<Mesh> MakePlane(float width, float depth) {
  auto m = Named("Plane");
  // x × -z is +y, hence the negative depth; the texture's v therefore grows toward -z.
  AddQuad(*m, {}, {std::fabs(width) * 0.5f, 0, 0}, {0, 0, -std::fabs(depth) * 0.5f}, {0, 1, 0});
  return m;
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments, Axis axis) {
  auto m = Named("Cylinder");
  radius = std::fabs(radius);
  float hy = std::fabs(height) * 0.5f;
  segments = std::max(3, segments);
  auto at = [&](Vec3 p) { return OntoAxis(p, axis); };
  auto ring = [&](int i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return Vec3{std::cos(a), 0, std::sin(a)};
  };

  // The side: one extra column so the texture seam gets its own vertices.
  uint32_t side = static_cast<uint32_t>(m->vertexCount());
  for (int i = 0; i <= segments; ++i) {
    Vec3 r = ring(i);
    float u = static_cast<float>(i) / static_cast<float>(segments);
    m->AddVertex(at(r * radius + Vec3{0, -hy, 0}), at(r), {u, 0});
    m->AddVertex(at(r * radius + Vec3{0, hy, 0}), at(r), {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    // Columns store bottom then top, so with side = 0 and i = 3 the corners are 6, 7, 8 and 9. The
    // ring turns from +x toward +z, which makes bottom, top, next top face outward.
    uint32_t b0 = side + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    m->AddTriangle(b0, t0, t1);
    m->AddTriangle(b0, t1, b1);
  }

  // The caps.
  for (float sign : {1.0f, -1.0f}) {
    Vec3 n = at({0, sign, 0});
    uint32_t centre = m->AddVertex(at({0, sign * hy, 0}), n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m->vertexCount());
    for (int i = 0; i < segments; ++i) {
      Vec3 r = ring(i);
      m->AddVertex(at(r * radius + Vec3{0, sign * hy, 0}), n,
                   {0.5f + r.x * 0.5f, 0.5f + r.z * 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
      // The last slice wraps to the first rim vertex: with 8 segments, i = 7 gives first + 0. The
      // caps need no seam column, as their uv comes from the position.
      uint32_t p = first + i, q = first + (i + 1) % segments;
      if (sign > 0)
        m->AddTriangle(centre, q, p);
      else
        m->AddTriangle(centre, p, q);
    }
  }
  return m;
}

std::shared_ptr<Mesh> MakeSphere(float radius, int rings, int segments) {
  auto m = Named("Sphere");
  radius = std::fabs(radius);
  // With a single ring, row 0 would be both the first and the last, and the pole tests below would
  // drop every triangle.
  rings = std::max(2, rings);
  segments = std::max(3, segments);
  const int columns = segments + 1;
  for (int j = 0; j <= rings; ++j) {
    float polar = kPi * static_cast<float>(j) / static_cast<float>(rings);
    for (int i = 0; i <= segments; ++i) {
      float around = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      Vec3 n{std::sin(polar) * std::cos(around), std::cos(polar),
             std::sin(polar) * std::sin(around)};
      m->AddVertex(n * radius, n,
                   {static_cast<float>(i) / segments, 1 - static_cast<float>(j) / rings});
    }
  }
  // Rows lie one after another: with 8 segments a row has 9 vertices, so row 2, column 3 is 2 * 9
  // + 3 = 21.
  auto index = [&](int j, int i) { return static_cast<uint32_t>(j * columns + i); };
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i) {
      uint32_t a = index(j, i), b = index(j, i + 1), c = index(j + 1, i + 1), d = index(j + 1, i);
      // At the poles one triangle of the quad has no area; leave it out.
      if (j != rings - 1) m->AddTriangle(d, b, c);
      if (j != 0) m->AddTriangle(d, a, b);
    }
  }
  return m;
}

std::shared_ptr<Mesh> MakeWedge(Vec3 size) {
  auto m = Named("Wedge");
  Vec3 h = Abs(size) * 0.5f;
  const Vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
  AddQuad(*m, -y, x, z, {0, -1, 0});
  AddQuad(*m, z, x, y, {0, 0, 1});
  Vec3 up = y + z;  // from the middle of the slope to its top edge
  // The slope runs from -y - z to y + z, so its middle is the origin. -x × (y + z) points up and
  // toward -z, the low edge.
  AddQuad(*m, {}, -x, up, Cross(-x, up).normalized());
  for (float sign : {-1.0f, 1.0f}) {
    Vec3 side = x * sign;
    Vec3 front = side - y - z, backBottom = side - y + z, backTop = side + y + z;
    // The two ends mirror each other, so one swaps its last two corners to keep the normal
    // AddFlatTriangle derives pointing outward.
    if (sign < 0)
      AddFlatTriangle(*m, front, backBottom, backTop);
    else
      AddFlatTriangle(*m, front, backTop, backBottom);
  }
  return m;
}

}  // namespace hy
