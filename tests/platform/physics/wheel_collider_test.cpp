#include "platform/physics/wheel_collider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "physics_fixture.h"

namespace hy::physics_test {
namespace {

constexpr float kMass = 5000;
constexpr float kSpring = 200000;
constexpr float kRadius = 0.5f;
// Mounts 0.4 m below the chassis centre; the spring relaxes 0.15 m lower; the wheel's radius
// below that; less the sag of a quarter of the weight on the spring.
const float kRestHeight = 0.4f + 0.15f + kRadius - kMass * 9.81f / 4 / kSpring;
const char* const kWheels[] = {"FL", "FR", "RL", "RR"};

// A 5 t box truck facing +z: a 2.4 × 1 × 7 m chassis on four wheels 2.2 m apart, 5.2 m between
// the axles.
void BuildTruck(Scene& s) {
  GameObject* truck = Box(s, "Truck", {0, 1.2f, 0}, {2.4f, 1, 7});
  truck->tag = "Player";
  Body(truck, kMass);
  const Vec3 mounts[] = {
      {-1.1f, -0.4f, 2.6f}, {1.1f, -0.4f, 2.6f}, {-1.1f, -0.4f, -2.6f}, {1.1f, -0.4f, -2.6f}};
  for (int i = 0; i < 4; ++i) {
    GameObject* w = s.CreateObject(kWheels[i], &truck->transform);
    w->transform.localPosition = mounts[i];
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = kRadius;
    wc->suspensionDistance = 0.3f;
    wc->suspensionSpring = {kSpring, 20000, 0.5f};
  }
}

void TruckOnGround(Scene& s) {
  Ground(s);
  BuildTruck(s);
}

WheelCollider& Wheel(PhysicsGame& g, const char* name) {
  return g.Get<WheelCollider>(name);
}

void Motor(PhysicsGame& g, float torque) {
  Wheel(g, "RL").motorTorque = Wheel(g, "RR").motorTorque = torque;
}
void Steer(PhysicsGame& g, float degrees) {
  Wheel(g, "FL").steerAngle = Wheel(g, "FR").steerAngle = degrees;
}
void Brake(PhysicsGame& g, float torque) {
  for (const char* w : kWheels)
    Wheel(g, w).brakeTorque = torque;
}

TEST(WheelCollider, TruckSitsOnItsSuspension) {
  PhysicsGame g(TruckOnGround);
  g.Steps(150);
  Transform& truck = g.Object("Truck").transform;
  EXPECT_NEAR(truck.position().y, kRestHeight, 0.01f);
  EXPECT_GT(truck.position().y - 0.5f, 0.4f);  // the chassis floor is well clear of the ground
  EXPECT_LT(g.Get<Rigidbody>("Truck").velocity().magnitude(), 0.02f);
  for (const char* name : kWheels) {
    SCOPED_TRACE(name);
    WheelCollider& w = Wheel(g, name);
    WheelHit hit;
    ASSERT_TRUE(w.GetGroundHit(hit));
    EXPECT_TRUE(w.isGrounded());
    EXPECT_NEAR(hit.force, kMass * 9.81f / 4, 0.03f * kMass * 9.81f / 4);
    EXPECT_EQ(hit.collider, &g.Get<GroundPlane>("Ground"));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    Vec3 pos;
    Quat rot;
    w.GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, kRadius, 0.01f);  // the visual wheel stands on the ground
    Vec3 mount = g.Object(name).transform.position();
    EXPECT_NEAR(pos.x, mount.x, 1e-3f);
    EXPECT_NEAR(pos.z, mount.z, 1e-3f);
  }
}

TEST(WheelCollider, MotorTorqueDrivesTheTruckForward) {
  PhysicsGame g(TruckOnGround);
  g.Steps(50);
  Motor(g, 3000);  // 6 kN at each rear contact: 2.4 m/s² for 5 t
  g.Steps(150);
  Rigidbody& rb = g.Get<Rigidbody>("Truck");
  Vec3 v = rb.velocity();
  EXPECT_GT(v.z, 6.5f);
  EXPECT_LT(v.z, 7.5f);
  EXPECT_NEAR(rb.position().x, 0, 0.05f);
  EXPECT_GT(rb.position().z, 9);
  // A raycast wheel turns with the ground under it.
  const float rpm = v.z / (2 * kPi * kRadius) * 60;
  EXPECT_NEAR(Wheel(g, "RL").rpm(), rpm, 0.02f * rpm);
  for (const char* name : kWheels)
    EXPECT_TRUE(Wheel(g, name).isGrounded()) << name;
}

struct SteerCase {
  const char* name;
  float degrees;
  float side;  // which way it should turn, along x
};

class SteerTest : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SteerTest, PositiveSteerTurnsRight) {
  PhysicsGame g(TruckOnGround);
  g.Steps(50);
  Steer(g, GetParam().degrees);
  // The visual front wheel turns too: its axle swings with the steering.
  Vec3 pos;
  Quat rot;
  g.Steps(1);
  Wheel(g, "FL").GetWorldPose(pos, rot);
  Vec3 axle = rot * Vec3::right();
  EXPECT_NEAR(axle.z, -std::sin(GetParam().degrees * kDeg2Rad), 0.01f);

  Motor(g, 3000);
  g.Steps(150);
  Transform& t = g.Object("Truck").transform;
  EXPECT_GT(t.position().x * GetParam().side, 1);
  EXPECT_GT(t.forward().x * GetParam().side, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(WheelCollider, SteerTest,
                         ::testing::Values(SteerCase{"Right", 15, 1}, SteerCase{"Left", -15, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WheelCollider, BrakesStopTheTruckAndHoldItAgainstTheMotor) {
  PhysicsGame g(TruckOnGround);
  g.Steps(50);
  Motor(g, 3000);
  g.Steps(150);
  Rigidbody& rb = g.Get<Rigidbody>("Truck");
  ASSERT_GT(rb.velocity().z, 6);

  // Stronger than the grip: the wheels lock and slide.
  Motor(g, 0);
  Brake(g, 10000);
  float leastSlip = 0;
  for (int i = 0; i < 150; ++i) {
    g.Steps(1);
    WheelHit hit;
    if (Wheel(g, "FL").GetGroundHit(hit)) leastSlip = std::min(leastSlip, hit.forwardSlip);
  }
  EXPECT_LT(rb.velocity().magnitude(), 0.05f);
  EXPECT_LT(leastSlip, -0.05f);

  // The brake holds a standing truck against a weaker motor.
  Motor(g, 2000);
  Vec3 stopped = rb.position();
  g.Steps(100);
  EXPECT_LT(Distance(rb.position(), stopped), 0.02f);
}

struct SlipCase {
  const char* name;
  float speed;
  float steer;
  bool skids;
};

class SlipTest : public ::testing::TestWithParam<SlipCase> {};

TEST_P(SlipTest, SidewaysSlipShowsWhenTheTyreSlides) {
  PhysicsGame g(TruckOnGround);
  g.Steps(50);
  g.Get<Rigidbody>("Truck").SetVelocity({0, 0, GetParam().speed});
  Steer(g, GetParam().steer);
  float most = 0;
  for (int i = 0; i < 25; ++i) {
    g.Steps(1);
    WheelHit hit;
    if (Wheel(g, "FL").GetGroundHit(hit)) most = std::max(most, std::fabs(hit.sidewaysSlip));
  }
  if (GetParam().skids)
    EXPECT_GT(most, 0.07f);
  else
    EXPECT_LT(most, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(WheelCollider, SlipTest,
                         ::testing::Values(SlipCase{"GentleTurn", 2, 10, false},
                                           SlipCase{"FullLockAtSpeed", 12, 40, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every wheel reports its own slide, the unsteered rears as much as the fronts: a truck thrown
// sideways slides on all four tyres, each to its right for a slide to the right.
TEST(WheelCollider, EveryWheelReportsItsSidewaysSlide) {
  PhysicsGame g(TruckOnGround);
  g.Steps(50);
  g.Get<Rigidbody>("Truck").SetVelocity({6, 0, 0});
  float most[4] = {0, 0, 0, 0};
  for (int step = 0; step < 10; ++step) {
    g.Steps(1);
    for (int i = 0; i < 4; ++i) {
      WheelHit hit;
      if (Wheel(g, kWheels[i]).GetGroundHit(hit)) most[i] = std::max(most[i], hit.sidewaysSlip);
    }
  }
  for (int i = 0; i < 4; ++i)
    EXPECT_GT(most[i], 0.07f) << kWheels[i];
}

// A low trigger volume on the ground under one wheel, its top below the wheel's mount (a ray
// that starts inside a volume never sees it), and a low slab of road under another.
TEST(WheelCollider, WheelRaysSkipTriggersAndReportTheGround) {
  PhysicsGame g([](Scene& s) {
    Ground(s);
    Box(s, "Puddle", {-1.1f, 0.15f, 2.6f}, {1.5f, 0.3f, 1.5f}, true);
    Box(s, "Slab", {1.1f, 0.05f, -2.6f}, {1, 0.1f, 1})->tag = "Road";
    BuildTruck(s);
  });
  g.Steps(150);
  WheelHit hit;
  ASSERT_TRUE(Wheel(g, "FL").GetGroundHit(hit));
  EXPECT_EQ(hit.collider, &g.Get<GroundPlane>("Ground"));
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  Vec3 pos;
  Quat rot;
  Wheel(g, "FL").GetWorldPose(pos, rot);
  EXPECT_NEAR(pos.y, kRadius, 0.015f);
  // The puddle is there all the same, under the wheel, for rays that ask for triggers (this one
  // starts between the puddle and the chassis floor).
  RaycastHit probe;
  ASSERT_TRUE(Raycast(g.scene(), {pos.x, 0.45f, pos.z}, {0, -1, 0}, 1, probe, true));
  EXPECT_EQ(probe.collider->gameObject().name, "Puddle");

  ASSERT_TRUE(Wheel(g, "RR").GetGroundHit(hit));
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->gameObject().tag, "Road");
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
}

TEST(WheelCollider, KinematicTruckStandsFrozen) {
  PhysicsGame g(TruckOnGround);
  g.Steps(50);
  Motor(g, 3000);
  g.Steps(100);
  Rigidbody& rb = g.Get<Rigidbody>("Truck");
  ASSERT_GT(rb.velocity().z, 3);
  rb.SetKinematic(true);
  EXPECT_EQ(rb.velocity(), Vec3{});
  Vec3 frozen = rb.position();
  g.Steps(50);
  EXPECT_EQ(rb.position(), frozen);
  EXPECT_TRUE(Wheel(g, "RL").isGrounded());  // still standing on the ground, not pushing it
}

// A wheel's build and its body's mass are handed to Bullet again only when they change: every one
// of them, changed under a truck standing on its wheels, takes effect.
struct RebuildCase {
  const char* name;
  std::function<void(PhysicsGame&)> change;
  std::function<void(PhysicsGame&)> check;
};

void PrintTo(const RebuildCase& c, std::ostream* os) {
  *os << c.name;
}

float Height(PhysicsGame& g) {
  return g.Object("Truck").transform.position().y;
}

void EveryWheel(PhysicsGame& g, const std::function<void(WheelCollider&)>& f) {
  for (const char* w : kWheels)
    f(Wheel(g, w));
}

class RebuildTest : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(RebuildTest, ChangeUnderAStandingTruckTakesEffect) {
  PhysicsGame g(TruckOnGround);
  g.Steps(150);
  ASSERT_NEAR(Height(g), kRestHeight, 0.01f);
  GetParam().change(g);
  GetParam().check(g);
}

const float kSag = kMass * 9.81f / 4 / kSpring;

INSTANTIATE_TEST_SUITE_P(
    WheelCollider, RebuildTest,
    ::testing::Values(
        RebuildCase{"StifferSprings",
                    [](PhysicsGame& g) {
                      EveryWheel(g, [](WheelCollider& w) { w.suspensionSpring.spring *= 2; });
                    },
                    [](PhysicsGame& g) {
                      g.Steps(150);
                      EXPECT_NEAR(Height(g), kRestHeight + kSag / 2, 0.004f);
                    }},
        RebuildCase{"HeavierBody",
                    [](PhysicsGame& g) { g.Get<Rigidbody>("Truck").SetMass(2 * kMass); },
                    [](PhysicsGame& g) {
                      g.Steps(150);
                      EXPECT_NEAR(Height(g), kRestHeight - kSag, 0.004f);
                    }},
        RebuildCase{
            "BiggerWheels",
            [](PhysicsGame& g) { EveryWheel(g, [](WheelCollider& w) { w.radius += 0.1f; }); },
            [](PhysicsGame& g) {
              g.Steps(150);
              EXPECT_NEAR(Height(g), kRestHeight + 0.1f, 0.005f);
            }},
        RebuildCase{"LongerTravel",
                    [](PhysicsGame& g) {
                      EveryWheel(g, [](WheelCollider& w) { w.suspensionDistance = 0.5f; });
                    },
                    [](PhysicsGame& g) {
                      g.Steps(150);
                      EXPECT_NEAR(Height(g), kRestHeight + 0.1f, 0.005f);
                    }},
        RebuildCase{"SpringRelaxedLower",
                    [](PhysicsGame& g) {
                      EveryWheel(g,
                                 [](WheelCollider& w) { w.suspensionSpring.targetPosition = 1; });
                    },
                    [](PhysicsGame& g) {
                      g.Steps(150);
                      EXPECT_NEAR(Height(g), kRestHeight + 0.15f, 0.005f);
                    }},
        RebuildCase{"WheelsMountedLower",
                    [](PhysicsGame& g) {
                      EveryWheel(g, [](WheelCollider& w) { w.center = {0, -0.1f, 0}; });
                    },
                    [](PhysicsGame& g) {
                      g.Steps(150);
                      EXPECT_NEAR(Height(g), kRestHeight + 0.1f, 0.005f);
                    }},
        // The wheels stay where they are on the body: the truck stands as high as before.
        RebuildCase{"CentreOfMassLowered",
                    [](PhysicsGame& g) {
                      g.Get<Rigidbody>("Truck").SetCenterOfMass({0, -0.3f, 0});
                    },
                    [](PhysicsGame& g) {
                      g.Steps(150);
                      EXPECT_NEAR(Height(g), kRestHeight, 0.005f);
                    }},
        RebuildCase{"NoForwardGrip",
                    [](PhysicsGame& g) {
                      EveryWheel(g, [](WheelCollider& w) { w.forwardFriction.stiffness = 0; });
                      Motor(g, 3000);
                    },
                    [](PhysicsGame& g) {
                      g.Steps(100);
                      EXPECT_LT(g.Get<Rigidbody>("Truck").velocity().magnitude(), 0.1f);
                    }},
        RebuildCase{"NoSidewaysGrip",
                    [](PhysicsGame& g) {
                      EveryWheel(g, [](WheelCollider& w) { w.sidewaysFriction.stiffness = 0; });
                      g.Get<Rigidbody>("Truck").SetVelocity({3, 0, 0});
                    },
                    [](PhysicsGame& g) {
                      g.Steps(30);
                      EXPECT_GT(g.Get<Rigidbody>("Truck").velocity().x, 2.5f);
                    }},
        // Undamped, a kicked truck still bounces long after a damped one would have settled.
        RebuildCase{"NoDamping",
                    [](PhysicsGame& g) {
                      EveryWheel(g, [](WheelCollider& w) { w.suspensionSpring.damper = 0; });
                      g.Get<Rigidbody>("Truck").SetVelocity({0, 1.5f, 0});
                    },
                    [](PhysicsGame& g) {
                      g.Steps(40);
                      float most = 0;
                      for (int i = 0; i < 40; ++i) {
                        g.Steps(1);
                        most = std::max(most, std::fabs(g.Get<Rigidbody>("Truck").velocity().y));
                      }
                      EXPECT_GT(most, 0.3f);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The pose and speed after a scripted drive through a few crates, in a freshly built game.
struct DriveResult {
  Vec3 position, velocity;
  Quat rotation;
  Vec3 crate;
};

DriveResult ScriptedDrive() {
  PhysicsGame g([](Scene& s) {
    TruckOnGround(s);
    for (int i = 0; i < 3; ++i)
      Body(Box(s, "Crate" + std::to_string(i), {i - 1.0f, 0.5f, 8}, {0.8f, 1, 0.8f}), 200);
  });
  g.Steps(25);
  Motor(g, 4000);
  g.Steps(50);
  Steer(g, 12);
  g.Steps(60);
  Motor(g, 0);
  Brake(g, 6000);
  g.Steps(40);
  Rigidbody& rb = g.Get<Rigidbody>("Truck");
  return {rb.position(), rb.velocity(), rb.rotation(), g.Object("Crate1").transform.position()};
}

TEST(WheelCollider, SameDriveGivesBitIdenticalResults) {
  DriveResult a = ScriptedDrive();
  DriveResult b = ScriptedDrive();
  ASSERT_GT(Distance(a.crate, {0, 0.5f, 8}), 0.5f);  // the drive really met the crates
  EXPECT_EQ(a.position, b.position);
  EXPECT_EQ(a.velocity, b.velocity);
  EXPECT_EQ(a.rotation, b.rotation);
  EXPECT_EQ(a.crate, b.crate);
}

}  // namespace
}  // namespace hy::physics_test
