#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicles/follow_camera.h"
#include "platform/vehicles/rig_fixture.h"
#include "scenes/trailer_data.h"

namespace hy {
namespace {

using test::Flat;
using test::TruckAndTrailer;

struct OffTrackingCase {
  int truck, trailer;
  float steer;
};

class OffTracking : public TruckAndTrailer,
                    public ::testing::WithParamInterface<OffTrackingCase> {};

// On a steady circle at walking pace the trailer's axle runs inside the kingpin's circle, on
// the radius the geometry of a towed axle gives: √(R² − L²).
TEST_P(OffTracking, AxleRunsOnTheInnerRadiusOfASteadyCircle) {
  const OffTrackingCase c = GetParam();
  Build(c.truck, c.trailer);
  Cruise(2.5f, c.steer, 40, [] {});  // well past the trailer's settling
  std::vector<Vec3> pins, axles;
  Cruise(2.5f, c.steer, 30, [&] {
    pins.push_back(trailer->kingpinPosition());
    axles.push_back(trailer->axlePosition());
  });
  Vec3 centre = test::FitCircleCentre(pins);
  double R = 0, r = 0;
  for (size_t i = 0; i < pins.size(); ++i) {
    R += Flat(pins[i], centre);
    r += Flat(axles[i], centre);
  }
  R /= static_cast<double>(pins.size());
  r /= static_cast<double>(axles.size());
  double L = trailer->length();
  ASSERT_GT(R, L * 1.05) << "the circle must be wider than the trailer is long";
  double expected = std::sqrt(R * R - L * L);
  EXPECT_NEAR(r, expected, 0.1 * expected) << "R " << R << " L " << L;
  // Steady: the hitch angle holds still over the measured lap.
  EXPECT_NEAR(std::fabs(trailer->hitchAngle()), std::asin(L / R) * kRad2Deg,
              0.15 * std::asin(L / R) * kRad2Deg);
}

INSTANTIATE_TEST_SUITE_P(Rigs, OffTracking,
                         ::testing::Values(OffTrackingCase{0, 0, 0.5f}, OffTrackingCase{0, 2, 0.3f},
                                           OffTrackingCase{3, 3, -0.5f}));

// The axle is reported where the wheels turn, not at the kingpin's height above them.
TEST_F(TruckAndTrailer, AxleIsAtWheelCentreHeight) {
  Build(0, 1);
  Drive(0, 0, 2);
  Transform* wheel = trailerObject->transform.Find("TrailerWheelLModel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_NEAR(trailer->axlePosition().y, wheel->position().y, 0.06f);
  EXPECT_NEAR(trailer->axlePosition().y, ShippedTrailers()[1].wheelRadius, 0.15f);
}

TEST_F(TruckAndTrailer, ReversingTurnsTheTrailerAgainstTheSteeringUntilTheJointStopsIt) {
  Build(1, 2);
  const Vec3 right = truckObject->transform.right();
  const Vec3 axleStart = trailer->axlePosition();
  // Back up slowly with the wheel turned right.
  float maxHitch = 0, maxSpin = 0, maxGap = 0;
  bool finite = true;
  Rigidbody* tb = trailer->body();
  Cruise(-1.2f, 0.6f, 8, [&] {});
  // The trailer's tail has gone to the left and the truck has swung the other way, folding the
  // rig: the truck now points left of the trailer.
  EXPECT_LT(Dot(trailer->axlePosition() - axleStart, right), -0.3f);
  EXPECT_LT(trailer->hitchAngle(), -8.0f);
  // Keep going at full lock: the jackknife stop catches it without a jolt.
  Cruise(-1.5f, 1.0f, 25, [&] {
    maxHitch = std::max(maxHitch, std::fabs(trailer->hitchAngle()));
    maxSpin = std::max(maxSpin, tb->angularVelocity().magnitude());
    maxGap = std::max(maxGap, KingpinGap());
    Vec3 p = trailerObject->transform.position();
    finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  });
  EXPECT_TRUE(finite);
  EXPECT_TRUE(trailer->coupled());
  EXPECT_GT(maxHitch, trailer->jackknifeLimit - 8);  // it did reach the stop
  EXPECT_LT(maxHitch, trailer->jackknifeLimit + 4);
  EXPECT_LT(maxGap, 0.05f);  // the kingpin stays on the fifth wheel
  EXPECT_LT(maxSpin, 1.5f);  // rad/s: no explosion of forces
  EXPECT_LT(tb->velocity().magnitude(), 3.0f);
}

TEST_F(TruckAndTrailer, CouplingSnapsTheKingpinOntoTheFifthWheelAndUncouplingLeavesItOnItsLegs) {
  Build(2, 1, false, {}, 3);  // three metres short of the fifth wheel
  EXPECT_FALSE(trailer->coupled());
  EXPECT_EQ(trailer->hitchAngle(), 0);
  // A message without a vehicle does nothing.
  trailerObject->SendMessage("AttachTrailer", trailerObject);
  trailerObject->SendMessage("AttachTrailer");
  EXPECT_FALSE(trailer->coupled());
  trailerObject->SendMessage("AttachTrailer", truckObject);
  ASSERT_TRUE(trailer->coupled());
  EXPECT_EQ(vehicle->trailer(), trailer);
  EXPECT_LT(KingpinGap(), 0.02f);
  Cruise(4, 0, 8, [] {});
  EXPECT_LT(KingpinGap(), 0.05f);
  EXPECT_GT(Flat(trailerObject->transform.position(), {0, 0, 0}), 15.0f);  // it came along

  Drive(0, 0, 4);
  trailer->Uncouple();
  EXPECT_FALSE(trailer->coupled());
  EXPECT_EQ(vehicle->trailer(), nullptr);
  Vec3 left = trailerObject->transform.position();
  Cruise(4, 0, 6, [] {});
  EXPECT_LT(Flat(trailerObject->transform.position(), left), 0.5f);
  EXPECT_GT(Flat(Position(), left), 15.0f);
  // Standing on its legs, nose up, not on its face.
  EXPECT_GT(trailer->kingpinPosition().y, 0.8f);
}

TEST_F(TruckAndTrailer, AnEmptyTankStopsTheEngineAndTheTruckCoastsUntilRefuelled) {
  Build(0, -1);
  vehicle->fuel = 0.02f;
  Drive(1, 0, 8);
  EXPECT_FALSE(vehicle->engineRunning());
  EXPECT_EQ(vehicle->fuel, 0);
  for (auto& w : truck->Wheel_Colliders)
    EXPECT_EQ(w->motorTorque, 0);
  float coasting = Speed();
  Drive(1, 0, 4);
  EXPECT_LT(Speed(), coasting);          // full throttle and still slowing
  EXPECT_FALSE(vehicle->StartEngine());  // nothing to start on

  EXPECT_FLOAT_EQ(vehicle->AddFuel(20), 20);
  EXPECT_TRUE(vehicle->StartEngine());
  float before = Speed();
  Drive(1, 0, 3);
  EXPECT_GT(Speed(), before + 1);
}

TEST_F(TruckAndTrailer, TheTankHoldsAtMostItsCapacity) {
  Build(0, -1);
  const float cap = vehicle->fuelCapacity;
  EXPECT_FLOAT_EQ(cap, ShippedTrucks()[0].fuelCapacity);
  struct Case {
    float start, add, added;
  } cases[] = {{cap - 30, 20, 20}, {cap - 30, 100, 30}, {cap, 50, 0}, {0, -5, 0}, {0, NAN, 0}};
  for (const Case& c : cases) {
    vehicle->fuel = c.start;
    EXPECT_FLOAT_EQ(vehicle->LitresThatFit(c.add), c.added) << c.start << " + " << c.add;
    EXPECT_FLOAT_EQ(vehicle->AddFuel(c.add), c.added) << c.start << " + " << c.add;
    EXPECT_FLOAT_EQ(vehicle->fuel, c.start + c.added);
  }
}

TEST_F(TruckAndTrailer, FuelBurnsAtIdleAndMoreUnderLoad) {
  // Holding the same speed for the same time, alone and with the heaviest trailer: the rig's
  // rolling losses grow with its mass, so the engine works harder.
  auto litresAt6mps = [&](int trailerIndex) {
    game = std::make_unique<test::TestGame>();
    trailerObject = nullptr;
    trailer = nullptr;
    Build(0, trailerIndex);
    Cruise(6, 0, 15, [] {});  // up to speed
    float start = vehicle->fuel;
    Cruise(6, 0, 20, [] {});
    EXPECT_NEAR(Speed(), 6, 1.0f) << trailerIndex;
    return start - vehicle->fuel;
  };
  float alone = litresAt6mps(-1);
  float loaded = litresAt6mps(3);
  EXPECT_GT(alone, vehicle->idleBurn * 20 / 3600);
  EXPECT_GT(loaded, alone * 1.2f);

  // Idle: the engine alone burns its idle rate.
  truck->Move(0, 0, true);
  t().Seconds(5);
  float before = vehicle->fuel;
  t().Seconds(10);
  EXPECT_NEAR(before - vehicle->fuel, vehicle->idleBurn * 10 / 3600, vehicle->idleBurn * 1 / 3600);
}

TEST_F(TruckAndTrailer, TransportPutsTruckAndTrailerAtThePointAtRest) {
  Build(1, 0);
  Cruise(5, 0.3f, 5, [] {});
  ASSERT_GT(Speed(), 3);
  Quat facing = Quat::Euler(0, 135, 0);
  vehicle->Transport({40, 0.8f, -30}, facing);
  EXPECT_EQ(Position(), (Vec3{40, 0.8f, -30}));
  EXPECT_EQ(truckObject->GetComponent<Rigidbody>()->velocity(), Vec3{});
  EXPECT_EQ(truckObject->GetComponent<Rigidbody>()->angularVelocity(), Vec3{});
  EXPECT_EQ(trailer->body()->velocity(), Vec3{});
  EXPECT_LT(KingpinGap(), 0.02f);
  EXPECT_NEAR(mathf::DeltaAngle(HeadingOf(truckObject->transform), 135), 0, 0.5f);
  // The rig stays where it was put and the joint holds.
  truck->Move(0, 0, true);
  t().Seconds(2);
  EXPECT_LT(Flat(Position(), {40, 0, -30}), 0.2f);
  EXPECT_TRUE(trailer->coupled());
  EXPECT_LT(trailer->body()->velocity().magnitude(), 0.2f);
}

TEST_F(TruckAndTrailer, TheFollowCameraStandsFartherAndHigherWithATrailer) {
  ThirdPersonCamera* follow = nullptr;
  Build(
      0, 1, false,
      [&](Scene& s) { follow = s.CreateObject("FollowCam")->AddComponent<ThirdPersonCamera>(); },
      3);
  GameObject* cam = &follow->gameObject();
  EXPECT_EQ(follow->target.get(), vehicle);
  EXPECT_FLOAT_EQ(follow->distance, 8);
  EXPECT_FALSE(follow->withTrailer());
  EXPECT_NEAR(Flat(cam->transform.position(), Position()), 8 - follow->offset.z, 0.3f);
  float alone = Flat(cam->transform.position(), Position());

  trailerObject->SendMessage("AttachTrailer", truckObject);
  follow->distance = 12;  // the camera setting moved
  t().Seconds(3);
  EXPECT_TRUE(follow->withTrailer());
  EXPECT_NEAR(follow->wantedDistance(), 12 * follow->withTrailerDistanceFactor, 1e-4);
  EXPECT_GT(Flat(cam->transform.position(), Position()), alone * 2);
  EXPECT_GT(cam->transform.position().y, Position().y + follow->withTrailerHeight * 0.8f);
}

}  // namespace
}  // namespace hy
