#include "platform/vehicles/drivable_vehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicles/trailer.h"

namespace hy {

void DrivableVehicle::Awake() {
  fuelCapacity = std::max(0.0f, fuelCapacity);
  if (!(fuel >= 0)) fuel = 0;  // also NaN
  fuel = std::min(fuel, fuelCapacity);
  engineOn_ = fuel > 0;
}

bool DrivableVehicle::StartEngine() {
  engineOn_ = fuel > 0;
  if (engineOn_) Log("engine started");
  return engineOn_;
}

void DrivableVehicle::StopEngine() {
  engineOn_ = false;
}

float DrivableVehicle::LitresThatFit(float litres) const {
  if (!(litres > 0)) return 0;
  return std::clamp(fuelCapacity - fuel, 0.0f, litres);
}

float DrivableVehicle::AddFuel(float litres) {
  float added = LitresThatFit(litres);
  fuel += added;
  return added;
}

Rigidbody* DrivableVehicle::body() const {
  return GetComponent<Rigidbody>();
}

float DrivableVehicle::speed() const {
  Rigidbody* b = body();
  return b ? b->velocity().magnitude() : 0.0f;
}

std::vector<WheelCollider*> DrivableVehicle::Wheels() const {
  return gameObject().GetComponentsInChildren<WheelCollider>();
}

void DrivableVehicle::FixedUpdate() {
  const float dt = time().fixedDeltaTime;
  float watts = 0;
  for (WheelCollider* w : Wheels()) {
    if (!engineOn_) {
      w->motorTorque = 0;
      continue;
    }
    // Power only where the torque turns the wheel its own way; a wheel dragged against its
    // torque is braking, not burning.
    float omega = w->rpm() * 2 * kPi / 60;
    watts += std::max(0.0f, w->motorTorque * omega);
  }
  powerKw_ = watts / 1000;
  if (!engineOn_) return;
  // The gearbox: pushing backward from standstill engages reverse. The driver's backward
  // input also means "brake" while rolling forward; once the vehicle stands, holding it on the
  // brakes would keep a heavy rig from ever backing away.
  Rigidbody* b = body();
  float along = b ? Dot(b->velocity(), transform().forward()) : 0.0f;
  float pull = 0;
  for (WheelCollider* w : Wheels())
    pull += w->motorTorque;
  if (pull < 0 && std::fabs(along) < 0.2f)
    for (WheelCollider* w : Wheels())
      w->brakeTorque = 0;
  fuel -= (idleBurn + burnPerKilowattHour * powerKw_) * dt / 3600;
  if (fuel <= 0) {
    fuel = 0;
    engineOn_ = false;
    for (WheelCollider* w : Wheels())
      w->motorTorque = 0;
    Log("engine stopped: fuel tank empty");
  }
}

// After every controller of the frame has set its torque: what a dead engine cannot deliver
// shows as nothing, and the fixed step cuts it again in case a step comes first.
void DrivableVehicle::LateUpdate() {
  if (engineOn_) return;
  for (WheelCollider* w : Wheels())
    w->motorTorque = 0;
}

void DrivableVehicle::Transport(Vec3 position, Quat rotation) {
  Rigidbody* b = body();
  if (!b) return;
  // The trailer keeps its place behind the vehicle, so the joint between them stays at rest.
  Trailer* t = trailer();
  Rigidbody* tb = t ? t->body() : nullptr;
  Vec3 relPos;
  Quat relRot;
  if (tb) {
    Quat inv = transform().rotation().inverse();
    relPos = inv * (t->transform().position() - transform().position());
    relRot = inv * t->transform().rotation();
  }
  b->Teleport(position, rotation);
  if (tb) tb->Teleport(position + rotation * relPos, rotation * relRot);
}

}  // namespace hy
