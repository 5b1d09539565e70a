#pragma once

#include <string>

#include "platform/core/math.h"
#include "scenes/level_data.h"

namespace hy {

class Scene;
class Transform;

// A level's lot: the driveable rectangle inside its kerbs, in the level's own space.
struct LotBounds {
  Vec2 min, max;
};

// The lot around everything a level holds (spawn points, bay, props, the autopilot's path),
// with room to drive round it and a row of parked bays along every wall.
LotBounds LotAround(const LevelSpec& level);

// The place a level is played in, under `parent`: asphalt, painted rows of numbered bays with
// parked trucks and trailers in some, kerbs, a brick wall and a fence round the lot that stop
// the truck (four static boxes, which count as hits like any wall), lamp posts, a warehouse and
// offices behind the walls, and trees on the grass. Drawn as a few merged meshes; the same
// level always looks the same.
void BuildParkingLot(Scene& scene, Transform& parent, const LevelSpec& level, int index);

// A parked truck (cab `paint`, a box body) or a trailer as a level's obstacle, nose toward the
// pose's heading: one static box a player can hit, and its look merged into a few meshes.
class GameObject;
GameObject* BuildParkedTruck(Scene& scene, Transform* parent, const std::string& name,
                             const GroundPose& pose, Color paint, bool trailerOnly);

}  // namespace hy
