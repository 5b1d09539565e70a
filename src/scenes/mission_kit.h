#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "scenes/level_data.h"
#include "scenes/trailer_data.h"
#include "scenes/truck_data.h"

namespace hy {

class GameObject;
class Scene;
class Transform;
struct ParkingHud;

// Pieces the mission scenes share.

// The stored truck ("TruckID", nearest that exists) as the mission vehicle, placed at `at`.
GameObject* SpawnMissionTruck(Scene& scene, Vec3 at, float heading, float fuelShare);
// A stretch of road (asphalt with its edge and centre lines) from `a` to `b`, `width` wide.
void BuildRoad(Scene& scene, Vec2 a, Vec2 b, float width = 8);
// The package's follow camera, tagged "MainCamera", with the follow-distance setting.
GameObject* BuildFollowCamera(Scene& scene, Vec3 at);
// A trigger volume on its own object.
GameObject* BuildTriggerBox(Scene& scene, const std::string& name, Vec3 at, Vec3 size,
                            float heading = 0, Transform* parent = nullptr);
// A glowing sign on two posts, readable from the road.
GameObject* BuildRoadSign(Scene& scene, const std::string& name, Vec3 at, float heading,
                          const std::string& text, Color color, Transform* parent = nullptr);

// The length of truck plus trailer, nose to tail, and where its middle sits in the truck's own
// space (along +z) when the two stand in line.
struct RigLength {
  float length = 0;
  float middleZ = 0;
};
RigLength MeasureRig(const TruckSpec& truck, const TrailerSpec& trailer);

// A delivery bay for a rig: a parking level (manager, bay and sensors) sized for truck and
// trailer, with its rewards, inactive until revealed.
GameObject* BuildDeliveryBay(Scene& scene, const std::string& name, GroundPose bay,
                             const TruckSpec& truck, const TrailerSpec& trailer,
                             const ParkingHud& hud, int index);

}  // namespace hy
