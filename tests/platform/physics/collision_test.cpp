#include "platform/physics/collision.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace hy::physics_test {
namespace {

// A 1 m box dropped so that its bottom falls 1.8 m onto the ground.
void DropScene(Scene& s) {
  Ground(s)->AddComponent<Recorder>();
  GameObject* crate = Box(s, "Crate", {0, 2.3f, 0}, {1, 1, 1});
  crate->tag = "Player";
  Body(crate, 20);
  crate->AddComponent<Recorder>();
}

TEST(Collision, BeginsOnceWithTheSpeedOfImpactOnBothSides) {
  PhysicsGame g(DropScene);
  g.Steps(150);  // lands after about 0.6 s, then rests for over 2 s
  auto& crate = g.Get<Recorder>("Crate");
  auto& ground = g.Get<Recorder>("Ground");
  ASSERT_EQ(crate.Count("collision"), 1);  // resting on the ground is not a new contact
  ASSERT_EQ(ground.Count("collision"), 1);

  const float impact = std::sqrt(2 * 9.81f * 1.8f);
  const Collision& onCrate = crate.heard[0].collision;
  EXPECT_EQ(crate.heard[0].other, "Ground");
  EXPECT_EQ(onCrate.rigidbody, nullptr);
  EXPECT_EQ(onCrate.gameObject(), &g.Object("Ground"));
  EXPECT_NEAR(onCrate.relativeSpeed(), impact, 0.05f * impact);
  EXPECT_GT(onCrate.relativeVelocity.y, 0);  // the ground comes up at the crate
  EXPECT_GT(onCrate.impulse.y, 0);           // and pushes it up
  ASSERT_FALSE(onCrate.contacts.empty());
  for (const ContactPoint& p : onCrate.contacts) {
    EXPECT_NEAR(p.normal.y, 1, 1e-3f);
    EXPECT_NEAR(p.point.y, 0, 0.05f);
  }

  const Collision& onGround = ground.heard[0].collision;
  EXPECT_EQ(onGround.rigidbody, &g.Get<Rigidbody>("Crate"));
  EXPECT_EQ(onGround.tag(), "Player");
  EXPECT_NEAR(onGround.relativeVelocity.y, -onCrate.relativeVelocity.y, 1e-4f);
  EXPECT_NEAR(onGround.impulse.y, -onCrate.impulse.y, 1e-3f);

  // Lifted off and dropped again: a second contact begins.
  g.Get<Rigidbody>("Crate").Teleport({0, 2.3f, 0}, Quat::identity());
  g.Steps(100);
  EXPECT_EQ(crate.Count("collision"), 2);
  EXPECT_EQ(ground.Count("collision"), 2);
}

// Rolling keeps the contact distance jittering around zero, a hair above it now and then; the
// contact has begun once and must not begin again.
class Roll : public Component {
 public:
  void Start() override { GetComponent<Rigidbody>()->SetVelocity({0.3f, 0, 0}); }
};

TEST(Collision, RollingOnTheGroundIsOneContact) {
  PhysicsGame g([](Scene& s) {
    Ground(s);
    GameObject* ball = s.CreateObject("Ball");
    ball->transform.SetPosition({0, 0.5f, 0});
    ball->AddComponent<SphereCollider>();
    Body(ball, 20);
    ball->AddComponent<Roll>();
    ball->AddComponent<Recorder>();
  });
  g.Steps(100);
  ASSERT_GT(g.Object("Ball").transform.position().x, 0.3f);
  EXPECT_EQ(g.Get<Recorder>("Ball").Count("collision"), 1);
}

// A cart whose only collider is on a child runs into a wall.
TEST(Collision, ReachesTheChildColliderAndTheBodyObject) {
  PhysicsGame g([](Scene& s) {
    Box(s, "Wall", {5, 0, 0}, {1, 4, 4})->AddComponent<Recorder>();
    GameObject* cart = s.CreateObject("Cart");
    Body(cart, 100, false)->SetVelocity({4, 0, 0});
    cart->AddComponent<Recorder>();
    Box(s, "Bumper", {1, 0, 0}, {0.5f, 1, 1}, false, &cart->transform)->AddComponent<Recorder>();
  });
  g.Steps(100);
  auto& wall = g.Get<Recorder>("Wall");
  ASSERT_EQ(wall.Count("collision", "Bumper"), 1);
  // The wall sees the body's object through the bumper.
  EXPECT_EQ(wall.heard[0].collision.gameObject(), &g.Object("Cart"));
  EXPECT_NEAR(wall.heard[0].collision.relativeSpeed(), 4, 0.1f);
  for (const char* side : {"Cart", "Bumper"}) {
    auto& r = g.Get<Recorder>(side);
    ASSERT_EQ(r.Count("collision", "Wall"), 1) << side;
    EXPECT_EQ(r.heard[0].collision.thisCollider, &g.Get<BoxCollider>("Bumper")) << side;
  }
}

TEST(Collision, NeedsABodyThatMovesOnItsOwn) {
  PhysicsGame g([](Scene& s) {
    Box(s, "Wall", {0, 0, 0}, {1, 4, 4})->AddComponent<Recorder>();
    Body(Box(s, "Ram", {-3, 0, 0}, {1, 1, 1}), 1, false)->SetKinematic(true);
  });
  g.Get<Rigidbody>("Ram").Teleport({-0.8f, 0, 0}, Quat::identity());  // overlaps the wall
  g.Steps(5);
  EXPECT_EQ(g.Get<Recorder>("Wall").Count("collision"), 0);
}

}  // namespace
}  // namespace hy::physics_test
