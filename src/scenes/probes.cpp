/*
 * Looks into a running scene from outside: it finds objects by tag or name, copies what their
 * components hold into plain structs, and returns an empty optional when the object that marks the
 * kind of scene is missing. Apart from ParkingEndWatch, which keeps hold of the two end screens,
 * nothing is remembered between calls. EngageAutopilot is the one function here that acts on the
 * scene.
 */
#include "scenes/probes.h"

#include "parking/parking_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"
#include "platform/vehicles/drivable_vehicle.h"
#include "platform/vehicles/trailer.h"
#include "vehicle/autopilot.h"
#include "vehicle/vehicle_controller.h"

#include <cstdlib>

namespace hy {

std::optional<TruckProbe> ProbePlayerTruck(Scene& scene) {
  GameObject* player = scene.FindWithTag("Player");
  if (!player) return std::nullopt;
  auto* truck = player->GetComponent<VehicleController2017>();
  if (!truck) return std::nullopt;
  TruckProbe p;
  p.speedMph = truck->currentSpeed;
  p.gear = truck->currentGear;
  p.throttle = truck->throttleInput;
  p.steer = truck->steerInput;
  p.reversing = truck->reversing;
  p.position = player->transform.position();
  p.velocity = truck->velocity;
  p.heading = player->transform.eulerAngles().y;
  if (auto* v = player->GetComponent<DrivableVehicle>()) {
    p.hasTank = true;
    p.fuel = v->fuel;
    p.fuelCapacity = v->fuelCapacity;
    p.engineRunning = v->engineRunning();
    // The trailer fields are filled only while a trailer is coupled; otherwise they keep their
    // defaults, so a caller must look at coupled before using them.
    if (Trailer* t = v->trailer(); t && t->coupled()) {
      p.coupled = true;
      p.trailerAxle = t->axlePosition();
      p.trailerHeading = t->heading();
      // A negative heading is moved up one full turn: -90 is reported as 270.
      if (p.trailerHeading < 0) p.trailerHeading += 360;
      p.hitchAngle = t->hitchAngle();
    }
  }
  return p;
}

}  // namespace hy

namespace hy {

std::optional<ParkingProbe> ProbeParking(Scene& scene) {
  GameObject* managerObject = scene.FindWithTag("Manager");
  ParkingManager* m = managerObject ? managerObject->GetComponent<ParkingManager>() : nullptr;
  GameObject* finish = scene.FindIncludingInactive("FinishMenu");
  // The finish screen is what marks a parking level. It is inactive until the level is completed,
  // so the search has to include inactive objects.
  if (!finish) return std::nullopt;
  ParkingProbe p;
  p.completed = finish->activeInHierarchy();
  GameObject* failed = scene.FindIncludingInactive("FailedMenu");
  p.failed = failed && failed->activeInHierarchy();
  // After the fourth hit the manager is gone; its count label still tells.
  if (m) {
    p.hits = m->CollisionCount;
    p.timeLimit = m->timeLimit;
    p.minutes = m->minutes;
    p.seconds = m->seconds;
  } else if (GameObject* label = scene.FindIncludingInactive("CollistionCountText")) {
    if (auto* t = label->GetComponent<Text>()) p.hits = std::atoi(t->text.c_str());
  }
  if (GameObject* name = scene.FindIncludingInactive("LevelName"))
    if (auto* t = name->GetComponent<Text>()) p.level = t->text;
  return p;
}

bool ParkingEndWatch::Ended(Scene& scene) {
  // A screen that is gone belonged to a scene that is gone, even if the new one sits where the
  // old one did.
  if (&scene != scene_ || !finish_) {
    // Both screens are looked up together. In a scene without a finish screen finish_ stays empty,
    // so there the search runs again on each call.
    scene_ = &scene;
    finish_ = scene.FindIncludingInactive("FinishMenu");
    failed_ = scene.FindIncludingInactive("FailedMenu");
  }
  return (finish_ && finish_->activeInHierarchy()) || (failed_ && failed_->activeInHierarchy());
}

bool EngageAutopilot(Scene& scene) {
  auto* pilot = scene.FindObjectOfType<Autopilot>();
  if (pilot) pilot->Engage();
  return pilot != nullptr;
}

}  // namespace hy
