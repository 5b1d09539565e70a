#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "scenes/truck_data.h"

namespace hy {

class GameObject;
class Scene;
class Transform;

// Pieces every driving scene shares.

// The sun, the sky and the endless ground with an asphalt surface of `size` metres. Without
// `grass` the ground holds up the trucks but shows nothing: a scene that lays its own surfaces
// (a parking lot with grass round it) draws them.
void BuildOutdoors(Scene& scene, Vec2 size, bool grass = true);
// The chase camera, tagged "MainCamera", behind where the truck will be.
GameObject* BuildChaseCamera(Scene& scene, Vec3 at);
// The view from above that follows the truck, named "TopCamera", its camera off at first.
GameObject* BuildTopCamera(Scene& scene, Vec3 at);
// The object carrying the horn's audio source, found by its name.
GameObject* BuildHornSource(Scene& scene);
// The level's controls object: InputSystem, VehicleHorn and CameraManager (camera names given).
GameObject* BuildDrivingControls(Scene& scene, const std::vector<std::string>& cameraNames);
// A VehicleLoader that spawns the stored truck at one of the given points.
GameObject* BuildTruckSpawner(Scene& scene, const std::vector<TruckSpec>& trucks,
                              const std::vector<std::pair<Vec3, float>>& spawnPoints,
                              Transform* parent = nullptr);
// A static box obstacle with a look; `kind` picks the look ("cone", "barrier", "wall", "kerb").
GameObject* BuildObstacle(Scene& scene, const std::string& kind, Vec3 position, float yaw,
                          const std::string& name, Transform* parent = nullptr);
// A parked car: a solid body with its look, two alarm lamps (lit) and its own alarm sound.
GameObject* BuildParkedCar(Scene& scene, Vec3 position, float yaw, Color paint,
                           const std::string& name, Transform* parent = nullptr);

// The trucks of the garage, read once from the game's data folder.
const std::vector<TruckSpec>& ShippedTrucks();

}  // namespace hy
