#include "scenes/probes.h"

#include "platform/core/scene.h"
#include "vehicle/vehicle_controller.h"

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
  return p;
}

}  // namespace hy
