#include <gtest/gtest.h>

#include "parking/parking_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/render/light.h"
#include "vehicle/truck_fixture.h"
#include "vehicle/vehicle_audio.h"

namespace hy {
namespace {

using test::TruckOnGround;

float Lamp(const std::vector<Ref<Light>>& lamps) {
  return lamps.front()->intensity;
}

TEST_F(TruckOnGround, SitsOnItsSuspensionAndHoldsAtStandstill) {
  EXPECT_GT(Position().y, 0.2f);  // on its wheels, not its belly
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Wheel(i).isGrounded()) << i;
  Vec3 before = Position();
  Drive(0, 0, false, 3);
  for (int i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(Wheel(i).brakeTorque, truck->brakePower / 5) << i;
  EXPECT_LT(Distance(Position(), before), 0.05f);
  EXPECT_LT(Speed(), 0.2f);
  EXPECT_EQ(Lamp(truck->brakeLights), 0);
  EXPECT_EQ(Lamp(truck->reverseLights), 0);
}

TEST_F(TruckOnGround, PullsAwaySlowlyThenShiftsUpWithTheEngineDippingAtEachShift) {
  bool dipped = false;
  int highestGear = 0;
  float speedAfter3s = 0;
  auto* engine = truck->audioTruck->audioSource.get();
  for (int frame = 0; frame < 60 * 20; ++frame) {
    truck->Move(1, 0, false);
    t().game.Frame(1.0f / 60.0f);
    if (frame == 180) speedAfter3s = Speed();
    if (engine->volume == 0.3f) dipped = true;
    highestGear = std::max(highestGear, truck->currentGear);
  }
  EXPECT_GT(speedAfter3s, 2.0f);
  EXPECT_LT(speedAfter3s, 12.0f);  // a heavy truck, not a sports car
  EXPECT_GE(highestGear, 2);
  EXPECT_TRUE(dipped);
  EXPECT_EQ(engine->volume, 1.0f);
  // Each gear spans nextGearSpeed / numberOfGears: the truck is in the band of its speed or
  // one below (the shift takes a moment).
  float band = truck->nextGearSpeed / truck->numberOfGears;
  EXPECT_NEAR(truck->currentGear, static_cast<int>(Speed() / band), 1);
}

// The gearbox waits on the game clock: an up-shift holds the engine's dip for GearShiftDelay of
// game time (not a frame less, and not while the clock stands still), a down-shift for one frame.
TEST_F(TruckOnGround, GearShiftsTakeTheirTimeOnTheGameClock) {
  auto* engine = truck->audioTruck->audioSource.get();
  GameTime& clock = t().game.time();
  auto frame = [&](float throttle, bool hand) {
    truck->Move(throttle, 0, hand);
    t().game.Frame(1.0f / 60.0f);
  };
  // Full throttle until an up-shift begins.
  int guard = 0;
  while (engine->volume != 0.3f && ++guard < 60 * 20)
    frame(1, false);
  ASSERT_EQ(engine->volume, 0.3f);
  const int from = truck->currentGear;
  const double began = clock.timeD;
  // Half the delay on, the clock stops for a while: nothing moves on until it runs again.
  while (clock.timeD - began < truck->GearShiftDelay / 2)
    frame(1, false);
  clock.timeScale = 0;
  for (int i = 0; i < 60; ++i) {
    frame(1, false);
    EXPECT_EQ(truck->currentGear, from) << i;
    EXPECT_EQ(engine->volume, 0.3f) << i;
  }
  clock.timeScale = 1;
  while (clock.timeD < began + static_cast<double>(truck->GearShiftDelay)) {
    EXPECT_EQ(truck->currentGear, from);
    EXPECT_EQ(engine->volume, 0.3f);
    frame(1, false);
  }
  EXPECT_EQ(truck->currentGear, from + 1);
  EXPECT_EQ(engine->volume, 1.0f);

  // Braking hard: a down-shift dips the engine for the one frame before the gear drops.
  guard = 0;
  while (engine->volume != 0.7f && ++guard < 60 * 20)
    frame(0, true);
  ASSERT_EQ(engine->volume, 0.7f);
  const int high = truck->currentGear;
  frame(0, true);
  EXPECT_EQ(truck->currentGear, high - 1);
  EXPECT_EQ(engine->volume, 1.0f);
}

TEST_F(TruckOnGround, BrakesAndLampsByCase) {
  Drive(1, 0, false, 5);
  ASSERT_GT(Speed(), 5.0f);
  ASSERT_FALSE(truck->reversing);

  // Pressing backward while rolling forward brakes, the front twice as hard as the rear.
  Drive(-1, 0, false, 0.1f);
  EXPECT_FLOAT_EQ(Wheel(0).brakeTorque, truck->brakePower);
  EXPECT_FLOAT_EQ(Wheel(2).brakeTorque, truck->brakePower * 0.5f);
  EXPECT_EQ(Lamp(truck->brakeLights), 1);
  EXPECT_EQ(Lamp(truck->reverseLights), 0);

  // Handbrake: the rear wheels at full brake power, front unchanged.
  float front = Wheel(0).brakeTorque;
  Drive(0, 0, true, 0.1f);
  EXPECT_FLOAT_EQ(Wheel(2).brakeTorque, truck->brakePower);
  EXPECT_FLOAT_EQ(Wheel(0).brakeTorque, front);
  EXPECT_EQ(Lamp(truck->brakeLights), 1);

  // Throttle with the motion: no brakes, no lamps.
  Drive(1, 0, false, 0.1f);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Wheel(i).brakeTorque, 0) << i;
  EXPECT_EQ(Lamp(truck->brakeLights), 0);

  // Hold backward until it stops and rolls backward: reversing lamps and the beeper.
  Drive(-1, 0, false, 12);
  ASSERT_TRUE(truck->reversing);
  EXPECT_EQ(Lamp(truck->reverseLights), 1);
  EXPECT_EQ(Lamp(truck->brakeLights), 0);
  EXPECT_TRUE(truck->audioTruck->vehicleBackingUp->isPlaying());
  EXPECT_EQ(truck->currentGear, 0);
  Drive(0, 0, false, 0.2f);
  EXPECT_FALSE(truck->audioTruck->vehicleBackingUp->isPlaying());
}

TEST_F(TruckOnGround, HardStopFromSpeed) {
  Drive(1, 0, false, 8);
  float start = Speed();
  ASSERT_GT(start, 8.0f);
  Vec3 at = Position();
  Drive(0, 0, true, 4);
  EXPECT_LT(Speed(), 0.5f);
  // Brakes hard: stops within a few truck lengths.
  EXPECT_LT(Distance(Position(), at), 25.0f);
}

TEST_F(TruckOnGround, SteeringNarrowsWithSpeed) {
  struct Case {
    float mph;
    float maxAngle;
  } cases[] = {{0, 40}, {5, 40}, {20, 20}, {40, 10}};
  ASSERT_FLOAT_EQ(truck->maxSteer, 40);
  for (auto c : cases) {
    truck->currentSpeed = c.mph;  // read by the next engine step
    truck->steerInput = 1;
    truck->Update();
    EXPECT_NEAR(Wheel(0).steerAngle, c.maxAngle, 1e-3f) << c.mph;
    EXPECT_NEAR(Wheel(1).steerAngle, c.maxAngle, 1e-3f) << c.mph;
  }
}

TEST_F(TruckOnGround, FullLockCircleTurnsRightForPositiveSteer) {
  Vec3 start = Position();
  Drive(0.6f, 1, false, 6);  // less than a full circle: the truck ends up to its right
  Vec3 p = Position();
  EXPECT_GT(p.x, start.x + 1.0f);  // right of where it started, facing +z
  float heading = truckObject->transform.eulerAngles().y;
  EXPECT_GT(heading, 20.0f);
  EXPECT_LT(Speed(), 20.0f);
  EXPECT_GT(Position().y, 0.2f);  // still upright
  EXPECT_LT(std::fabs(mathf::DeltaAngle(0, truckObject->transform.eulerAngles().z)), 10.0f);
}

TEST_F(TruckOnGround, KinematicFreezeStopsAtOnce) {
  Drive(1, 0, false, 4);
  ASSERT_GT(Speed(), 2.0f);
  FreezePlayer(t().scene());
  Vec3 at = Position();
  Drive(1, 0, false, 2);
  EXPECT_LT(Distance(Position(), at), 0.01f);
  EXPECT_LT(Speed(), 0.01f);
}

TEST_F(TruckOnGround, EnginePitchFollowsRevsAndGarageScenesAreSilent) {
  auto* audio = truck->audioTruck.get();
  EXPECT_TRUE(audio->audioSource->isPlaying());
  Drive(1, 0, false, 2);
  float revs = truck->Revs;
  EXPECT_NEAR(audio->audioSource->pitch, std::min(1.7f, 0.4343f * (1 - revs) + 1.7f * revs), 1e-4f);

  test::TestGame garage;
  GameObject* shown = nullptr;
  garage.Open("Garage", [&](Scene& s) {
    shown = s.Instantiate(TruckTemplate(ShippedTrucks()[0], 0), {0, 0.6f, 0}, Quat::identity());
  });
  garage.Frames(2);
  auto* quiet = shown->GetComponent<VehicleAudio2017>();
  EXPECT_FALSE(quiet->enabled());
  EXPECT_FALSE(quiet->audioSource->isPlaying());
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// The same inputs give the same drive, to the bit, run after run.
TEST(TruckDeterminism, SameInputsSamePath) {
  auto drive = [] {
    test::TestGame t;
    GameObject* truckObject = nullptr;
    t.Open("Drive", [&](Scene& s) {
      s.CreateObject("Ground")->AddComponent<GroundPlane>();
      truckObject =
          s.Instantiate(TruckTemplate(ShippedTrucks()[1], 1), {0, 0.6f, 0}, Quat::identity());
    });
    auto* truck = truckObject->GetComponent<VehicleController2017>();
    for (int frame = 0; frame < 60 * 12; ++frame) {
      float steer = frame < 300 ? 0.0f : (frame < 500 ? 1.0f : -0.5f);
      truck->Move(frame < 600 ? 1.0f : -1.0f, steer, frame > 650);
      t.game.Frame(1.0f / 60.0f);
    }
    return std::make_pair(truckObject->transform.position(), truckObject->transform.rotation());
  };
  auto a = drive();
  auto b = drive();
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
  EXPECT_GT(a.first.magnitude(), 10.0f);  // it went somewhere
}

}  // namespace
}  // namespace hy
