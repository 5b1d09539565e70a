#include "scenes/truck_template.h"

#include <cmath>

#include "effects/lamp_glow.h"
#include "effects/skid_marks.h"
#include "parking/level_setup.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "scenes/accessory_kit.h"
#include "scenes/garage_data.h"
#include "scenes/plate_kit.h"
#include "scenes/world_kit.h"
#include "vehicle/proximity_alarm.h"
#include "vehicle/vehicle_audio.h"
#include "vehicle/vehicle_controller.h"

namespace hy {

namespace {

BoxCollider* AddBox(Scene& s, Transform& parent, const std::string& name, Vec3 center, Vec3 size,
                    bool trigger, const std::string& tag = "Untagged") {
  GameObject* o = s.CreateObject(name, &parent);
  o->tag = tag;
  o->transform.localPosition = center;
  auto* box = o->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

Light* AddLamp(Scene& s, Transform& parent, const std::string& name, Vec3 at, Color color,
               std::shared_ptr<Material> lens) {
  Color lensColor = lens->color;
  GameObject* o =
      MakeMeshObject(s, &parent, name, MakeBox({0.32f, 0.18f, 0.06f}), std::move(lens), at);
  auto* light = o->AddComponent<Light>();
  light->type = LightType::Point;
  light->color = color;
  light->range = 4;
  light->intensity = 0;
  o->AddComponent<LampGlow>()->lensColor = lensColor;
  // A lens lies flat on the body: a shadow of its own would fall only on the body under it.
  o->GetComponent<MeshRenderer>()->castShadows = false;
  return light;
}

}  // namespace

Template TruckTemplate(const TruckSpec& spec, int index, TruckLooks looks) {
  return Template{
      spec.name, [spec, index, looks](GameObject& root) {
        Scene& s = root.scene();
        Transform& t = root.transform;
        root.tag = "Player";
        const float w = spec.size.x, len = spec.size.z, r = spec.wheelRadius;
        const float top = spec.size.y - r;  // the root sits at axle height
        const float frontAxle = len / 2 - 1.3f;
        const float rearAxle = frontAxle - spec.wheelbase;
        const float cabLen = 2.3f;
        const float frameTop = 0.45f;

        // The engine's sound must be the object's first audio source.
        auto* engine = root.AddComponent<AudioSource>();
        engine->loop = true;
        engine->playOnAwake = false;
        engine->spatialBlend = 0.6f;
        engine->volume = 0.8f;

        auto* body = root.AddComponent<Rigidbody>();
        body->SetMass(spec.mass);
        body->SetNeverSleep(true);
        body->angularDrag = 0.2f;

        // Paint: one material per truck built, so the paint shop's colour stays on this truck.
        auto paint = Paint("TruckPaint", spec.color);
        auto cabTrim = Paint("TruckTrim", spec.cabColor);
        auto frame = Paint("Frame", {0.16f, 0.16f, 0.18f, 1});
        auto glass = Paint("Glass", {0.12f, 0.2f, 0.28f, 1});
        auto chrome = Paint("Chrome", {0.75f, 0.76f, 0.8f, 1});
        auto tyre = looks.wheels ? looks.wheels : Paint("Tyre", {0.07f, 0.07f, 0.08f, 1});
        auto rim = Paint("Rim", {0.7f, 0.7f, 0.72f, 1});

        // Solid shape: the frame, the cab and the load box.
        AddBox(s, t, truck_parts::kBody, {0, 0.15f, 0}, {w, 0.6f, len}, false, "Player");
        float cabHeight = top - frameTop;
        AddBox(s, t, "CabShape", {0, frameTop + cabHeight * 0.45f, len / 2 - cabLen / 2},
               {w, cabHeight * 0.9f, cabLen}, false, "Player");
        float boxLen = len - cabLen - 0.4f;
        AddBox(s, t, "LoadShape", {0, frameTop + (top - frameTop) / 2, -len / 2 + boxLen / 2},
               {w, top - frameTop, boxLen}, false, "Player");

        // Looks. The parts that never move, light up or change colour on their own share one
        // mesh (each keeping its colour on its vertices): the renderer pays per draw, and the
        // truck is drawn in the shadow map, the main view and the mirror.
        MeshBatch still;
        still.Add(frame, *MakeBox({w * 0.9f, 0.35f, len}), {0, 0.12f, 0});
        still.Add(glass, *MakeBox({w * 0.86f, cabHeight * 0.35f, 0.05f}),
                  {0, frameTop + cabHeight * 0.62f, len / 2 + 0.01f});
        for (float side : {-1.0f, 1.0f})
          still.Add(
              glass, *MakeBox({0.05f, cabHeight * 0.3f, cabLen * 0.45f}),
              {side * (w / 2 + 0.01f), frameTop + cabHeight * 0.62f, len / 2 - cabLen * 0.3f});
        still.Add(chrome, *MakeBox({w * 0.7f, cabHeight * 0.3f, 0.06f}),
                  {0, frameTop + cabHeight * 0.2f, len / 2 + 0.02f});
        still.Add(frame, *MakeBox({w, 0.3f, 0.25f}), {0, 0.05f, len / 2});
        still.Add(frame, *MakeBox({w, 0.25f, 0.2f}), {0, 0.05f, -len / 2});
        still.Build(s, &t, truck_parts::kStillLooks);
        // The load box is an object of its own: a tractor hides it, as its load rides on the
        // trailer. The body's merged meshes take it in all the same.
        MakeMeshObject(s, &t, truck_parts::kLoadBox, MakeBox({w, top - frameTop, boxLen}), cabTrim,
                       {0, frameTop + (top - frameTop) / 2, -len / 2 + boxLen / 2});
        // The paint shop recolours the cab's own material, so the cab stays a mesh of its own.
        MakeMeshObject(s, &t, "CabModel", MakeBox({w, cabHeight * 0.9f, cabLen}), paint,
                       {0, frameTop + cabHeight * 0.45f, len / 2 - cabLen / 2});
        AddNumberPlates(s, t, len / 2 + 0.13f, -len / 2 - 0.11f, 0.05f);
        // Where a driver's side mirror sits: outside the cab, looking back along the truck.
        if (looks.rearMirror)
          AddRearMirror(s, t, {w / 2 + 0.7f, frameTop + cabHeight * 0.65f, len / 2 - 0.5f});
        // Inside the cab, where its shadow could never show.
        GameObject* cabWheel =
            MakeMeshObject(s, &t, "CabSteeringWheel", MakeCylinder(0.22f, 0.05f, 14, Axis::Z),
                           frame, {-w * 0.25f, frameTop + cabHeight * 0.45f, len / 2 - 0.7f});
        cabWheel->GetComponent<MeshRenderer>()->castShadows = false;
        // The parts that move with the body are drawn as a few merged meshes (see below); the
        // steering wheel turns on its own, so it keeps a group, and its draw, of its own.
        cabWheel->AddComponent<MeshGroup>();

        // Markers at both ends, for the bay's front and back sensors, and the coupling point.
        const Vec3 marker{truck_parts::kEndMarkerSize, 0.6f, truck_parts::kEndMarkerSize};
        AddBox(s, t, truck_parts::kFrontMarker, {0, 0.6f, len / 2 - 0.3f}, marker, true, "Front");
        AddBox(s, t, truck_parts::kBackMarker, {0, 0.6f, -len / 2 + 0.3f}, marker, true, "Back");
        AddBox(s, t, truck_parts::kJoint, {0, 0.5f, rearAxle}, {0.8f, 0.4f, 0.8f}, true, "joint");

        // Wheels: a spring that carries a quarter of the truck at a tenth of a metre's compression,
        // damped to about half of critical so the body settles without bouncing.
        float spring = spec.mass * 9.81f / 4 / 0.1f;
        float damper = 0.5f * 2 * std::sqrt(spring * spec.mass / 4);
        auto* controller = root.AddComponent<VehicleController2017>();
        const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (int i = 0; i < 4; ++i) {
          float x = (i % 2 == 0 ? -1.0f : 1.0f) * spec.track / 2;
          float z = i < 2 ? frontAxle : rearAxle;
          GameObject* wheel = s.CreateObject(names[i], &t);
          wheel->transform.localPosition = {x, 0.15f, z};
          auto* wc = wheel->AddComponent<WheelCollider>();
          wc->radius = r;
          wc->suspensionDistance = 0.3f;
          wc->suspensionSpring = {spring, damper, 0.5f};
          wc->forwardFriction.stiffness = 1.2f;
          wc->sidewaysFriction.stiffness = 1.4f;
          controller->Wheel_Colliders.push_back(wc);
          // Every wheel leaves marks: the steered fronts slide first (at full lock, in flicks
          // and handbrake turns), while the rears sit just inside their grip.
          auto* marks = wheel->AddComponent<SkidMarks>();
          marks->CorrespondingCollider = wc;
          marks->skidMarkPrefab = SkidMarkTemplate();
          marks->roadFX = RoadDustTemplate();
          GameObject* model = MakeMeshObject(s, &t, std::string(names[i]) + "Model",
                                             MakeCylinder(r, 0.42f, 18, Axis::X), tyre, {x, 0, z});
          // The hub stands out of its tyre by a centimetre: the tyre's shadow is the wheel's.
          MakeMeshObject(s, &model->transform, "Hub", MakeCylinder(r * 0.55f, 0.44f, 12, Axis::X),
                         rim)
              ->GetComponent<MeshRenderer>()
              ->castShadows = false;
          // Tyre, hub and whichever rim and tyre items show: one draw a wheel, made again when
          // the garage paints the tyres or fits another item.
          model->AddComponent<MeshGroup>();
          controller->Wheel_Transforms.push_back(model);
        }
        controller->steeringWheel = cabWheel;
        controller->canControll = true;
        controller->gearsPower = spec.gearsPower;
        controller->numberOfGears = static_cast<int>(spec.gearsPower.size());
        controller->nextGearSpeed = spec.nextGearSpeed;
        controller->maxSteer = spec.maxSteer;
        controller->enginePower = spec.enginePower.front();
        controller->maxSpeed = spec.maxSpeed.front();
        controller->brakePower = spec.brakePower.front();

        // Lamps.
        auto redLens = Glow("BrakeLens", {0.9f, 0.05f, 0.05f, 1});
        auto whiteLens = Glow("ReverseLens", {0.95f, 0.95f, 0.9f, 1});
        auto amberLens = Glow("SignalLens", {1.0f, 0.6f, 0.05f, 1});
        for (float side : {-1.0f, 1.0f}) {
          std::string lr = side < 0 ? "L" : "R";
          controller->brakeLights.push_back(
              AddLamp(s, t, "BrakeLight" + lr, {side * (w / 2 - 0.25f), 0.5f, -len / 2 - 0.02f},
                      {1, 0.1f, 0.05f, 1}, redLens));
          controller->reverseLights.push_back(
              AddLamp(s, t, "ReverseLight" + lr, {side * (w / 2 - 0.6f), 0.5f, -len / 2 - 0.02f},
                      {1, 1, 0.95f, 1}, whiteLens));
          for (const char* end : {"Front", "Rear"}) {
            float z = std::string(end) == "Front" ? len / 2 + 0.02f : -len / 2 - 0.02f;
            Light* signal =
                AddLamp(s, t, std::string("TurnSignal") + end + lr,
                        {side * (w / 2 - 0.1f), 0.75f, z}, {1, 0.6f, 0.05f, 1}, amberLens);
            signal->intensity = 1;
            signal->SetEnabled(false);
          }
        }
        Light* head = AddLamp(s, t, "HeadLight", {0, frameTop, len / 2 + 0.03f},
                              {1, 0.97f, 0.85f, 1}, whiteLens);
        head->type = LightType::Spot;
        head->range = 25;
        head->spotAngle = 60;
        head->intensity = 0.6f;

        // Sounds.
        auto* audio = root.AddComponent<VehicleAudio2017>();
        audio->EngineSound = synth::EngineLoop();
        audio->gearShiftClip = synth::UiClick();
        GameObject* beeperObject = s.CreateObject("Beeper", &t);
        auto* beeper = beeperObject->AddComponent<AudioSource>();
        beeper->SetClip(synth::ReversingBeeper());
        beeper->loop = true;
        beeper->playOnAwake = false;
        audio->vehicleBackingUp = beeper;
        // Parking sensors in both bumpers, with a pip of their own.
        auto* sensors = root.AddComponent<ProximityAlarm>();
        sensors->halfLength = len / 2;
        sensors->halfWidth = w / 2;
        sensors->rayHeight = 0.1f;  // about 0.6 m up: cones and barriers, not kerbs
        GameObject* sensorObject = s.CreateObject("SensorBeeper", &t);
        auto* pip = sensorObject->AddComponent<AudioSource>();
        pip->playOnAwake = false;
        pip->spatialBlend = 0;
        pip->volume = 0.7f;
        sensors->beeper = pip;
        sensors->beep = synth::SensorBeep();
        GameObject* crashObject = s.CreateObject("CrashSound", &t);
        auto* crash = crashObject->AddComponent<AudioSource>();
        crash->SetClip(synth::CrashThump());
        crash->playOnAwake = false;
        audio->crashSound = crash;

        // The garage's paint and upgrades.
        auto* colours = root.AddComponent<ColorLoader>();
        colours->mat = paint;
        colours->CarID = std::to_string(index);
        colours->Colors = ShippedGarage().paint;  // the paint shop's colours
        auto* upgrades = root.AddComponent<UpgradeLoader>();
        upgrades->carID = index;
        upgrades->enginePower = spec.enginePower;
        upgrades->maxSpeed = spec.maxSpeed;
        upgrades->brakeUpgrade = spec.brakePower;

        // What the garage sold: rims, tyres, stickers, horns, guards, roof items, exhausts.
        AddAccessories(root, spec, index, ShippedGarage());

        // Everything that moves with the body, drawn merged: the still parts, the painted cab,
        // the plates, the lenses (their glow on the vertices, so brake, reversing and signal
        // lamps share a draw) and the accessories on the body, each keeping its own colour. The
        // pieces stay as they are for the paint shop, the lamps and the garage.
        root.AddComponent<MeshGroup>();
      }};
}

}  // namespace hy
