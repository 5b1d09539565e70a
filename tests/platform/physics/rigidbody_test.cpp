#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace hy::physics_test {
namespace {

struct RestCase {
  const char* name;
  bool boxFloor;      // a static box floor instead of the ground plane
  float floorHeight;  // top of the floor
  bool sphere;        // the falling body is a ball of radius 0.4 instead of a 1 m box
  float expectedY;
};

class RestTest : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestTest, FallsOntoTheFloorAndRestsOnIt) {
  const RestCase& c = GetParam();
  PhysicsGame g([&](Scene& s) {
    if (c.boxFloor)
      Box(s, "Floor", {0, c.floorHeight - 0.5f, 0}, {20, 1, 20});
    else
      Ground(s, c.floorHeight);
    GameObject* o = s.CreateObject("Falling");
    o->transform.SetPosition({1, c.floorHeight + 3, -2});
    if (c.sphere)
      o->AddComponent<SphereCollider>()->radius = 0.4f;
    else
      o->AddComponent<BoxCollider>();
    Body(o, 5);
  });
  g.Steps(150);
  Rigidbody& rb = g.Get<Rigidbody>("Falling");
  Vec3 p = g.Object("Falling").transform.position();
  EXPECT_NEAR(p.y, c.expectedY, 0.02f);
  // It lands flat and stays put, rather than skidding off a first corner.
  EXPECT_NEAR(p.x, 1, 5e-3f);
  EXPECT_NEAR(p.z, -2, 5e-3f);
  EXPECT_LT(rb.velocity().magnitude(), 0.05f);
  EXPECT_EQ(rb.position(), p);  // the transform is the body's pose
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, RestTest,
                         ::testing::Values(RestCase{"BoxOnPlane", false, 0, false, 0.5f},
                                           RestCase{"BoxOnRaisedPlane", false, 2, false, 2.5f},
                                           RestCase{"BallOnPlane", false, 0, true, 0.4f},
                                           RestCase{"BoxOnStaticBox", true, 0, false, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body without a collider of its own takes its shape from its children, offsets and all.
TEST(Rigidbody, ChildCollidersShapeTheBodyAndSetItsCentreOfMass) {
  PhysicsGame g([](Scene& s) {
    Ground(s);
    GameObject* root = s.CreateObject("Cart");
    root->transform.SetPosition({0, 4, 0});
    Body(root, 10);
    Box(s, "Left", {-1, -1, 0}, {1, 1, 1}, false, &root->transform);
    Box(s, "Right", {1, -1, 0}, {1, 1, 1}, false, &root->transform);
  });
  EXPECT_EQ(g.Get<Rigidbody>("Cart").centerOfMass(), (Vec3{0, 0, 0}));
  g.Steps(1);
  EXPECT_NEAR(g.Get<Rigidbody>("Cart").centerOfMass().y, -1, 1e-5f);
  g.Steps(150);
  // Both feet stand on the ground: the root hangs 1 m above their centres.
  EXPECT_NEAR(g.Object("Cart").transform.position().y, 1.5f, 0.02f);
  EXPECT_NEAR(g.Object("Left").transform.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(g.Object("Right").transform.position().y, 0.5f, 0.02f);
  EXPECT_LT(Quat::Angle(g.Object("Cart").transform.rotation(), Quat::identity()), 0.5f);
}

// Moves a kinematic body along +x at a steady speed, the way game code would.
class Conveyor : public Component {
 public:
  float speed = 2;
  void FixedUpdate() override {
    Rigidbody* rb = GetComponent<Rigidbody>();
    rb->MovePosition(rb->position() + Vec3{speed * time().deltaTime, 0, 0});
  }
};

TEST(Rigidbody, KinematicSwitchFreezesAtOnceAndReleases) {
  PhysicsGame g([](Scene& s) {
    Ground(s);
    Body(Box(s, "Crate", {0, 20, 0}, {1, 1, 1}), 50);
  });
  g.Steps(30);
  Rigidbody& rb = g.Get<Rigidbody>("Crate");
  ASSERT_LT(rb.velocity().y, -5);
  rb.SetKinematic(true);
  EXPECT_EQ(rb.velocity(), Vec3{});
  Vec3 frozen = rb.position();
  g.Steps(50);
  EXPECT_EQ(rb.position(), frozen);
  EXPECT_EQ(g.Object("Crate").transform.position(), frozen);
  EXPECT_EQ(rb.velocity(), Vec3{});
  rb.AddForce({0, 1e6f, 0}, ForceMode::Impulse);  // ignored while frozen
  g.Steps(1);
  EXPECT_EQ(rb.position(), frozen);

  rb.SetKinematic(false);
  g.Steps(10);
  EXPECT_LT(rb.position().y, frozen.y - 0.1f);
  EXPECT_LT(rb.velocity().y, -1);
}

TEST(Rigidbody, KinematicMovesPushDynamicBodies) {
  PhysicsGame g([](Scene& s) {
    Ground(s);
    GameObject* pusher = Box(s, "Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    Body(pusher, 1)->SetKinematic(true);
    pusher->AddComponent<Conveyor>();
    Body(Box(s, "Crate", {0, 0.5f, 0}, {1, 1, 1}), 1);
  });
  g.Steps(100);  // 2 s at 2 m/s: 4 m, so it has met the crate 2 m along
  EXPECT_NEAR(g.Object("Pusher").transform.position().x, 1, 1e-3f);
  EXPECT_GT(g.Object("Crate").transform.position().x, 1.9f);
}

TEST(Rigidbody, MovingTheTransformTeleportsAndTeleportAlsoStops) {
  PhysicsGame g([](Scene& s) {
    Body(Box(s, "Puck", {0, 0, 0}, {1, 1, 1}), 1, false)->SetVelocity({1, 0, 0});
  });
  g.Steps(5);
  Rigidbody& rb = g.Get<Rigidbody>("Puck");
  g.Object("Puck").transform.SetPosition({10, 5, 0});
  g.Steps(1);
  EXPECT_NEAR(rb.position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(rb.position().y, 5, 1e-4f);
  EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);

  rb.Teleport({0, 5, 0}, Quat::AngleAxis(90, Vec3::up()));
  EXPECT_EQ(rb.velocity(), Vec3{});
  g.Steps(3);
  EXPECT_NEAR(rb.position().x, 0, 1e-5f);
  EXPECT_LT(Quat::Angle(rb.rotation(), Quat::AngleAxis(90, Vec3::up())), 0.01f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedSpeed;  // after one step of a 2 kg body pushed with 10
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSays) {
  PhysicsGame g([](Scene& s) { Body(Box(s, "Puck", {}, {1, 1, 1}), 2, false); });
  Rigidbody& rb = g.Get<Rigidbody>("Puck");
  rb.AddForce({10, 0, 0}, GetParam().mode);
  g.Steps(1);
  EXPECT_NEAR(rb.velocity().x, GetParam().expectedSpeed, 1e-4f);
  g.Steps(1);  // forces last one step; impulses happen once
  EXPECT_NEAR(rb.velocity().x, GetParam().expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.1f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange,
                                                     10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, OffCentreForceSpinsUnlessTheAxisIsFrozen) {
  for (bool frozen : {false, true}) {
    PhysicsGame g([&](Scene& s) {
      Body(Box(s, "Bar", {}, {2, 0.2f, 0.2f}), 1, false)->SetFreezeRotation({false, frozen, false});
    });
    Rigidbody& rb = g.Get<Rigidbody>("Bar");
    // Pushing the +x end towards +z turns the bar about -y (right-handed: x × z = -y).
    rb.AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    g.Steps(1);
    if (frozen)
      EXPECT_EQ(rb.angularVelocity().y, 0) << "frozen";
    else
      EXPECT_LT(rb.angularVelocity().y, -1) << "free";
    EXPECT_NEAR(rb.velocity().z, 1, 1e-4f);
  }
}

TEST(Rigidbody, DragScalesVelocityEveryStep) {
  PhysicsGame g([](Scene& s) {
    Rigidbody* rb = Body(Box(s, "Puck", {}, {1, 1, 1}), 1, false);
    rb->drag = 0.5f;
    rb->SetVelocity({10, 0, 0});
  });
  g.Steps(50);
  EXPECT_NEAR(g.Get<Rigidbody>("Puck").velocity().x, 10 * std::pow(1 - 0.5f * 0.02f, 50), 1e-3f);
}

}  // namespace
}  // namespace hy::physics_test
