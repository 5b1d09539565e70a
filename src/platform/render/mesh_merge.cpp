/*
 * Bakes a part's placement into its vertices and appends them, then its triangles, with their
 * indices shifted past the vertices already there.
 */
#include "platform/render/mesh_merge.h"

#include <cmath>

namespace hy {

namespace {

// Planar coordinates on the two axes across the normal's largest one.
Vec2 ProjectedUv(Vec3 p, Vec3 n, float tile) {
  Vec3 a{std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
  Vec2 uv;
  // On a tie y wins, then x: a normal of (0.7, 0.7, 0) takes x and z.
  if (a.y >= a.x && a.y >= a.z)
    uv = {p.x, p.z};
  else if (a.x >= a.z)
    uv = {p.z, p.y};
  else
    uv = {p.x, p.y};
  return uv * (1.0f / tile);
}

}  // namespace

void AppendMesh(Mesh& into, const Mesh& part, Vec3 position, Quat rotation, float uvTile) {
  // Read before the loop grows `into`: with 8 vertices there already, the part's index 2 becomes
  // 10.
  const uint32_t base = static_cast<uint32_t>(into.positions.size());
  for (size_t i = 0; i < part.positions.size(); ++i) {
    Vec3 p = rotation * part.positions[i] + position;
    Vec3 n = i < part.normals.size() ? rotation * part.normals[i] : Vec3::up();
    Vec2 uv = uvTile > 0 ? ProjectedUv(p, n, uvTile) : i < part.uvs.size() ? part.uvs[i] : Vec2{};
    into.AddVertex(p, n, uv);
  }
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3)
    into.AddTriangle(part.indices[i] + base, part.indices[i + 1] + base,
                     part.indices[i + 2] + base);
}

}  // namespace hy
