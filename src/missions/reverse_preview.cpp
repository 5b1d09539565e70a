/*
 * Predicts where a backing trailer's axle will go and lays a row of markers along that path. A
 * pure function integrates the motion in small steps from positions, headings and one fixed
 * steering angle; the component gathers those values from the live rig each LateUpdate and places
 * one marker per predicted point. Markers are hidden whenever the rig is not backing under
 * throttle with a coupled trailer.
 */
#include "missions/reverse_preview.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicles/drivable_vehicle.h"
#include "platform/vehicles/trailer.h"
#include "vehicle/vehicle_controller.h"

namespace hy {

namespace {
Vec2 Flat(Vec3 v) {
  return {v.x, v.z};
}
}  // namespace

std::vector<PredictedPoint> PredictTrailerPath(Vec2 rearAxle, float truckHeading, float wheelbase,
                                               float steerDegrees, float trailerHeading,
                                               float trailerLength, float distance, float spacing) {
  std::vector<PredictedPoint> out;
  const float ds = 0.05f;  // metres per integration step, backwards
  float psiV = truckHeading * kDeg2Rad, psiT = trailerHeading * kDeg2Rad;
  // Heading change in radians per metre: 30 degrees of steering on a 4 m wheelbase gives about
  // 0.144. The limits keep the tangent finite and the division away from zero.
  float turn =
      std::tan(std::clamp(steerDegrees, -80.0f, 80.0f) * kDeg2Rad) / std::max(0.5f, wheelbase);
  Vec2 p = rearAxle;
  float next = spacing, travelled = 0;
  while (travelled < distance - 1e-4f) {
    // Backing: the truck turns against its steering; the trailer swings away from the truck.
    Vec2 f = {std::sin(psiV), std::cos(psiV)};
    p = p - f * ds;
    psiV -= ds * turn;
    // Uses the truck heading just updated. With the truck at 10 degrees and the trailer at 0 the
    // sine is positive, so the trailer heading falls and the fold grows, as it does when backing.
    psiT -= ds / std::max(0.5f, trailerLength) * std::sin(psiV - psiT);
    travelled += ds;
    // The tolerance absorbs rounding from repeatedly adding 0.05; without it a point could come a
    // step late or the last be missed.
    if (travelled >= next - 1e-4f) {
      Vec2 axle = p - Vec2{std::sin(psiT), std::cos(psiT)} * trailerLength;
      out.push_back({axle, mathf::DeltaAngle(psiT * kRad2Deg, psiV * kRad2Deg)});
      next += spacing;
    }
  }
  return out;
}

void ReversePathPreview::LateUpdate() {
  if (!vehicle_) vehicle_ = scene().FindObjectOfType<DrivableVehicle>();
  DrivableVehicle* v = vehicle_.get();
  auto* truck = v ? v->GetComponent<VehicleController2017>() : nullptr;
  Trailer* t = v ? v->trailer() : nullptr;
  // Four wheels are required because the axle midpoints below read entries 0 to 3.
  bool show = truck && t && t->coupled() && truck->reversing && truck->throttleInput < 0 &&
              truck->Wheel_Colliders.size() >= 4;
  if (!show) {
    for (auto& m : markers)
      if (GameObject* o = m.get()) o->SetActive(false);
    return;
  }
  auto wheelAt = [&](size_t i) {
    WheelCollider* w = truck->Wheel_Colliders[i].get();
    return w ? Flat(w->transform().position()) : Flat(truck->transform().position());
  };
  Vec2 front = (wheelAt(0) + wheelAt(1)) * 0.5f, rear = (wheelAt(2) + wheelAt(3)) * 0.5f;
  float steer = truck->Wheel_Colliders[0] ? truck->Wheel_Colliders[0]->steerAngle : 0.0f;
  // The default 16 m over 8 markers puts one every 2 m; the lower bound of 1 avoids dividing by
  // zero with no markers.
  float spacing = distance / std::max<size_t>(1, markers.size());
  auto path = PredictTrailerPath(rear, HeadingOf(truck->transform()), (front - rear).magnitude(),
                                 steer, t->heading(), t->length(), distance, spacing);
  for (size_t i = 0; i < markers.size(); ++i) {
    GameObject* o = markers[i].get();
    if (!o) continue;
    if (i >= path.size()) {
      o->SetActive(false);
      continue;
    }
    o->SetActive(true);
    // Slightly above height 0, so the marker does not coincide with a ground plane there.
    o->transform.SetPosition({path[i].axle.x, 0.03f, path[i].axle.y});
    bool danger = std::fabs(path[i].hitch) >= t->jackknifeWarning;
    if (auto* r = o->GetComponent<MeshRenderer>())
      r->material().color = danger ? Color{1, 0.15f, 0.1f, 1} : Color{1, 0.7f, 0.1f, 1};
  }
}

}  // namespace hy
