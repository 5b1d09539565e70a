#include "scenes/yard_scene.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "scenes/driving_kit.h"
#include "scenes/menu_panels.h"
#include "scenes/ui_kit.h"

namespace hy {

void BuildYard(Scene& scene) {
  BuildOutdoors(scene, {160, 160});
  BuildChaseCamera(scene, {0, 0, 0});
  BuildHornSource(scene);
  BuildDrivingControls(scene, {"ChaseCamera"});
  // The truck faces +z from the middle of the yard; the obstacles stand well clear of the
  // straight ahead, so a driving test has the first 60 metres to itself.
  BuildTruckSpawner(scene, ShippedTrucks(), {{{0, 0.6f, 0}, 0}});
  GameObject* phone = MakeCanvas(scene, "PhoneCanvas", 5);
  BuildPhoneMenu(scene, phone->transform, phone->transform);
  int n = 0;
  for (float x : {-12.0f, 12.0f})
    for (float z : {10.0f, 25.0f, 40.0f})
      BuildObstacle(scene, "cone", {x, 0, z}, 0, "Cone" + std::to_string(n++));
  BuildObstacle(scene, "barrier", {-20, 0, -15}, 90, "Barrier0");
  BuildObstacle(scene, "barrier", {20, 0, -15}, 90, "Barrier1");
  BuildObstacle(scene, "wall", {0, 0, 75}, 0, "WallNorth");
  BuildObstacle(scene, "wall", {0, 0, -75}, 0, "WallSouth");
  BuildObstacle(scene, "kerb", {-30, 0, 0}, 90, "Kerb0");
  BuildObstacle(scene, "kerb", {30, 0, 0}, 90, "Kerb1");
}

}  // namespace hy
