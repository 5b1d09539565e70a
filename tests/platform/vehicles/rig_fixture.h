#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicles/drivable_vehicle.h"
#include "platform/vehicles/trailer.h"
#include "scenes/driving_kit.h"
#include "scenes/trailer_template.h"
#include "support/test_game.h"
#include "vehicle/vehicle_controller.h"

namespace hy::test {

// A mission truck of the garage on open ground facing +z, and (when asked) a cargo trailer
// standing on its legs right behind it with the kingpin over the fifth wheel.
struct TruckAndTrailer : ::testing::Test {
  std::unique_ptr<TestGame> game = std::make_unique<TestGame>();
  TestGame& t() { return *game; }
  GameObject* truckObject = nullptr;
  VehicleController2017* truck = nullptr;
  DrivableVehicle* vehicle = nullptr;
  GameObject* trailerObject = nullptr;
  Trailer* trailer = nullptr;

  // `gap`: how far behind the fifth wheel the kingpin stands (not coupled when positive).
  void Build(int truckIndex, int trailerIndex, bool couple = true,
             std::function<void(Scene&)> extra = {}, float gap = 0) {
    if (gap > 0) couple = false;
    t().Open("Rig", [&, truckIndex, trailerIndex, extra, gap](Scene& s) {
      if (extra) extra(s);
      s.CreateObject("Ground")->AddComponent<GroundPlane>();
      const TruckSpec& spec = ShippedTrucks()[static_cast<size_t>(truckIndex)];
      truckObject =
          s.Instantiate(MissionTruckTemplate(spec, truckIndex), {0, 0.6f, 0}, Quat::identity());
      if (trailerIndex >= 0) {
        Vec3 pin = FifthWheelOf(spec);
        trailerObject = s.Instantiate(
            TrailerTemplate(ShippedTrailers()[static_cast<size_t>(trailerIndex)], trailerIndex),
            {0, kKingpinHeight, pin.z - gap}, Quat::identity());
      }
    });
    truck = truckObject->GetComponent<VehicleController2017>();
    vehicle = truckObject->GetComponent<DrivableVehicle>();
    if (trailerObject) trailer = trailerObject->GetComponent<Trailer>();
    t().Seconds(1.0f);  // settle on springs and legs
    if (trailer && couple) {
      trailerObject->SendMessage("AttachTrailer", truckObject);
      ASSERT_TRUE(trailer->coupled());
      t().Seconds(0.5f);
    }
  }
  float Speed() const { return vehicle->speed(); }
  Vec3 Position() const { return truckObject->transform.position(); }
  // Drives with fixed inputs for `seconds`, calling `each` after every frame.
  template <class F>
  void Drive(float throttle, float steer, float seconds, F each) {
    double until = t().game.time().timeD + seconds - 1e-6;
    while (t().game.time().timeD < until) {
      truck->Move(throttle, steer, false);
      t().game.Frame(1.0f / 60.0f);
      each();
    }
  }
  void Drive(float throttle, float steer, float seconds) {
    Drive(throttle, steer, seconds, [] {});
  }
  // Holds about `mps` forward (positive) or backward (negative) with a fixed steer.
  template <class F>
  void Cruise(float mps, float steer, float seconds, F each) {
    double until = t().game.time().timeD + seconds - 1e-6;
    while (t().game.time().timeD < until) {
      float along =
          Dot(truckObject->GetComponent<Rigidbody>()->velocity(), truckObject->transform.forward());
      float error = mps - along;
      float throttle = std::clamp(error * 1.5f, -1.0f, 1.0f);
      // Backing up: push backward only, never brake with forward throttle.
      if (mps < 0) throttle = std::min(throttle, -0.08f);
      if (mps > 0) throttle = std::max(throttle, 0.08f);
      truck->Move(throttle, steer, false);
      t().game.Frame(1.0f / 60.0f);
      each();
    }
  }
  float KingpinGap() const {
    return Distance(trailer->kingpinPosition(),
                    truckObject->transform.TransformPoint(vehicle->fifthWheel));
  }
};

// The centre of the circle that best fits points in the ground plane (least squares on
// x² + z² + Dx + Ez + F = 0).
inline Vec3 FitCircleCentre(const std::vector<Vec3>& p) {
  double sxx = 0, sxz = 0, szz = 0, sx = 0, sz = 0, n = 0, sxr = 0, szr = 0, sr = 0;
  for (Vec3 v : p) {
    double x = v.x, z = v.z, r = x * x + z * z;
    sxx += x * x, sxz += x * z, szz += z * z, sx += x, sz += z, n += 1;
    sxr += x * r, szr += z * r, sr += r;
  }
  // Normal equations for [D E F].
  double a[3][4] = {{sxx, sxz, sx, -sxr}, {sxz, szz, sz, -szr}, {sx, sz, n, -sr}};
  for (int i = 0; i < 3; ++i)
    for (int k = i + 1; k < 3; ++k) {
      double f = a[k][i] / a[i][i];
      for (int j = i; j < 4; ++j)
        a[k][j] -= f * a[i][j];
    }
  double s[3];
  for (int i = 2; i >= 0; --i) {
    double v = a[i][3];
    for (int j = i + 1; j < 3; ++j)
      v -= a[i][j] * s[j];
    s[i] = v / a[i][i];
  }
  return {static_cast<float>(-s[0] / 2), 0, static_cast<float>(-s[1] / 2)};
}

inline float Flat(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace hy::test
