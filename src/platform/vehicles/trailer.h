#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hy {

class DrivableVehicle;
class HingeJoint;
class Rigidbody;

// The trailer of the vehicle package, on the trailer's root object with its rigid body and
// wheels. It couples when the root receives "AttachTrailer" with the vehicle's object as the
// argument: the trailer is brought onto the vehicle's fifth wheel and a hinge at the kingpin
// joins them, free in yaw up to the jackknife stop, carrying pitch and roll.
class Trailer : public Component {
 public:
  Vec3 kingpin;                 // this object's space
  float axleZ = -6;             // local z of the (middle of the) trailer's axles
  float axleY = 0;              // local y of the wheel centres
  float jackknifeLimit = 75;    // degrees either way
  float jackknifeWarning = 55;  // degrees: the game warns from here on

  bool Couple(DrivableVehicle& vehicle);
  void Uncouple();
  bool coupled() const;
  DrivableVehicle* vehicle() const;
  Rigidbody* body() const;

  // Where the kingpin and the axle are in the world.
  Vec3 kingpinPosition() const;
  Vec3 axlePosition() const;
  float heading() const;  // degrees about the vertical, 0 along +z, clockwise seen from above
  // Vehicle heading minus trailer heading, in −180..180: positive while the vehicle has turned
  // right of the trailer (driving forward round a right bend the trailer's axle cuts in on the
  // right). 0 while apart.
  float hitchAngle() const;
  // Kingpin to axle, metres.
  float length() const;

  // Brakes of its own: while coupled, as hard for its mass as the vehicle brakes for its own;
  // standing alone, its parking brake holds it.
  float parkingBrake = 3000;  // N·m per wheel
  // The landing legs: wound up (hidden, out of the way) while coupled, down when standing alone.
  std::vector<Ref<GameObject>> landingGear;

  void Awake() override;
  void FixedUpdate() override;
  void OnMessage(const std::string& name, const MessageArg& arg) override;

 private:
  HingeJoint* joint_ = nullptr;
  Ref<DrivableVehicle> vehicle_;
};

// Degrees about the vertical of a transform's forward, clockwise seen from above.
float HeadingOf(const Transform& t);

}  // namespace hy
