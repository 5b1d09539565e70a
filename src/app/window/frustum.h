#pragma once

#include "app/window/mat4.h"
#include "platform/core/math.h"

namespace hy::gfx {

// A box along the axes of its space, corner `lo` to corner `hi`.
struct Bounds {
  Vec3 lo, hi;
};

// Whether any part of `box`, in a mesh's own space, can land inside the clip volume of
// `clipFromLocal` (a projection times a view times the mesh's world matrix). False only when all
// eight corners lie beyond one and the same of the volume's six planes, so a box that shows is
// never dropped; a few that do not show are still drawn.
bool MayShow(const Mat4& clipFromLocal, const Bounds& box);

// The box round `box` moved by `world`, along the world's axes.
Bounds WorldBounds(const Mat4& world, const Bounds& box);

// Whether the ball of `radius` round `centre` reaches into `box`.
bool Touches(Vec3 centre, float radius, const Bounds& box);

// Whether the cone of a spot lamp at `apex`, shining along `axis` out to the angle whose cosine
// is `cosEdge`, can reach into `box`. False only when the ball round the box lies wholly outside
// the cone, where the lamp adds nothing at all.
bool ConeReaches(Vec3 apex, Vec3 axis, float cosEdge, const Bounds& box);

}  // namespace hy::gfx
