#include "scenes/trailer_template.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "missions/flash_light.h"
#include "missions/trailer_coupling.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_group.h"
#include "platform/render/mesh_shapes.h"
#include "platform/vehicles/drivable_vehicle.h"
#include "platform/vehicles/trailer.h"
#include "scenes/truck_template.h"
#include "scenes/world_kit.h"

namespace hy {

namespace {

constexpr float kNose = 1.2f;        // kingpin behind the nose
constexpr float kUnderside = 0.15f;  // the deck's underside above the kingpin plate
constexpr float kLegsBack = 2.4f;    // landing legs behind the kingpin: clear of any truck's tail

BoxCollider* AddBox(Scene& s, Transform& parent, const std::string& name, Vec3 center, Vec3 size,
                    bool trigger, const std::string& tag) {
  GameObject* o = s.CreateObject(name, &parent);
  o->tag = tag;
  o->transform.localPosition = center;
  auto* box = o->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

}  // namespace

Vec3 FifthWheelOf(const TruckSpec& spec) {
  float rearAxle = spec.size.z / 2 - 1.3f - spec.wheelbase;
  return {0, 0.5f, rearAxle};
}

Template TrailerTemplate(const TrailerSpec& spec, int index) {
  return Template{
      "Trailer" + std::to_string(index + 1), [spec](GameObject& root) {
        Scene& s = root.scene();
        Transform& t = root.transform;
        root.tag = "Trailer";
        const float len = spec.length, r = spec.wheelRadius;
        const float tail = kNose - len, axle = -spec.kingpinToAxle;
        const float w = 2.5f, deck = 0.3f;
        const float midZ = kNose - len / 2;

        auto* body = root.AddComponent<Rigidbody>();
        body->SetMass(spec.mass);
        body->SetNeverSleep(true);
        body->angularDrag = 0.2f;
        body->drag = 0.1f;  // rolling losses, as the truck's controller gives the truck
        body->SetCenterOfMass({0, kUnderside + deck + spec.height * 0.4f, midZ});

        // The solid load (tagged for the bay sensors) and the legs it rests on when
        // no truck carries its nose.
        float loadH = deck + spec.height;
        AddBox(s, t, trailer_parts::kBody, {0, kUnderside + loadH / 2, midZ}, {w, loadH, len},
               false, "Trailer");
        float legH = kKingpinHeight + kUnderside;
        std::vector<Ref<GameObject>> legs;
        for (float x : {-0.9f, 0.9f}) {
          BoxCollider* leg =
              AddBox(s, t, x < 0 ? "LegL" : "LegR", {x, kUnderside - legH / 2, -kLegsBack},
                     {0.25f, legH, 0.25f}, false, "Trailer");
          MakeMeshObject(s, &leg->transform(), "LegModel", MakeBox({0.18f, legH, 0.18f}),
                         Paint("TrailerFrame", {0.15f, 0.15f, 0.17f, 1}));
          legs.push_back(&leg->gameObject());
        }
        // The rig's back end, for the bay's back sensor.
        AddBox(s, t, "TailMarker", {0, 0.6f, tail + 0.3f}, {1.5f, 0.6f, 0.5f}, true, "Back");
        // The kingpin's attach point.
        AddBox(s, t, trailer_parts::kAttachPoint, {0, 0, 0}, {0.6f, 0.5f, 0.6f}, true, "Untagged")
            ->gameObject()
            .AddComponent<TrailerAttachPoint>();

        auto paint = Paint("TrailerPaint", spec.color);
        auto frame = Paint("TrailerFrame", {0.15f, 0.15f, 0.17f, 1});
        auto tyre = Paint("Tyre", {0.07f, 0.07f, 0.08f, 1});
        auto rim = Paint("Rim", {0.7f, 0.7f, 0.72f, 1});
        auto reflector = Glow("TailReflector", {0.9f, 0.1f, 0.05f, 1});
        MakeMeshObject(s, &t, "Deck", MakeBox({w, deck, len}), frame,
                       {0, kUnderside + deck / 2, midZ});
        MakeMeshObject(s, &t, "Load", MakeBox({w * 0.98f, spec.height, len - 0.2f}), paint,
                       {0, kUnderside + deck + spec.height / 2, midZ});
        MakeMeshObject(s, &t, "KingpinPlate", MakeBox({1.0f, 0.06f, 1.0f}), frame,
                       {0, kUnderside - 0.03f, 0});
        for (float x : {-0.8f, 0.8f})
          MakeMeshObject(s, &t, "Reflector", MakeBox({0.35f, 0.15f, 0.04f}), reflector,
                         {x, kUnderside + 0.15f, tail - 0.02f});

        // One axle under the load's back: a spring that carries the axle's share at
        // a tenth of a metre, half-critically damped.
        float share = std::clamp((0 - midZ) / spec.kingpinToAxle, 0.2f, 0.9f);
        float perWheel = spec.mass * share / 2;
        float spring = perWheel * 9.81f / 0.1f;
        float damper = 0.5f * 2 * std::sqrt(spring * perWheel);
        float mountY = r - kKingpinHeight + 0.05f;
        for (float x : {-0.95f, 0.95f}) {
          GameObject* wheel = s.CreateObject(x < 0 ? "TrailerWheelL" : "TrailerWheelR", &t);
          wheel->transform.localPosition = {x, mountY, axle};
          auto* wc = wheel->AddComponent<WheelCollider>();
          wc->radius = r;
          wc->suspensionDistance = 0.3f;
          wc->suspensionSpring = {spring, damper, 0.5f};
          wc->forwardFriction.stiffness = 1.2f;
          wc->sidewaysFriction.stiffness = 1.4f;
          GameObject* model =
              MakeMeshObject(s, &t, x < 0 ? "TrailerWheelLModel" : "TrailerWheelRModel",
                             MakeCylinder(r, 0.6f, 18, Axis::X), tyre, {x, mountY - 0.05f, axle});
          MakeMeshObject(s, &model->transform, "Hub", MakeCylinder(r * 0.55f, 0.62f, 12, Axis::X),
                         rim);
        }

        // Deck, load, plate, wheels, legs and reflectors move together: two draws and a caster.
        root.AddComponent<MeshGroup>();
        root.AddComponent<HingeJoint>();
        auto* trailer = root.AddComponent<Trailer>();
        trailer->kingpin = {0, 0, 0};
        trailer->axleZ = axle;
        trailer->axleY = mountY - 0.05f;  // where the wheels ride under load, as drawn
        trailer->landingGear = legs;
      }};
}

Template MissionTruckTemplate(const TruckSpec& spec, int index, float fuelShare) {
  Template base = TruckTemplate(spec, index);
  return Template{
      base.name, [base, spec, fuelShare](GameObject& root) {
        base.build(root);
        // A tractor: the load rides on the trailer.
        for (const char* part : {truck_parts::kLoadBox, "LoadShape"})
          if (Transform* p = root.transform.Find(part)) p->gameObject().SetActive(false);
        Vec3 fifth = FifthWheelOf(spec);
        MakeMeshObject(root.scene(), &root.transform, "FifthWheel", MakeBox({1.2f, 0.12f, 1.1f}),
                       Paint("FifthWheelSteel", {0.2f, 0.2f, 0.22f, 1}),
                       fifth + Vec3{0, -0.06f, 0});
        auto* vehicle = root.AddComponent<DrivableVehicle>();
        vehicle->fuelCapacity = spec.fuelCapacity;
        vehicle->fuel = spec.fuelCapacity * std::clamp(fuelShare, 0.0f, 1.0f);
        vehicle->fifthWheel = fifth;
        // The coupling collider ("joint") bears an attach point too.
        if (Transform* joint = root.transform.Find(truck_parts::kJoint))
          joint->gameObject().AddComponent<TrailerAttachPoint>();
        // The route's guidance blinks the truck's own indicators, front and rear.
        auto* guidance = root.AddComponent<FlashLight>();
        auto lamp = [&](const char* name) -> Light* {
          Transform* l = root.transform.Find(name);
          return l ? l->gameObject().GetComponent<Light>() : nullptr;
        };
        guidance->flashLights = {lamp("TurnSignalFrontL"), lamp("TurnSignalFrontR")};
        guidance->leftTwins = {lamp("TurnSignalRearL")};
        guidance->rightTwins = {lamp("TurnSignalRearR")};
        // The relay ticks in the cab, heard alike wherever the camera is.
        GameObject* relay = root.scene().CreateObject("IndicatorRelay", &root.transform);
        auto* tick = relay->AddComponent<AudioSource>();
        tick->playOnAwake = false;
        tick->volume = 0.8f;
        guidance->tickSource = tick;
      }};
}

}  // namespace hy
