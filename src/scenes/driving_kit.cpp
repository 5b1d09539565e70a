/*
 * Assembles the light, ground, cameras, controls, truck spawner and roadside objects of a driving
 * scene out of components. The builders do not call one another: a scene picks the ones it needs,
 * and most hand back the object they made so that the caller can add to it. What ties the pieces
 * together at run time is names and tags, such as "MainCamera", "HornSource" and the list given to
 * CameraManager. The truck list is the one thing kept here between calls.
 */
#include "scenes/driving_kit.h"

#include "effects/lamp_glow.h"
#include "parking/level_setup.h"
#include "parking/vehicle_horn.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_group.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_settings.h"
#include "scenes/accessory_kit.h"
#include "scenes/data_file.h"
#include "scenes/surface_textures.h"
#include "scenes/truck_template.h"
#include "scenes/world_kit.h"
#include "vehicle/camera_manager.h"
#include "vehicle/input_system.h"
#include "vehicle/smooth_follow.h"
#include "vehicle/top_view.h"

namespace hy {

const std::vector<TruckSpec>& ShippedTrucks() {
  // Filled on the first call and shared by reference afterwards, so a later change to the data
  // folder has no effect. If loading throws, the list stays unset and the next call tries again.
  static const std::vector<TruckSpec> trucks = LoadTrucks(GameDataDir() / "trucks.json");
  return trucks;
}

void BuildOutdoors(Scene& scene, Vec2 size, bool grass) {
  GameObject* sun = scene.CreateObject("Sun");
  sun->transform.localRotation = Quat::Euler(50, -30, 0);
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->color = {1, 0.96f, 0.88f, 1};
  light->intensity = 1.1f;
  light->shadows = LightShadows::Soft;

  auto sky = std::make_shared<Material>("Sky", Color{0.52f, 0.7f, 0.9f, 1}, ShaderKind::Unlit);
  // The sky is set on the game's render settings, not on an object of this scene, so it replaces
  // whatever skybox was set there before.
  scene.game().render().skybox = sky;

  // The plane that carries the trucks is made whatever the size and grass arguments say; they
  // decide just the visible surfaces laid under it as children.
  GameObject* ground = scene.CreateObject("Ground");
  ground->AddComponent<GroundPlane>();
  ground->tag = "Road";
  // The asphalt runs from -half to +half, centred on the origin: a size of 70 by 110 covers x from
  // -35 to 35 and z from -55 to 55.
  const Vec2 half = size * 0.5f;
  if (size.x > 0 && size.y > 0)
    LayGround(scene, &ground->transform, "GroundAsphalt", Textured("Asphalt", surface::Asphalt()),
              half * -1.0f, half, 0.001f, 4, 30);
  if (!grass) return;
  // At least 300, or twice the longer side if that is more: a side of 110 gives 300, a side of 200
  // gives 400. The grass then reaches well past the asphalt.
  const float reach = std::max(300.0f, std::max(size.x, size.y) * 2);
  LayGroundAround(scene, &ground->transform, "GroundGrass", Textured("Grass", surface::Grass()),
                  half * -1.0f, half, {0, 0}, reach, -0.01f, 6);
}

GameObject* BuildChaseCamera(Scene& scene, Vec3 at) {
  GameObject* cam = scene.CreateObject("ChaseCamera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = at + Vec3{0, 4, -11};
  // LookAt turns the camera from where it stands, so the position has to be set first.
  cam->transform.LookAt(at);
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 60;
  camera->farClipPlane = 600;
  // Higher and further back than the follow camera's own defaults, looking a little ahead of
  // the truck: from there the bay in front shows over the roof of the longest truck.
  auto* follow = cam->AddComponent<SmoothFollow>();
  follow->nonTrailerHeight = 5.5f;
  follow->nonTrailerDistance = 13.0f;
  follow->offset = {0, 1.2f, 3.0f};
  follow->followTravel = true;
  cam->AddComponent<AudioListener>();
  return cam;
}

GameObject* BuildTopCamera(Scene& scene, Vec3 at) {
  GameObject* top = scene.CreateObject("TopCamera");
  auto* view = top->AddComponent<TopView>();
  // The starting place is taken from the TopView's own height and distance, which is why that
  // component is added before the camera is placed. Changing those defaults moves this pose with
  // them.
  top->transform.localPosition = at + Vec3{0, view->height, -view->behind};
  top->transform.LookAt(at);
  auto* camera = top->AddComponent<Camera>();
  camera->fieldOfView = 55;
  camera->farClipPlane = 400;
  camera->SetEnabled(false);
  return top;
}

GameObject* BuildHornSource(Scene& scene) {
  GameObject* o = scene.CreateObject("HornSource");
  auto* source = o->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 0;
  return o;
}

GameObject* BuildDrivingControls(Scene& scene, const std::vector<std::string>& cameraNames) {
  GameObject* o = scene.CreateObject("DrivingControls");
  o->AddComponent<InputSystem>();
  auto* horn = o->AddComponent<VehicleHorn>();
  horn->horn = HornClips();  // the horn the player fitted in the garage
  horn->airBrake = synth::AirBrake();
  auto* cams = o->AddComponent<CameraManager>();
  cams->camerasName = cameraNames;
  return o;
}

GameObject* BuildTruckSpawner(Scene& scene, const std::vector<TruckSpec>& trucks,
                              const std::vector<std::pair<Vec3, float>>& spawnPoints,
                              Transform* parent) {
  GameObject* o = scene.CreateObject("VehicleLoader", parent);
  auto* loader = o->AddComponent<VehicleLoader>();
  // Spawn points are children of the loader, so their positions and yaw (in degrees) are relative
  // to it and to any parent passed in.
  for (size_t i = 0; i < spawnPoints.size(); ++i) {
    GameObject* p = scene.CreateObject("Spawn" + std::to_string(i), &o->transform);
    p->transform.localPosition = spawnPoints[i].first;
    p->transform.localRotation = Quat::Euler(0, spawnPoints[i].second, 0);
    loader->Spawnyerler.push_back(p);
  }
  // Templates go in the order of the list, so an index into Vehicle is also an index into
  // `trucks`.
  for (size_t i = 0; i < trucks.size(); ++i)
    loader->Vehicle.push_back(TruckTemplate(trucks[i], static_cast<int>(i), {nullptr, true}));
  return o;
}

// The position is the middle of the foot, not of the box: each collider is raised by half its
// height, as with the cone's 0.75 and 0.375. An unknown `kind` gives a kerb, with no error.
GameObject* BuildObstacle(Scene& scene, const std::string& kind, Vec3 position, float yaw,
                          const std::string& name, Transform* parent) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform.localPosition = position;
  o->transform.localRotation = Quat::Euler(0, yaw, 0);
  auto* box = o->AddComponent<BoxCollider>();
  // Cones and barriers go flying when hit; walls and kerbs stay put.
  if (kind == "cone" || kind == "barrier") {
    // Having a Rigidbody is what makes the obstacle movable. The wall and kerb branches get just a
    // collider, so a new movable kind must be added to this condition too.
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(kind == "cone" ? 8.0f : 80.0f);
    body->angularDrag = 0.5f;
  }
  if (kind == "cone") {
    box->size = {0.45f, 0.75f, 0.45f};
    box->center = {0, 0.375f, 0};
    // Its pieces in one mesh that flies with it when hit: one draw a cone, not three.
    MeshBatch look;
    auto orange = Paint("ConeOrange", {1, 0.42f, 0.05f, 1});
    look.Add(orange, *MakeCylinder(0.18f, 0.7f, 10), {0, 0.38f, 0});
    // The stripe's radius is 1 cm larger than the cone's, so it lies outside the orange surface
    // instead of flickering against it.
    look.Add(Paint("ConeStripe", {0.95f, 0.95f, 0.95f, 1}), *MakeCylinder(0.19f, 0.12f, 10),
             {0, 0.45f, 0});
    look.Add(orange, *MakeBox({0.45f, 0.04f, 0.45f}), {0, 0.02f, 0});
    look.Build(scene, &o->transform, "Cone");
  } else if (kind == "barrier") {
    box->size = {2.0f, 1.0f, 0.5f};
    box->center = {0, 0.5f, 0};
    MeshBatch look;
    look.Add(Paint("BarrierRed", {0.85f, 0.1f, 0.08f, 1}), *MakeBox({2.0f, 0.8f, 0.45f}),
             {0, 0.5f, 0});
    // Larger than the red board by 2 cm in width and depth, which leaves the white band 1 cm proud
    // on each side.
    look.Add(Paint("BarrierWhite", {0.95f, 0.95f, 0.95f, 1}), *MakeBox({2.02f, 0.2f, 0.47f}),
             {0, 0.6f, 0});
    look.Build(scene, &o->transform, "Barrier");
  } else if (kind == "wall") {
    box->size = {6.0f, 2.5f, 0.4f};
    box->center = {0, 1.25f, 0};
    MakeMeshObject(scene, &o->transform, "WallBody", MakeBox({6.0f, 2.5f, 0.4f}),
                   Paint("Concrete", {0.62f, 0.62f, 0.6f, 1}), {0, 1.25f, 0});
  } else {  // kerb
    box->size = {4.0f, 0.25f, 0.4f};
    box->center = {0, 0.125f, 0};
    MakeMeshObject(scene, &o->transform, "KerbBody", MakeBox({4.0f, 0.25f, 0.4f}),
                   Paint("Kerb", {0.8f, 0.8f, 0.78f, 1}), {0, 0.125f, 0});
  }
  return o;
}

}  // namespace hy

namespace hy {

// The car has a collider but no Rigidbody, so a truck that hits it cannot push it away. Its front
// faces local +z, where the lamps are.
GameObject* BuildParkedCar(Scene& scene, Vec3 position, float yaw, Color paint,
                           const std::string& name, Transform* parent) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform.localPosition = position;
  o->transform.localRotation = Quat::Euler(0, yaw, 0);
  auto* box = o->AddComponent<BoxCollider>();
  box->size = {1.85f, 1.5f, 4.4f};
  box->center = {0, 0.75f, 0};
  auto body = Paint("CarPaint", paint);
  auto glass = Paint("CarGlass", {0.15f, 0.22f, 0.3f, 1});
  auto tyre = Paint("CarTyre", {0.06f, 0.06f, 0.07f, 1});
  MakeMeshObject(scene, &o->transform, "CarBody", MakeBox({1.8f, 0.7f, 4.3f}), body, {0, 0.6f, 0});
  MakeMeshObject(scene, &o->transform, "CarCabin", MakeBox({1.6f, 0.55f, 2.3f}), body,
                 {0, 1.2f, -0.2f});
  // Slightly wider than the cabin but shorter, so the glass shows 1 cm out on both sides and stays
  // hidden inside at the front and back.
  MakeMeshObject(scene, &o->transform, "CarWindows", MakeBox({1.62f, 0.4f, 2.1f}), glass,
                 {0, 1.22f, -0.2f});
  // The axle height equals the wheel's radius, so the tyres touch the ground. Their outer faces
  // lie at 0.8 + 0.125 = 0.925, exactly half the collider's width.
  for (float x : {-0.8f, 0.8f})
    for (float z : {-1.4f, 1.4f})
      MakeMeshObject(scene, &o->transform, "CarWheel", MakeCylinder(0.33f, 0.25f, 12, Axis::X),
                     tyre, {x, 0.33f, z});
  auto lens = Glow("AlarmLens", {1.0f, 0.55f, 0.05f, 1});
  for (float x : {-0.75f, 0.75f}) {
    // The body's front face is at 4.3 / 2 = 2.15, so a lens centred at 2.16 is partly sunk in it
    // and still stands out. Moving or resizing the body means moving the lamps as well.
    GameObject* lamp = MakeMeshObject(scene, &o->transform, "AlarmLight",
                                      MakeBox({0.25f, 0.12f, 0.05f}), lens, {x, 0.75f, 2.16f});
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = {1, 0.6f, 0.1f, 1};
    light->range = 5;
    light->intensity = 1;
    lamp->AddComponent<LampGlow>()->lensColor = {1.0f, 0.55f, 0.05f, 1};
  }
  // Body, cabin, windows and wheels one draw, the two alarm lenses another (their glow rides
  // on the vertices, so the alarm's blinking only makes that small mesh again).
  o->AddComponent<MeshGroup>();
  auto* alarm = o->AddComponent<AudioSource>();
  alarm->SetClip(synth::CarAlarm());
  // The alarm is silent at the start and, once something plays it, repeats until it is stopped.
  alarm->loop = true;
  alarm->playOnAwake = false;
  alarm->spatialBlend = 1;
  return o;
}

}  // namespace hy
