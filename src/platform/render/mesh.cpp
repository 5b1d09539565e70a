/*
 * Grows positions, normals and uvs in step, so one index serves all three; colors is left to the
 * caller.
 */
#include "platform/render/mesh.h"

namespace hy {

uint32_t Mesh::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
  positions.push_back(position);
  normals.push_back(normal);
  uvs.push_back(uv);
  return static_cast<uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.insert(indices.end(), {a, b, c});
}

}  // namespace hy
