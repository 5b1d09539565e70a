/*
 * Builds the larger pieces a mission scene is put together from: the player's truck, roads, signs,
 * trigger volumes, the follow camera and delivery bays. The builders create their objects in the
 * given scene and, BuildRoad aside, return the root for the caller to wire further.
 * BuildDeliveryBay uses MeasureRig to present truck and trailer to BuildParkingLevel as one long
 * vehicle.
 */
#include "scenes/mission_kit.h"

#include <algorithm>
#include <cmath>

#include "menus/camera_distance.h"
#include "parking/level_setup.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/text_mesh.h"
#include "platform/vehicles/follow_camera.h"
#include "scenes/driving_kit.h"
#include "scenes/parking_level.h"
#include "scenes/trailer_template.h"
#include "scenes/world_kit.h"
#include "state/store_keys.h"

namespace hy {

// The index found, not the stored one, goes to both the truck list and the template, so the two
// agree even when the stored id matches no truck.
GameObject* SpawnMissionTruck(Scene& scene, Vec3 at, float heading, float fuelShare) {
  const auto& trucks = ShippedTrucks();
  size_t index = NearestIndex(scene.game().prefs().GetInt(keys::kTruckID), trucks.size());
  return scene.Instantiate(MissionTruckTemplate(trucks[index], static_cast<int>(index), fuelShare),
                           at, Quat::Euler(0, heading, 0));
}

// The object sits at the midpoint and turns its local z along the stretch, so the parts are laid
// out as if the road ran straight ahead. From {0, 0} to {10, 0}, atan2(10, 0) gives a heading of
// 90 and a length of 10. Ends closer than 0.01 build nothing.
void BuildRoad(Scene& scene, Vec2 a, Vec2 b, float width) {
  Vec2 d = b - a;
  float len = d.magnitude();
  if (len < 0.01f) return;
  float heading = std::atan2(d.x, d.y) * kRad2Deg;
  GameObject* road = scene.CreateObject("Road");
  road->transform.localPosition = {(a.x + b.x) / 2, 0, (a.y + b.y) / 2};
  road->transform.localRotation = Quat::Euler(0, heading, 0);
  Transform& r = road->transform;
  static auto asphalt = Paint("RoadAsphalt", {0.2f, 0.21f, 0.23f, 1});
  static auto line = Paint("RoadLine", {0.92f, 0.92f, 0.88f, 1});
  static auto centre = Paint("RoadCentre", {0.95f, 0.78f, 0.15f, 1});
  // Half a width of extra asphalt at each end fills the corner where two stretches meet: 40 long
  // and 8 wide gives a surface 48 long. The lines sit slightly higher so that they show above it.
  MakeMeshObject(scene, &r, "RoadSurface", MakeBox({width, 0.02f, len + width}), asphalt,
                 {0, 0.004f, 0});
  for (float side : {-1.0f, 1.0f})
    MakeMeshObject(scene, &r, "RoadEdge", MakeBox({0.15f, 0.02f, len}), line,
                   {side * (width / 2 - 0.3f), 0.012f, 0});
  // z is a dash's start and z + 2 its middle: 4 of line, then 5 of gap. A stretch of 40 gets
  // dashes starting at -18, -9, 0 and 9.
  for (float z = -len / 2 + 2; z < len / 2 - 2; z += 9)
    MakeMeshObject(scene, &r, "RoadDash", MakeBox({0.15f, 0.02f, 4}), centre, {0, 0.013f, z + 2});
}

GameObject* BuildFollowCamera(Scene& scene, Vec3 at) {
  GameObject* cam = scene.CreateObject("FollowCamera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = at + Vec3{0, 5, -12};
  cam->transform.LookAt(at);
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 60;
  camera->farClipPlane = 900;
  cam->AddComponent<ThirdPersonCamera>();
  cam->AddComponent<AudioListener>();
  cam->AddComponent<kameraacisi>();
  return cam;
}

GameObject* BuildTriggerBox(Scene& scene, const std::string& name, Vec3 at, Vec3 size,
                            float heading, Transform* parent) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform.localPosition = at;
  o->transform.localRotation = Quat::Euler(0, heading, 0);
  auto* box = o->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  return o;
}

GameObject* BuildRoadSign(Scene& scene, const std::string& name, Vec3 at, float heading,
                          const std::string& text, Color color, Transform* parent) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform.localPosition = at;
  o->transform.localRotation = Quat::Euler(0, heading, 0);
  auto post = Paint("SignPost", {0.35f, 0.35f, 0.37f, 1});
  for (float x : {-1.6f, 1.6f})
    MakeMeshObject(scene, &o->transform, "SignPost", MakeCylinder(0.08f, 3.2f, 8), post,
                   {x, 1.6f, 0});
  GameObject* face = MakeMeshObject(scene, &o->transform, "SignFace", MakeBox({3.8f, 1.2f, 0.1f}),
                                    Glow(name + "Face", color), {0, 3.4f, 0});
  // The text sits 0.07 from the face's middle, just clear of its 0.05 half thickness, on the -z
  // side: a sign with heading 0 is read by someone looking toward +z.
  GameObject* label = scene.CreateObject("SignText", &face->transform);
  label->transform.localPosition = {0, 0, -0.07f};
  auto* t = label->AddComponent<TextMesh>();
  t->text = text;
  t->characterSize = 0.3f;
  t->color = Color::black();
  return o;
}

// Works in the truck's space, with the trailer's nose 1.2 ahead of the fifth wheel. For a truck 6
// long, the wheel at z = -1.5 and a trailer of 10, front is 3 and tail -10.3: length 13.3, middle
// at -3.65.
RigLength MeasureRig(const TruckSpec& truck, const TrailerSpec& trailer) {
  float front = truck.size.z / 2;
  float tail = FifthWheelOf(truck).z + 1.2f - trailer.length;
  return {front - tail, (front + tail) / 2};
}

GameObject* BuildDeliveryBay(Scene& scene, const std::string& name, GroundPose bay,
                             const TruckSpec& truck, const TrailerSpec& trailer,
                             const ParkingHud& hud, int index) {
  // The parking level's referee and sensors, laid out for the rig as one long vehicle.
  TruckSpec rig = truck;
  rig.size.x = std::max(truck.size.x, 2.5f);
  rig.size.z = MeasureRig(truck, trailer).length;
  // No time limit, spawns, props or path are set, so the delivery is untimed and the level
  // describes just the bay and its rewards.
  LevelSpec level;
  level.name = name;
  level.rewards[0] = 900;
  level.rewards[1] = 600;
  level.rewards[2] = 300;
  level.rewards[3] = 100;
  level.bay = bay;
  level.bayWidth = 4.6f;
  GameObject* root = BuildParkingLevel(scene, level, index, rig, hud);
  root->name = name;
  return root;
}

}  // namespace hy
