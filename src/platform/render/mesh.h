#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hy {

// Triangles with one normal and one texture coordinate per vertex. A triangle (a, b, c) is
// counter-clockwise seen from outside: (b - a) × (c - a) points along its outward normal.
class Mesh {
 public:
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;  // three per triangle
  // One per vertex, multiplying the material's colour, so pieces of many colours merged into
  // one mesh keep theirs; none: white.
  std::vector<Color> colors;

  int vertexCount() const { return static_cast<int>(positions.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Appends a vertex and returns its index.
  uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
};

}  // namespace hy
