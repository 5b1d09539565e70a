#include "scenes/haul_scene.h"

#include <algorithm>
#include <cmath>

#include "missions/cargo_menu.h"
#include "missions/checkpoint_route.h"
#include "missions/fuel_station.h"
#include "missions/haul_pilot.h"
#include "missions/reverse_preview.h"
#include "missions/rig_hud.h"
#include "missions/road_gates.h"
#include "missions/trailer_coupling.h"
#include "parking/level_setup.h"
#include "parking/result_screens.h"
#include "parking/vehicle_horn.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/vehicles/drivable_vehicle.h"
#include "scenes/driving_kit.h"
#include "scenes/mission_kit.h"
#include "scenes/parking_hud.h"
#include "scenes/trailer_template.h"
#include "scenes/ui_kit.h"
#include "scenes/world_kit.h"
#include "state/store_keys.h"
#include "state/t_money.h"
#include "vehicle/camera_manager.h"
#include "vehicle/input_system.h"

namespace hy {

namespace {

// The depot: the truck starts here facing north; the chosen trailer appears right behind it.
constexpr Vec3 kSpawn{0, 0.6f, 0};
constexpr float kTrailerGap = 6;  // kingpin behind the fifth wheel, metres
// Along the main road (x = 0), northwards.
constexpr float kRouteZone = 30, kFuelZ = 75, kPumpZ = 125, kTollZ = 165, kCompanyZ = 200;
constexpr float kRoadEnd = 300;

struct Kit {
  ParkingHud hud;
  ParkingControls controls;
  GameObject* canvas = nullptr;
  T_Money* wallet = nullptr;
};

AudioSource* Sound(Scene& s, Transform* parent, const std::string& name,
                   std::shared_ptr<AudioClip> clip, float blend = 0) {
  GameObject* o = s.CreateObject(name, parent);
  auto* a = o->AddComponent<AudioSource>();
  a->SetClip(std::move(clip));
  a->playOnAwake = false;
  a->spatialBlend = blend;
  return a;
}

// The shared driving set-up: controls, HUD, wallet, settings, the follow and route cameras.
Kit BuildDrivingKit(Scene& s, const std::string& title, Vec3 cameraAt, Vec3 routeCamAt,
                    Vec3 routeCamLook) {
  Kit k;
  BuildFollowCamera(s, cameraAt);
  GameObject* routeCam = s.CreateObject("RouteCamera");
  routeCam->transform.localPosition = routeCamAt;
  routeCam->transform.LookAt(routeCamLook);
  auto* rc = routeCam->AddComponent<Camera>();
  rc->farClipPlane = 900;
  rc->SetEnabled(false);
  BuildHornSource(s);
  GameObject* controlsObject = BuildDrivingControls(s, {"FollowCamera", "RouteCamera"});
  k.controls = AttachParkingControls(*controlsObject);
  k.controls.results->garageName = "garaj";
  k.hud = BuildParkingHud(s, k.controls, {"CHASE VIEW", "ROUTE VIEW"});
  if (Text* name = k.hud.levelName.get()) name->text = title;

  GameObject* walletObject = s.CreateObject("Wallet");
  auto* walletSound = walletObject->AddComponent<AudioSource>();
  walletSound->playOnAwake = false;
  k.wallet = walletObject->AddComponent<T_Money>();
  k.wallet->audioSource = walletSound;
  k.wallet->buyClip = synth::UiClick();
  k.wallet->errorClip = synth::ErrorBuzz();

  GameObject* settingsObject = s.CreateObject("SettingsLoader");
  auto* ambience = settingsObject->AddComponent<AudioSource>();
  ambience->SetClip(synth::Ambience());
  ambience->loop = true;
  ambience->playOnAwake = false;
  ambience->volume = 0.4f;
  settingsObject->AddComponent<SettingsLoader>()->AmbiantSound = ambience;

  k.canvas = MakeCanvas(s, "MissionHUD", 1);
  return k;
}

// The rig's read-outs and the buttons every mission scene has: reset and uncouple. The right
// column runs from under the camera's name down: this panel, these buttons, PUMP, then the
// trailer-steer switch, each row 12 apart.
void BuildRigPanel(Scene& s, Kit& k, Teleporter* reset) {
  Transform& root = k.canvas->transform;
  GameObject* panel =
      MakePanel(s, root, "RigPanel", {{1, 1}, {-20, -140}, {330, 96}}, palette::kPanel);
  auto* hud = panel->AddComponent<RigHud>();
  hud->fuelText = MakeLabel(s, panel->transform, "FuelText", "FUEL", {{0, 1}, {14, -8}, {310, 40}},
                            26, TextAnchor::MiddleLeft);
  hud->hitchText = MakeLabel(s, panel->transform, "HitchText", "", {{0, 1}, {14, -50}, {310, 40}},
                             24, TextAnchor::MiddleLeft);
  PadDrivingButton(
      MakeButton(s, root, "deneme", "RESET", {{1, 1}, {-280, -248}, {150, 54}},
                 ButtonAction(reset, [](Teleporter& t) { t.deneme(); }), palette::kButtonQuiet),
      PadButton::RightStick);
  PadDrivingButton(
      MakeButton(s, root, "Uncouple", "UNCOUPLE", {{1, 1}, {-100, -248}, {170, 54}},
                 ButtonAction(hud, [](RigHud& h) { h.Uncouple(); }), palette::kButtonQuiet),
      PadButton::RightShoulder);
}

// The strip along a fuel menu's foot that its CLOSE button takes, where a menu has one.
Slot FuelMenuCloseSlot() {
  return CentreIn(BottomStrip(Inset(20, 12, 20, 12), 44), {200, 44});
}

// A fuel menu for one pump: its three options, each showing what it really adds, in a column
// clear of the title above and the CLOSE strip below.
GameObject* BuildFuelMenu(Scene& s, Kit& k, const std::string& name, FuelPump* pump,
                          const std::string& title) {
  GameObject* menu =
      MakePanel(s, k.canvas->transform, name, {{0, 0.5f}, {20, 40}, {360, 356}}, palette::kPanel);
  const Slot inside = Inset(20, 12, 20, 12);
  LabelIn(s, menu->transform, name + "Title", title, TopStrip(inside, 44), 28,
          TextAnchor::MiddleCenter, palette::kCoin);
  const std::vector<Slot> rows = Column(BelowTop(AboveBottom(inside, 44, 12), 44, 12), 3, 12);
  const char* names[] = {"bir", "iki", "uc"};
  void (FuelPump::*buy[])() = {&FuelPump::bir, &FuelPump::iki, &FuelPump::uc};
  for (int i = 0; i < 3; ++i) {
    Button* b = ButtonIn(s, menu->transform, names[i], pump->Label(i), rows[static_cast<size_t>(i)],
                         ButtonAction(pump, [f = buy[i]](FuelPump& p) { (p.*f)(); }));
    if (Transform* label = b->transform().Find(std::string(names[i]) + "Label"))
      pump->optionLabels.push_back(label->gameObject().GetComponent<Text>());
  }
  pump->fuelmenu = menu;
  pump->cash = Sound(s, &pump->transform(), "Cash", synth::UiClick());
  pump->errorSound = Sound(s, &pump->transform(), "Refused", synth::ErrorBuzz());
  menu->SetActive(false);
  return menu;
}

GameObject* Box(Scene& s, Transform* parent, const std::string& name, Vec3 size, Vec3 at,
                Color color, bool solid = true) {
  GameObject* o = MakeMeshObject(s, parent, name, MakeBox(size), Paint(name, color), at);
  if (solid) o->AddComponent<BoxCollider>()->size = size;
  return o;
}

void BuildFuelCanopy(Scene& s, const std::string& name, float z, Color brand) {
  GameObject* site = s.CreateObject(name + "Site");
  site->transform.localPosition = {0, 0, z};
  Transform* t = &site->transform;
  MakeMeshObject(s, t, "Forecourt", MakeBox({22, 0.02f, 22}),
                 Paint("Forecourt", {0.3f, 0.3f, 0.32f, 1}), {0, 0.006f, 0});
  for (float x : {-6.5f, 6.5f})
    for (float dz : {-6.0f, 6.0f})
      Box(s, t, "CanopyPost", {0.4f, 10.2f, 0.4f}, {x, 5.1f, dz}, {0.85f, 0.85f, 0.87f, 1});
  Box(s, t, "CanopyRoof", {15, 0.6f, 14}, {0, 10.5f, 0}, brand, false);
  for (float x : {-8.5f, 8.5f})
    Box(s, t, "Pump", {0.8f, 1.8f, 1.2f}, {x, 0.9f, 0}, {0.9f, 0.9f, 0.9f, 1});
  BuildRoadSign(s, name + "Sign", {9, 0, -14}, 0, name == "FuelStation" ? "FUEL" : "PUMP", brand,
                t);
}

}  // namespace

Delivery DeliveryOf(int cargo) {
  switch (std::clamp(cargo, 1, 4)) {
    case 1:
      return {{{0, 262}, 0}, false, 0};
    case 2:
      // Driven past, then backed in: the rig ends up facing the way it came in from.
      return {{{0, 245}, 0}, true, 284};
    case 3:
      return {{{0, 268}, 0}, false, 0};
    default:
      return {{{0, 272}, 0}, false, 0};
  }
}

void BuildHaul(Scene& s) {
  PrefStore& prefs = s.game().prefs();
  const int cargo = std::clamp(prefs.GetInt("kargo"), 1, 4);
  const auto& trucks = ShippedTrucks();
  const TruckSpec& truck = trucks[NearestIndex(prefs.GetInt(keys::kTruckID), trucks.size())];
  const auto& trailers = ShippedTrailers();
  const Delivery delivery = DeliveryOf(cargo);

  // The truck first, so everything that looks for it at start finds it.
  GameObject* truckObject = SpawnMissionTruck(s, kSpawn, 0, 0.35f);
  BuildOutdoors(s, {60, 70});
  BuildRoad(s, {0, 20}, {0, kRoadEnd});
  BuildRoad(s, {0, kCompanyZ}, {60, kCompanyZ});
  Kit k = BuildDrivingKit(s, "HAUL  " + trailers[static_cast<size_t>(cargo - 1)].name, kSpawn,
                          {0, 26, kRouteZone - 30}, {0, 0, kRouteZone + 40});

  // The depot: four trailers in the same bay, the chosen one shown two seconds in.
  GameObject* depot = s.CreateObject("Depot");
  auto* showCargo = depot->AddComponent<gecikme>();
  Ref<GameObject>* slots[] = {&showCargo->bir, &showCargo->iki, &showCargo->uc, &showCargo->dort};
  const float pinZ = kSpawn.z + FifthWheelOf(truck).z - kTrailerGap;
  GameObject* marker =
      MakeMeshObject(s, nullptr, "TrailerMarker", MakeCylinder(0.9f, 0.03f, 20),
                     Glow("CouplingRing", {0.2f, 0.9f, 0.4f, 1}), {0, 0.02f, pinZ});
  GameObject* arrow = MakeMeshObject(s, nullptr, "CouplingArrow", MakeBox({0.5f, 1.6f, 0.5f}),
                                     Glow("CouplingArrow", {0.2f, 0.9f, 0.4f, 1}), {0, 6.5f, pinZ});
  for (int i = 0; i < 4; ++i) {
    GameObject* trailer = s.Instantiate(TrailerTemplate(trailers[static_cast<size_t>(i)], i),
                                        {0, kKingpinHeight, pinZ}, Quat::identity());
    trailer->SetActive(false);
    *slots[i] = trailer;
    if (Transform* p = trailer->transform.Find(trailer_parts::kAttachPoint))
      if (auto* point = p->gameObject().GetComponent<TrailerAttachPoint>()) {
        point->konum = marker;
        point->demoobje = arrow;
      }
  }

  // The delivery: its bay waits, hidden, for the coupling; the beacon over it comes with the
  // hand-off through the store.
  GameObject* bay = BuildDeliveryBay(s, "Delivery" + std::to_string(cargo), delivery.bay, truck,
                                     trailers[static_cast<size_t>(cargo - 1)], k.hud, cargo - 1);
  GameObject* legObject = s.CreateObject("ParkingLeg");
  auto* leg = legObject->AddComponent<geciktirpark>();
  leg->parkyer = bay;
  leg->SetEnabled(false);
  GameObject* beacon =
      MakeMeshObject(s, nullptr, "TargetBeacon", MakeCylinder(0.6f, 30, 12),
                     Glow("TargetBeacon", {0.3f, 0.85f, 1, 0.8f}), delivery.bay.position(15));
  s.CreateObject("TargetSystem")->AddComponent<sistem>()->hedefyeri = beacon;
  s.CreateObject("HideTarget")->AddComponent<kapat>()->hedef = beacon;

  // Hints: the first time a short explanation, afterwards the delivery's card.
  // The first time, a sign at the depot says what to do; afterwards a card under the title
  // says how this delivery ends.
  GameObject* hint = BuildRoadSign(s, "TrailerHint", {6, 0, pinZ + 2}, 180,
                                   "BACK UNDER THE TRAILER", {0.2f, 0.9f, 0.4f, 1});
  GameObject* card = MakePanel(s, k.canvas->transform, "DeliveryCard",
                               {{0.5f, 1}, {0, -70}, {620, 40}}, palette::kPanel);
  MakeLabel(s, card->transform, "DeliveryCardText",
            delivery.reverse ? "DRIVE PAST THE BAY, THEN BACK THE TRAILER IN"
                             : "FOLLOW THE GATES AND PARK IN THE BAY",
            {{0.5f, 0.5f}, {}, {600, 36}}, 22);
  auto* hints = s.CreateObject("LevelTrailer")->AddComponent<leveltrailer>();
  hints->bilgi = card;
  hints->trailer = hint;
  s.CreateObject("Markers")->AddComponent<kaldir>();

  // Fuel: the station opens its menu by itself; the pump's menu comes from its button.
  BuildFuelCanopy(s, "FuelStation", kFuelZ, {0.1f, 0.55f, 0.25f, 1});
  GameObject* stationObject = BuildTriggerBox(s, "FuelStationZone", {0, 1.5f, kFuelZ}, {12, 3, 16});
  auto* station = stationObject->AddComponent<FuelStation>();
  GameObject* stationMenu = BuildFuelMenu(s, k, "FuelMenu", station, "FUEL STATION");
  BuildFuelCanopy(s, "FuelPump", kPumpZ, {0.8f, 0.35f, 0.1f, 1});
  GameObject* pumpObject = BuildTriggerBox(s, "FuelPumpZone", {0, 1.5f, kPumpZ}, {12, 3, 16});
  auto* pump = pumpObject->AddComponent<fueloyun>();
  GameObject* pumpMenu = BuildFuelMenu(s, k, "PumpMenu", pump, "PUMP");
  pump->fuelmenu = nullptr;  // this pump never opens or closes a menu itself
  auto* opener = pumpObject->AddComponent<testotuz>();
  opener->testtt = pumpMenu;
  // The two menus share their place: the pump's replaces the station's, never lies on it.
  PadDrivingButton(
      MakeButton(
          s, k.canvas->transform, "acbenzin", "PUMP", {{1, 1}, {-100, -314}, {170, 54}},
          [o = Ref<testotuz>(opener), station = Ref<GameObject>(stationMenu)] {
            if (GameObject* m = station.get()) m->SetActive(false);
            if (testotuz* t = o.get()) t->acbenzin();
          },
          palette::kButtonQuiet),
      PadButton::Back);
  AsBack(ButtonIn(
      s, pumpMenu->transform, "SetFalsePumpMenu", "CLOSE", FuelMenuCloseSlot(),
      [m = Ref<GameObject>(pumpMenu)] {
        if (GameObject* o = m.get()) o->SetActive(false);
      },
      palette::kButtonQuiet));

  // The toll gantry.
  GameObject* toll = BuildTriggerBox(s, "TollSensor", {0, 1.5f, kTollZ}, {10, 3, 1.5f});
  auto* sensor = toll->AddComponent<sensorhgs>();
  sensor->para = k.wallet;
  sensor->ses = Sound(s, &toll->transform, "TollBeep", synth::UiClick());
  for (float x : {-5.5f, 5.5f})
    Box(s, nullptr, "TollPost", {0.4f, 7, 0.4f}, {x, 3.5f, kTollZ}, {0.8f, 0.8f, 0.82f, 1});
  Box(s, nullptr, "TollBeam", {11.4f, 0.8f, 0.6f}, {0, 6.6f, kTollZ}, {0.15f, 0.35f, 0.75f, 1},
      false);
  BuildRoadSign(s, "TollSign", {7, 0, kTollZ - 25}, 0, "TOLL 150 $", {0.3f, 0.55f, 0.95f, 1});

  // The company: its building by the side road, its gate across the main road.
  // Low in the middle, below the buttons down the right and clear of them on any screen shape.
  GameObject* companyMenu = MakePanel(s, k.canvas->transform, "CompanyMenu",
                                      {{0.5f, 0}, {0, 30}, {400, 250}}, palette::kPanel);
  const Slot companyInside = Inset(16, 14, 16, 14);
  LabelIn(s, companyMenu->transform, "CompanyTitle", "HAULYARD FREIGHT CO.",
          TopStrip(companyInside, 44), 30, TextAnchor::MiddleCenter, palette::kCoin);
  LabelIn(s, companyMenu->transform, "CompanyText", "Your company yard. Deliveries pay here.",
          BelowTop(AboveBottom(companyInside, 50, 10), 44, 10), 24);
  AsBack(ButtonIn(
      s, companyMenu->transform, "SetFalseCompanyMenu", "CLOSE",
      CentreIn(BottomStrip(companyInside, 50), {200, 50}),
      [m = Ref<GameObject>(companyMenu)] {
        if (GameObject* o = m.get()) o->SetActive(false);
      },
      palette::kButtonQuiet));
  companyMenu->SetActive(false);
  GameObject* gate = BuildTriggerBox(s, "CompanyGate", {0, 1.5f, kCompanyZ}, {10, 3, 2});
  gate->AddComponent<sirketsistem>()->sirketalmenu = companyMenu;
  Box(s, nullptr, "CompanyBuilding", {24, 9, 16}, {38, 4.5f, kCompanyZ + 16},
      {0.75f, 0.7f, 0.62f, 1});
  Box(s, nullptr, "CompanyRoof", {25, 0.6f, 17}, {38, 9.3f, kCompanyZ + 16},
      {0.6f, 0.15f, 0.12f, 1}, false);
  BuildRoadSign(s, "CompanySign", {10, 0, kCompanyZ - 8}, 0, "HAULYARD FREIGHT",
                {0.95f, 0.7f, 0.15f, 1});

  // The reset point: the depot.
  GameObject* spawn = s.CreateObject("SpawnPoint");
  spawn->transform.localPosition = kSpawn;
  auto* reset = s.CreateObject("Teleporter")->AddComponent<Teleporter>();
  reset->spawnPoint = spawn;
  BuildRigPanel(s, k, reset);

  // The route: its start zone past the depot, an opening gate and four gates up the road,
  // each a little off the centre line so the indicators show the way.
  GameObject* routeArrow =
      MakeMeshObject(s, nullptr, "RouteHelpArrow", MakeBox({0.6f, 0.1f, 3}),
                     Glow("RouteArrow", {1, 0.85f, 0.2f, 1}), {0, 0.05f, kRouteZone - 8});
  GameObject* routeObject = s.CreateObject("CheckPoints");
  auto* route = routeObject->AddComponent<CheckpointManager>();
  route->currentCheckpoint = -1;  // the opening gate is not on the list
  auto gateAt = [&](const std::string& name, float x, float z) {
    GameObject* g = BuildTriggerBox(s, name, {x, 0, z}, {6, 3, 1.2f}, 0, &routeObject->transform);
    g->GetComponent<BoxCollider>()->center = {0, 1.5f, 0};
    auto glow = Glow(name + "Glow", {1, 0.55f, 0.1f, 0.9f});
    for (float px : {-3.2f, 3.2f})
      MakeMeshObject(s, &g->transform, "GatePost", MakeBox({0.3f, 1, 0.3f}), glow, {px, 0.5f, 0});
    MakeMeshObject(s, &g->transform, "GateBar", MakeBox({6.7f, 0.08f, 0.3f}), glow, {0, 1, 0});
    g->AddComponent<Checkpoint>();
    return g;
  };
  gateAt("OpeningGate", 0, kRouteZone + 12);
  const float gates[][2] = {{-1.5f, 100}, {1.5f, 145}, {-1.5f, 185}, {1.5f, 225}};
  for (int i = 0; i < 4; ++i)
    route->checkpoints.push_back(
        gateAt("Checkpoint" + std::to_string(i + 1), gates[i][0], gates[i][1]));
  routeObject->SetActive(false);
  GameObject* zone = BuildTriggerBox(s, "TrailerCameraZone", {0, 1.5f, kRouteZone}, {10, 3, 8});
  auto* routeStart = zone->AddComponent<TrailerCamera>();
  routeStart->cameraIndex = 1;
  routeStart->helpArrow = routeArrow;
  routeStart->checkPoints = routeObject;

  // Roadside: lamps and fences for scale.
  for (float z = 40; z < kRoadEnd; z += 40)
    for (float x : {-6.5f, 6.5f}) {
      Box(s, nullptr, "LampPost", {0.2f, 7, 0.2f}, {x, 3.5f, z}, {0.5f, 0.5f, 0.52f, 1}, false);
      MakeMeshObject(s, nullptr, "LampHead", MakeBox({0.8f, 0.2f, 0.4f}),
                     Glow("LampHead", {1, 0.95f, 0.8f, 1}), {x * 0.85f, 7, z});
    }
  // Backing with the trailer: where its axle will go, drawn on the road.
  GameObject* previewObject = s.CreateObject("ReversePath");
  auto* preview = previewObject->AddComponent<ReversePathPreview>();
  auto previewMesh = MakeBox({0.45f, 0.02f, 0.45f});
  for (int i = 0; i < 20; ++i) {
    GameObject* dot = MakeMeshObject(s, nullptr, "ReversePathDot", previewMesh,
                                     Glow("ReversePathDot", {1, 0.7f, 0.1f, 1}));
    dot->SetActive(false);
    preview->markers.push_back(dot);
  }

  // The trailer-steer assist, off until the player switches it on.
  auto* assist = s.CreateObject("TrailerSteerAssist")->AddComponent<TrailerSteerAssist>();
  Button* assistButton =
      PadDrivingButton(MakeButton(s, k.canvas->transform, "TrailerSteer", "TRAILER STEER: OFF",
                                  {{1, 1}, {-185, -380}, {330, 54}}, {}, palette::kButtonQuiet),
                       PadButton::LeftStick);
  Ref<Text> assistLabel;
  if (Transform* l = assistButton->transform().Find("TrailerSteerLabel"))
    assistLabel = l->gameObject().GetComponent<Text>();
  assistButton->onClick.AddListener([a = Ref<TrailerSteerAssist>(assist), assistLabel] {
    if (TrailerSteerAssist* t = a.get()) {
      t->Toggle();
      if (Text* l = assistLabel.get()) l->text = t->on ? "TRAILER STEER: ON" : "TRAILER STEER: OFF";
    }
  });

  // The autopilot: couple, the road, the bay.
  auto* pilot = s.CreateObject("Autopilot")->AddComponent<HaulPilot>();
  float middle = MeasureRig(truck, trailers[static_cast<size_t>(cargo - 1)]).middleZ;
  Vec2 bayAt = delivery.bay.xz;
  pilot->parkHeading = delivery.bay.heading;
  pilot->parkAt = {bayAt.x - std::sin(delivery.bay.heading * kDeg2Rad) * middle,
                   bayAt.y - std::cos(delivery.bay.heading * kDeg2Rad) * middle};
  pilot->backIn = delivery.reverse;
  pilot->road = {{0, 4}, {0, delivery.reverse ? delivery.passZ : pilot->parkAt.y}};
  (void)truckObject;
}

}  // namespace hy
