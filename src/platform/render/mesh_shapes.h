#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace hy {

enum class Axis { X, Y, Z };

// The procedural shapes the game is built from. Each is centred on the origin with y up;
// sizes are full extents in metres (negative ones count as positive). Flat faces get their own
// vertices so edges stay sharp; round surfaces share normals so they shade smooth.

std::shared_ptr<Mesh> MakeBox(Vec3 size);
// Lies in the xz plane, facing +y.
std::shared_ptr<Mesh> MakePlane(float width, float depth);
// Round around `axis`, capped at both ends; at least 3 segments.
std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments, Axis axis = Axis::Y);
// `rings` bands from pole to pole (at least 2) of `segments` slices (at least 3).
std::shared_ptr<Mesh> MakeSphere(float radius, int rings, int segments);
// A ramp in the box of `size`: flat on the ground, rising toward +z to full height at the back.
std::shared_ptr<Mesh> MakeWedge(Vec3 size);

}  // namespace hy
