/*
 * Drives a rig through a delivery as a state machine that feeds the input axes and the R key. Each
 * Update runs one step, from waiting for a trailer through coupling, road and parking to holding
 * the brake, and steps that change direction wait until the gear change reports ready. A positive
 * vertical axis drives in the selected direction and a negative one brakes. Forward steering
 * chases a point ahead on the road; backward steering controls the hitch angle, and the player's
 * steering assist reuses that controller after the frame's updates.
 */
#include "missions/haul_pilot.h"

#include <algorithm>
#include <cmath>

#include "missions/fuel_station.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/wheel_collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/vehicles/drivable_vehicle.h"
#include "platform/vehicles/trailer.h"
#include "vehicle/input_system.h"
#include "vehicle/vehicle_controller.h"

namespace hy {

namespace {
constexpr float kMph = VehicleController2017::kMetresPerSecondToMph;
constexpr float kStandstillMph = 0.5f;

Vec2 Flat(Vec3 v) {
  return {v.x, v.z};
}
float Dot2(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
// Headings run clockwise from +z: 0 gives (0, 1) and 90 gives (1, 0). Bearing is the inverse,
// which is why its atan2 takes x first.
Vec2 Dir(float heading) {
  return {std::sin(heading * kDeg2Rad), std::cos(heading * kDeg2Rad)};
}
float Bearing(Vec2 from, Vec2 to) {
  return std::atan2(to.x - from.x, to.y - from.y) * kRad2Deg;
}
}  // namespace

bool HaulPilot::Find() {
  if (vehicle_ && controls_ && truck_) return true;
  vehicle_ = scene().FindObjectOfType<DrivableVehicle>();
  controls_ = scene().FindObjectOfType<InputSystem>();
  if (DrivableVehicle* v = vehicle_.get()) truck_ = v->GetComponent<VehicleController2017>();
  return vehicle_ && controls_ && truck_;
}

void HaulPilot::Feed(float vertical, float horizontal) {
  input().SetExternalAxis("Vertical", vertical);
  input().SetExternalAxis("Horizontal", horizontal);
}

float HaulPilot::SpeedMph() const {
  return truck_ ? truck_->currentSpeed : 0.0f;
}

bool HaulPilot::Standing() const {
  return SpeedMph() < kStandstillMph;
}

// Brakes to a standstill before touching the key, then reports false until the controls' own flag
// agrees. Callers must return while it is false, or they would overwrite the axes it has just fed.
bool HaulPilot::Gear(bool reverse) {
  InputSystem& c = *controls_.get();
  if (c.reversing == reverse) return true;
  if (!Standing()) {
    Feed(-1, 0);
    return false;
  }
  Feed(0, 0);
  // The counter drops once per call, so after a press the next one comes 16 calls later. Tapping
  // on every call could toggle the direction straight back.
  if (tapWait_-- <= 0) {
    input().PressKey(Key::R);
    keyHeld_ = true;
    tapWait_ = 15;  // tap again if the controls had not yet taken it
  }
  return false;
}

float HaulPilot::PursuitSteer(const std::vector<Vec2>& line, float lookahead) {
  Vec2 at = Flat(truck_->transform().position());
  // Advance along the line past segments already behind.
  while (seg_ + 2 < line.size()) {
    Vec2 a = line[seg_], b = line[seg_ + 1];
    // Negative means the truck has not reached b yet. With a at z 0 and b at z 10, a truck at z 9
    // gives -10 and stays on the segment, while one at z 12 gives 20 and moves on. The loop bound
    // keeps the last segment from being left.
    if (Dot2(at - b, b - a) < 0) break;
    ++seg_;
  }
  Vec2 a = line[seg_], b = line[std::min(seg_ + 1, line.size() - 1)];
  Vec2 ab = b - a;
  float len = std::max(0.01f, ab.magnitude());
  float t = std::clamp(Dot2(at - a, ab) / (len * len), 0.0f, 1.0f);
  Vec2 foot = a + ab * t;
  // Measured along the straight extension of this segment, even past its end: with the foot 15 m
  // along a 20 m segment and a lookahead of 10, the target lies 25 m from a.
  Vec2 target = foot + ab * (lookahead / len);
  float heading = HeadingOf(truck_->transform());
  float alpha = mathf::DeltaAngle(heading, Bearing(at, target));
  // The factor 1.6 reaches full lock early: with a maxSteer of 40 degrees, an error of 25 degrees
  // already gives 1.
  return std::clamp(alpha / truck_->maxSteer * 1.6f, -1.0f, 1.0f);
}

// Sideways offset does not count, and the result turns negative once the truck is past the end.
float HaulPilot::Remaining() const {
  if (road.size() < 2) return 0;
  Vec2 end = road.back();
  Vec2 d = end - road[road.size() - 2];
  float len = std::max(0.01f, d.magnitude());
  return Dot2(end - Flat(truck_->transform().position()), d * (1 / len));
}

// Example: line heading 0 through the origin, axle at (1, 0), trailer heading 0. The foot is (0,
// 0), the aim (0, -6), alpha about 9.5 degrees, so the wanted hitch is about -19. From a straight
// rig that asks for full right steering.
float HaulPilot::BackingSteer(Vec2 axle, float trailerHeading, float hitch, Vec2 lineAt,
                              float lineHeading, float lookahead) {
  // The point on the line `lookahead` metres behind the axle's foot on it (the rig backs the
  // other way from lineHeading).
  Vec2 dir = Dir(lineHeading);
  Vec2 foot = lineAt + dir * Dot2(axle - lineAt, dir);
  Vec2 aim = foot - dir * lookahead;
  // The trailer backs towards the aim point: its travel direction should turn by alpha.
  float alpha = mathf::DeltaAngle(trailerHeading + 180, Bearing(axle, aim));
  // Backing, the trailer turns clockwise while the hitch angle is negative.
  return HitchSteer(hitch, std::clamp(-2.0f * alpha, -30.0f, 30.0f));
}

// Proportional control: an error of 5 degrees gives 0.45, and anything beyond about 11 degrees
// saturates.
float HaulPilot::HitchSteer(float hitch, float wantedHitch) {
  // Steering right while backing closes the hitch angle towards the negative side.
  return std::clamp((hitch - wantedHitch) * 0.09f, -1.0f, 1.0f);
}

void HaulPilot::Update() {
  if (!engaged || !Find()) return;
  // Releasing on the next engaged Update makes each press a short tap.
  if (keyHeld_) {
    input().ReleaseKey(Key::R);
    keyHeld_ = false;
  }
  DrivableVehicle& v = *vehicle_.get();
  Trailer* trailer = v.trailer();
  switch (step_) {
    case Step::WaitTrailer: {
      Feed(-1, 0);
      // A negative value marks the wait as not started. The 2.5 seconds count from the first
      // Update spent here, not from the trailer's appearance.
      if (waitedFrom_ < 0) waitedFrom_ = time().timeD;
      Trailer* waiting = scene().FindObjectOfType<Trailer>();
      if (waiting && time().timeD - waitedFrom_ > 2.5) step_ = Step::Couple;
      return;
    }
    case Step::Couple:
      // Tested before reverse is requested, so a rig that has just coupled stops and selects
      // forward instead of backing on.
      if (trailer && trailer->coupled()) {
        if (Gear(false)) {
          seg_ = 0;
          step_ = Step::Drive;
        }
        return;
      }
      if (!Gear(true)) return;
      Feed(SpeedMph() < 2.5f ? 1.0f : 0.0f, 0);
      return;
    case Step::Drive: {
      // Refuel at a pump that has registered the truck, once, when the tank is low.
      if (!refuelled_ && v.fuel < v.fuelCapacity * lowFuelShare)
        for (FuelPump* pump : scene().FindObjectsOfType<FuelPump>())
          if (pump->targetVehicle.get() == &v && prefs().GetInt(pump->totalMoneyKey) >= 200) {
            // The 200 coins asked for above match the second option's price in both pump tables,
            // which is the one Refuel buys.
            step_ = Step::Refuel;
            return;
          }
      float remaining = Remaining();
      float speed = SpeedMph() / kMph;
      // Braking distance at 2 m/s² plus a margin: 14 mph is about 6.3 m/s, which needs about 9.8
      // m.
      if (remaining <= (backIn ? 0.5f : 0.1f) + speed * speed / (2 * 2.0f)) {
        if (!backIn) {
          step_ = Step::Hold;
          Feed(-1, 0);
          return;
        }
        if (Gear(true)) step_ = Step::BackIn;
        return;
      }
      float steer = PursuitSteer(road, 10);
      // Slows with the distance left: 20 m allows the default cruise of 14 mph, 5 m allows 5.5,
      // and the floor of 2.5 keeps the rig creeping to the end.
      float wanted = std::min(cruiseMph, std::max(2.5f, remaining * 1.1f));
      // Coasts between the two limits so throttle and brake do not alternate: for 14 mph it drives
      // below 13.7 and brakes above 16.
      Feed(SpeedMph() < wanted - 0.3f ? 1.0f : (SpeedMph() > wanted + 2 ? -1.0f : 0.0f), steer);
      return;
    }
    case Step::Refuel:
      if (!Standing()) {
        Feed(-1, 0);
        return;
      }
      for (FuelPump* pump : scene().FindObjectsOfType<FuelPump>())
        if (pump->targetVehicle.get() == &v) {
          pump->iki();
          break;
        }
      // Set even when no pump was found, so Drive cannot send the pilot back here again.
      refuelled_ = true;
      step_ = Step::Drive;
      return;
    case Step::BackIn: {
      if (!trailer) {
        step_ = Step::Hold;
        return;
      }
      Vec2 at = Flat(truck_->transform().position());
      Vec2 dir = Dir(parkHeading);
      // Positive while the truck is still ahead of its place: with parkHeading 0, parkAt at z 50
      // and the truck at z 58, 8 m are left.
      float left = Dot2(at - parkAt, dir);  // metres still to back
      float speed = SpeedMph() / kMph;
      if (left <= 0.1f + speed * speed / (2 * 2.0f)) {
        step_ = Step::Hold;
        Feed(-1, 0);
        return;
      }
      float steer = BackingSteer(Flat(trailer->axlePosition()), trailer->heading(),
                                 trailer->hitchAngle(), parkAt, parkHeading);
      float wanted = std::min(3.5f, std::max(1.5f, left * 0.8f));
      Feed(SpeedMph() < wanted - 0.2f ? 1.0f : (SpeedMph() > wanted + 1.5f ? -1.0f : 0.0f), steer);
      return;
    }
    case Step::Hold:
      Feed(-1, 0);
      return;
  }
}

void TrailerSteerAssist::LateUpdate() {
  if (!on) return;
  if (!vehicle_) vehicle_ = scene().FindObjectOfType<DrivableVehicle>();
  DrivableVehicle* v = vehicle_.get();
  auto* truck = v ? v->GetComponent<VehicleController2017>() : nullptr;
  Trailer* t = v ? v->trailer() : nullptr;
  if (!truck || !t || !t->coupled() || !truck->reversing || truck->throttleInput >= 0) return;
  // The tail to the right: its direction turns anticlockwise, which a positive hitch gives.
  float wanted = std::clamp(truck->steerInput, -1.0f, 1.0f) * widestHitch;
  // With the hitch at 20 degrees and 30 wanted, this gives -0.9: the truck first steers left to
  // swing the tail right.
  float steer = HaulPilot::HitchSteer(t->hitchAngle(), wanted);
  truck->steerInput = steer;
  for (size_t i = 0; i < 2 && i < truck->Wheel_Colliders.size(); ++i)
    if (WheelCollider* w = truck->Wheel_Colliders[i].get()) w->steerAngle = truck->maxSteer * steer;
}

}  // namespace hy
