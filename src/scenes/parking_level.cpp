#include "scenes/parking_level.h"

#include "parking/bay_hold_gate.h"
#include "parking/collision_items.h"
#include "parking/level_setup.h"
#include "parking/parking_manager.h"
#include "parking/parking_sensors.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_merge.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "scenes/bay_readout.h"
#include "scenes/driving_kit.h"
#include "scenes/parking_lot.h"
#include "scenes/truck_template.h"
#include "scenes/world_kit.h"

namespace hy {

namespace {
constexpr float kBayLine = 0.15f;
constexpr float kEndMarkerHalf = truck_parts::kEndMarkerSize / 2;
}  // namespace

BaySensors LayOutBay(const TruckSpec& truck, float bayWidth) {
  BaySensors b;
  const float L = truck.size.z, W = truck.size.x;
  b.length = L + 1.6f;
  b.width = std::max(bayWidth, W + 0.8f);
  b.line = kBayLine;
  // How far the truck's centre may stray each way before its outline leaves the lines.
  const float slackX = (b.width - W) / 2 + b.line, slackZ = (b.length - L) / 2 + b.line;
  // The body must cover four small volumes. The one at front right can only be covered while
  // the truck's left side and its back stand inside their lines, and so on round the bay: each
  // volume sits `slack` in from the truck's own corner on the opposite side.
  const float s = 0.2f;
  const float cx = W / 2 - slackX + s / 2, cz = L / 2 - slackZ + s / 2;
  b.corner[0] = {-cx, 1.0f, cz};
  b.corner[1] = {cx, 1.0f, cz};
  b.corner[2] = {-cx, 1.0f, -cz};
  b.corner[3] = {cx, 1.0f, -cz};
  b.cornerSize = {s, 1.6f, s};
  // The end volumes must hold the truck's end markers (0.3 m in from each end): sideways to
  // the slack, so a truck standing askew has an end over a side line and fails; lengthways up
  // to the end line, and well inward, where the area volumes already keep the other end in.
  const float marker = kEndMarkerHalf;
  const float outer = L / 2 - 0.3f + slackZ - marker;
  const float inner = L / 2 - 0.3f - slackZ - 0.5f;
  b.front = {0, 1.0f, (outer + inner) / 2};
  b.back = {0, 1.0f, -(outer + inner) / 2};
  b.endSize = {2 * (slackX - marker), 1.8f, outer - inner};
  return b;
}

namespace {

BoxCollider* SensorBox(Scene& s, Transform& parent, const std::string& name, Vec3 at, Vec3 size) {
  GameObject* o = s.CreateObject(name, &parent);
  o->transform.localPosition = at;
  auto* box = o->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  return box;
}

GameObject* Sign(Scene& s, Transform& parent, const std::string& name, Vec3 at,
                 const std::string& text, Color color) {
  GameObject* o = MakeMeshObject(s, &parent, name, MakeBox({1.4f, 0.7f, 0.08f}),
                                 Glow(name + "Face", color), at + Vec3{0, 2.6f, 0});
  MakeMeshObject(s, &o->transform, name + "Pole", MakeCylinder(0.05f, 2.4f, 6),
                 Paint("Pole", {0.3f, 0.3f, 0.32f, 1}), {0, -1.4f, 0});
  auto* label = o->AddComponent<TextMesh>();
  label->text = text;
  label->characterSize = 0.25f;
  label->color = Color::black();
  o->SetActive(false);
  return o;
}

}  // namespace

GameObject* BuildLevelProp(Scene& s, const LevelProp& p, const std::string& name,
                           Transform* parent) {
  if (p.kind == "truck" || p.kind == "trailer") {
    GameObject* parked = BuildParkedTruck(s, parent, name, p.pose, p.color, p.kind == "trailer");
    parked->AddComponent<CollisionItem>();
    return parked;
  }
  if (p.kind == "car") {
    GameObject* car = BuildParkedCar(s, p.pose.position(), p.pose.heading, p.color, name, parent);
    auto* item = car->AddComponent<CollisionItemCar>();
    for (Light* l : car->GetComponentsInChildren<Light>(true))
      item->AlarmLights.push_back(l);
    return car;
  }
  GameObject* o = BuildObstacle(s, p.kind, p.pose.position(), p.pose.heading, name, parent);
  o->AddComponent<CollisionItem>();
  return o;
}

GameObject* BuildParkingLevel(Scene& s, const LevelSpec& level, int index, const TruckSpec& truck,
                              const ParkingHud& hud) {
  GameObject* root = s.CreateObject("Level" + std::to_string(index));
  Transform& r = root->transform;

  // The referee.
  GameObject* managerObject = s.CreateObject("Manager", &r);
  managerObject->tag = "Manager";
  auto* m = managerObject->AddComponent<ParkingManager>();
  ReportToHud(*m, hud);
  m->bir = hud.hits[0];
  m->iki = hud.hits[1];
  m->uc = hud.hits[2];
  m->dort = hud.hits[3];
  m->CollisionScore0 = level.rewards[0];
  m->CollisionScore1 = level.rewards[1];
  m->CollisionScore2 = level.rewards[2];
  m->CollisionScore3 = level.rewards[3];
  m->star1 = hud.stars[0];
  m->star2 = hud.stars[1];
  m->star3 = hud.stars[2];
  m->clipSucces = synth::SuccessJingle();
  m->clipLost = synth::ErrorBuzz();
  m->timeLimit = level.timeLimitMinutes.has_value();
  m->minutes = static_cast<float>(level.timeLimitMinutes.value_or(0));
  m->TimeDownMenu = hud.clockPanel;
  m->bestTime = hud.bestTime;
  m->currentTime = hud.currentTime;
  m->_text = hud.clock;
  auto* alarm = managerObject->AddComponent<AudioSource>();
  alarm->SetClip(synth::CrashThump());
  alarm->playOnAwake = false;
  m->AlarmSound = alarm;

  // The bay: its painted outline, which the manager turns green while the six checks hold.
  BaySensors bay = LayOutBay(truck, level.bayWidth);
  GameObject* bayObject = s.CreateObject("Bay", &r);
  bayObject->transform.localPosition = level.bay.position(0.0f);
  bayObject->transform.localRotation = Quat::Euler(0, level.bay.heading, 0);
  Transform& b = bayObject->transform;
  auto* outline = bayObject->AddComponent<BayOutline>();
  outline->width = bay.width;
  outline->length = bay.length;
  outline->line = bay.line;
  {
    auto outline = std::make_shared<Mesh>();
    const float hx = bay.width / 2 + bay.line / 2, hz = bay.length / 2 + bay.line / 2;
    for (float side : {-1.0f, 1.0f}) {
      AppendMesh(*outline, *MakeBox({bay.line, 0.01f, bay.length + 2 * bay.line}),
                 {side * hx, 0, 0});
      AppendMesh(*outline, *MakeBox({bay.width, 0.01f, bay.line}), {0, 0, side * hz});
    }
    GameObject* marking = MakeMeshObject(s, &b, "BayMarking", outline,
                                         Paint("BayLine", Color::white()), {0, 0.014f, 0});
    auto* renderer = marking->GetComponent<MeshRenderer>();
    renderer->castShadows = false;
    renderer->material().color = Color::white();
    m->ParkRenderer = renderer;
  }
  // The bay's number at its near end, upright for a driver facing the way the truck parks.
  GameObject* number = s.CreateObject("BayNumber", &b);
  number->transform.localPosition = {0, 0.03f, -bay.length / 2 + 1.3f};
  number->transform.localRotation = Quat::LookRotation({0, -1, 0}, {0, 0, 1});
  auto* numberText = number->AddComponent<TextMesh>();
  numberText->text = "P" + std::to_string(index + 1);
  numberText->characterSize = 1.1f;
  numberText->color = {0.98f, 0.82f, 0.15f, 1};

  for (int i = 0; i < 4; ++i) {
    auto* area = SensorBox(s, b, "BayArea" + std::to_string(i + 1), bay.corner[i], bay.cornerSize)
                     ->gameObject()
                     .AddComponent<ParkingTrigger>();
    area->tNum = i + 1;
    area->tManager = m;
  }
  // The "parked" flags hang below a gate that opens only while all six checks hold.
  GameObject* gate = s.CreateObject("BayParkedSigns", &b);
  auto* gateKeeper = bayObject->AddComponent<BayHoldGate>();
  gateKeeper->manager = m;
  gateKeeper->shown = gate;
  gate->SetActive(false);
  struct End {
    const char* name;
    Vec3 at;
    TriggerType type;
  } ends[] = {{"BayFront", bay.front, TriggerType::Front},
              {"BayBack", bay.back, TriggerType::Back}};
  for (const End& e : ends) {
    auto* sensor =
        SensorBox(s, b, e.name, e.at, bay.endSize)->gameObject().AddComponent<TriggerFrontBack>();
    sensor->triggerType = e.type;
    sensor->manager = m;
    float side = e.type == TriggerType::Front ? 1.0f : -1.0f;
    sensor->bilgi =
        Sign(s, b, std::string(e.name) + "Sign", {bay.width / 2 + 0.9f, 0, side * bay.length / 2},
             "LINE UP", {1, 0.85f, 0.2f, 1});
    sensor->finish =
        Sign(s, gate->transform, std::string(e.name) + "Flag",
             {-bay.width / 2 - 0.9f, 0, side * bay.length / 2}, "PARKED", {0.3f, 0.9f, 0.4f, 1});
  }

  // What can be hit.
  int n = 0;
  for (const LevelProp& p : level.props)
    BuildLevelProp(s, p, p.kind + std::to_string(n++), &r);

  std::vector<std::pair<Vec3, float>> spawns;
  for (const GroundPose& sp : level.spawns)
    spawns.push_back({sp.position(0.6f), sp.heading});
  BuildTruckSpawner(s, ShippedTrucks(), spawns, &r);

  root->SetActive(false);
  return root;
}

}  // namespace hy
