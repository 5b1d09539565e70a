#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class Rigidbody;
class Trailer;
class WheelCollider;

// The drivable vehicle of the vehicle package: the body on this object with its wheels, a fuel
// tank and an engine that runs on it. Whatever drives the wheels (the truck's own controller)
// sets their torque; while the engine is off that torque never reaches the road, so a dry
// vehicle coasts and brakes but cannot pull.
//
// Fuel burns while the engine runs: a little at idle and in proportion to the power the driven
// wheels put down, so a heavy load that keeps the throttle open longer costs more litres.
class DrivableVehicle : public Component {
 public:
  float fuelCapacity = 80;  // litres
  float fuel = 80;          // litres, 0 to fuelCapacity
  float idleBurn = 4;       // litres per hour with the engine running
  // Litres per kilowatt-hour the wheels deliver. Game litres: a tank lasts a long drive, not a
  // day on the road.
  float burnPerKilowattHour = 1.2f;
  Vec3 fifthWheel;  // where a trailer's kingpin sits, in this object's space

  bool engineRunning() const { return engineOn_; }
  // Starts the engine when there is fuel in the tank; false when it stays off.
  bool StartEngine();
  void StopEngine();
  // Puts fuel in, at most up to the capacity; gives back the litres that went in.
  float AddFuel(float litres);
  // What a purchase of `litres` would really put in the tank now.
  float LitresThatFit(float litres) const;

  // Places the vehicle (and a coupled trailer, where it hangs now) at a point at rest.
  void Transport(Vec3 position, Quat rotation);

  Trailer* trailer() const { return trailer_.get(); }
  Rigidbody* body() const;
  // Power the driven wheels put down in the last fixed step, kilowatts.
  float wheelPowerKw() const { return powerKw_; }
  float speed() const;  // metres per second

  void Awake() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  friend class Trailer;
  std::vector<WheelCollider*> Wheels() const;
  bool engineOn_ = true;
  float powerKw_ = 0;
  Ref<Trailer> trailer_;
};

}  // namespace hy
