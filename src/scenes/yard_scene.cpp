#include "scenes/yard_scene.h"

#include "parking/result_screens.h"
#include "parking/vehicle_horn.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "scenes/ad_kit.h"
#include "scenes/driving_kit.h"
#include "scenes/menu_panels.h"
#include "scenes/parking_hud.h"
#include "scenes/ui_kit.h"
#include "vehicle/camera_manager.h"
#include "vehicle/input_system.h"

namespace hy {

void BuildYard(Scene& scene) {
  BuildOutdoors(scene, {160, 160});
  BuildChaseCamera(scene, {0, 0, 0});
  BuildHornSource(scene);
  GameObject* controlsObject = BuildDrivingControls(scene, {"ChaseCamera"});
  // The driving HUD and the pause menu of the parking levels; with no level here, no result
  // screen ever shows, and Exit goes back to the garage.
  ParkingControls controls = AttachParkingControls(*controlsObject);
  ParkingHud hud = BuildParkingHud(scene, controls);
  if (Text* name = hud.levelName.get()) name->text = "PRACTICE YARD";
  // Practice starts at once: no "GET READY" screen over the yard.
  controls.pause->startFade = Ref<GameObject>();
  controls.pause->fadeTime = 0;
  // There is no level here to finish or fail: the HUD's result screens go, so nothing (the
  // run's level watch included) takes the yard for a parking level.
  for (Ref<GameObject>* screen : {&hud.finishMenu, &hud.failedMenu})
    if (GameObject* o = screen->get()) {
      o->SetActive(false);
      o->name = "Unused" + o->name;
      scene.Destroy(o);
    }
  // The truck faces +z from the middle of the yard; the obstacles stand well clear of the
  // straight ahead, so a driving test has the first 60 metres to itself.
  BuildTruckSpawner(scene, ShippedTrucks(), {{{0, 0.6f, 0}, 0}});
  GameObject* phone = MakeCanvas(scene, "PhoneCanvas", 5);
  // Below the advert banner with the rest of the HUD, in the gap the HUD leaves under its hits.
  Transform& phoneRoot = MakeSafeRoot(scene, phone);
  BuildPhoneMenu(scene, phoneRoot, phoneRoot);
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
