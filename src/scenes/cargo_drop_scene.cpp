#include <string>

#include "missions/cargo_drop.h"
#include "missions/road_gates.h"
#include "parking/level_setup.h"
#include "parking/parking_manager.h"
#include "parking/result_screens.h"
#include "parking/vehicle_horn.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/synth.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/text.h"
#include "scenes/driving_kit.h"
#include "scenes/haul_scene.h"
#include "scenes/mission_kit.h"
#include "scenes/parking_hud.h"
#include "scenes/ui_kit.h"
#include "scenes/world_kit.h"
#include "vehicle/autopilot.h"
#include "vehicle/camera_manager.h"
#include "vehicle/input_system.h"

namespace hy {

// The quarry: rocks on the way to a marked drop zone; the truck's bumper pushes them in.
void BuildCargoDrop(Scene& s) {
  SpawnMissionTruck(s, {0, 0.6f, 0}, 0, 1);
  BuildOutdoors(s, {70, 110});
  BuildFollowCamera(s, {0, 0.6f, 0});
  BuildHornSource(s);
  GameObject* controlsObject = BuildDrivingControls(s, {"FollowCamera"});
  ParkingControls controls = AttachParkingControls(*controlsObject);
  controls.results->garageName = "garaj";
  ParkingHud hud = BuildParkingHud(s, controls);
  // The name in the name's line, the task in the objective's: together they overran the line.
  if (Text* name = hud.levelName.get()) name->text = "QUARRY";
  if (Text* task = hud.objective.get()) task->text = "Push three rocks into the zone";

  // The referee: it only ever finishes, through the drop zone.
  GameObject* managerObject = s.CreateObject("Manager");
  managerObject->tag = "Manager";
  auto* m = managerObject->AddComponent<ParkingManager>();
  ReportToHud(*m, hud);
  m->clipSucces = synth::SuccessJingle();

  // The zone.
  const float zoneZ = 45;
  GameObject* zone = BuildTriggerBox(s, "DropZone", {0, 1, zoneZ}, {8, 2, 8});
  auto* count = zone->AddComponent<kargo>();
  count->kargosayisi = 3;
  MakeMeshObject(s, &zone->transform, "DropZoneMarking", MakeBox({8, 0.02f, 8}),
                 Glow("DropZone", {0.2f, 0.8f, 0.35f, 1}), {0, -0.985f, 0});
  BuildRoadSign(s, "DropSign", {6, 0, zoneZ - 6}, 0, "DROP ZONE", {0.2f, 0.8f, 0.35f, 1});

  // Four rocks in a row up the track (one spare), a few more off to the side.
  auto rockPaint = Paint("Rock", {0.48f, 0.44f, 0.4f, 1});
  const Vec3 rocks[] = {{0, 0.45f, 14}, {0.2f, 0.45f, 20}, {-0.2f, 0.45f, 26},
                        {0, 0.45f, 32}, {-9, 0.45f, 24},   {10, 0.45f, 30}};
  int n = 0;
  for (Vec3 at : rocks) {
    GameObject* rock = s.CreateObject("Rock" + std::to_string(n++));
    rock->tag = "kaya";
    rock->transform.localPosition = at;
    rock->transform.localRotation = Quat::Euler(0, 17.0f * n, 0);
    auto* body = rock->AddComponent<Rigidbody>();
    body->SetMass(150);
    body->angularDrag = 0.5f;
    body->drag = 0.3f;
    rock->AddComponent<BoxCollider>()->size = {0.9f, 0.9f, 0.9f};
    MakeMeshObject(s, &rock->transform, "RockModel", MakeBox({0.9f, 0.9f, 0.9f}), rockPaint);
  }
  // Quarry walls.
  for (float x : {-20.0f, 20.0f})
    for (float z = 0; z < 80; z += 6)
      BuildObstacle(s, "wall", {x, 0, z}, 90, "QuarryWall");

  GameObject* spawn = s.CreateObject("SpawnPoint");
  spawn->transform.localPosition = {0, 0.6f, 0};
  auto* reset = s.CreateObject("Teleporter")->AddComponent<Teleporter>();
  reset->spawnPoint = spawn;
  // The autopilot pushes the row of rocks straight up the track into the zone.
  auto* pilot = s.CreateObject("Autopilot")->AddComponent<Autopilot>();
  pilot->route.push_back({false, {{0, zoneZ + 6}}, 5});
  PadDrivingButton(
      MakeButton(s, MakeCanvas(s, "CargoHUD", 1)->transform, "deneme", "RESET",
                 {{1, 1}, {-100, -146}, {150, 54}},  // under the camera's name
                 ButtonAction(reset, [](Teleporter& t) { t.deneme(); }), palette::kButtonQuiet),
      PadButton::RightStick);
}

}  // namespace hy
