#pragma once

#include "scenes/level_data.h"
#include "scenes/parking_hud.h"
#include "scenes/truck_data.h"

namespace hy {

class GameObject;
class Scene;
class Transform;

// Builds level `index` as one inactive root object: its manager (tagged "Manager"), the bay
// with its six sensors sized for `truck`, its obstacles and parked cars, and its spawn point.
GameObject* BuildParkingLevel(Scene& scene, const LevelSpec& level, int index,
                              const TruckSpec& truck, const ParkingHud& hud);

// One prop of a level as the level builds it: an obstacle that knows it was hit, or a parked car
// whose alarm lights flash when it is hit. Named `name`, under `parent`.
GameObject* BuildLevelProp(Scene& scene, const LevelProp& prop, const std::string& name,
                           Transform* parent);

// The bay's sensor layout for a truck of this size, in the bay's own space (+z: the way the
// parked truck faces). Shared with the tests and the level checker.
//
// What counts as parked is what the paint shows: the truck's outline inside the outer edges of
// the painted lines, which lie just outside the bay's `width` × `length`. The lines themselves
// are the tolerance: a wheel on the line counts, a wheel past it does not.
struct BaySensors {
  Vec3 corner[4];  // centres of the four area volumes, tNum 1 to 4
  Vec3 cornerSize;
  Vec3 front, back;  // centres of the front and back volumes
  Vec3 endSize;
  float length = 0, width = 0;  // of the bay inside its lines
  float line = 0;               // width of the painted lines
};
BaySensors LayOutBay(const TruckSpec& truck, float bayWidth);

}  // namespace hy
