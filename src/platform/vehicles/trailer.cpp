/*
 * Couples a trailer to a vehicle through a hinge joint and makes its wheels brake along with it.
 * An AttachTrailer message or a direct call reaches Couple, which moves the trailer onto the fifth
 * wheel, connects the joint and links the two objects to each other. While coupled, each fixed
 * step derives the trailer's brakes from the vehicle's; otherwise the parking brake applies. Awake
 * must run first, since Couple fails without the joint.
 */
#include "platform/vehicles/trailer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicles/drivable_vehicle.h"

namespace hy {

float HeadingOf(const Transform& t) {
  Vec3 f = t.forward();
  // Degrees about the vertical axis: 0 facing +z, 90 facing +x.
  return std::atan2(f.x, f.z) * kRad2Deg;
}

void Trailer::Awake() {
  joint_ = GetComponent<HingeJoint>();
  if (!joint_) joint_ = gameObject().AddComponent<HingeJoint>();
}

void Trailer::OnMessage(const std::string& name, const MessageArg& arg) {
  if (name != "AttachTrailer") return;
  auto* const* object = std::get_if<GameObject*>(&arg);
  if (!object || !*object) return;
  // The search goes up through the parents, so the message may name a part of the vehicle, such as
  // a hitch object.
  if (DrivableVehicle* v = (*object)->GetComponentInParent<DrivableVehicle>()) Couple(*v);
}

void Trailer::FixedUpdate() {
  float brake = parkingBrake;
  if (DrivableVehicle* v = vehicle()) {
    std::vector<WheelCollider*> theirs = v->gameObject().GetComponentsInChildren<WheelCollider>();
    float sum = 0;
    for (WheelCollider* w : theirs)
      sum += w->brakeTorque;
    Rigidbody* mine = body();
    Rigidbody* vb = v->body();
    float ratio = mine && vb && vb->mass() > 0 ? mine->mass() / vb->mass() : 1.0f;
    // The mean brake torque is scaled by mass: wheels averaging 1000 on a vehicle half the
    // trailer's mass give 2000 per trailer wheel. At 0.8 m/s the fade below halves that to 1000.
    brake = theirs.empty() ? 0.0f : sum / static_cast<float>(theirs.size()) * ratio;
    // Near standstill the trailer's brakes let go: the vehicle holds the rig, and a truck
    // pulling away backwards against its own brakes is not held back twice.
    brake *= std::clamp(v->speed() - 0.3f, 0.0f, 1.0f);
  }
  for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>()) {
    w->motorTorque = 0;
    w->brakeTorque = brake;
  }
}

Rigidbody* Trailer::body() const {
  return GetComponent<Rigidbody>();
}

bool Trailer::coupled() const {
  // Both the joint and the reference must hold, so a joint that has come apart ends the coupling
  // even while vehicle_ is still set.
  return joint_ && joint_->connected() && vehicle_;
}

DrivableVehicle* Trailer::vehicle() const {
  return coupled() ? vehicle_.get() : nullptr;
}

bool Trailer::Couple(DrivableVehicle& v) {
  // Repeating the call for the same vehicle succeeds without moving anything; a different vehicle
  // is refused until Uncouple.
  if (coupled()) return vehicle_.get() == &v;
  Rigidbody* mine = body();
  Rigidbody* theirs = v.body();
  if (!mine || !theirs || !joint_) return false;
  if (Trailer* other = v.trailer(); other && other != this && other->coupled()) return false;

  // Onto the fifth wheel: the trailer keeps its heading against the vehicle but takes the
  // vehicle's pitch and roll, so the joint starts where it holds without a jolt.
  const Transform& vt = v.transform();
  float relYaw = mathf::DeltaAngle(HeadingOf(vt), HeadingOf(transform()));
  // The joint must start within its own limit: with a limit of 60, a trailer standing at 75 is
  // turned to 60.
  relYaw = std::clamp(relYaw, -jackknifeLimit, jackknifeLimit);
  Quat rotation = vt.rotation() * Quat::Euler(0, relYaw, 0);
  Vec3 pin = vt.TransformPoint(v.fifthWheel);
  // Works back from the pin to the trailer's origin, so that the kingpin, once scaled and rotated,
  // lands exactly on the fifth wheel.
  Vec3 position = pin - rotation * Scale(kingpin, transform().lossyScale());
  mine->Teleport(position, rotation);
  // Matching speeds leaves the joint no difference to absorb when a moving vehicle couples.
  mine->SetVelocity(theirs->velocity());

  joint_->anchor = kingpin;
  joint_->connectedAnchor = v.fifthWheel;
  joint_->axis = Vec3::up();
  joint_->limit = jackknifeLimit;
  if (!joint_->Connect(*theirs)) return false;
  // The links are set and the landing gear hidden only once the joint has connected.
  vehicle_ = &v;
  v.trailer_ = this;
  for (auto& leg : landingGear)
    if (GameObject* o = leg.get()) o->SetActive(false);
  Log("trailer coupled");
  return true;
}

void Trailer::Uncouple() {
  if (DrivableVehicle* v = vehicle_.get())
    if (v->trailer_.get() == this) v->trailer_.reset();
  vehicle_.reset();
  for (auto& leg : landingGear)
    if (GameObject* o = leg.get()) o->SetActive(true);
  if (joint_ && joint_->connected()) {
    joint_->Disconnect();
    Log("trailer uncoupled");
  }
}

Vec3 Trailer::kingpinPosition() const {
  return transform().TransformPoint(kingpin);
}

Vec3 Trailer::axlePosition() const {
  return transform().TransformPoint({kingpin.x, axleY, axleZ});
}

float Trailer::heading() const {
  return HeadingOf(transform());
}

float Trailer::hitchAngle() const {
  DrivableVehicle* v = vehicle();
  if (!v) return 0;
  // Positive when the vehicle's heading is the greater, measured the short way round: trailer at
  // 170 and vehicle at -170 gives 20.
  return mathf::DeltaAngle(heading(), HeadingOf(v->transform()));
}

float Trailer::length() const {
  return std::fabs(kingpin.z - axleZ) * transform().lossyScale().z;
}

}  // namespace hy
