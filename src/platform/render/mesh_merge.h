#pragma once

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace hy {

// Copies `part` into `into`, turned by `rotation` and moved to `position`. Scenery that never
// moves is merged this way, so a whole fence or a row of lamp posts is one draw.
//
// `uvTile` above 0 replaces the part's texture coordinates with its placed positions, seen
// along each face's main axis and divided by `uvTile` metres: a texture repeats at the same
// scale on every wall, however long, instead of stretching over each box.
void AppendMesh(Mesh& into, const Mesh& part, Vec3 position, Quat rotation = Quat::identity(),
                float uvTile = 0);

}  // namespace hy
