#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "scenes/driving_kit.h"
#include "scenes/truck_template.h"
#include "support/test_game.h"
#include "vehicle/vehicle_controller.h"

namespace hy::test {

// A real truck of the garage standing on real ground, facing +z, driven by setting its
// controller's inputs directly.
struct TruckOnGround : ::testing::Test {
  std::unique_ptr<TestGame> game = std::make_unique<TestGame>();
  TestGame& t() { return *game; }
  // A fresh game with other options, for the next Build.
  void Reset(GameOptions options) { game = std::make_unique<TestGame>(options); }
  GameObject* truckObject = nullptr;
  VehicleController2017* truck = nullptr;
  Rigidbody* body = nullptr;

  void SetUp() override { Build(); }
  void Build(int truckIndex = 0, std::function<void(Scene&)> extra = {}) {
    t().Open("Drive", [&, truckIndex, extra](Scene& s) {
      s.CreateObject("Ground")->AddComponent<GroundPlane>();
      truckObject =
          s.Instantiate(TruckTemplate(ShippedTrucks()[static_cast<size_t>(truckIndex)], truckIndex),
                        {0, 0.6f, 0}, Quat::identity());
      if (extra) extra(s);
    });
    truck = truckObject->GetComponent<VehicleController2017>();
    body = truckObject->GetComponent<Rigidbody>();
    t().Seconds(1.0f);  // settle on the springs
  }
  WheelCollider& Wheel(int i) { return *truck->Wheel_Colliders[static_cast<size_t>(i)].get(); }
  float Speed() const { return truck->currentSpeed; }
  Vec3 Position() const { return truckObject->transform.position(); }
  // Drives with the given inputs for `seconds` of game time.
  void Drive(float throttle, float steer, bool hand, float seconds) {
    truck->Move(throttle, steer, hand);
    double until = t().game.time().timeD + seconds;
    while (t().game.time().timeD < until - 1e-6) {
      truck->Move(throttle, steer, hand);
      t().game.Frame(1.0f / 60.0f);
    }
  }
};

}  // namespace hy::test
